// The world list over a saves folder made by hand.

#include "support/RecordingDevice.h"
#include "support/TempDir.h"

#include "session/screens/WorldList.h"
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stb/stb_image_write.h>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// ASSERT_TRUE returns from this helper only, so a failed save marks the test as failed but the
// calling test still runs on.
void makeWorld(const fs::path& folder, const std::string& name, fs::file_time_type when)
{
    fs::create_directories(folder);
    LevelData d;
    d.worldName = name;
    d.gamemode = 2;
    d.playTime = 60.0f;
    d.lastBiome = 7;
    ASSERT_TRUE(saveLevel((folder / "level.dat").string(), d));
    // Stamped after the save, because writing the file would set its time to the present and lose
    // `when`.
    fs::last_write_time(folder / "level.dat", when);
}

// Writes a plain RGB image of w by h pixels; rows are packed, so the stride is w * 3 bytes.
void writePng(const fs::path& path, int w, int h)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 200);
    ASSERT_NE(stbi_write_png(path.string().c_str(), w, h, 3, rgb.data(), w * 3), 0);
}

std::vector<std::string> names(const std::vector<WorldEntry>& list)
{
    std::vector<std::string> out;
    for (const WorldEntry& e : list)
        out.push_back(e.name);
    return out;
}

} // namespace

TEST(WorldList, EmptyOrMissingSavesFolder)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_worlds_empty");
    rendertest::RecordingDevice device;
    // At this point the saves folder itself does not exist; both calls must cope with that as well
    // as with the folder made below.
    EXPECT_FALSE(anyWorldExistsIn((dir / "saves").string()));
    EXPECT_TRUE(scanWorldsIn((dir / "saves").string(), device).empty());
    // Neither a folder without a level.dat nor a loose file directly under saves counts as a
    // world.
    fs::create_directories(dir / "saves" / "no-level");
    std::ofstream(dir / "saves" / "loose.dat") << "x";
    EXPECT_FALSE(anyWorldExistsIn((dir / "saves").string()));
    EXPECT_TRUE(scanWorldsIn((dir / "saves").string(), device).empty());
    fs::remove_all(dir);
}

TEST(WorldList, ListsReadableWorldsNewestFirstThenByName)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_worlds_list");
    const fs::path saves = dir / "saves";
    const auto t0 = fs::file_time_type::clock::now() - std::chrono::hours(10);
    makeWorld(saves / "b", "Beta", t0);
    makeWorld(saves / "a", "Alpha", t0);
    makeWorld(saves / "a2", "Alpha2", t0); // a name that another begins with comes after it
    // With an empty stored name the entry is expected to show its folder name, "unnamed". Its
    // time, one hour before t0, puts it after the three worlds saved at t0.
    makeWorld(saves / "unnamed", "", t0 - std::chrono::hours(1));
    makeWorld(saves / "old", "Old", t0 - std::chrono::hours(5));
    // A newer snapshot lifts the old world to the top, with its thumbnail.
    writePng(saves / "old" / "snapshot.png", 8, 4);
    // The later of the two file times decides the order: level.dat is at t0 - 5h and the snapshot
    // at t0 + 1h, so Old ranks ahead of the worlds at t0.
    fs::last_write_time(saves / "old" / "snapshot.png", t0 + std::chrono::hours(1));
    // Too wide a snapshot: listed without a thumbnail.
    writePng(saves / "b" / "snapshot.png", 4096, 1);
    // This snapshot is older than its level.dat and must not pull the world down: Beta stays at
    // t0, whereas t0 - 2h would put it below "unnamed" at t0 - 1h.
    fs::last_write_time(saves / "b" / "snapshot.png", t0 - std::chrono::hours(2));
    // Unreadable level files are listed as damaged; a level.dat folder still counts as a world.
    fs::create_directories(saves / "broken");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan.
    std::ofstream(saves / "broken" / "level.dat") << "not a level";
    fs::create_directories(saves / "odd" / "level.dat");
    std::ofstream(saves / "plain.txt") << "x";

    rendertest::RecordingDevice device;
    EXPECT_TRUE(anyWorldExistsIn(saves.string()));
    std::vector<WorldEntry> all = scanWorldsIn(saves.string(), device);
    std::vector<WorldEntry> list, damaged;
    // Splits the scan by whether a problem was reported, keeping the scan order within each part.
    // The entries are moved out, so `all` must not be read afterwards.
    for (WorldEntry& e : all)
        (e.problem.empty() ? list : damaged).push_back(std::move(e));
    EXPECT_EQ(names(list), (std::vector<std::string>{"Old", "Alpha", "Alpha2", "Beta", "unnamed"}));
    // Asserted rather than expected, since the checks below index into the list.
    ASSERT_EQ(list.size(), 5u);
    ASSERT_EQ(damaged.size(), 2u);
    for (const WorldEntry& e : damaged) {
        EXPECT_TRUE(e.name == "broken" || e.name == "odd") << e.name;
        EXPECT_EQ(e.path, (saves / e.name).string());
        EXPECT_FALSE(e.hasThumbnail);
    }
    EXPECT_TRUE(list[0].hasThumbnail);
    EXPECT_EQ(list[0].thumbnail.width, 8);
    EXPECT_FALSE(list[3].hasThumbnail);
    EXPECT_EQ(list[1].path, (saves / "a").string());
    EXPECT_EQ(list[1].gamemode, 2);
    EXPECT_EQ(list[1].playTime, 60.0f);
    EXPECT_EQ(list[1].lastBiome, 7);

    // Takes away everything but "broken" and plain.txt, so the last check rests on a level.dat
    // that exists but does not load.
    fs::remove_all(saves / "odd");
    fs::remove_all(saves / "a");
    fs::remove_all(saves / "a2");
    fs::remove_all(saves / "b");
    fs::remove_all(saves / "old");
    fs::remove_all(saves / "unnamed");
    EXPECT_TRUE(anyWorldExistsIn(saves.string())); // the damaged level.dat is not opened
    fs::remove_all(dir);
}

TEST(WorldList, FoldersThatCannotBeReadAreListedWithTheirReason)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_worlds_unreadable");
    const fs::path saves = dir / "saves";
    makeWorld(saves / "good", "Good", fs::file_time_type::clock::now());
    // The first argument is the target and the second the link: "loop" points at itself and can
    // never be resolved, "nowhere" points at a missing folder, and "linked" leads to a good world.
    fs::create_directory_symlink(saves / "loop", saves / "loop");
    fs::create_directory_symlink(saves / "nowhere-target", saves / "nowhere");
    fs::create_directory_symlink(saves / "good", saves / "linked");
    rendertest::RecordingDevice device;
    const std::vector<WorldEntry> all = scanWorldsIn(saves.string(), device);
    struct Case {
        const char* name;
        bool readable;
    };
    const Case cases[] = {{"good", true}, {"loop", false}, {"nowhere", false}, {"linked", true}};
    ASSERT_EQ(all.size(), std::size(cases));
    for (const Case& c : cases) {
        // Matched by path, not by name: "good" and "linked" reach the same level.dat, and a linked
        // world must keep the path of its link.
        const auto e = std::find_if(all.begin(), all.end(), [&](const WorldEntry& w) {
            return w.path == (saves / c.name).string();
        });
        ASSERT_NE(e, all.end()) << c.name;
        EXPECT_EQ(e->problem.empty(), c.readable) << c.name << ": " << e->problem;
        if (!c.readable) {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix and leaves the rest of the reason open.
            EXPECT_EQ(e->problem.rfind("cannot be read: ", 0), 0u) << e->problem;
        }
    }
    fs::remove_all(dir);
}
