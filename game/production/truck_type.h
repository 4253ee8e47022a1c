#pragma once

namespace game {

// The three kinds of trip.
enum class TruckType {
    factory = 0,    // factory to office
    shop = 1,       // office to house
    resources = 2,  // production factory to its target house
};

}  // namespace game
