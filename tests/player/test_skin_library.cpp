// The skin library: content-addressed files under the save folder, written
// once, read back whole, and names that cannot leave the folder.

#include "player/PlayerSkin.h"

#include "support/SaveFaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // A name that ends in a folder step names no file and still stays in the library.
    const fs::path folder = inside.parent_path();
    for (const char* name : {"..", "skins/..", "a/b/../..", ".", "folder/"}) {
        const fs::path rest = fs::path(PlayerSkin::libraryPath(name)).lexically_normal().lexically_relative(folder);
        EXPECT_FALSE(rest.empty()) << name;
        EXPECT_NE(rest.begin()->string(), "..") << name;
    }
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

// Each step that fails says which: the temporary that cannot be written, and
// the final name that cannot be replaced even once it has been cleared away. An
// empty folder in the way is cleared and the save goes through.
TEST(SkinLibrary, AFailedStepSaysWhichAndAClearableNameIsRetried)
{
    const struct {
        const char* what;
        bool tmpIsFolder, nameIsFolder, nameFolderFull;
        const char* error; // nullptr: saved
    } cases[] = {
        {"temporary in the way", true, false, false, "Could not write the imported skin"},
        {"a full folder under the name", false, true, true, "Could not finish saving the skin"},
        {"an empty folder under the name", false, true, false, nullptr},
    };
    for (const auto& c : cases) {
        testsupport::TempHome home("skin-library-steps");
        const PlayerSkin skin = skinLibrarySample(41, PlayerSkin::Model::Classic);
        const fs::path file = PlayerSkin::libraryPath(skin.hashHex() + ".png");
        fs::create_directories(file.parent_path());
        if (c.tmpIsFolder)
            fs::create_directories(file.string() + ".tmp");
        if (c.nameIsFolder)
            fs::create_directories(file);
        if (c.nameFolderFull)
            std::ofstream(file / "keep") << "x";
        std::string name, error;
        const bool saved = skin.saveToLibrary(name, &error);
        if (c.error == nullptr) {
            EXPECT_TRUE(saved) << c.what << ": " << error;
            EXPECT_TRUE(fs::is_regular_file(file)) << c.what;
            continue;
        }
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(name.empty()) << c.what;
    }
}

// A skin whose first pixel carries the save's number.
PlayerSkin numberedSkin(uint32_t n)
{
    PlayerSkin skin = skinLibrarySample(9, PlayerSkin::Model::Classic);
    for (int i = 0; i < 4; ++i)
        skin.pixels[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(n >> (8 * i));
    return skin;
}

TEST(SkinLibrary, AFailedKilledOrEmptiedFileIsWrittenAgain)
{
    testsupport::TempHome home("skin-library");
    const PlayerSkin skin = skinLibrarySample(77, PlayerSkin::Model::Classic);
    const fs::path file = PlayerSkin::libraryPath(skin.hashHex() + ".png");

    // A full disk: the save says so, and leaves no file under the skin's name.
    EXPECT_FALSE(testsupport::saveWithFileLimit(64, [&] {
        std::string name;
        return skin.saveToLibrary(name, nullptr);
    }));
    EXPECT_FALSE(fs::exists(file));

    // An empty file under the name, as an interrupted older write left it, is replaced.
    fs::create_directories(file.parent_path());
    std::ofstream(file).close();
    std::string name, error;
    ASSERT_TRUE(skin.saveToLibrary(name, &error)) << error;
    PlayerSkin loaded;
    ASSERT_TRUE(PlayerSkin::loadPng(file.string(), loaded, error)) << error;
    EXPECT_EQ(loaded.pixels, skin.pixels);

    // Every skin file that a killed save loop leaves is whole; the last reported one is there.
    testsupport::killDuringSaves(
        20, 5, 6000,
        [](uint32_t n) {
            std::string saved;
            return numberedSkin(n).saveToLibrary(saved, nullptr);
        },
        [&](int kill, uint32_t lastDone) {
            if (lastDone > 0) {
                EXPECT_TRUE(fs::exists(PlayerSkin::libraryPath(numberedSkin(lastDone).hashHex() + ".png")))
                    << "after kill " << kill;
            }
            for (const auto& e : fs::directory_iterator(file.parent_path())) {
                if (e.path().extension() != ".png")
                    continue;
                PlayerSkin back;
                std::string why;
                EXPECT_TRUE(PlayerSkin::loadPng(e.path().string(), back, why)) << e.path() << ": " << why;
            }
        });
}

// The temporaries that killed writes leave (one per skin, so they add up) are
// removed by the next save; files that are no library temporary stay.
TEST(SkinLibrary, TemporariesLeftByKilledSavesAreRemoved)
{
    testsupport::TempHome home("skin-temporaries");
    const fs::path folder = fs::path(PlayerSkin::libraryPath("x")).parent_path();
    fs::create_directories(folder);
    std::vector<fs::path> left;
    for (uint32_t n = 100; n < 112; ++n) {
        left.push_back(folder / (numberedSkin(n).hashHex() + ".png.tmp"));
        std::ofstream(left.back(), std::ios::binary) << "\x89PNG half";
    }
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF.png.tmp";
    const std::vector<fs::path> others = {folder / "notes.png.tmp", folder / upper,
                                          folder / (numberedSkin(7).hashHex() + ".png.tmp.old")};
    for (const fs::path& p : others)
        std::ofstream(p) << "mine";
    fs::create_directories(folder / (numberedSkin(8).hashHex() + ".png.tmp"));

    std::string name, error;
    ASSERT_TRUE(numberedSkin(1).saveToLibrary(name, &error)) << error;
    for (const fs::path& p : left)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : others)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_directory(folder / (numberedSkin(8).hashHex() + ".png.tmp")));
    EXPECT_TRUE(fs::exists(folder / name));
    for (const fs::path& p : others)
        fs::remove(p);

    // A loop of saves killed at random leaves at most the temporary of the last
    // kill, and the next save clears that one too.
    const auto temporaries = [&] {
        int count = 0;
        for (const auto& e : fs::directory_iterator(folder))
            count += e.is_regular_file() && e.path().extension() == ".tmp" && e.path().filename().string().size() == 40;
        return count;
    };
    testsupport::killDuringSaves(
        30, 11, 6000,
        [](uint32_t n) {
            std::string saved;
            return numberedSkin(1000 + n).saveToLibrary(saved, nullptr);
        },
        [&](int kill, uint32_t) { EXPECT_LE(temporaries(), 1) << "after kill " << kill; });
    ASSERT_TRUE(numberedSkin(2).saveToLibrary(name, &error)) << error;
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(PlayerSkin::removeLeftTemporaries(), 0);
}

} // namespace
} // namespace tevak2
