// The sticky-note board: note categories, the three layouts, the board file
// (round trips, damaged files, kills during saves) and the note drawing on the
// real OpenGL device.
#include "support/HudFrame.h"
#include "support/Items.h"
#include "support/GlTestSupport.h"
#include "support/TempDir.h"
#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/NoteBoard.h"
#include "util/Paths.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

using namespace tevak2;

namespace {

using test::item;

std::vector<uint16_t> ids(std::initializer_list<const char*> names)
{
    std::vector<uint16_t> out;
    for (const char* n : names)
        out.push_back(item(n));
    return out;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(NoteBoard, Categories)
{
    struct Case {
        const char* name;
        int category;
    };
    const Case kCases[] = {{"stone", 1}, {"compass", 2}, {"diamond_sword", 3}, {"bread", 4},
                           {"stick", 5}, {"cow_spawn_egg", 6}};
    for (const Case& c : kCases)
        EXPECT_EQ(NoteBoard::categoryOf(item(c.name)), c.category) << c.name;
    EXPECT_EQ(NoteBoard::pileSpot(0), glm::vec2(0, 6));
    EXPECT_EQ(NoteBoard::pileSpot(4), glm::vec2(192, 6));
    EXPECT_EQ(NoteBoard::pileSpot(99), glm::vec2(384, 6));
}

TEST(NoteBoard, FreePlacementRemembersEachItem)
{
    NoteBoard board;
    float height = -1.0f;
    const std::vector<uint16_t> notes = ids({"bread", "stone", "diamond_sword"});
    std::vector<NoteBoard::Spot> spots = board.layout(notes, height);
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_EQ(spots[0].p, glm::vec2(0, 0));
    EXPECT_EQ(spots[1].p, glm::vec2(48, 0));
    EXPECT_EQ(spots[2].p, glm::vec2(96, 0));
    EXPECT_FLOAT_EQ(height, 44.0f);
    EXPECT_EQ(board.spots.size(), 3u);
    EXPECT_TRUE(board.dirty);

    board.place(item("diamond_sword"), {5000.0f, 130.0f});
    board.place(item("stone"), {-20.0f, -7.0f});
    board.place(ITEM_NONE, {10.0f, 10.0f}); // no name: ignored
    EXPECT_EQ(board.spots.size(), 3u);
    spots = board.layout(notes, height);
    EXPECT_EQ(spots[0].p, glm::vec2(0, 0));
    EXPECT_EQ(spots[1].p, glm::vec2(0, 0));
    EXPECT_EQ(spots[2].p, glm::vec2(384, 130));
    EXPECT_FLOAT_EQ(height, 174.0f);
    for (const NoteBoard::Spot& s : spots)
        EXPECT_EQ(s.pile, 0);

    // Two notes of one item fan out; a tenth new item wraps to the next row.
    NoteBoard fan;
    spots = fan.layout(ids({"diamond_sword", "diamond_sword"}), height);
    EXPECT_EQ(spots[1].p - spots[0].p, glm::vec2(9, 6));
    NoteBoard rows;
    spots = rows.layout(ids({"stone", "dirt", "sand", "gravel", "glass", "planks", "cobblestone", "bread", "stick",
                             "coal"}),
                        height);
    EXPECT_EQ(spots[8].p, glm::vec2(384, 0));
    EXPECT_EQ(spots[9].p, glm::vec2(0, 48));
    EXPECT_FLOAT_EQ(height, 92.0f);
    EXPECT_TRUE(fan.layout({}, height).empty());
    EXPECT_FLOAT_EQ(height, 0.0f);
}

bool shareACell(const NoteBoard::Spot& a, const NoteBoard::Spot& b)
{
    return std::fabs(a.p.x - b.p.x) < 34.0f && std::fabs(a.p.y - b.p.y) < 34.0f;
}

// Items come and go: a new item takes the first cell no held note covers, and
// every spot the board remembers stays, even one a new item now shares with an
// item away for now. Each step is one layout of the board.
TEST(NoteBoard, FreePlacementKeepsEverySpotAsItemsComeAndGo)
{
    NoteBoard board;
    float height = 0.0f;
    const struct {
        std::vector<const char*> held;
    } steps[] = {
        {{"tall_grass", "stone"}},
        {{"stone"}},                            // the grass was placed
        {{"bed", "bed", "stone"}},              // two beds given
        {{"bed", "bed", "tall_grass", "stone"}}, // grass again
        {{"dirt", "bed", "tall_grass"}},
        {{"dirt", "stone"}},                    // the stone is back
    };
    std::map<std::string, glm::vec2> first;
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(k);
        std::vector<uint16_t> notes;
        for (const char* n : steps[k].held) {
            notes.push_back(item(n));
            ASSERT_NE(notes.back(), ITEM_NONE) << n;
        }
        const std::vector<NoteBoard::Spot> spots = board.layout(notes, height);
        ASSERT_EQ(spots.size(), notes.size());
        std::map<std::string, int> seen;
        for (size_t a = 0; a < spots.size(); ++a) {
            const std::string name = steps[k].held[a];
            const int n = seen[name]++;
            if (n == 0 && !first.count(name))
                first[name] = spots[a].p;
            // Once given, an item's first note is always at its spot.
            if (n == 0) {
                EXPECT_EQ(spots[a].p, first[name]) << name;
            }
        }
    }
    EXPECT_EQ(board.spots.size(), 4u) << "no remembered spot is forgotten";
    EXPECT_EQ(first["dirt"], first["stone"]) << "the dirt took the cell of the stone while it was away";
}

// An hour of play: many items were held once and are gone (crafted, placed,
// eaten). A stack given now shows among the few held, inside the board's
// window of 140 units, not rows below where only scrolling finds it; the gone
// items come back to the spots they had.
TEST(NoteBoard, FreePlacementShowsANewItemInTheWindow)
{
    const char* gone[] = {"oak_log", "planks", "stick", "fiber", "oak_leaves", "berry_sapling", "cobblestone", "coal",
                          "torch", "flower", "tall_grass", "sand", "gravel", "glass", "apple", "bread", "cornflower",
                          "wooden_pickaxe", "stone_pickaxe", "crafting_table", "furnace", "iron_ingot", "sunflower",
                          "berry_seeds", "string", "bone", "leather", "feather", "sweet_potato_seeds"};
    NoteBoard board;
    float height = 0.0f;
    for (const char* n : gone) {
        ASSERT_NE(item(n), ITEM_NONE) << n;
        board.layout({item(n)}, height);
    }
    const glm::vec2 oak = board.spots.at("oak_log"), planks = board.spots.at("planks");
    const std::vector<uint16_t> held = ids({"stone", "dirt", "stick", "bed"});
    const std::vector<NoteBoard::Spot> spots = board.layout(held, height);
    ASSERT_EQ(spots.size(), held.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_LE(spots[i].p.y + NoteBoard::kNote, 140.0f) << "note " << i << " lies below the window";
        for (size_t j = i + 1; j < spots.size(); ++j)
            EXPECT_FALSE(shareACell(spots[i], spots[j])) << "notes " << i << " and " << j << " share a cell";
    }
    EXPECT_LE(height, 140.0f);

    const std::vector<uint16_t> back = ids({"stone", "dirt", "stick", "bed", "oak_log", "planks"});
    const std::vector<NoteBoard::Spot> again = board.layout(back, height);
    EXPECT_EQ(again[3].p, spots[3].p) << "the bed keeps its cell";
    EXPECT_EQ(again[4].p, oak) << "the oak log comes back to its spot";
    EXPECT_EQ(again[5].p, planks) << "the planks come back to their spot";
    EXPECT_EQ(board.spots.size(), std::size(gone) + 3) << "the stone, the dirt and the bed were added, nothing lost";
}

// More notes of a new item fan out from its first note; the fanned ones do not
// take cells from the next new item, which goes to the next free cell.
TEST(NoteBoard, FannedNotesOfANewItemLeaveTheNextCellFree)
{
    NoteBoard board;
    float height = 0.0f;
    const std::vector<NoteBoard::Spot> spots = board.layout(ids({"stick", "stick", "stick", "stick", "stick", "stone"}), height);
    ASSERT_EQ(spots.size(), 6u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(spots[static_cast<size_t>(k)].p, static_cast<float>(k) * glm::vec2(9.0f, 6.0f)) << "stick " << k;
    EXPECT_EQ(spots[5].p, glm::vec2(48.0f, 0.0f)) << "the stone takes the cell next to the stick's";
    EXPECT_FLOAT_EQ(height, 68.0f);
}

TEST(NoteBoard, GridAndStacks)
{
    NoteBoard board;
    const std::vector<uint16_t> notes = ids({"bread", "stone", "diamond_sword"});
    float height = 0.0f;
    board.mode = NoteBoard::Grid;
    std::vector<NoteBoard::Spot> spots = board.layout(notes, height);
    EXPECT_EQ(spots[1].p, glm::vec2(0, 0));  // stone, Blocks
    EXPECT_EQ(spots[2].p, glm::vec2(48, 0)); // sword, Combat
    EXPECT_EQ(spots[0].p, glm::vec2(96, 0)); // bread, Food
    EXPECT_TRUE(board.spots.empty() && !board.dirty);

    board.mode = NoteBoard::Stacks;
    board.spread = 4;
    spots = board.layout(notes, height);
    EXPECT_EQ(spots[0].pile, 0);
    EXPECT_FLOAT_EQ(spots[0].p.y, 64.0f);
    EXPECT_EQ(spots[1].pile, 1);
    EXPECT_EQ(spots[2].pile, 3);
    EXPECT_LT(spots[1].p.x, spots[2].p.x);
    EXPECT_FLOAT_EQ(height, 108.0f);
    board.spread = 6; // no Mobs note
    EXPECT_EQ(board.spreadCategory(notes), 1);
    EXPECT_EQ(board.spreadCategory({}), 1);

    // Ten notes on one pile: the first five step, the rest lie on the fifth.
    std::vector<uint16_t> many = ids({"bread", "stone", "dirt", "sand", "gravel", "glass", "planks", "cobblestone",
                                      "bricks", "obsidian", "snow"});
    board.spread = 4;
    spots = board.layout(many, height);
    std::vector<glm::vec2> offsets;
    for (const NoteBoard::Spot& s : spots) {
        if (s.pile == 1)
            offsets.push_back(s.p - NoteBoard::pileSpot(1));
    }
    ASSERT_EQ(offsets.size(), 10u);
    std::sort(offsets.begin(), offsets.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    const glm::vec2 kSteps[] = {{0, 0}, {2.5f, 3}, {5, 6}, {7.5f, 9}, {10, 12}};
    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(offsets[i], kSteps[std::min<size_t>(i, 4)]) << i;
}

TEST(NoteBoardFile, RoundTrip)
{
    const auto dir = testsupport::freshTempDir("note_board_round_trip");
    const std::string path = (dir / "inventory_board.cfg").string();
    NoteBoard board;
    float height = 0.0f;
    board.layout(ids({"bread", "stone", "diamond_sword"}), height);
    board.place(item("diamond_sword"), {12.5f, 130.0f});
    board.mode = NoteBoard::Stacks;
    board.save(path);
    EXPECT_FALSE(board.dirty);
    EXPECT_EQ(readFile(path), "mode 2\nbread 0 0\ndiamond_sword 12.5 130\nstone 48 0\n");

    NoteBoard loaded;
    loaded.dirty = true;
    loaded.load(path);
    EXPECT_FALSE(loaded.dirty);
    EXPECT_EQ(loaded.mode, NoteBoard::Stacks);
    EXPECT_EQ(loaded.spots, board.spots);

    // The screen keeps its board in the file it is given.
    Inventory inventory;
    Settings settings;
    InventoryScreen screen(inventory, settings);
    screen.enableBoardPersistence(path);
    EXPECT_EQ(screen.boardPath_, path);
    EXPECT_EQ(screen.board_.spots, board.spots);

    // Missing file: nothing changes, not even the dirty flag; an empty path saves nothing.
    loaded.dirty = true;
    loaded.load((dir / "missing.cfg").string());
    EXPECT_TRUE(loaded.dirty);
    EXPECT_EQ(loaded.spots.size(), 3u);
    loaded.save("");
    EXPECT_TRUE(loaded.dirty);
    // A file that cannot be written leaves the board dirty for the next try.
    writeFile((dir / "blocker").string(), "x");
    const std::string blocked = (dir / "blocker" / "inventory_board.cfg").string();
    // The failure is reported, and logged once however often the save retries.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loaded.save(blocked));
    EXPECT_FALSE(loaded.save(blocked));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded.dirty);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(blocked), std::string::npos) << err;
    EXPECT_TRUE(loaded.save(path));
    EXPECT_FALSE(loaded.dirty);
}

// A damaged file loads its whole lines and clamps what is out of range.
TEST(NoteBoardFile, DamagedFile)
{
    const auto dir = testsupport::freshTempDir("note_board_damaged");
    const std::string path = (dir / "inventory_board.cfg").string();
    struct Case {
        const char* text;
        int mode;
        std::vector<std::pair<const char*, glm::vec2>> spots;
    };
    const Case kCases[] = {
        {"mode 7\n", 2, {}},
        {"mode -3\n", 0, {}},
        {"mode 1.9\n", 1, {}},
        {"mode 1e30\nstone 1 2\n", 2, {{"stone", {1, 2}}}},
        {"MODE 1\n", 0, {}},
        {"stone -5 200000\n", 0, {{"stone", {0, 100000}}}},
        {"stone 12\n", 0, {}},
        {"stone 12 4 and more\r\n", 0, {{"stone", {12, 4}}}},
        {"stone nan 4\ndirt 4 inf\nsand 1e39 2\n", 0, {}},
        {"stone 1 1\nstone 2 2\n", 0, {{"stone", {2, 2}}}},
        {"unknown_thing 3 3\n", 0, {{"unknown_thing", {3, 3}}}},
        // Cut off in the middle of a save: whole lines load, the torn one does not.
        {"mode 1\nstone 48 0\ndirt 96 4\n\x01\xff garbage\n\ngravel 12.", 1, {{"stone", {48, 0}}, {"dirt", {96, 4}}}},
    };
    for (const Case& c : kCases) {
        writeFile(path, c.text);
        NoteBoard board;
        board.load(path);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(board.mode, c.mode);
        EXPECT_EQ(board.spots.size(), c.spots.size());
        for (const auto& [name, p] : c.spots) {
            const auto it = board.spots.find(std::string_view(name));
            ASSERT_NE(it, board.spots.end()) << name;
            EXPECT_EQ(it->second, p);
        }
    }

    // At most 4096 entries; past that even known names keep their place.
    std::string big = "stone 1 1\n";
    for (int i = 0; i < 5000; ++i)
        big += "name" + std::to_string(i) + " 5 5\n";
    big += "stone 9 9\n";
    writeFile(path, big);
    NoteBoard board;
    board.load(path);
    EXPECT_EQ(board.spots.size(), 4096u);
    EXPECT_EQ(board.spots.at("stone"), glm::vec2(1, 1));
    // Entries the file does not mention stay.
    board.spots.clear();
    board.spots["kept"] = {7, 7};
    writeFile(path, "stone 3 3\n");
    board.load(path);
    EXPECT_EQ(board.spots.size(), 2u);
}

// A child saves the board over and over and reports each finished save; it is
// killed at random moments. The file must always hold one whole save, never an
// older one than the last reported.
TEST(NoteBoardFile, SurvivesKillsDuringSaves)
{
    const auto dir = testsupport::freshTempDir("note_board_kills");
    const std::string path = (dir / "inventory_board.cfg").string();
    constexpr int kEntries = 300;
    std::mt19937 rng(1234);
    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = lastSeen + 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
#if defined(__linux__)
            prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            close(fds[0]);
            NoteBoard board;
            for (int gen = first;; ++gen) {
                board.mode = gen % 3;
                for (int i = 0; i < kEntries; ++i)
                    board.spots["item_" + std::to_string(i)] = {static_cast<float>(i % 385), static_cast<float>(gen)};
                board.dirty = true;
                board.save(path);
                if (board.dirty || write(fds[1], &gen, sizeof gen) != sizeof gen)
                    _exit(1);
            }
        }
        close(fds[1]);
        int reported = lastSeen;
        int gen = 0;
        // On a busy machine a short random wait may never reach a save: the
        // first round waits for one so that the later kills land on a file.
        if (round == 0 && read(fds[0], &gen, sizeof gen) == sizeof gen)
            reported = gen;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &gen, sizeof gen) == sizeof gen)
            reported = gen;
        close(fds[0]);
        if (reported == lastSeen && !std::ifstream(path))
            continue; // killed before the first save
        NoteBoard loaded;
        loaded.load(path);
        ASSERT_EQ(loaded.spots.size(), static_cast<size_t>(kEntries)) << "round " << round;
        const float fileGen = loaded.spots.begin()->second.y;
        for (const auto& [name, p] : loaded.spots)
            EXPECT_EQ(p.y, fileGen) << name;
        EXPECT_EQ(loaded.mode, static_cast<int>(fileGen) % 3);
        // The save in flight at the kill may or may not have landed.
        EXPECT_GE(fileGen, static_cast<float>(reported));
        EXPECT_LE(fileGen, static_cast<float>(reported + 1));
        lastSeen = static_cast<int>(fileGen);
    }
    EXPECT_GT(lastSeen, 0);
}

