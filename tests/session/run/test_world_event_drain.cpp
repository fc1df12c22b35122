// The session's half of the world's events: a region file refused as damaged,
// put together with copies an older build kept aside or given cells back is
// shown to the player once, in the banner and as a chat line.

#include "support/TempDir.h"

#include "dimension/Dimension.h"
#include "session/Session.h"
#include "session/run/WorldEventDrain.h"
#include "ui/Chat.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// A world folder with damaged region files at 0,0 and 2,0 and a whole one at 1,0.
fs::path damagedWorld(const char* name)
{
    const fs::path folder = testsupport::freshTempDir(name);
    {
        RegionManager rm(folder.string());
        Chunk c({32, 0});
        c.setBlock(0, 0, 0, BlockId::Stone);
        rm.saveChunk(c);
        EXPECT_TRUE(rm.flushAndWait());
    }
    const std::vector<uint8_t> foreign{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'g', 'i', 'o', 'n'};
    EXPECT_TRUE(atomicFileWrite((folder / "region" / "r.0.0.t2r").string(), foreign));
    EXPECT_TRUE(atomicFileWrite((folder / "region" / "r.2.0.t2r").string(), foreign));
    return folder;
}

size_t worldLines(const Session& s)
{
    size_t n = 0;
    for (const Chat::Line& line : s.chat.lines)
        n += line.text.rfind("[WORLD] ", 0) == 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(WorldEventDrain, RefusedRegionFileIsShownOnce)
{
    for (const bool dedicated : {false, true}) {
        SCOPED_TRACE(dedicated ? "dedicated" : "player");
        const fs::path folder = damagedWorld("tevak2_drain_region");
        Session s;
        s.world.args.dedicated = dedicated;
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 7u, folder.string(), true, GenMode::Overworld, SuperflatConfig{});
        RegionManager& regions = *s.world.dimensions[0]->regions;
        Chunk c({0, 0});
        // A banner whose time is up gives way.
        s.frame.skinMessage = {"SKIN LOADED INTO CREATOR - SAVE TO APPLY", s.world.now - 1.0};
        testing::internal::CaptureStderr();
        // A whole file says nothing.
        EXPECT_TRUE(regions.loadChunk({32, 0}, c));
        drainWorldEvents(s);
        EXPECT_EQ(worldLines(s), 0u);
        EXPECT_FALSE(regions.loadChunk({0, 0}, c));
        EXPECT_FALSE(regions.loadChunk({1, 0}, c));
        drainWorldEvents(s);
        drainWorldEvents(s);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("bad region magic 0,0"), std::string::npos) << log;
        if (dedicated) {
            EXPECT_EQ(worldLines(s), 0u);
            EXPECT_LT(s.frame.skinMessage.until, s.world.now);
            continue;
        }
        ASSERT_EQ(worldLines(s), 1u);
        EXPECT_EQ(s.chat.lines.back().text,
                  "[WORLD] " + (folder / "region" / "r.0.0.t2r").string() +
                      " refused as damaged: the chunks that read whole are kept, and the file is kept as .damaged "
                      "when the world saves. Chunks it held could not be read and the file does not name them; they "
                      "are made anew.");
        EXPECT_EQ(s.frame.skinMessage.text, "A REGION FILE IS DAMAGED; IT IS KEPT ASIDE AT THE NEXT SAVE");
        EXPECT_GT(s.frame.skinMessage.until, s.world.now + 5.0);
        // A second damaged file while the banner is up: its own chat line, the banner says it once.
        EXPECT_FALSE(regions.loadChunk({64, 0}, c));
        drainWorldEvents(s);
        ASSERT_EQ(worldLines(s), 2u);
        EXPECT_EQ(s.chat.lines.back().text.rfind("[WORLD] " + (folder / "region" / "r.2.0.t2r").string(), 0), 0u);
        EXPECT_EQ(s.frame.skinMessage.text, "A REGION FILE IS DAMAGED; IT IS KEPT ASIDE AT THE NEXT SAVE");
    }
}

