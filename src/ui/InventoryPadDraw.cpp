// What the inventory screen shows while a gamepad drives it: the hand at the
// focus, the prompt bar across the top and the on-screen keyboard.

#include "render/HudRenderer.h"
#include "ui/ControllerUi.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/MenuKit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Draws gamepad overlays from the screen's current state. drawPadOverlays marks the focused slot
// or the extra rectangle, then asks padPrompts for the hints that suit the state, and last lays
// out the key grid while controllerKeyboardOpen_ is set. Both methods read that flag, so the hints
// switch to typing together with the keyboard.
constexpr const char* kKeyLetters = "qwertyuiopasdfghjklzxcvbnm";

} // namespace

// The crafting hint is left out in the same states in which craftCells returns nothing: creative,
// chest, machine and foundry.
std::vector<padui::Prompt> InventoryScreen::padPrompts() const
{
    using G = padui::Glyph;
    if (controllerKeyboardOpen_)
        return {{G::A, "Type"}, {G::B, "Close keyboard"}};
    std::vector<padui::Prompt> p{{G::A, cursor_.empty() ? "Take" : "Place"}, {G::LT, "Half"}, {G::Y, "Quick move"}};
    if (!creative_) {
        if (!chest_ && !machine_ && !foundry_)
            p.push_back({G::X, "Crafting"});
        p.push_back({G::RS, "Drop"});
    }
    p.push_back({G::View, "Search"});
    p.push_back({G::B, "Close"});
    return p;
}

void InventoryScreen::drawPadOverlays(HudRenderer& hud, float clock, int focused)
{
    const float W = hud.size().x;
    const float H = hud.size().y;
    // A negative focused means no slot; from zero up it must be a valid views_ index, as no upper
    // bound is tested. A hidden slot falls through to the extra rectangle.
    if (focused >= 0 && !views_[static_cast<size_t>(focused)].hidden) {
        const SlotView& v = views_[static_cast<size_t>(focused)];
        menukit::hand(hud, v.x + 2.0f, v.y + v.h / 2.0f, clock, 1.0f);
    } else if (controllerActive_ && controllerOnExtra_) {
        const glm::vec4& r = controllerExtraRect_;
        invRing(hud, r.x - 2.0f, r.y - 2.0f, r.z + 4.0f, r.w + 4.0f, 2.5f, kInvHot);
        menukit::hand(hud, r.x + 2.0f, r.y + r.w / 2.0f, clock, 1.0f);
    }

    if (padActive_) {
        const std::vector<padui::Prompt> prompts = padPrompts();
        const Input::PadStyle style = static_cast<Input::PadStyle>(padStyle_);
        const float w = padui::promptBarWidth(hud, prompts, style, 24.0f);
        // Centred, but never starting left of 212: at W = 800 and w = 600 the centred x of 100
        // becomes 212.
        const float x = std::max((W - w) / 2.0f, 212.0f);
        hud.roundedRect(x - 12.0f, 4.0f, w + 24.0f, 34.0f, 10.0f, {0.0f, 0.0f, 0.0f, 0.72f});
        padui::promptBar(hud, x + w, 21.0f, prompts, style, 1.0f, 24.0f);
    }

    if (!controllerKeyboardOpen_)
        return;
    const float x = (W - 480.0f) / 2.0f;
    const float y = std::max(H - 161.0f, 18.0f);
    invDigitalFrame(hud, x, y, 480.0f, 143.0f, kInvSand, {0.025f, 0.035f, 0.065f, 0.98f});
    hud.text(x + 12.0f, y + 10.0f, 0.82f, kInvSand, "ON-SCREEN SEARCH  D-PAD + A");
    // Ten keys a row, 46 apart across and 35 down. Keys 0 to 25 are letters, 26 to 28 are space,
    // delete and OK; k = 23 lands in column 3 of row 2. keyboardKey_ uses the same numbering.
    for (int k = 0; k < 29; ++k) {
        const float kx = x + 12.0f + 46.0f * static_cast<float>(k % 10);
        const float ky = y + 34.0f + 35.0f * static_cast<float>(k / 10);
        const bool on = k == keyboardKey_;
        invDigitalFrame(hud, kx, ky, 42.0f, 31.0f, {1.0f, 1.0f, 1.0f, on ? 1.0f : 0.5f},
                        on ? glm::vec4{0.18f, 0.3f, 0.52f, 0.96f} : glm::vec4{0.07f, 0.09f, 0.14f, 0.96f});
        std::string label;
        if (k < 26)
            label.assign(1, static_cast<char>(kKeyLetters[k] - 'a' + 'A'));
        else
            label = k == 26 ? "SPC" : (k == 27 ? "DEL" : "OK");
        hud.text(kx + 8.0f, ky + 9.0f, 0.78f, on ? kInvText : kInvMuted, label);
    }
}

} // namespace tevak2
