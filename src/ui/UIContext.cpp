/*
 * Runs the press widgets of an immediate-mode interface. begin stores the pointer, the button
 * state and the time step; after it, a button, toggle or choice row tests the pointer, eases its
 * hover value, draws itself for the current skin and reports a press. The label is the widget's
 * identity: two of the same kind with equal labels share their eased values and hover sound.
 * Without a HUD target the drawing is skipped, while pointer tests, easing and sounds go on.
 */
#include "ui/UIContext.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/TextFit.h"
#include "ui/UiDraw.h"
#include "ui/WidgetLook.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace widgetlook;
using uidraw::mix;
using uidraw::rgba;
using uidraw::textWidth;

uint32_t fnv1a(std::string_view text)
{
    // An empty prefix leaves the start value untouched, so both overloads agree on the same text.
    return fnv1a({}, text);
}

// The split does not matter: "btn:" with "Play" hashes like "btn:Play", so a key can be built
// without joining strings, and animate with the joined id reaches the same entry.
uint32_t fnv1a(std::string_view prefix, std::string_view text)
{
    uint32_t h = 2166136261u;
    for (char c : prefix) {
        // The cast stops a negative char from flipping the upper 24 bits through sign extension.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

UIContext::UIContext()
{
    anims.max_load_factor(1.0f);
    choiceValues.max_load_factor(1.0f);
}

void UIContext::begin(HudRenderer* hudTarget, glm::vec2 pointer, bool pressed, bool held, float now)
{
    hud = hudTarget;
    mouse = pointer;
    clicked = pressed;
    mouseDown = held;
    // prevMouse starts at -4096, so the first frame does not count as movement. The distance is
    // the sum of both axes: one unit right and one down make 2 and count, one unit alone does not.
    mouseMoved = prevMouse.x > -4000.0f && std::fabs(mouse.x - prevMouse.x) + std::fabs(mouse.y - prevMouse.y) > 1.5f;
    prevMouse = mouse;
    // A stall or a clock reset animates as one ordinary frame; a slow frame as at most 80 ms.
    if (lastTime < 0.0f || now < lastTime || now - lastTime > 0.5f)
        dt = 1.0f / 60.0f;
    else
        dt = std::min(now - lastTime, 0.08f);
    // The next frame measures its step from here. lastTime starts negative, which gives the first
    // frame the ordinary step.
    time = lastTime = now;
    // Counting restarts at 1, which keeps 0 free to mean no slider. A drag spans frames by this
    // number, so the order of slider calls must hold while one is dragged.
    widgetSeq = 1;
    // Letting go ends a drag wherever the pointer is.
    if (!held) {
        activeSlider = 0;
        changeSoundSlider = 0;
    }
}

// Replaces all the hooks at once; one passed empty silences its sound.
void UIContext::setSoundHooks(std::function<void(const std::string&)> hover, std::function<void()> clickHook,
                              std::function<void()> change, std::function<void()> type, std::function<void()> erase)
{
    onHover = std::move(hover);
    onClick = std::move(clickHook);
    onChange = std::move(change);
    onType = std::move(type);
    onErase = std::move(erase);
}

bool UIContext::hit(float x, float y, float w, float h) const
{
    return mouse.x >= x && mouse.x <= x + w && mouse.y >= y && mouse.y <= y + h;
}

float UIContext::animate(const std::string& id, float target, float rate)
{
    return animTo(fnv1a(id), target, rate);
}

float UIContext::animTo(uint32_t key, float target, float rate)
{
    // A new key is stored at its target, so a widget seen for the first time appears settled
    // instead of easing in.
    auto [it, inserted] = anims.try_emplace(key, target);
    if (inserted)
        return target;
    it->second = menukit::easeTo(it->second, target, dt, rate);
    return it->second;
}

void UIContext::noteHover(const std::string& id)
{
    // lastHover is kept when the pointer moves off, so returning to the same widget stays silent
    // until another one has been noted.
    if (id.empty() || id == lastHover)
        return;
    lastHover = id;
    if (onHover)
        onHover(lastHover);
}

void UIContext::noteHoverParts(std::string_view prefix, const std::string& label)
{
    if (prefix.empty() && label.empty())
        return;
    // The size test must come first: compare throws when its start lies past the end of lastHover.
    // With equal sizes, both pieces can be compared in place.
    if (lastHover.size() == prefix.size() + label.size() && lastHover.compare(0, prefix.size(), prefix) == 0
        && lastHover.compare(prefix.size(), label.size(), label) == 0)
        return;
    lastHover.assign(prefix).append(label);
    if (onHover)
        onHover(lastHover);
}

float UIContext::animParts(std::string_view prefix, const std::string& label, float target, float rate)
{
    return animTo(fnv1a(prefix, label), target, rate);
}

void UIContext::centerLabel(float cx, float y, float scale, const std::string& text)
{
    if (hud == nullptr)
        return;
    hud->text(cx - textWidth(*hud, text, scale) * 0.5f, y, scale, menukit::colText(), text);
}

bool UIContext::pressHover(float x, float y, float w, float h) const
{
    // Skin 3 widens low widgets to 48 units for the pointer, half above and half below: a height
    // of 32 gains 8 on either side. The drawn size stays the same.
    const float p = widgetSkin() == 3 ? std::max(0.0f, (48.0f - h) * 0.5f) : 0.0f;
    return mouse.x >= x && mouse.x <= x + w && mouse.y >= y - p && mouse.y <= y + h + p;
}

void UIContext::click()
{
    if (onClick)
        onClick();
}

void UIContext::sheen(float x, float y, float w, float h, uint32_t seedHash, bool emptySeed, float alpha)
{
    const int s = widgetSkin();
    if (hud == nullptr || h >= 48.0f || s == 1 || s == 3 || s == 6)
        return;
    // Speed (70 to 88) and offset (0 to 82) come from the hash, so differently labelled widgets
    // tend not to sweep in step.
    const float speed = emptySeed ? 82.0f : 70.0f + static_cast<float>(seedHash % 19u);
    const float offset = emptySeed ? 20.0f : static_cast<float>(seedHash % 83u);
    // For w = 200, t runs from 0 to 286. The band rests at the left edge until 62, travels right,
    // narrows from 228 on and is gone at 262, which leaves a short pause before it starts over.
    const float t = std::fmod(offset + time * speed, w + 86.0f);
    const float sx = x + std::max(t - 62.0f, 0.0f);
    const float width = std::min(x + w - sx, 34.0f);
    if (width <= 0.0f)
        return;
    hud->rect(sx, y + 4, width, h - 8, {0.9f, 0.97f, 1.0f, alpha});
}

bool UIContext::button(float x, float y, float w, float h, const std::string& label)
{
    const bool hovered = pressHover(x, y, w, h);
    if (hovered)
        noteHoverParts("button:", label);
    // Eased outside the HUD test, so the value keeps moving in frames that draw nothing.
    const float hb = animParts("btn:", label, hovered ? 1.0f : 0.0f, 16.0f);
    if (hud != nullptr) {
        const int s = widgetSkin();
        glm::vec4 colour;
        if (s == 3) {
            using menukit::MaterialRole;
            menukit::roundRect(*hud, x, y, w, h, h / 2, menukit::mdColor(MaterialRole::SecondaryContainer));
            if (hb > 0.01f)
                menukit::roundRect(*hud, x, y, w, h, h / 2, menukit::mdColor(MaterialRole::OnSecondaryContainer, hb * 0.08f));
            colour = menukit::mdColor(MaterialRole::OnSecondaryContainer);
        } else {
            menukit::glass(*hud, x, y, w, h, hb, 1.0f);
            if (s != 5)
                sheen(x, y, w, h, fnv1a(label), label.empty(), 0.05f + 0.11f * hb);
            colour = menukit::colText();
        }
        // A tenth of the width within limits: 100 wide gives 10, 300 wide gives 18.
        const float m = std::clamp(0.1f * w, 6.0f, 18.0f);
        hud->textBox(x + m, y + 2, w - 2 * m, h - 4, h >= 48.0f ? 1.18f : 1.05f, colour, label, true);
    }
    // clicked holds for the whole frame, so overlapping widgets would both answer the same press.
    if (hovered && clicked) {
        click();
        return true;
    }
    return false;
}

// Needs a HUD; the callers test for it.
void UIContext::compactRowText(float x, float y, float w, float h, const std::string& text)
{
    const float scale = invFitScale(*hud, text, w - 16.0f, 1.1f);
    const float width = textWidth(*hud, text, scale);
    // Glyphs count as 8 units high at scale 1: in a row 24 high at that scale the text starts at y
    // + 8, with 8 units left below.
    hud->text(x + (w - width) * 0.5f, y + 2 + (h - 4 - 8.0f * scale) * 0.5f, scale, {1.0f, 1.0f, 1.0f, 1.0f}, text);
}

// Needs a HUD. vt is the eased state, 0 for off and 1 for on, so the knob glides while the setting
// itself flips at once.
void UIContext::drawSwitch(float x, float y, float w, float h, float vt)
{
    using menukit::MaterialRole;
    const int s = widgetSkin();
    HudRenderer& r = *hud;
    // toggle repeats this width and the 10 unit margin to place its texts; change them together.
    const float S = s == 3 ? 52.0f : 62.0f;
    const float hs = s == 3 ? std::min(h - 4, 32.0f) : std::min(h - 6, 28.0f);
    const float sx = x + w - S - 10;
    const float sy = y + (h - hs) * 0.5f;
    // Leaves 2 units free at both ends: with hs = 28 the knob is 32 wide and travels 26, from sx +
    // 2 to sx + 28, ending at sx + 60 of 62.
    const float kx = sx + 2 + (62.0f - (hs + 4) - 4) * vt;
    switch (s) {
    case 3: {
        float size = 16.0f;
        // Track and knob size change at the halfway point, while position and knob colour blend.
        // The off track is an outline with a fill inset by 2, which leaves a border.
        if (vt < 0.5f) {
            menukit::roundRect(r, sx, sy, 52, hs, hs / 2, menukit::mdColor(MaterialRole::Outline));
            menukit::roundRect(r, sx + 2, sy + 2, 48, hs - 4, (hs - 4) / 2,
                               menukit::mdColor(MaterialRole::SurfaceContainerHighest));
        } else {
            menukit::roundRect(r, sx, sy, 52, hs, hs / 2, menukit::mdColor(MaterialRole::Primary));
            size = 24.0f;
        }
        // Keeps 4 units free at either end: the on knob, 24 wide, moves 20 and ends at sx + 48 of
        // 52.
        menukit::roundRect(r, sx + 4 + (52 - size - 8) * vt, sy + (hs - size) / 2, size, size, size / 2,
                           mix(menukit::mdColor(MaterialRole::Outline), menukit::mdColor(MaterialRole::OnPrimary), vt));
        break;
    }
    case 1:
        menukit::roundRect(r, sx, sy, 62, hs, hs / 2, mix({0.68f, 0.73f, 0.80f, 0.95f}, {0.949f, 0.404f, 0.055f, 0.95f}, vt));
        menukit::roundRect(r, kx, sy + 2, hs + 4, hs - 4, (hs - 4) / 2, {1.0f, 1.0f, 1.0f, 1.0f});
        break;
    case 6:
        menukit::tevakWindow(r, sx, sy, 62, hs, 1.0f, 1.0f);
        if (vt > 0.01f)
            r.rect(sx + 8, sy + 8, 46 * vt, hs - 16, {0.55f, 0.55f, 0.55f, 1.0f});
        r.rect(kx + 4, sy + 8, hs - 4, hs - 16, {1.0f, 1.0f, 1.0f, 1.0f});
        break;
    default: {
        const bool plain = s == 0;
        const glm::vec4 accent = menukit::colAccent();
        const glm::vec4 off{0.03f, 0.08f, 0.18f, 0.92f};
        const glm::vec4 on = plain ? glm::vec4(0.16f, 0.48f, 0.95f, 0.85f) : menukit::mul(accent, 0.85f);
        const glm::vec4 line = plain ? glm::vec4(0.3f, 0.5f, 0.8f, 0.5f) : menukit::mul(accent, 0.5f);
        const glm::vec3 thumb = plain ? glm::vec3(0.55f, 0.68f, 0.88f) : glm::vec3(0.62f, 0.62f, 0.66f);
        r.rect(sx, sy, 62, hs, mix(off, on, vt));
        r.rect(sx, sy, 62, 1.5f, mix(line, menukit::colBright(), vt));
        r.rect(kx, sy + 2, hs + 4, hs - 4, mix({thumb.r, thumb.g, thumb.b, 0.95f}, {0.97f, 0.99f, 1.0f, 1.0f}, vt));
        break;
    }
    }
}

bool UIContext::toggle(float x, float y, float w, float h, const std::string& label, bool& value)
{
    const bool hovered = pressHover(x, y, w, h);
    if (hovered)
        noteHoverParts("toggle:", label);
    const float ht = animParts("tgl:", label, hovered ? 1.0f : 0.0f, 16.0f);
    // Keyed apart from the hover value, since both ease at the same time for one label.
    const float vt = animParts("tgv:", label, value ? 1.0f : 0.0f, 15.0f);
    if (hud != nullptr) {
        const int s = widgetSkin();
        if (s == 5) {
            menukit::glass(*hud, x, y + 2, w, h - 4, ht, 1.0f);
            compactRowText(x, y, w, h, label + ": " + (value ? "ON" : "OFF"));
        } else {
            if (!flatRows)
                menukit::glass(*hud, x, y, w, h, ht * 0.65f, 1.0f);
            sheen(x, y, w, h, fnv1a(label), label.empty(), hovered ? 0.12f : 0.045f);
            const float S = s == 3 ? 52.0f : 62.0f;
            // The label box ends 54 units before the switch, which leaves 46 for the state text
            // and its gap of 8.
            hud->textBox(x + 12, y + 2, w - S - 76, h - 4, 1.08f, menukit::colText(), label, false);
            drawSwitch(x, y, w, h, vt);
            // A card's rows show the switch alone.
            const std::string state = flatRows ? "" : (value ? "ON" : "OFF");
            const float sx = x + w - S - 10;
            hud->text(sx - textWidth(*hud, state, 1.0f) - 8, y + (h - 8) * 0.5f, 1.0f,
                      mix(menukit::colMuted(), valueColour(), vt), state);
        }
    }
    if (hovered && clicked) {
        click();
        // Flipped after drawing, so the switch starts to move in the next frame.
        value = !value;
        return true;
    }
    return false;
}

bool UIContext::choiceRow(float x, float y, float w, float h, const std::string& label, const std::string& valueText)
{
    const bool hovered = pressHover(x, y, w, h);
    if (hovered)
        noteHoverParts("choice:", label);
    const float hc = animParts("cho:", label, hovered ? 1.0f : 0.0f, 16.0f);
    const int s = widgetSkin();
    if (s == 5) {
        if (hud != nullptr) {
            menukit::glass(*hud, x, y + 2, w, h - 4, hc, 1.0f);
            compactRowText(x, y, w, h, label + ": " + valueText);
        }
    } else {
        if (hud != nullptr) {
            if (!flatRows)
                menukit::glass(*hud, x, y, w, h, hc * 0.75f, 1.0f);
            sheen(x, y, w, h, fnv1a(label, valueText), label.empty() && valueText.empty(), hovered ? 0.11f : 0.04f);
        }
        // The value flashes when it changes while the row is drawn.
        const uint32_t valueHash = fnv1a(valueText);
        // A reference into anims, so what is written below carries over to the next frame.
        // References into an unordered_map survive later insertions.
        float& f = anims[fnv1a("chf:", label)];
        auto [seen, fresh] = choiceValues.try_emplace(fnv1a("chv:", label), valueHash);
        // The first sight of a row only records its value, so opening a screen does not make its
        // rows flash.
        if (fresh)
            f = 0.0f;
        else if (seen->second != valueHash) {
            seen->second = valueHash;
            f = 1.0f;
        }
        // Exponential in dt, so the fade takes the same time at any frame rate: about 0.89 remains
        // per frame at 60 Hz, and half after a tenth of a second.
        f *= std::exp(-7.0f * dt);
        if (hud != nullptr)
            drawChoiceText(x, y, w, h, label, valueText, hc, f);
    }
    if (hovered && clicked) {
        // Stays 1 in skin 5, whose rows are drawn without chevrons, so a press there steps
        // forward.
        choiceStep = 1;
        if (s != 5 && hud != nullptr) {
            // Must use the same width limit and scale as drawChoiceText, or the tested area would
            // drift from the drawn value.
            const float sv = invFitScale(*hud, valueText, std::max(0.4f * w, 90.0f), 1.18f);
            if (onChoiceBackChevron(x, w, textWidth(*hud, valueText, sv), mouse.x))
                choiceStep = -1;
        }
        click();
        return true;
    }
    return false;
}

bool UIContext::onChoiceBackChevron(float x, float w, float valueWidth, float pointerX)
{
    // The chevron sits 15 left of the value, which ends 34 short of the row's right edge.
    const float valueLeft = x + w - 34 - valueWidth;
    // For x = 0, w = 400 and a value 80 wide, the value starts at 286 and presses from 256 up to
    // 326 step back.
    return pointerX >= valueLeft - 30 && pointerX < valueLeft + valueWidth * 0.5f;
}

void UIContext::drawChoiceText(float x, float y, float w, float h, const std::string& label,
                               const std::string& valueText, float hc, float f)
{
    // The value gets 40 percent of the row but at least 90 units, the label what remains less 70:
    // in a row of 400 that is 160 and 170. Longer texts are shrunk to fit.
    const float vw = std::max(0.4f * w, 90.0f);
    const float sl = invFitScale(*hud, label, w - vw - 70, 1.12f);
    const float sv = invFitScale(*hud, valueText, vw, 1.18f);
    hud->text(x + 14, y + (h - 8 * sl) * 0.5f, sl, mix(menukit::colMuted(), menukit::colText(), hc), label);
    const float mv = textWidth(*hud, valueText, sv);
    // A fresh change pushes the value up to 7 units right and it slides back as f fades. The press
    // test ignores this shift.
    const float vx = x + w - 34 - mv + 7 * f;
    hud->text(vx, y + (h - 8 * sv) * 0.5f, sv, mix(valueColour(), menukit::colBright(), std::max(f, hc)), valueText);
    glm::vec4 accent;
    switch (widgetSkin()) {
    case 3: accent = menukit::mdColor(menukit::MaterialRole::Primary); break;
    case 5: accent = {0.4f, 0.66f, 0.22f, 1.0f}; break;
    case 0: accent = {0.62f, 0.82f, 1.0f, 1.0f}; break;
    default: accent = menukit::colAccent(); break;
    }
    const glm::vec4 c = menukit::mul(accent, 0.3f + 0.55f * hc);
    // The back chevron follows the value's left edge, while the forward one stays fixed near the
    // row's right edge.
    menukit::chevron(*hud, vx - 15, y + h * 0.5f, 5.5f, -1, c);
    menukit::chevron(*hud, x + w - 19, y + h * 0.5f, 5.5f, 1, c);
}

} // namespace tevak2
