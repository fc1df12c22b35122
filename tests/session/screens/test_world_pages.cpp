// The world list's delete, the new-world form's rows and the seed of a seed text.

#include "support/UiCapture.h"
#include "session/run/ScreenWiring.h"
#include "session/Session.h"
#include "session/screens/WorldPages.h"
#include "session/state/MenuCues.h"
#include "ui/MenuKit.h"
#include "server/Args.h"
#include "server/WorldFolders.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

TEST(WorldPages, SeedTextDigitsWrapOtherTextHashesEmptyIsRandom)
{
    struct Case {
        const char* text;
        uint32_t seed;
    };
    const Case cases[] = {
        {"12345", 12345u}, {"00042", 42u},         {"4294967297", 1u},
        {"1337", 1337u},   {"12a", 0x0u},          {"", 777u},
    };
    for (const Case& c : cases) {
        uint32_t expected = c.seed;
        if (std::string(c.text) == "12a") {
            expected = 0x811C9DC5u;
            for (unsigned char ch : std::string("12a")) {
                expected ^= ch;
                expected *= 16777619u;
            }
        }
        EXPECT_EQ(seedFromText(c.text, 777u), expected) << c.text;
    }
}

TEST(WorldPages, RowsFollowTheWorldType)
{
    auto labels = [](uint8_t type) {
        std::string all;
        for (const FormRow& r : newWorldRows(type))
            all += std::string(r.label) + "|";
        return all;
    };
    EXPECT_NE(labels(0).find("DODIVUV STORY"), std::string::npos);
    EXPECT_EQ(labels(0).find("SUPERFLAT LAYERS"), std::string::npos);
    EXPECT_EQ(labels(11).find("DODIVUV STORY"), std::string::npos);
    EXPECT_NE(labels(11).find("SUPERFLAT LAYERS|BIOME|GAMERULES"), std::string::npos);
    EXPECT_EQ(labels(10).find("DODIVUV STORY"), std::string::npos);
    EXPECT_EQ(labels(10).find("BIOME"), std::string::npos);
    for (uint8_t type : {0, 10, 11}) {
        const std::vector<FormRow> rows = newWorldRows(type);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[0].kind, 0);
        EXPECT_EQ(rows[rows.size() - 2].kind, 4);
        EXPECT_EQ(rows.back().kind, 5);
    }
}

TEST(WorldPages, WorldRowIdIsTheFolderName)
{
    EXPECT_EQ(worldRowId("/home/a/.tevak2/saves/ci"), "save:ci");
    EXPECT_EQ(worldRowId("ci"), "save:ci");
}

TEST(WorldPages, SelectionClampsToTheShorterList)
{
    EXPECT_EQ(clampSelection(0, 0), 0);
    EXPECT_EQ(clampSelection(3, 0), 0);
    EXPECT_EQ(clampSelection(3, 3), 2);
    EXPECT_EQ(clampSelection(1, 3), 1);
    EXPECT_EQ(clampSelection(-2, 3), 0);
}

