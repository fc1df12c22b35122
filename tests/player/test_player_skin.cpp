// Player skins: the layout's layers, the legacy 64 x 32 import, refusals of
// bad files with their texts (the previous skin stays), and stable hashes.

#include "player/PlayerSkin.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

const std::string kSizeError = "Skin must be a 64x64 PNG (legacy 64x32 is also supported)";

std::vector<uint8_t> image(int w, int h, uint8_t fill)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, fill);
    return px;
}

void writePng(const fs::path& path, int w, int h, const std::vector<uint8_t>& px)
{
    ASSERT_NE(stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4), 0);
}

void setPixel(std::vector<uint8_t>& px, int w, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

const uint8_t* pixelOf(const PlayerSkin& s, int x, int y) { return &s.pixels[(static_cast<size_t>(y) * 64 + x) * 4]; }

TEST(PlayerSkin, LayersOfTheLayout)
{
    struct Case {
        int x, y;
        PlayerSkin::Layer layer;
    };
    const Case cases[] = {
        {10, 10, PlayerSkin::Layer::Base},    {42, 10, PlayerSkin::Layer::Overlay},
        {60, 30, PlayerSkin::Layer::Unused},  {-1, 0, PlayerSkin::Layer::Unused},
        {0, 64, PlayerSkin::Layer::Unused},   {20, 20, PlayerSkin::Layer::Base},
        {20, 40, PlayerSkin::Layer::Overlay}, {20, 50, PlayerSkin::Layer::Base},
        {5, 50, PlayerSkin::Layer::Overlay},  {55, 55, PlayerSkin::Layer::Overlay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerSkin::pixelLayer(c.x, c.y), c.layer) << c.x << "," << c.y;
}

// The legacy layout gets its left limbs from the right ones, unmirrored,
// and its base layer made opaque.
TEST(PlayerSkin, LegacyImageIsCompleted)
{
    std::vector<uint8_t> px = image(64, 32, 0);
    setPixel(px, 64, 0, 16, 17, 33, 91, 255);
    PlayerSkin skin;
    std::string error = "stale";
    ASSERT_TRUE(PlayerSkin::fromRgba(px.data(), 64, 32, skin, &error));
    EXPECT_TRUE(error.empty());
    const uint8_t* moved = pixelOf(skin, 16, 48);
    EXPECT_EQ(moved[0], 17);
    EXPECT_EQ(moved[1], 33);
    EXPECT_EQ(moved[2], 91);
    EXPECT_EQ(pixelOf(skin, 44, 40)[3], 0);   // overlay stays clear
    EXPECT_EQ(pixelOf(skin, 36, 52)[3], 255); // base made opaque
    EXPECT_EQ(skin.model, PlayerSkin::Model::Slim); // the probe pixels are empty
}

// Every refusal names its reason and leaves the skin as it was.
TEST(PlayerSkin, BadFilesAreRefusedAndThePreviousSkinStays)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_skin");
    writePng(dir / "small.png", 32, 32, image(32, 32, 200));
    writePng(dir / "good.png", 64, 64, image(64, 64, 90));
    {
        std::ofstream(dir / "text.png") << "this is not a picture at all";
        std::ofstream(dir / "empty.png");
        std::ofstream(dir / "skin.jpg") << "x";
    }
    // A valid file cut short in the middle of its image data.
    {
        std::ifstream in(dir / "good.png", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(dir / "cut.png", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    {
        std::ofstream big(dir / "big.png", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(PlayerSkin::kMaxFileBytes));
        big.put('\0'); // 4 MiB + 1 byte
    }
    struct Case {
        const char* file;
        std::string error;
    };
    const Case cases[] = {
        {"small.png", kSizeError},
        {"text.png", "Could not decode that PNG skin"},
        {"cut.png", "Could not decode that PNG skin"},
        {"empty.png", "Skin file is missing, empty, or larger than 4 MiB"},
        {"missing.png", "Skin file is missing, empty, or larger than 4 MiB"},
        {"big.png", "Skin file is missing, empty, or larger than 4 MiB"},
        {"skin.jpg", "Only PNG player skins can be imported"},
    };
    const PlayerSkin before = PlayerSkin::makeDefault();
    for (const Case& c : cases) {
        PlayerSkin skin = before;
        std::string error;
        EXPECT_FALSE(PlayerSkin::loadPng((dir / c.file).string(), skin, &error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_EQ(skin.hashHex(), before.hashHex()) << c.file;
    }
    fs::remove_all(dir);
}

// A valid file gives the same hash on every load, in upper-case extensions
// too; the model is part of the hash; the default skin never changes.
TEST(PlayerSkin, HashesAreStable)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_skin_hash");
    std::vector<uint8_t> px = image(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            setPixel(px, 64, x, y, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 77, 255);
    writePng(dir / "skin.PNG", 64, 64, px);
    PlayerSkin a;
    PlayerSkin b;
    std::string error;
    ASSERT_TRUE(PlayerSkin::loadPng((dir / "skin.PNG").string(), a, &error)) << error;
    ASSERT_TRUE(PlayerSkin::loadPng((dir / "skin.PNG").string(), b, &error)) << error;
    EXPECT_EQ(a.hashHex(), b.hashHex());
    EXPECT_EQ(a.hashHex().size(), 32u);
    EXPECT_EQ(a.model, PlayerSkin::Model::Classic);

    const PlayerSkin d1 = PlayerSkin::makeDefault();
    const PlayerSkin d2 = PlayerSkin::makeDefault();
    EXPECT_EQ(d1.hash(), d2.hash());
    PlayerSkin slim = d1;
    slim.model = PlayerSkin::Model::Slim;
    EXPECT_NE(slim.hashHex(), d1.hashHex());
    PlayerSkin changed = d1;
    changed.pixels[5000] ^= 1;
    EXPECT_NE(changed.hashHex(), d1.hashHex());
    // The base layer of the default skin is opaque everywhere.
    int clear = 0;
    for (int y = 16; y <= 31; ++y)
        for (int x = 16; x <= 39; ++x)
            clear += pixelOf(d1, x, y)[3] != 255 ? 1 : 0;
    EXPECT_EQ(clear, 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace tevak2
