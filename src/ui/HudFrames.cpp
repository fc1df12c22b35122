/*
 * Paints the pieces from which HUD panels are assembled, each straight to the renderer with no
 * state kept. The row helpers take y by reference and move it down, so successive calls stack,
 * while the chip returns its horizontal advance for the caller to add. Alpha passed to the chip
 * and the world info row fades them as a whole.
 */
#include "ui/HudFrames.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cstdio>

namespace tevak2 {

void hudDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& accent,
                     const glm::vec4& fill)
{
    // A height of 40 gives a radius of 8; from 60 upwards it stays at 12.
    const float r = std::min(0.2f * h, 12.0f);
    hud.roundedRect(x, y + 3, w, h, r, {0.01f, 0.02f, 0.04f, accent.a * 0.32f});
    hud.roundedRect(x - 1, y - 1, w + 2, h + 2, r + 1, {accent.r, accent.g, accent.b, accent.a * 0.36f});
    hud.roundedRect(x, y, w, h, r, fill);
    // The floor of 1 keeps the bar's height positive in frames of 16 units or less.
    hud.roundedRect(x + 3, y + 8, 3, std::max(h - 16, 1.0f), 1.5f, accent);
}

void drawProfilerRow(HudRenderer& hud, float& y, const glm::vec4& colour, const char* zone, double ms, double maxMs)
{
    char line[96];
    // Longer zone names push the numbers right, and anything past 95 characters is cut.
    std::snprintf(line, sizeof line, "%-8s %6.2f ms  (max %6.2f)", zone, ms, maxMs);
    hud.text(8.0f, y, 1.1f, colour, line);
    y += 18.0f;
}

void drawInspectorRow(HudRenderer& hud, float x, float& y, const std::string& text, const glm::vec4& colour)
{
    hud.text(x + 18.0f, y, 0.96f, colour, text);
    y += 19.0f;
}

void fillClippedRect(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& colour, float left,
                     float width)
{
    const float x0 = std::max(x, left);
    const float x1 = std::min(x + w, left + width);
    // Strict, so a rectangle that only touches the band, or misses it and leaves x1 below x0, is
    // skipped. With x 10, w 50 and a band from 30 to 130, the part from 30 to 60 is drawn.
    if (x1 > x0)
        hud.rect(x0, y, x1 - x0, h, colour);
}

void drawWorldInfoRow(HudRenderer& hud, menukit::Icon icon, const std::string& label, const std::string& value,
                      float x, float& y, float alpha, float time, const glm::vec4& labelColour,
                      const glm::vec4& valueColour)
{
    glm::vec4 iconColour = menukit::colIcon(0.6f);
    // The icon's own alpha is scaled, whereas the two texts take alpha in place of the one in
    // their colours.
    iconColour.a *= 0.95f * alpha;
    menukit::icon(hud, icon, x + 10.0f, y + 5.0f, 8.5f, iconColour, time);
    hud.text(x + 28.0f, y, 1.0f, {labelColour.r, labelColour.g, labelColour.b, alpha}, label);
    hud.text(x + 182.0f, y, 1.0f, {valueColour.r, valueColour.g, valueColour.b, alpha}, value);
    y += 27.0f;
}

float drawInfoChip(HudRenderer& hud, menukit::Icon icon, const std::string& text, float x, float y, float bandLeft,
                   float bandWidth, float alpha, float time)
{
    const float m = uidraw::textWidth(hud, text, 0.85f);
    // Checked before drawing, so a chip is never cut off. A drawn chip advances by at least 48,
    // which makes 0 a clear sign that it did not fit.
    if (x + m + 40.0f > bandLeft + bandWidth)
        return 0.0f;
    menukit::glass(hud, x, y, m + 40.0f, 25.0f, 0.12f, alpha);
    glm::vec4 iconColour = menukit::colIcon(0.8f);
    iconColour.a *= 0.95f * alpha;
    menukit::icon(hud, icon, x + 14.0f, y + 12.5f, 7.5f, iconColour, time);
    glm::vec4 textColour = menukit::colText();
    textColour.a *= 0.96f * alpha;
    hud.text(x + 27.0f, y + 8.0f, 0.85f, textColour, text);
    // The chip's width plus a gap of 8: text 60 wide makes a chip of 100 and an advance of 108.
    return m + 48.0f;
}

void hudCenterText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    hud.text(cx - 0.5f * uidraw::textWidth(hud, text, scale), y, scale, colour, text);
}

} // namespace tevak2
