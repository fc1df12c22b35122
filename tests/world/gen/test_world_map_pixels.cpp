// The exported world map is an RGB image whose every pixel is drawn: land and
// water alike carry some green, and the sea is shaded by its depth.

#include "support/TempDir.h"

#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <string>

using namespace tevak2;

TEST(WorldMapPixels, EveryPixelIsDrawnWithItsOwnColour)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_map_pixels");
    const std::string path = (dir / "map.png").string();
    WorldGen gen(1337u);
    ASSERT_TRUE(gen.exportWorldMap(path, 0, 0, 2048, 64));
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    int greenless = 0;
    for (int i = 0; i < w * h; ++i)
        greenless += px[i * 3 + 1] == 0;
    EXPECT_EQ(greenless, 0);
    std::set<int> seaShades; // the blue pixels' distinct colours
    int sea = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r = px[i * 3], g = px[i * 3 + 1], b = px[i * 3 + 2];
        if (b > r + 40 && b > g) {
            ++sea;
            seaShades.insert((r << 16) | (g << 8) | b);
        }
    }
    // A few water biomes, each shaded by its depth: many shades, not one a biome.
    EXPECT_GT(sea, 200);
    EXPECT_GT(seaShades.size(), 30u);
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}