// A list longer than the page scrolls: the wheel moves it, a moved selection
// pulls it just far enough to show the selected row, and it never runs past the end.
TEST(WorldPages, ALongListScrollsToKeepTheSelectionShown)
{
    EXPECT_EQ(worldRowsShown(720.0f), 6);
    EXPECT_EQ(worldRowsShown(1080.0f), 10);
    EXPECT_EQ(worldRowsShown(100.0f), 1) << "a tiny page still shows one row";
    struct Case {
        const char* what;
        int32_t first, wheel, selected;
        bool moved;
        size_t count;
        int32_t shown, expected;
    };
    const Case cases[] = {
        {"a short list never scrolls", 0, 3, 2, true, 4, 5, 0},
        {"moving down past the page", 0, 0, 5, true, 12, 5, 1},
        {"jumping to the last world (wrap)", 0, 0, 11, true, 12, 5, 7},
        {"wrapping back to the first", 7, 0, 0, true, 12, 5, 0},
        {"moving up above the page", 4, 0, 3, true, 12, 5, 3},
        {"moving inside the page", 2, 0, 4, true, 12, 5, 2},
        {"the wheel scrolls without the selection", 0, 2, 0, false, 12, 5, 2},
        {"the wheel stops at the end", 6, 9, 0, false, 12, 5, 7},
        {"the wheel stops at the top", 1, -4, 0, false, 12, 5, 0},
        {"a shorter list after a delete", 7, 0, 7, false, 9, 5, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worldListFirstRow(c.first, c.wheel, c.selected, c.moved, c.count, c.shown), c.expected) << c.what;
}

TEST(WorldPages, SwitchAnimationStepIsCappedAndRecoversFromPauses)
{
    struct Case {
        double last, now;
        float step;
    };
    const Case cases[] = {
        {10.0, 10.016, 0.016f},       // an ordinary frame
        {10.0, 10.3, 0.08f},          // a slow frame is capped
        {10.0, 11.0, 1.0f / 60.0f},   // a pause over half a second
        {10.0, 9.0, 1.0f / 60.0f},    // time went backwards
        {-1.0, 5.0, 1.0f / 60.0f},    // the first frame of the page
    };
    for (const Case& c : cases)
        EXPECT_NEAR(formAnimationStep(c.last, c.now), c.step, 1e-6f) << c.last << " -> " << c.now;
}

TEST(WorldPages, SuperflatLineCountsLayersAndHeight)
{
    const std::vector<SuperflatLayer> layers{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}};
    const std::string line = superflatSummary(layers, 2);
    EXPECT_EQ(line.rfind("3 LAYERS  /  5 BLOCKS HIGH  /  ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.rfind('/') + 3), biomeLabel(2));
}

class WorldDelete : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("tevak2_delete." + std::to_string(::getpid()));
        fs::remove_all(root);
        saves = root / "saves";
        fs::create_directories(saves / "a" / "region");
        std::ofstream(saves / "a" / "level.dat") << "x";
        fs::create_directories(saves / "b");
        std::ofstream(saves / "b" / "level.dat") << "y";
        fs::create_directories(root / "outside");
        std::ofstream(root / "outside" / "keep.txt") << "z";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root, saves;
};

TEST_F(WorldDelete, RemovesOnlyThatWorldsFolder)
{
    std::string error;
    ASSERT_TRUE(deleteWorldFolder(saves.string(), (saves / "a").string(), error)) << error;
    EXPECT_FALSE(fs::exists(saves / "a"));
    EXPECT_TRUE(fs::exists(saves / "b" / "level.dat"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
}

TEST_F(WorldDelete, NeverFollowsALinkNorLeavesTheSavesFolder)
{
    // A link inside a world is removed as a link; what it points at stays.
    fs::create_directory_symlink(root / "outside", saves / "a" / "link");
    std::string error;
    ASSERT_TRUE(deleteWorldFolder(saves.string(), (saves / "a").string(), error)) << error;
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));

    // A world entry that is itself a link is refused.
    fs::create_directory_symlink(root / "outside", saves / "c");
    EXPECT_FALSE(deleteWorldFolder(saves.string(), (saves / "c").string(), error));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));

    // Paths outside the saves folder, the saves folder itself and climbing out are refused.
    const std::string refused[] = {(root / "outside").string(), saves.string(), (saves / "b" / "..").string(),
                                   (saves / ".." / "outside").string(), (saves / "missing").string()};
    for (const std::string& p : refused) {
        EXPECT_FALSE(deleteWorldFolder(saves.string(), p, error)) << p;
        EXPECT_FALSE(error.empty()) << p;
    }
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
    EXPECT_TRUE(fs::exists(saves / "b" / "level.dat"));
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// The list's rows on a capture device, the pointer where given.
struct RowsRig {
    uitest::CaptureDevice dev;
    Session s;
    float now = 100.0f;
    RowsRig()
    {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s.hud.init(dev));
        testing::internal::GetCapturedStderr();
        for (const char* name : {"alpha", "beta", "gamma"}) {
            WorldEntry e;
            e.path = std::string("saves/") + name;
            e.name = name;
            s.worldPages.worlds.push_back(std::move(e));
        }
        s.worldPages.selected = 0;
        s.worldPages.scanned = true;
    }
    std::vector<uitest::Shape> frame(glm::vec2 pointer)
    {
        now += 1.0f / 60.0f;
        s.hud.begin(1280, 720, 1280, 720);
        s.ui.begin(&s.hud, pointer, false, false, now);
        dev.shapes.clear();
        ScreenRefs screens = screenRefs(s);
        worldRows(screens, 210.0f, 120.0f, 860.0f, 5); // the page's list top
        return dev.shapes;
    }
};

} // namespace

