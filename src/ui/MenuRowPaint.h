#pragma once

// What the menu screens share (MenuRowPaint.cpp): the frame step, the two row
// painters of the cross-bar and Tonal 3 layouts, and small drawing helpers.

#include "ui/Menus.h"

#include <glm/vec4.hpp>

#include <string_view>

namespace tevak2::menurows {

// Seconds since the screen's previous frame: 1/60 on the first frame, after a
// clock reset or a gap over 0.5 s; at most 0.08. Updates lastClock.
float frameStep(float& lastClock, float time);

// A picture counts only with a device texture behind it.
bool textureReady(const Texture* texture);

float smoothstep01(float x);

// The highlight of icons and focused rows in the cross-bar layout.
glm::vec4 brightColour();

// Whether the pointer is in the rectangle (edges included).
bool pointerIn(const UIContext& ui, float x, float y, float w, float h);

struct RibbonRow {
    float x = 0, y = 0, hitY = 0, width = 0;
    float focus = 0, opacity = 0, time = 0;
    bool selected = false, confirm = false;
};
// One cross-bar row; true when activated this frame. The hover id is the prefix
// followed by the title, reported only when hovered.
bool ribbonmenuRow(UIContext& ui, HudRenderer& hud, const Menus::Entry& e, const RibbonRow& r,
                   std::string_view hoverPrefix, bool& hovered);

struct MaterialItem {
    float x = 0, y = 0, width = 0, height = 0;
    float opacity = 0, time = 0;
    bool selected = false, confirm = false;
};
// One Tonal 3 list item; same contract as ribbonmenuRow.
bool materialListItem(UIContext& ui, HudRenderer& hud, const Menus::Entry& e, const MaterialItem& m,
                      std::string_view hoverPrefix, bool& hovered);

// Notes the hover id prefix + number without keeping the text between frames.
void noteHoverNumber(UIContext& ui, std::string_view prefix, int number);
void noteHoverText(UIContext& ui, std::string_view prefix, std::string_view text);

// Text centred on cx.
void centredText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& s);
// Text ending at rightX.
void rightText(HudRenderer& hud, float rightX, float y, float scale, const glm::vec4& colour, const std::string& s);

} // namespace tevak2::menurows
