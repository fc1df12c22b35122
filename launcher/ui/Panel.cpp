/*
 * Draws the launcher's whole panel with ImGui, laid out afresh in each pass from the viewport's
 * size. drawPanel opens one undecorated window over the viewport, draws the header, then either
 * the changelog or the splash with the two bands below it. Plain text and shapes go straight to
 * the window's draw list, while buttons and regions are ImGui items placed by absolute screen
 * position. Clicks write back to the Launcher at once or call its start, so a change made early in
 * a pass already shows in what is drawn after it.
 */
#include <imgui.h>

#include <string>
#include <string_view>

#include "ui/Content.h"
#include "ui/Fonts.h"
#include "ui/Launcher.h"

namespace tevak2::launcher {

namespace {

constexpr ImU32 rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }

// Run.cpp clears the framebuffer to the same 43, 23, 61, so the two have to change together.
constexpr ImU32 kBackground = rgb(43, 23, 61);
constexpr ImU32 kCream = rgb(250, 240, 232);
constexpr ImU32 kLavender = rgb(191, 146, 250);
constexpr ImU32 kDark = rgb(41, 20, 56);
constexpr ImU32 kChangelogOutline = rgb(194, 160, 204);
constexpr ImU32 kMuted = rgb(203, 187, 224);
constexpr ImU32 kBandLine = rgb(105, 74, 131);
// The picker's own fill is the toolkit's choice; a shade of the panel keeps it in tone.
constexpr ImU32 kPickerFill = rgb(62, 38, 84);
// Widest a tooltip grows before it wraps.
constexpr float kTooltipWidth = 600.0f;

// Edges in screen coordinates, with y growing downwards; the functions below take the panel's own
// Rect and place things by offsets from its edges.
struct Rect {
    float l, t, r, b;
    ImVec2 min() const { return {l, t}; }
    ImVec2 size() const { return {r - l, b - t}; }
};

enum class Anchor { LeftMiddle, LeftTop, LeftBottom, RightTop };

void textAt(ImDrawList* dl, int points, bool bold, ImVec2 p, Anchor anchor, ImU32 col, std::string_view text) {
    ImFont* font = fontOf(points, bold);
    const float size = static_cast<float>(points);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    ImVec2 at = p;
    if (anchor == Anchor::LeftMiddle) at.y -= extent.y * 0.5f;
    if (anchor == Anchor::LeftBottom) at.y -= extent.y;
    if (anchor == Anchor::RightTop) at.x -= extent.x;
    dl->AddText(font, size, at, col, text.data(), text.data() + text.size());
}

// Blends red, green and blue towards 1 (white) or 0 (black) and leaves alpha alone. A channel of
// 0.5 with `towards` 1 and `amount` 0.12 becomes 0.56.
ImVec4 shade(ImU32 c, float towards, float amount) {
    ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
    v.x += (towards - v.x) * amount;
    v.y += (towards - v.y) * amount;
    v.z += (towards - v.z) * amount;
    return v;
}

struct ButtonLook {
    ImU32 fill, outline, text;
    int points;
    bool bold;
    float rounding;
};

// A button filling `size` at the cursor, in the panel's colours.
bool lookButton(const char* label, ImVec2 size, const ButtonLook& look) {
    // Five colours and two style variables are pushed here, and the pops below carry those counts;
    // another push needs its count raised, or the style leaks into later widgets.
    ImGui::PushStyleColor(ImGuiCol_Button, ImGui::ColorConvertU32ToFloat4(look.fill));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shade(look.fill, 1.0f, 0.12f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, shade(look.fill, 0.0f, 0.12f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(look.outline));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(look.text));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    ImGui::PushFont(fontOf(look.points, look.bold));
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopFont();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(5);
    return clicked;
}

bool buttonIn(const Rect& r, const char* label, const ButtonLook& look) {
    ImGui::SetCursorScreenPos(r.min());
    return lookButton(label, r.size(), look);
}

// A child region holding one widget at its top-left corner.
bool beginRegion(const char* id, const Rect& r) {
    ImGui::SetCursorScreenPos(r.min());
    // ImGui wants EndChild even when this returns false, so callers put only the contents inside
    // the `if` and EndChild after it.
    return ImGui::BeginChild(id, r.size(), false,
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoBackground);
}

void header(Launcher& l, const Rect& p) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled({p.l, p.t}, {p.r, p.t + 52}, kCream);
    dl->AddRectFilled({p.l + 22, p.t + 15}, {p.l + 44, p.t + 37}, kLavender, 4.0f);
    textAt(dl, 27, false, {p.l + 55, p.t + 26}, Anchor::LeftMiddle, kDark, "TEVAK 2");
    // ImGui takes the ID from the part starting at "###", so the button stays the same item while
    // its visible label changes.
    const char* label = l.show_changelog ? "Back to Play###changelog" : "Changelog###changelog";
    if (buttonIn({p.r - 132, p.t + 9, p.r - 22, p.t + 43}, label, {kCream, kChangelogOutline, kDark, 15, false, 0}))
        l.show_changelog = !l.show_changelog;
}

