/*
 * Draws avatars and buttons in immediate mode and shortens or compares the strings shown beside
 * them. Nothing is stored here: the hover fade lives in the UIContext under a string key, and the
 * rest follows from the arguments. Both drawing functions paint back to front, so the order of
 * their calls decides what ends up on top. The button passes its label through clipText before
 * centring it.
 */
#include "ui/FriendWidgets.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace tevak2::friendsui {

glm::vec4 avatarColor(const std::string& name)
{
    // The hash wraps at 32 bits and depends on the name's bytes alone, so a name keeps its colour
    // on every run. The low 16 bits drive the channel weights and the next eight set s between
    // 0.45 and 0.70, which holds each channel between 0.234 and 0.78.
    uint32_t h = 0x811C9DC5u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const float c = static_cast<float>(h & 0xFFFFu) / 65535.0f;
    const float s = static_cast<float>((h >> 16) & 0xFFu) / 255.0f * 0.25f + 0.45f;
    const float e = std::fmod(6 * c, 6.0f), g = std::fmod(6 * c + 4, 6.0f), k = std::fmod(6 * c + 2, 6.0f);
    const float r1 = std::clamp(std::abs(e - 3) - 1, 0.0f, 1.0f);
    const float g1 = std::clamp(2 - std::abs(g - 3), 0.0f, 1.0f);
    const float b1 = std::clamp(2 - std::abs(k - 3), 0.0f, 1.0f);
    return {(1 - s + s * r1) * 0.78f, (1 - s + s * g1) * 0.78f, (1 - s + s * b1) * 0.78f, 1.0f};
}

void avatar(HudRenderer& hud, float cx, float cy, float r, const std::string& name, const std::string& label,
            int presence)
{
    const glm::vec4 colour = avatarColor(label.empty() ? name : label);
    menukit::roundRect(hud, cx - r - 1.5f, cy - r - 1.5f, 2 * (r + 1.5f), 2 * (r + 1.5f), r + 1.5f,
                       {0.0f, 0.0f, 0.0f, 0.35f});
    menukit::roundRect(hud, cx - r, cy - r, 2 * r, 2 * r, r, colour);
    menukit::roundRect(hud, cx - 0.8f * r, cy - 0.92f * r, 1.6f * r, 0.9f * r, 0.45f * r, {1.0f, 1.0f, 1.0f, 0.1f});
    // Stays "?" when no byte of the name is alphanumeric, so the disc is never blank.
    std::string initial = "?";
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            initial = std::string(1, static_cast<char>(std::toupper(c)));
            break;
        }
    }
    const float t = r / 11.0f;
    const float w = uidraw::textWidth(hud, initial, t);
    hud.text(cx - w / 2, cy - 6 * uidraw::effectiveScale(hud, t), t, {1.0f, 1.0f, 1.0f, 0.96f}, initial);
    if (presence == 0)
        return;
    // The dot is never under 5 units: r = 10 gives 5 instead of 3.4, r = 20 gives 6.8. Its centre
    // lies 0.72 r right and down, about 1.02 r from the middle, so it sits on the rim.
    const float v = std::max(0.34f * r, 5.0f);
    const float x = cx + 0.72f * r - v / 2, y = cy + 0.72f * r - v / 2;
    menukit::roundRect(hud, x - 2, y - 2, v + 4, v + 4, (v + 4) / 2, {0.05f, 0.06f, 0.09f, 1.0f});
    menukit::roundRect(hud, x, y, v, v, v / 2,
                       presence == 2 ? glm::vec4(0.36f, 0.92f, 0.48f, 1.0f) : glm::vec4(0.48f, 0.52f, 0.6f, 1.0f));
}

bool pill(UIContext& ui, HudRenderer& hud, const std::string& id, float x, float y, float w, float h,
          const std::string& label, int style)
{
    // The fade is looked up by this key, so pills shown together need different ids or they would
    // share one fade.
    const std::string hoverId = "pill:" + id;
    float target = 0.0f;
    if (ui.isHover(x, y, w, h)) {
        ui.noteHover(hoverId);
        target = 1.0f;
    }
    // t is the weight of the hover colour and u that of the resting one.
    const float t = ui.animate(hoverId, target, 16.0f), u = 1.0f - t;
    glm::vec4 fill, text;
    if (style == 1) {
        fill = glm::vec4(0.3f, 0.78f, 0.48f, 0.98f) * t + glm::vec4(0.22f, 0.62f, 0.38f, 0.92f) * u;
        text = {1.0f, 1.0f, 1.0f, 1.0f};
    } else if (style == 2) {
        fill = glm::vec4(0.75f, 0.22f, 0.2f, 0.96f) * t + glm::vec4(0.55f, 0.16f, 0.16f, 0.88f) * u;
        text = {1.0f, 1.0f, 1.0f, 1.0f};
    } else if (menukit::skin() == menukit::Skin::Orbital) {
        fill = {0.0f, 0.0f, 0.0f, 0.16f * t + 0.08f * u};
        text = {0.1f, 0.1f, 0.12f, 1.0f};
    } else {
        fill = {1.0f, 1.0f, 1.0f, 0.18f * t + 0.08f * u};
        text = {0.94f, 0.96f, 1.0f, 0.96f};
    }
    menukit::roundRect(hud, x, y, w, h, std::min(h / 2, 10.0f), fill);
    const float s = h >= 34.0f ? 0.98f : 0.86f;
    // Leaves 6 units free at either side; the width is then measured on the shortened text, or the
    // label would sit off centre.
    const std::string shown = clipText(hud, label, w - 12, s);
    const float tw = uidraw::textWidth(hud, shown, s);
    hud.text(x + (w - tw) / 2, y + h / 2 - 6 * uidraw::effectiveScale(hud, s), s, text, shown);
    return ui.clickedIn(x, y, w, h);
}

std::string clipText(const HudRenderer& hud, const std::string& text, float maxWidth, float scale)
{
    if (uidraw::textWidth(hud, text, scale) <= maxWidth)
        return text;
    std::string copy = text;
    // The dots are measured with the text on each pass. When even they are too wide the loop stops
    // at an empty copy and "..." is returned all the same.
    while (!copy.empty() && uidraw::textWidth(hud, copy + "...", scale) > maxWidth)
        copy.pop_back();
    // A cut after a space would read "Ann ..."; this makes it "Ann...".
    while (!copy.empty() && copy.back() == ' ')
        copy.pop_back();
    return copy + "...";
}

std::string shortCode(const std::string& text, size_t head, size_t tail)
{
    // Also keeps the subtraction below from wrapping. With head 4 and tail 4, 11 bytes come back
    // whole, while "ABCDEFGHIJKL" becomes "ABCD...IJKL".
    if (head + tail + 3 >= text.size())
        return text;
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}

bool matches(const std::string& text, const std::string& query)
{
    if (query.empty())
        return true;
    std::string a = text, b = query;
    // The unsigned cast matters: tolower is undefined for negative char values other than EOF.
    for (char& c : a)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

} // namespace tevak2::friendsui
