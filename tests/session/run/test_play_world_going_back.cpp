// A world this build saved, which the previous build then opened and saved
// over with terrain of its own (tests/data/world-d5e5f9d1-over-sealed), played
// through the real loop and window: opened from the world list, every edited
// cell stands in the loaded chunks, the player is told the files were put
// together, where the cells of land the two saves hold differently were set
// aside and how to have them back, and after the game is left every edited
// cell is on disk.

#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "dimension/Dimension.h"
#include "render/Screenshots.h"
#include "session/Session.h"
#include "ui/Chat.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

using namespace playtest;

struct GoingBackCell {
    int x, y, z;
    BlockId block;
};

// The 91 cells tests/data/region-edit-writer.cc gave the world.
std::vector<GoingBackCell> goingBackCells()
{
    const BlockId kinds[] = {BlockId::Glass, BlockId::Planks, BlockId::Lumenite, BlockId::Stone, BlockId::Bedrock};
    std::vector<GoingBackCell> cells;
    for (int k = 0; k < 91; ++k)
        cells.push_back({-40 + (k % 13) * 7, 100 + k % 3, -40 + (k / 13) * 11, kinds[k % 5]});
    return cells;
}

class PlayGoingBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::glDisplayAvailable())
            GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    }
};

} // namespace

TEST_F(PlayGoingBack, AWorldThePreviousBuildSavedOverOpensWithItsEditsAndSaysSo)
{
    const fs::path home = scratchHome("play_going_back");
    ScopedHome scoped(home);
    const fs::path world = testsupport::dataFolderOf(home) / "saves" / "going-back";
    fs::create_directories(world.parent_path());
    fs::copy(fs::path(TEVAK2_TEST_DATA_DIR) / "world-d5e5f9d1-over-sealed", world, fs::copy_options::recursive);

    int tries = 0, playingSince = -1, standing = 0, loaded = 0;
    bool checked = false;
    std::string banner, chatLine;
    const std::string shot = paths::exeDir() + "/play_going_back.png";
    fs::remove(shot);
    auto agent = [&](Session& s, Script& script, int frame) {
        const int32_t state = s.frame.gameState;
        if (frame < 50 || checked)
            return;
        if (state == GameState::WorldList && script.idle()) {
            script.key(s.worldPages.worlds.size() == 1 ? kEnter : kEscape);
            return;
        }
        if (state != GameState::Playing) {
            throughMainMenu(s, script, GameState::WorldList, tries);
            return;
        }
        if (playingSince < 0)
            playingSince = frame;
        // Let the chunks around the player stream in and the notice be drawn.
        if (frame < playingSince + 240)
            return;
        checked = true;
        banner = s.frame.skinMessage.text;
        for (const Chat::Line& line : s.chat.lines)
            if (line.text.rfind("[WORLD] ", 0) == 0 && line.text.find("set aside in") != std::string::npos)
                chatLine = line.text;
        Dimension* d = currentDimension(s.world);
        ASSERT_NE(d, nullptr);
        for (const GoingBackCell& c : goingBackCells()) {
            const std::shared_ptr<Chunk> chunk = d->world.getChunk({c.x >> 4, c.z >> 4});
            if (!chunk || chunk->state() < Chunk::State::Generated)
                continue;
            ++loaded;
            standing += d->world.getBlock(c.x, c.y, c.z) == c.block;
        }
        s.window->setShouldClose(true);
    };
    auto capture = [&](Session& s, int frame) {
        if (playingSince >= 0 && frame == playingSince + 230)
            writeScreenshot(*s.device, shot, s.window->fbWidth, s.window->fbHeight);
    };
    EXPECT_EQ(play(agent, capture), 0);
    ASSERT_TRUE(checked) << "the world never reached play";
    // Every file had cells of land the two saves hold differently.
    EXPECT_EQ(banner, "CELLS TWO BUILDS CHANGED DIFFERENTLY ARE SET ASIDE");
    EXPECT_NE(chatLine.find(".t2r was saved by an older build; the cells made in it and in the 1 copy"),
              std::string::npos)
        << chatLine;
    const size_t region = chatLine.find("/region/r.");
    ASSERT_NE(region, std::string::npos) << chatLine;
    const std::string file = chatLine.substr(region + 8, chatLine.find(' ', region) - region - 8);
    EXPECT_NE(chatLine.find("rename " + file + ".set-aside to " + file + ".bring-back"), std::string::npos) << chatLine;
    EXPECT_GT(loaded, 40);
    EXPECT_EQ(standing, loaded);
    EXPECT_TRUE(fs::exists(shot));

    // Left and saved: every edited cell is in the region files of today's step.
    RegionManager rm(world.string());
    int kept = 0;
    for (const GoingBackCell& c : goingBackCells()) {
        Chunk chunk({c.x >> 4, c.z >> 4});
        kept += rm.loadChunk(chunk.pos(), chunk) && chunk.getBlock(c.x & 15, c.y, c.z & 15) == c.block;
    }
    EXPECT_EQ(kept, 91);
    EXPECT_TRUE(rm.takeFileNotices().empty()) << "the live files are of today's step once saved";
    fs::remove_all(home);
}

} // namespace tevak2