void changelogView(const Rect& p) {
    const Rect area{p.l + 25, p.t + 73, p.r - 25, p.b - 21};
    ImGui::SetCursorScreenPos(area.min());
    // Unlike beginRegion, this child leaves scrolling on, because the notes may be taller than the
    // area.
    ImGui::BeginChild("changelog", area.size(), false, ImGuiWindowFlags_NoBackground);
    // A wrap position of 0 wraps at the right edge of the region, so lines follow the window's
    // width.
    ImGui::PushTextWrapPos(0.0f);
    std::string_view notes = RELEASE_NOTES;
    // Cuts one line off the front per turn. After the last newline nothing remains, so a trailing
    // newline adds no gap; a last line without one ends the loop through the npos case.
    while (!notes.empty()) {
        const size_t end = notes.find('\n');
        std::string_view line = notes.substr(0, end);
        notes = end == std::string_view::npos ? std::string_view() : notes.substr(end + 1);
        // Removed before the tests below, so that a line holding only a carriage return still
        // counts as empty.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) {
            ImGui::Dummy({0, 10});
        } else if (line.starts_with("- ")) {
            const std::string item = "\u2022  " + std::string(line.substr(2));
            ImGui::PushFont(fontOf(14));
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kCream));
            ImGui::TextUnformatted(item.c_str());
            ImGui::PopStyleColor();
            ImGui::PopFont();
        } else {
            ImGui::PushFont(fontOf(16, true));
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kLavender));
            ImGui::TextUnformatted(line.data(), line.data() + line.size());
            ImGui::PopStyleColor();
            ImGui::PopFont();
        }
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

void splashArea(Launcher& l, const Rect& p, float q) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 a0{p.l, p.t + 52}, a1{p.r, q};
    dl->AddRectFilled(a0, a1, kDark);
    // An index out of range falls back to 0, which also keeps `1 - index` below at 0 or 1.
    const unsigned index = l.splash_index < 2 ? l.splash_index : 0;
    // The height tests guard the two divisions below: a very short window can leave no room
    // between the header and `q`.
    if (const auto& tex = l.splash_textures[index]; tex && tex->height > 0 && a1.y > a0.y) {
        const float a = (a1.x - a0.x) / (a1.y - a0.y);
        const float t = static_cast<float>(tex->width) / static_cast<float>(tex->height);
        ImVec2 uv0{0, 0}, uv1{1, 1};
        // Cover the area without distortion, centred.
        if (a > t) {
            // The area is wider than the picture, so the full width is used and top and bottom are
            // trimmed equally. An area of 920 by 388 has a ratio of about 2.37; a 16:9 picture
            // then shows v from about 0.125 to 0.875.
            uv0.y = 0.5f - 0.5f * t / a;
            uv1.y = 0.5f + 0.5f * t / a;
        } else {
            // The area is narrower, so the sides are trimmed instead: with an area ratio of 1 and
            // a picture ratio of 2, u runs from 0.25 to 0.75.
            uv0.x = 0.5f - 0.5f * a / t;
            uv1.x = 0.5f + 0.5f * a / t;
        }
        dl->AddImage(tex->id, a0, a1, uv0, uv1);
    }
    // Fades the bottom 105 pixels into kDark so the title stays readable. The mask clears only the
    // alpha byte, so the upper corners are the same colour fully transparent and the blend doesn't
    // change hue.
    dl->AddRectFilledMultiColor({p.l, q - 105}, {p.r, q}, kDark & 0x00FFFFFF, kDark & 0x00FFFFFF, kDark, kDark);
    textAt(dl, 23, false, {p.l + 22, q - 24}, Anchor::LeftBottom, kCream, SPLASHES[index].title);

    // With two splashes, previous and next both lead to the other one, hence the same assignment
    // under both arrows.
    const ButtonLook arrow{kBackground, kLavender, kCream, 23, false, 0};
    if (buttonIn({p.r - 106, q - 49, p.r - 68, q - 16}, "\u2039##previous_splash", arrow)) l.splash_index = 1 - index;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Previous splash art");
    if (buttonIn({p.r - 62, q - 49, p.r - 24, q - 16}, "\u203A##next_splash", arrow)) l.splash_index = 1 - index;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Next splash art");
}

