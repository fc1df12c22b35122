// The skin library: content-addressed files under the save folder, written
// once, read back whole, and names that cannot leave the folder.

#include "player/PlayerSkin.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

PlayerSkin skinLibrarySample(uint8_t tint, PlayerSkin::Model model)
{
    PlayerSkin skin = PlayerSkin::makeDefault();
    for (size_t i = 0; i < 64; i += 4)
        skin.pixels[i] = tint;
    skin.model = model;
    skin.normalizeBaseAlpha();
    return skin;
}

TEST(SkinLibrary, SavesOnceUnderTheHashAndReadsBackTheSameSkin)
{
    testsupport::TempHome home("skin-library");
    const PlayerSkin skin = skinLibrarySample(200, PlayerSkin::Model::Slim);
    std::string name, error = "stale";
    ASSERT_TRUE(skin.saveToLibrary(name, &error));
    EXPECT_EQ(name, skin.hashHex() + ".png");
    EXPECT_EQ(name.size(), 36u);
    EXPECT_TRUE(error.empty());
    const fs::path file = PlayerSkin::libraryPath(name);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // A second save writes nothing: a file marked afterwards stays as it is.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = fs::last_write_time(file);
    std::string again;
    ASSERT_TRUE(skin.saveToLibrary(again, nullptr));
    EXPECT_EQ(again, name);
    EXPECT_EQ(fs::last_write_time(file), stamp);

    PlayerSkin loaded;
    ASSERT_TRUE(PlayerSkin::loadPng(file.string(), loaded, error)) << error;
    EXPECT_EQ(loaded.pixels, skin.pixels);
    loaded.model = PlayerSkin::Model::Slim; // the settings keep the model, not the file
    EXPECT_EQ(loaded.hashHex(), skin.hashHex());
}

TEST(SkinLibrary, TheModelMakesADifferentFileOfTheSamePixels)
{
    testsupport::TempHome home("skin-library");
    std::string classic, slim;
    ASSERT_TRUE(skinLibrarySample(90, PlayerSkin::Model::Classic).saveToLibrary(classic, nullptr));
    ASSERT_TRUE(skinLibrarySample(90, PlayerSkin::Model::Slim).saveToLibrary(slim, nullptr));
    EXPECT_NE(classic, slim);
    PlayerSkin a, b;
    std::string error;
    ASSERT_TRUE(PlayerSkin::loadPng(PlayerSkin::libraryPath(classic), a, error));
    ASSERT_TRUE(PlayerSkin::loadPng(PlayerSkin::libraryPath(slim), b, error));
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST(SkinLibrary, NamesKeepOnlyTheirLastComponent)
{
    testsupport::TempHome home("skin-library");
    const fs::path inside = PlayerSkin::libraryPath("abc.png");
    for (const char* name : {"abc.png", "folder/abc.png", "/tmp/x/abc.png", "../../../abc.png", "skins/../../abc.png"})
        EXPECT_EQ(fs::path(PlayerSkin::libraryPath(name)), inside) << name;
    EXPECT_EQ(inside.parent_path().filename(), "skins");
}

TEST(SkinLibrary, AnUncreatableFolderFailsWithItsReason)
{
    testsupport::TempHome home("skin-library");
    const fs::path folder = fs::path(PlayerSkin::libraryPath("x")).parent_path();
    fs::create_directories(folder.parent_path());
    std::ofstream(folder.string()) << "a file where the folder should be";
    std::string name, error;
    EXPECT_FALSE(skinLibrarySample(1, PlayerSkin::Model::Classic).saveToLibrary(name, &error));
    EXPECT_EQ(error, "Could not create the skin library");
    EXPECT_TRUE(name.empty());
}

} // namespace
} // namespace tevak2