// The pointer resting on a row the keys did not choose lights nothing: the frame
// is drawn as with the pointer away, so only the selected world looks chosen.
TEST(WorldPages, OnlyTheSelectedRowIsLitUnderARestingPointer)
{
    RowsRig away, over;
    const glm::vec2 third{640.0f, 120.0f + 2.0f * 86.0f + 39.0f};
    std::vector<uitest::Shape> a, b;
    for (int i = 0; i < 40; ++i) {
        a = away.frame({-500.0f, -500.0f});
        b = over.frame(third);
    }
    ASSERT_EQ(over.s.worldPages.selected, 0) << "hovering selects nothing";
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].pipeline, b[k].pipeline) << k;
        EXPECT_EQ(a[k].colour, b[k].colour) << k << ": the row under the pointer is tinted";
    }
}

// Each press of a choice or switch row confirms with the confirm chord, then
// steps the choice either way with wrap-around or flips the switch.
TEST(WorldPages, FormOptionsStepWrapAndConfirm)
{
    // Options by row number: 2 game mode, 3 difficulty, 4 world type, 5 journal, 8 keep inventory.
    struct Case {
        int option;
        int step;
        int32_t gameMode;
        uint8_t difficulty, worldType;
        bool journal, keep;
    } cases[] = {
        {2, -1, 9, 2, 0, true, true},
        {3, 1, 0, 3, 0, true, true},
        {4, 1, 0, 2, 10, true, true},
        {4, -1, 0, 2, 11, true, true},
        {5, 1, 0, 2, 0, false, true},
        {8, -1, 0, 2, 0, true, false},
    };
    Args args;
    std::vector<float> pitches;
    const MenuCues cues(args, [&](float hz, float, float) { pitches.push_back(hz); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.step));
        NewWorldForm f;
        pitches.clear();
        stepNewWorldOption(f, c.option, c.step, cues);
        EXPECT_EQ(f.gameMode, c.gameMode);
        EXPECT_EQ(f.difficulty, c.difficulty);
        EXPECT_EQ(f.worldType, c.worldType);
        EXPECT_EQ(f.journal, c.journal);
        EXPECT_EQ(f.keepItemsOnDeath, c.keep);
        ASSERT_EQ(pitches.size(), 3u);
        EXPECT_FLOAT_EQ(pitches[0], 783.99f);
    }
    // NIGHTMARE forwards is PEACEFUL; SUPERFLAT forwards is DEFAULT.
    NewWorldForm f;
    f.difficulty = 4;
    f.worldType = 11;
    stepNewWorldOption(f, 3, 1, cues);
    stepNewWorldOption(f, 4, 1, cues);
    EXPECT_EQ(f.difficulty, 0);
    EXPECT_EQ(f.worldType, 0);
    // Row 9 is the story switch on a default world only; elsewhere it is another row.
    const bool story = f.story;
    stepNewWorldOption(f, 9, 1, cues);
    EXPECT_NE(f.story, story);
    f.worldType = 10;
    stepNewWorldOption(f, 9, 1, cues);
    stepNewWorldOption(f, 1, 1, cues);
    EXPECT_NE(f.story, story);
}