TEST(StickyNote, ColoursFollowTheCategory)
{
    ItemRegistry::init();
    const glm::vec3 kColours[] = {{0.99f, 0.90f, 0.42f}, {0.99f, 0.68f, 0.36f}, {0.98f, 0.55f, 0.67f},
                                  {0.66f, 0.89f, 0.48f}, {0.96f, 0.93f, 0.84f}, {0.80f, 0.66f, 0.96f},
                                  {0.55f, 0.91f, 0.86f}};
    for (int id = 0; id < items::Count; id += 7) {
        const int c = NoteBoard::categoryOf(static_cast<ItemId>(id));
        ASSERT_GE(c, 1);
        ASSERT_LE(c, 7);
        EXPECT_EQ(sticky::color(static_cast<ItemId>(id)), kColours[c - 1]) << id;
    }
}

namespace {

using test::kHudH;
using test::kHudW;

class StickyNoteFrame : public test::GlSuite<kHudW, kHudH> {};

} // namespace

// A board of notes over a panel, read back and saved: each note shows its
// category's paper at its centre, and one item drawn twice looks the same.
TEST_F(StickyNoteFrame, NotesOnAPanel)
{
    ItemRegistry::init();
    HudRenderer hud;
    ASSERT_TRUE(hud.init(*device));
    std::vector<uint8_t> px(static_cast<size_t>(kHudW) * kHudH * 3);
    const glm::vec4 panel(0.16f, 0.15f, 0.2f, 1.0f);
    const std::vector<uint16_t> notes = ids({"stone", "compass", "diamond_sword", "bread", "stick", "cow_spawn_egg",
                                             "planks", "iron_pickaxe", "bow", "apple", "coal", "sheep_spawn_egg",
                                             "glass", "torch", "iron_helmet", "popcorn", "diamond", "shield"});
    auto boxOf = [](size_t i) { return glm::vec2(24.0f + 64.0f * static_cast<float>(i % 9), 24.0f + 80.0f * static_cast<float>(i / 9)); };

    device->beginFrame(kHudW, kHudH);
    rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(0.3f, 0.33f, 0.4f, 1.0f));
    hud.begin(kHudW, kHudH, kHudW, kHudH);
    hud.rect(8, 8, kHudW - 16, kHudH - 16, panel);
    for (size_t i = 0; i < notes.size(); ++i) {
        const glm::vec2 b = boxOf(i);
        sticky::note(hud, b.x, b.y, 44, 44, notes[i], 1.0f, panel);
    }
    // The same item again, larger below, and once more at the same size for the identity check.
    sticky::note(hud, 24, 200, 88, 88, item("stone"), 1.0f, panel);
    sticky::note(hud, 408, 232, 44, 44, item("stone"), 1.0f, panel);
    sticky::note(hud, 152, 220, 47.84f, 47.84f, item("bread"), 1.0f, glm::vec4(0.0f));
    sticky::note(hud, 232, 220, 44, 44, item("apple"), 0.5f, panel);
    device->readbackBackbuffer(kHudW, kHudH, px.data());
    device->endPass(enc);
    device->endFrame();
    window->swapBuffers();
    const std::string png = paths::exeDir() + "/sticky_notes.png";
    EXPECT_NE(stbi_write_png(png.c_str(), kHudW, kHudH, 3, px.data(), kHudW * 3), 0) << png;

    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kHudW + static_cast<size_t>(x)) * 3;
        return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    };
    for (size_t i = 0; i < notes.size(); ++i) {
        const glm::vec2 b = boxOf(i) + 22.0f;
        const glm::vec3 got = at(static_cast<int>(b.x), static_cast<int>(b.y));
        const glm::vec3 want = sticky::color(notes[i]);
        EXPECT_LT(glm::length(got - want), 0.05f) << "note " << i << " got " << got.r << "," << got.g << "," << got.b;
    }
    // Stone at (24, 24) and again at (408, 232): the same pixels, shifted.
    int differing = 0;
    for (int y = -6; y < 50; ++y)
        for (int x = -6; x < 50; ++x)
            differing += glm::length(at(24 + x, 24 + y) - at(408 + x, 232 + y)) > 0.02f ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(NoteBoard, GridOrdersACategoryByNameWhateverTheListOrder)
{
    NoteBoard board;
    board.mode = NoteBoard::Grid;
    ASSERT_EQ(NoteBoard::categoryOf(item("apple")), NoteBoard::categoryOf(item("bread")));
    float height = 0.0f;
    for (const std::vector<uint16_t>& foods : {ids({"bread", "apple", "stone"}), ids({"apple", "bread", "stone"})}) {
        const std::vector<NoteBoard::Spot> spots = board.layout(foods, height);
        const size_t apple = foods[0] == item("apple") ? 0 : 1;
        EXPECT_EQ(spots[2].p, glm::vec2(0, 0)); // stone, Blocks
        EXPECT_EQ(spots[apple].p, glm::vec2(48, 0));
        EXPECT_EQ(spots[1 - apple].p, glm::vec2(96, 0));
    }
}
