#pragma once

// Drives the menu screens frame by frame on a capture HUD: a clock, the
// pointer, the sound hooks' hover ids, a fresh menu memory, and a
// pointer sweep that finds where a widget answers to its hover id.

#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tevak2::uitest {

// A pointer far from every widget.
inline constexpr glm::vec2 kAway{-500.0f, -500.0f};

struct MenuRig {
    MenuRig()
    {
        ui.setSoundHooks([this](const std::string& id) { hovers.push_back(id); }, [] {}, [] {}, [] {}, [] {});
    }

    // Starts a frame 1/60 s after the last one.
    void begin(glm::vec2 mouse = kAway, bool click = false)
    {
        now += 1.0f / 60.0f;
        enter += 1.0f / 60.0f;
        ui.begin(&cap.hud, mouse, click, false, now);
        cap.dev.shapes.clear();
    }

    bool heard(const std::string& id) const
    {
        for (const std::string& h : hovers)
            if (h == id)
                return true;
        return false;
    }

    // Moves the pointer over a grid, one frame per point, until the hover id is
    // reported; frame draws the screen. Nothing when no point answers. Rows are
    // wide, so a coarse grid finds them; small targets need a finer xStep.
    std::optional<glm::vec2> find(const std::string& id, const std::function<void()>& frame, float xStep = 160,
                                  float yStep = 8, float yFrom = 0)
    {
        for (float y = yFrom + yStep / 2; y <= cap.hud.height; y += yStep)
            for (float x = xStep / 2; x <= cap.hud.width; x += xStep) {
                ui.lastHover.clear();
                hovers.clear();
                begin({x, y});
                frame();
                if (heard(id))
                    return glm::vec2{x, y};
            }
        return std::nullopt;
    }

    KitGuard guard;
    CaptureHud cap;
    UIContext ui;
    Menus::MenuState menus;
    std::vector<std::string> hovers;
    float now = 100.0f;
    float enter = 0.0f;
};

} // namespace tevak2::uitest
