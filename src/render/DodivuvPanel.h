#pragma once

// The story town's panel over play: the objective card with its prompt or
// choices outside a scene, the title bar and dialogue box with the speaker's
// portrait during one. Laid out as a list of pieces first, so the layout can
// be checked without a device, then drawn.

#include "world/gen/Dodivuv.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Texture;

struct StoryPanelPiece {
    enum class Kind : uint8_t { Rect, Text, Portrait };
    Kind kind = Kind::Rect;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f; // h unused for text
    float size = 1.0f;                             // text size
    glm::vec4 color{1.0f};
    std::string text;
    glm::vec2 uv0{0.0f}, uv1{1.0f}; // portrait cell of the sheet
};

namespace Dodivuv {

// The pieces for a logical screen of width by height HUD units at a text
// scale; nothing outside the story region or for a disabled state.
std::vector<StoryPanelPiece> panelLayout(float width, float height, float textScale, bool portraitSheet,
                                         const DodivuvState& state, const glm::vec3& player, int line,
                                         bool sceneOpen);
void draw(HudRenderer& hud, const Texture& portraits, const DodivuvState& state, const glm::vec3& player, int line,
          bool sceneOpen);

} // namespace Dodivuv
} // namespace tevak2
