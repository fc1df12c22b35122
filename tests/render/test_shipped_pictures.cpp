// The pictures the build paints for the renderer and the start-up: each there
// and whole, in the shape its drawing assumes.

#include "util/Paths.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

using namespace tevak2;

namespace {

struct Picture {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;

    explicit Picture(const char* file)
    {
        int channels = 0;
        pixels = stbi_load(paths::assetPath(file).c_str(), &w, &h, &channels, 4);
    }
    ~Picture() { stbi_image_free(pixels); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool whole() const { return pixels != nullptr && w > 0 && h > 0; }
    const unsigned char* at(float u, float v) const
    {
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
        return pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    }
};

} // namespace

// The skins of the four character mobs, sampled by their box models.
TEST(ShippedPictures, TheCharacterMobSkinsAreThereAndWhole)
{
    for (const char* file :
         {"img/mobs/zint.png", "img/mobs/zuvovoz.png", "img/mobs/shrill_otter.png", "img/mobs/deal_dough.png"}) {
        const Picture p(file);
        EXPECT_TRUE(p.whole()) << file;
    }
}

// The logo's 3.125 : 1 with its bulb lit at 43.53 % x 60.66 %, the hand's
// 46.4 x 24 with its fingertip at the middle of the right edge, the portrait
// sheet's 3 x 2 equal cells, square tiles.
TEST(ShippedPictures, TheMenuPicturesHaveTheShapeTheirDrawingAssumes)
{
    const struct {
        const char* file;
        float aspect; // width over height, 0 for any
        int columns, rows;
    } pictures[] = {
        {"img/tevak2_logo.png", 3.125f, 1, 1},
        {"img/TEVAK-2-TITLE-BG.png", 0.0f, 1, 1},
        {"img/system/cursor_menu.png", 46.4f / 24.0f, 1, 1},
        {"img/system/splash-1.png", 0.0f, 1, 1},
        {"img/system/splash-2.png", 0.0f, 1, 1},
        {"img/system/corvanel-dirt.png", 1.0f, 1, 1},
        {"img/system/corvanel-stone.png", 1.0f, 1, 1},
        {"img/dodivuv/portraits.png", 1.5f, 3, 2},
        {"img/system/dreamscape-opening.png", 0.0f, 1, 1},
        {"img/pictures/lightbulbs.png", 0.0f, 1, 1},
        {"img/system/anti_piracy.png", 0.0f, 1, 1},
    };
    for (const auto& row : pictures) {
        SCOPED_TRACE(row.file);
        const Picture p(row.file);
        ASSERT_TRUE(p.whole());
        if (row.aspect > 0.0f) {
            EXPECT_NEAR(static_cast<float>(p.w) / static_cast<float>(p.h), row.aspect, 0.02f * row.aspect);
        }
        EXPECT_EQ(p.w % row.columns, 0);
        EXPECT_EQ(p.h % row.rows, 0);
        if (std::string(row.file) == "img/tevak2_logo.png") {
            const unsigned char* bulb = p.at(0.4353f, 0.6066f);
            EXPECT_TRUE(bulb[3] == 255 && bulb[0] > 200 && bulb[1] > 200);
            EXPECT_EQ(p.at(0.0f, 0.0f)[3], 0); // drawn over the title picture
        }
        if (std::string(row.file) == "img/system/cursor_menu.png") {
            EXPECT_EQ(p.at(0.985f, 0.5f)[3], 255);
            EXPECT_EQ(p.at(0.99f, 0.05f)[3], 0);
            EXPECT_EQ(p.at(0.99f, 0.95f)[3], 0);
        }
    }
}
