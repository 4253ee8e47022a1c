#pragma once
#include "engine/field_type.h"

namespace game {
class Factory;
class GameGUI;
class Location;
class Shop;
}  // namespace game

namespace engine {

// Objects below these classes keep links to them (the player's state, the balance tables, the
// ad manager) and know them by name only. The field type of such a link is declared here and
// defined beside its class, where the class is whole; it is the one any link to it has.
template <>
const FieldType& TypeOf<game::Factory*>();
template <>
const FieldType& TypeOf<game::GameGUI*>();
template <>
const FieldType& TypeOf<game::Location*>();
template <>
const FieldType& TypeOf<game::Shop*>();

}  // namespace engine
