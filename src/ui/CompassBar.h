#pragma once

// Two HUD overlays that tell the player where things are: the compass bar at the
// top of the screen with its heading ticks and place markers, and the objective
// locator card at the right edge with its fold timing and arrow disc. Bearings
// are radians, 0 straight ahead, positive to the right. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;

// pi / 2 to the float: a place square to the side sits on the bar's end.
inline constexpr float kCompassHalfArc = 1.5707964f;

// Type 0 home, 1 last death, 2 pinned goal, 3 (and above 4) tracked target, 4 gate.
struct CompassMarker {
    glm::vec2 pos{0.0f}; // world x, z
    std::string name;
    glm::vec3 colour{1.0f};
    uint8_t type = 0;
};

struct LocatorPanel {
    const char* kicker = "";
    std::string title;
    std::string body;
    std::string footer;
    glm::vec4 accent{1.0f};
    glm::vec4 plate{0.02f, 0.03f, 0.05f, 0.85f};
    bool hasTarget = false;
    float bearing = 0.0f;
    float distance = 0.0f;
};

// Opens when its objective changes, folds away after 3 s, comes back while Alt is held.
struct LocatorFold {
    std::string key;
    bool started = false;
    bool held = false;
    float since = 0.0f;
    float fold = 0.0f;

    // Holding the panel open is looking, not a new objective to announce.
    bool announcing() const { return since < 3.0f && !held; }
    float update(const std::string& objective, float dt, bool altHeld);
    float updateSince(float secondsSince, float dt, bool altHeld);
    float advance(float dt);
    float open() const;
};

// angle / (pi/2) clamped to -1..1; outside: beyond the bar's half arc.
float compassBarPosition(float angle, bool* outside = nullptr);
// 0 towards -z, 90 towards +x, in 0..360.
float compassHeadingDegrees(const glm::vec3& forward);
// The signed horizontal angle from the camera's forward to a world offset (x, z).
float locatorBearing(const glm::vec3& forward, const glm::vec3& right, const glm::vec2& offset);
// "%.0f m" below 1000, else "%.1f km".
std::string guideDistance(float distance);
// The name of the Alt key on this platform's keyboards.
const char* altKeyLabel();

void drawCompassBar(HudRenderer& hud, float cx, float y, float width, const glm::vec3& forward,
                    const glm::vec3& right, const glm::vec2& player, const std::vector<CompassMarker>& markers,
                    const std::vector<std::string>& unknownPins, bool showUnknownPins);
void drawLocatorPanel(HudRenderer& hud, const LocatorPanel& panel, float rightX, float topY, float t, bool holdHint);

} // namespace tevak2
