// The river graph map draws each feature in its legend colour: open ocean,
// lakes, main rivers, creeks, and land sunk below the sea in one flat green.

#include "support/TempDir.h"

#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <filesystem>
#include <string>

using namespace tevak2;

TEST(RiverMapLegend, EachFeatureInItsOwnColour)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_river_map_legend");
    const std::string path = (dir / "rivers.png").string();
    WorldGen gen(1337u);
    ASSERT_TRUE(gen.exportRiverGraphMap(path, 0, 0, 3072, 192));
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    struct Legend {
        const char* what;
        std::array<int, 3> rgb;
        int count;
    };
    Legend legend[] = {
        {"ocean", {18, 49, 82}, 0},      {"lake", {35, 157, 205}, 0}, {"main river", {38, 117, 220}, 0},
        {"creek", {38, 145, 220}, 0},    {"sunk land", {50, 74, 50}, 0},
    };
    for (int i = 0; i < w * h; ++i)
        for (Legend& l : legend)
            l.count += px[i * 3] == l.rgb[0] && px[i * 3 + 1] == l.rgb[1] && px[i * 3 + 2] == l.rgb[2];
    for (const Legend& l : legend)
        EXPECT_GT(l.count, 0) << l.what;
    // Land away from rivers is a grey-green scale two steps a block above the
    // sea, flat at 50 below four under it and at 145 on the heights.
    int greys = 0, offScale = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r = px[i * 3], g = px[i * 3 + 1], b = px[i * 3 + 2];
        if (r != b || g != r + 24)
            continue;
        ++greys;
        offScale += r < 50 || r > 145 || (r % 2 != 0 && r != 145);
    }
    EXPECT_GT(greys, 500);
    EXPECT_EQ(offScale, 0);
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}
