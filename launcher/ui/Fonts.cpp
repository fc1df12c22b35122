#include "ui/Fonts.h"

#include <imgui.h>

#include <array>
#include <span>

#include "ui/Content.h"

namespace tevak2::launcher {

namespace {

struct Baked {
    int points;
    bool bold;
    ImFont* font;
};

// Sizes the panel uses; 15 comes first so that it is the toolkit's default.
constexpr std::array<int, 7> kRegularSizes = {15, 13, 14, 16, 20, 23, 27};
constexpr std::array<int, 2> kBoldSizes = {16, 20};

// Latin text plus the panel's symbols: bullet, ellipsis, angle quotes, play triangle.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x2022, 0x2022, 0x2026, 0x2026, 0x2039, 0x203A,
                               0x25B6, 0x25B6, 0xFFFD, 0xFFFD, 0};

std::array<Baked, kRegularSizes.size() + kBoldSizes.size()> gBaked{};  // main thread only

ImFont* addFace(std::span<const unsigned char> data, float points) {
    ImFontConfig cfg;
    // The data is part of the executable: the atlas must not free it.
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                       static_cast<int>(data.size()), points, &cfg, kRanges);
}

}  // namespace

void bakeFonts() {
    size_t n = 0;
    for (const int s : kRegularSizes) gBaked[n++] = {s, false, addFace(regularFontData(), static_cast<float>(s))};
    for (const int s : kBoldSizes) gBaked[n++] = {s, true, addFace(boldFontData(), static_cast<float>(s))};
}

ImFont* fontOf(int points, bool bold) {
    for (const Baked& b : gBaked)
        if (b.font && b.points == points && b.bold == bold) return b.font;
    return ImGui::GetFont();
}

}  // namespace tevak2::launcher
