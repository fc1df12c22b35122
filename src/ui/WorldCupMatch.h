#pragma once

// The World Cup match over play. Declared with no effect until the feature
// screens land: it never starts.

#include <glm/vec2.hpp>

#include <cstdint>

namespace tevak2 {

class HudRenderer;

// The World Cup match: 1 won, 2 lost, 3 forfeited, 0 still running.
class WorldCupMatch {
public:
    bool active() const;
    int32_t update(bool kick, bool secondary, float dt, glm::vec2 move);
    void start();
    void stop();
    void render(HudRenderer& hud);
};

} // namespace tevak2
