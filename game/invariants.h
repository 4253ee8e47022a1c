#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace game {

// A rule of the running game found broken; what() names the rule and the object.
class InvariantBroken : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The rules that hold after every step of a running game: trucks conserved (each factory's
// and the office's truck count equals its trucks in the garage plus those on the road), the
// stock within its cap, money finite and not negative, and no node leak (after a scene has
// started, its node count stays within reach of where it began, and the persistent root
// grows only on the first visit of a scene). One checker follows one engine.
class InvariantChecker {
  public:
    // Throws InvariantBroken at the first rule that does not hold.
    void Check(const engine::Engine& engine);

    int64_t checks() const { return checks_; }
    // The largest node count seen, scene and persistent root together.
    size_t mostNodes() const { return mostNodes_; }

  private:
    void CheckNodes(const engine::Engine& engine, size_t nodes, size_t truckNodes);

    int64_t checks_ = 0;
    size_t mostNodes_ = 0;
    const engine::Node* scene_ = nullptr;  // the scene root the baseline belongs to
    bool settled_ = false;                 // the scene's starts have run: baseline taken
    size_t baseline_ = 0;
    std::map<std::string, size_t> firstVisits_;  // scene name: persistent nodes after it began
    size_t persistentNodes_ = 0;                 // counted when a scene has started
    size_t persistentCeiling_ = 0;
};

}  // namespace game