// A row's pictures: the world without a preview shows the disc in the preview's
// place, and its last biome the tree; each drawn where and as large as its spot.
TEST(WorldPages, AWorldRowShowsTheDiscWithoutAPreviewAndTheTreeByItsBiome)
{
    RowsRig rig;
    const std::vector<uitest::Shape> drawn = rig.frame({-500.0f, -500.0f});
    auto contains = [&](menukit::Icon icon, float cx, float cy, float r) {
        return uitest::drawsIcon(drawn, icon, cx, cy, r);
    };
    const float x = 210.0f, y = 120.0f; // the first row
    EXPECT_TRUE(contains(menukit::Icon::Disc, x + 64.0f, y + 30.0f, 14.0f)) << "no preview: the disc";
    EXPECT_TRUE(contains(menukit::Icon::Stopwatch, x + 136.0f, y + 35.0f, 8.5f)) << "PLAY TIME";
    EXPECT_TRUE(contains(menukit::Icon::Tree, x + 136.0f, y + 62.0f, 8.5f)) << "LAST BIOME";
}


} // namespace tevak2

namespace tevak2 {
namespace {

// Every row of the form has its icon: the game mode the crossed swords and the
// difficulty the skull, the world type's the picture of its type.
TEST(WorldPages, EveryFormRowHasItsIcon)
{
    using menukit::Icon;
    const auto iconOf = [](uint8_t type, const std::string& label) {
        for (const FormRow& r : newWorldRows(type))
            if (label == r.label)
                return static_cast<int>(r.icon);
        return -1;
    };
    for (uint8_t type : {0, 10, 11}) {
        EXPECT_EQ(iconOf(type, "GAME MODE"), static_cast<int>(Icon::Swords));
        EXPECT_EQ(iconOf(type, "DIFFICULTY"), static_cast<int>(Icon::Skull));
        for (const FormRow& r : newWorldRows(type))
            EXPECT_TRUE(static_cast<int>(r.icon) >= 0 && static_cast<int>(r.icon) < menukit::kIconCount) << r.label;
    }
    EXPECT_EQ(iconOf(0, "WORLD TYPE"), static_cast<int>(Icon::Landscape));
    EXPECT_EQ(iconOf(10, "WORLD TYPE"), static_cast<int>(Icon::Grid));
    EXPECT_EQ(iconOf(11, "WORLD TYPE"), static_cast<int>(Icon::Bars));
}

TEST(WorldPages, SummaryChipsNameSeedJournalBiomeAndStoryForEveryWorldType)
{
    struct Case {
        uint8_t worldType;
        const char* seed;
        bool journal, story;
        int biome;
        const char* seedChip;
        const char* journalChip;
        const char* storyTail;
    };
    const Case cases[] = {
        {0, "", true, true, 2, "SEED: RANDOM", "JOURNAL ON", "  /  STORY ON"},
        {10, "12a", false, false, 5, "SEED: 12a", "JOURNAL OFF", "  /  STORY OFF"},
        {11, "42", true, false, 7, "SEED: 42", "JOURNAL ON", "  /  STORY OFF"},
    };
    for (const Case& c : cases) {
        NewWorldForm f;
        f.worldType = c.worldType;
        f.seedText = c.seed;
        f.journal = c.journal;
        f.story = c.story;
        f.superflatBiome = c.biome;
        const std::array<std::string, 3> chips = newWorldChipTexts(f);
        EXPECT_EQ(chips[0], c.seedChip) << int(c.worldType);
        EXPECT_EQ(chips[1], c.journalChip) << int(c.worldType);
        // The third chip names the form's biome whatever the world type.
        EXPECT_EQ(chips[2], biomeLabel(c.biome) + c.storyTail) << int(c.worldType);
    }
}

} // namespace
} // namespace tevak2
