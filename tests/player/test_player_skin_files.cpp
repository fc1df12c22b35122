#include "player/PlayerSkin.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Every build paints the same default skin: peers of other builds know it by its hash.
TEST(PlayerSkinFiles, TheDefaultSkinIsTheSamePictureInEveryBuild)
{
    const PlayerSkin d = PlayerSkin::makeDefault();
    EXPECT_EQ(d.model, PlayerSkin::Model::Classic);
    EXPECT_EQ(d.hashHex(), "fad40437e8ba44d29fbbadd6e5506e55");
}

// Both layouts load from a PNG file: 64 x 64, and the legacy 64 x 32 with its left limbs completed from the right.
TEST(PlayerSkinFiles, BothLayoutsLoadFromAFile)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_skin_files");
    for (int h : {64, 32}) {
        std::vector<uint8_t> px(static_cast<size_t>(64) * h * 4, 0);
        for (int y = 16; y < 32; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
                p[0] = 200;
                p[1] = static_cast<uint8_t>(4 * x);
                p[2] = static_cast<uint8_t>(4 * y);
                p[3] = 255;
            }
        const std::string path = (dir / ("skin" + std::to_string(h) + ".png")).string();
        ASSERT_NE(stbi_write_png(path.c_str(), 64, h, 4, px.data(), 64 * 4), 0);
        PlayerSkin skin;
        std::string error = "stale";
        ASSERT_TRUE(PlayerSkin::loadPng(path, skin, &error)) << h << ": " << error;
        EXPECT_TRUE(error.empty());
        const uint8_t* rightLeg = &skin.pixels[(static_cast<size_t>(20) * 64 + 5) * 4];
        EXPECT_EQ(rightLeg[0], 200);
        const uint8_t* leftLeg = &skin.pixels[(static_cast<size_t>(52) * 64 + 21) * 4];
        if (h == 32) {
            EXPECT_EQ(leftLeg[0], 200) << "the legacy left leg is the right one";
            EXPECT_EQ(leftLeg[1], 20);
            EXPECT_EQ(leftLeg[2], 80);
        }
        EXPECT_EQ(leftLeg[3], 255) << "the base layer is opaque";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tevak2
