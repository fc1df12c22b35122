#pragma once

// The school mini-game. Declared with no effect until it lands: it never runs.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class AudioManager;
class HudRenderer;
namespace rhi {
class Device;
}
struct Input;

class Tevak4Game {
public:
    bool active() const;
    // Starts a round; no round starts until the game lands.
    void start(double now);
    // 1 escaped, 2 caught, 3 slipped out, 0 still running.
    int32_t update(Input& input, AudioManager& audio, double now, float dt);
    // Escape in the game; true when that left it.
    bool escape(double now);
    bool consumePrizePending();
    // Draws the game while it runs.
    void render(HudRenderer& hud, rhi::Device& device, double now);
};

} // namespace tevak2
