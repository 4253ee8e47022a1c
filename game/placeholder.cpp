// Replaced as the game's classes land.
namespace game {}
