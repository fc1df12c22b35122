// The skin layout as maps: which layer every pixel belongs to, where the old 64 x 32 layout's
// pixels land once completed, and which pixels the base-alpha pass makes opaque.

#include "player/PlayerSkin.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kN = PlayerSkin::kSize;

TEST(SkinLayoutMaps, EveryPixelBelongsToItsRecordedLayer)
{
    std::string text;
    for (int y = -1; y <= kN; ++y) {
        for (int x = -1; x <= kN; ++x)
            text += "_bo"[static_cast<int>(PlayerSkin::pixelLayer(x, y))];
        text += "\n";
    }
    testsupport::expectMatchesRecord("skin_layers", text);
}

TEST(SkinLayoutMaps, OldLayoutPixelsLandWhereRecorded)
{
    // Each pixel of the old picture names its own place: red the column, green the row; a few
    // of the slim probe pixels kept opaque so the classic arm is chosen.
    std::vector<uint8_t> px(static_cast<size_t>(kN) * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < kN; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kN + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 255);
        }
    PlayerSkin skin;
    std::string error;
    ASSERT_TRUE(PlayerSkin::fromRgba(px.data(), kN, 32, skin, &error)) << error;
    std::string text = std::string("model ") + (skin.model == PlayerSkin::Model::Slim ? "slim" : "classic") + "\n";
    for (int y = 32; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
            const uint8_t* p = &skin.pixels[(static_cast<size_t>(y) * kN + x) * 4];
            char cell[16];
            if (p[3] == 0 && p[0] == 0 && p[1] == 0)
                std::snprintf(cell, sizeof cell, " .");
            else
                std::snprintf(cell, sizeof cell, " %d,%d%s", p[0], p[1], p[3] == 255 ? "" : "t");
            text += cell;
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("skin_legacy_completion", text);

    PlayerSkin clear;
    clear.pixels.fill(0);
    clear.normalizeBaseAlpha();
    std::string alpha;
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x)
            alpha += clear.pixels[(static_cast<size_t>(y) * kN + x) * 4 + 3] ? '#' : '.';
        alpha += "\n";
    }
    testsupport::expectMatchesRecord("skin_base_alpha", alpha);
}

} // namespace
} // namespace tevak2