// A damaged file whose entry for one chunk fails its checksum: the chat line
// names that chunk; a file whose entries all read whole though its count was
// changed says no chunk was lost.
TEST(WorldEventDrain, TheChunksADamagedFileLostAreNamed)
{
    const fs::path folder = testsupport::freshTempDir("tevak2_drain_lost");
    {
        RegionManager rm(folder.string());
        for (ChunkPos p : {ChunkPos{3, 1}, ChunkPos{5, 2}}) {
            Chunk c(p);
            c.setBlock(1, 1, 1, BlockId::Stone);
            rm.saveChunk(c);
        }
        Chunk other({40, 0});
        other.setBlock(2, 2, 2, BlockId::Glass);
        rm.saveChunk(other);
        ASSERT_TRUE(rm.flushAndWait());
    }
    auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    // The first entry's record: its last byte, just before its checksum.
    std::vector<uint8_t> damaged = bytesOf(folder / "region" / "r.0.0.t2r");
    const uint32_t length = damaged[8] | damaged[9] << 8 | damaged[10] << 16 | static_cast<uint32_t>(damaged[11]) << 24;
    const uint16_t index = static_cast<uint16_t>(damaged[6] | damaged[7] << 8);
    damaged[12 + length - 1] ^= 0x20;
    ASSERT_TRUE(atomicFileWrite((folder / "region" / "r.0.0.t2r").string(), damaged));
    std::vector<uint8_t> recounted = bytesOf(folder / "region" / "r.1.0.t2r");
    recounted[4] = 3;
    ASSERT_TRUE(atomicFileWrite((folder / "region" / "r.1.0.t2r").string(), recounted));

    Session s;
    s.world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 7u, folder.string(), true, GenMode::Overworld, SuperflatConfig{});
    RegionManager& regions = *s.world.dimensions[0]->regions;
    Chunk c({0, 0});
    testing::internal::CaptureStderr();
    regions.loadChunk({3, 1}, c);
    regions.loadChunk({40, 0}, c);
    drainWorldEvents(s);
    testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    for (const Chat::Line& line : s.chat.lines)
        if (line.text.rfind("[WORLD] ", 0) == 0)
            lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 2u);
    const std::string lost = std::to_string(index & 31) + "," + std::to_string(index >> 5);
    EXPECT_NE(lines[0].find(" Chunks that could not be read and are made anew (what you change in them is saved): " +
                            lost + "."),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("when the world saves. No chunk was lost."), std::string::npos) << lines[1];
}

// A world an older build saved over (tests/data/going-back/d5e5f9d1): the chat
// line says the files were put together, how many cells were set aside where,
// and how to have them back; renamed so, they come back and are told; a
// bring-back file that is not whole is told and left.
TEST(WorldEventDrain, SetAsideCellsAreToldWithTheirWayBack)
{
    const fs::path world = testsupport::freshTempDir("tevak2_drain_set_aside");
    fs::copy(fs::path(TEVAK2_TEST_DATA_DIR) / "going-back" / "d5e5f9d1", world, fs::copy_options::recursive);
    const fs::path region = world / "region";
    auto told = [&](const char* phase) {
        Session s;
        s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 4242u, world.string(), true,
                                                            GenMode::Superflat, SuperflatConfig{});
        Chunk c({0, 0});
        testing::internal::CaptureStderr();
        s.world.dimensions[0]->regions->loadChunk({0, 0}, c);
        drainWorldEvents(s);
        EXPECT_TRUE(s.world.dimensions[0]->regions->flushAndWait()) << phase;
        testing::internal::GetCapturedStderr();
        std::string lines;
        for (const Chat::Line& line : s.chat.lines)
            lines += line.text + "\n";
        return std::pair{s.frame.skinMessage.text, lines};
    };
    const auto [banner, chat] = told("put together");
    EXPECT_EQ(banner, "CELLS TWO BUILDS CHANGED DIFFERENTLY ARE SET ASIDE");
    EXPECT_NE(chat.find("r.0.0.t2r was saved by an older build; the cells made in it and in the 1 copy an older build "
                        "kept aside (r.0.0.t2r.damaged) are put together"),
              std::string::npos)
        << chat;
    EXPECT_NE(chat.find(" 1 cell in 1 chunk (0,0) changed in both: the later save's stand and the earlier "
                        "save's are set aside in r.0.0.t2r.set-aside. To have those back in their place, leave the "
                        "world and rename r.0.0.t2r.set-aside to r.0.0.t2r.bring-back"),
              std::string::npos)
        << chat;

    fs::rename(region / "r.0.0.t2r.set-aside", region / "r.0.0.t2r.bring-back");
    const auto [backBanner, backChat] = told("brought back");
    EXPECT_EQ(backBanner, "SET-ASIDE CELLS ARE BROUGHT BACK");
    EXPECT_NE(backChat.find("1 cell of " + (region / "r.0.0.t2r.bring-back").string() + " is back in r.0.0.t2r"),
              std::string::npos)
        << backChat;
    EXPECT_NE(backChat.find("the brought-back cells stand and the ones they replace are set aside in "
                            "r.0.0.t2r.set-aside"),
              std::string::npos)
        << backChat;

    std::ofstream(region / "r.0.0.t2r.bring-back", std::ios::binary) << "not a region";
    const auto [refusedBanner, refusedChat] = told("refused");
    EXPECT_EQ(refusedBanner, "A BRING-BACK FILE COULD NOT BE READ");
    EXPECT_TRUE(fs::exists(region / "r.0.0.t2r.bring-back"));
    fs::remove_all(world);
}
