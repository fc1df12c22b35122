#pragma once

// Where a scripted pointer goes in the window to land on a point of the HUD
// (720 units high): the inverse of the game's own pointer mapping, mouseToHud.

#include "platform/Window.h"

#include <glm/vec2.hpp>

#include <algorithm>

namespace testsupport {

inline glm::dvec2 hudToWindow(glm::vec2 hud, glm::ivec2 windowSize, glm::ivec2 framebufferSize)
{
    const double aspect = framebufferSize.y < 1 ? 1.0 : static_cast<double>(framebufferSize.x) / framebufferSize.y;
    return {hud.x * std::max(windowSize.x, 1) / (aspect * 720.0), hud.y * std::max(windowSize.y, 1) / 720.0};
}

inline glm::dvec2 hudToWindow(const tevak2::Window& w, glm::vec2 hud)
{
    return hudToWindow(hud, {w.width, w.height}, {w.fbWidth, w.fbHeight});
}

} // namespace testsupport