void play_band(Launcher& l, const FrameContext& frame, const Rect& p, float q) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float m = p.b - 105;
    // Read once, so the label, the greyed state and the click test agree even when start sets the
    // worker halfway through.
    const bool busy = l.busy();

    if (beginRegion("play", {p.l + 22, m - 22, p.l + 162, m + 23})) {
        ImGui::BeginDisabled(busy);
        const char* label = busy ? "Working\u2026###play" : "\u25B6  Play###play";
        if (lookButton(label, {140, 45}, {kLavender, kLavender, kDark, 20, true, 6}) && !busy)
            l.start(frame.repaint, std::nullopt);
        ImGui::EndDisabled();
    }
    ImGui::EndChild();

    const char* mode = l.runtime.game ? "Launch local game" : "Check for updates and play";
    textAt(dl, 16, false, {p.l + 198, q + 15}, Anchor::LeftTop, kCream, mode);
    dl->AddLine({p.l + 181, m - 21}, {p.l + 181, m + 21}, kLavender, 1.0f);
    if (l.current_version)
        textAt(dl, 13, false, {p.r - 24, q + 16}, Anchor::RightTop, kMuted, "Installed: " + *l.current_version);

    // This region is 35 pixels tall when `q` is 144 above the bottom, so a longer status is cut
    // off here and read through the tooltip.
    if (beginRegion("status", {p.l + 198, q + 38, p.r - 22, p.b - 71})) {
        ImGui::PushFont(fontOf(13));
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kMuted));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(l.status.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        // Refers to the last item submitted, so it has to follow the status text directly. The
        // colour is already popped but the font is not, so the tooltip uses the 13-point font in
        // the default text colour.
        if (ImGui::IsItemHovered()) {
            // Wrapped, so a long status is read whole instead of running off the window.
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(kTooltipWidth);
            ImGui::TextUnformatted(l.status.c_str());
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
        ImGui::PopFont();
    }
    ImGui::EndChild();
}

void versions_band(Launcher& l, const FrameContext& frame, const Rect& p) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The middle line of the bottom band, which is 66 pixels tall.
    const float n = p.b - 33;
    const bool enabled = !l.builds.empty() && !l.busy();
    dl->AddLine({p.l, p.b - 66}, {p.r, p.b - 66}, kBandLine, 1.0f);
    textAt(dl, 15, false, {p.l + 22, n}, Anchor::LeftMiddle, kCream, "Installed versions");

    if (beginRegion("picker", {p.l + 167, n - 12, p.l + 357, n + 16})) {
        ImGui::BeginDisabled(!enabled);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImGui::ColorConvertU32ToFloat4(kPickerFill));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, shade(kPickerFill, 1.0f, 0.1f));
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::ColorConvertU32ToFloat4(kBandLine));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImGui::ColorConvertU32ToFloat4(kLavender));
        ImGui::PushStyleColor(ImGuiCol_PopupBg, ImGui::ColorConvertU32ToFloat4(kPickerFill));
        ImGui::PushStyleColor(ImGuiCol_Header, ImGui::ColorConvertU32ToFloat4(kBandLine));
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, shade(kBandLine, 1.0f, 0.15f));
        ImGui::SetNextItemWidth(174);
        // The selection may lie outside the list, as 0 does when the list is empty; the preview
        // then shows the fixed text instead of indexing.
        const bool valid = l.selected < l.builds.size();
        const char* preview = valid ? l.builds[l.selected].version.c_str() : "No saved versions";
        if (ImGui::BeginCombo("##installed_versions", preview)) {
            for (size_t i = 0; i < l.builds.size(); ++i) {
                // The index serves as ID, so two builds with equal version strings remain separate
                // entries.
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::Selectable(l.builds[i].version.c_str(), i == l.selected) && enabled) l.selected = i;
                ImGui::PopID();
            }
            // Called only when BeginCombo returned true, the opposite of the rule for child
            // regions.
            ImGui::EndCombo();
        }
        ImGui::PopStyleColor(7);
        ImGui::EndDisabled();
    }
    ImGui::EndChild();

    if (beginRegion("play_selected", {p.r - 159, n - 18, p.r - 23, n + 18})) {
        ImGui::BeginDisabled(!enabled);
        if (lookButton("Play selected", {136, 36}, {kBackground, kLavender, kCream, 15, false, 0}) && enabled) {
            std::optional<Build> build;
            // A selection outside the list leaves `build` empty, which start takes as a request
            // for an update check and the current build.
            if (l.selected < l.builds.size()) build = l.builds[l.selected];
            l.start(frame.repaint, std::move(build));
        }
        ImGui::EndDisabled();
    }
    ImGui::EndChild();
}

}  // namespace

void drawPanel(Launcher& l, const FrameContext& frame) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Position and size are set again in each pass, so the panel follows the window as it is
    // resized.
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    // Begin reads these values, so they are pushed before it. They stay in force until after End,
    // so windows opened in between inherit them unless they set their own.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::ColorConvertU32ToFloat4(kBackground));
    ImGui::Begin("##central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
    const Rect p{vp->Pos.x, vp->Pos.y, vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y};

    header(l, p);
    if (l.show_changelog) {
        changelogView(p);
    } else {
        // The splash ends 144 pixels above the bottom. In a window 584 tall it spans 52 to 440,
        // the play band 440 to 518 and the versions band 518 to 584.
        const float q = p.b - 144;
        splashArea(l, p, q);
        play_band(l, frame, p, q);
        versions_band(l, frame, p);
    }

    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

}  // namespace tevak2::launcher
