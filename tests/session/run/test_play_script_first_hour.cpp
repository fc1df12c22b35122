// A new player's first hour in play on scripted input: a night and a morning
// in Survival near spawn, a door placed, opened and shut, a floor mined with
// a tool that falls short and an item thrown along it, the school game
// reached by the road into Vadez Uzed and its fun altar, and a natural gate
// under the Ohio biome found by its generator and walked through.

#include "support/GlTestSupport.h"
#include "support/Items.h"
#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "render/Screenshots.h"
#include "server/Args.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/run/WorldViews.h"
#include "server/WorldFiles.h"
#include "session/run/GameLoop.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "ui/NoteBoard.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"
#include "world/gen/WorldGen.h"
#include "world/themed/SchoolDoor.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

void shot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

glm::ivec3 feetCell(const Player& p)
{
    return {static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y + 0.01f)),
            static_cast<int>(std::floor(p.pos.z))};
}

void aimAt(Player& p, const glm::vec3& target)
{
    const glm::vec3 d = target - p.eyePos();
    p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
    p.camera.pitch = glm::degrees(std::asin(d.y / glm::length(d)));
    p.syncCamera();
}

void standAt(Player& p, const glm::vec3& feet)
{
    p.pos = feet;
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.fallStartY = feet.y; // placed, not dropped
    p.syncCamera();
}

void press(Input& in, int key)
{
    in.scripted.keys[static_cast<size_t>(key)] = 1;
    in.onKey(key, 1, 0);
}

void holdForward(Session& s)
{
    s.input.scripted.keys[static_cast<size_t>(s.settings.keys[static_cast<int>(Bind::MoveForward)])] = 1;
}

int chatLinesStarting(const Session& s, const std::string& head)
{
    int n = 0;
    for (const Chat::Line& l : s.chat.lines)
        n += l.text.rfind(head, 0) == 0 ? 1 : 0;
    return n;
}

std::string newestLineStarting(const Session& s, const std::string& head)
{
    for (auto it = s.chat.lines.rbegin(); it != s.chat.lines.rend(); ++it)
        if (it->text.rfind(head, 0) == 0)
            return it->text;
    return {};
}

// One scripted run: the step gets the frame counted from the first frame of
// play and says when it is done; the loop stops maxPasses passes into play.
void runScript(const char* home, int renderDistance, int maxPasses, const std::function<bool(Session&, int)>& step,
               int& playStart)
{
    testsupport::PastMenusRun run(home, renderDistance);
    bool done = false;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (playStart >= 0 && !done)
            done = step(s, run.pass - playStart);
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        // Loading has its own allowance; the script's passes count from the first frame of play.
        if (done || (playStart < 0 && run.pass > 3000) || (playStart >= 0 && run.pass - playStart > maxPasses))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
}

// A bed given from chat

// An hour's worth of items held once: each took a cell on the board, then was
// used up. Enough of them to fill every row of the board's window.
constexpr const char* kGoneItems[] = {
    "oak_log", "planks", "stick", "fiber", "oak_leaves", "berry_sapling", "cobblestone", "coal", "torch",
    "flower", "tall_grass", "sand", "gravel", "glass", "apple", "bread", "cornflower", "wooden_pickaxe",
    "stone_pickaxe", "crafting_table", "furnace", "iron_ingot", "sunflower", "berry_seeds", "string", "bone",
    "leather"};
constexpr int kKeptStacks = 3; // the first few of them are still held

// Block items whose icon a new player reads by its colour, sampled on the top
// face of the cube the open screen draws: a picture from the wrong atlas
// (another item's, or the magenta of a missing tile) fails the rule.
struct IconColour {
    const char* item;
    const char* looks;
    bool (*holds)(const glm::vec3& rgb);
};
const IconColour kIconColours[] = {
    {"dirt", "brown", [](const glm::vec3& c) { return c.r > c.b + 25.0f && c.r >= c.g && c.g > c.b; }},
    {"oak_leaves", "green", [](const glm::vec3& c) { return c.g > c.r + 15.0f && c.g > c.b + 15.0f; }},
    {"stone", "grey", [](const glm::vec3& c) { return std::fabs(c.r - c.b) < 25.0f && std::fabs(c.g - c.b) < 25.0f; }},
    {"glass", "pale (the card shows through)", [](const glm::vec3& c) { return c.r + c.g + c.b > 3.0f * 150.0f; }},
};

struct BedNoteRun {
    glm::vec2 iconSpot[std::size(kIconColours)]{}; // screen pixels; x < 0 where the item has no slot
    float hudToPixels = 1.0f;
    const char* iconShot = nullptr; // the capture of the first look at the board, when one is asked
    bool boardSeen = false, given = false, opened = false, scattered = false, shown = false, inWindow = false;
    int covering = 0;
    glm::vec4 window{0.0f}, note{0.0f};
};

bool overlaps(const glm::vec4& a, const glm::vec4& b)
{
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Where each item of kIconColours shows its cube's top face on the open screen.
void readIconSpots(Session& s, BedNoteRun& r)
{
    r.hudToPixels = static_cast<float>(s.window->fbWidth) / s.hud.width;
    for (size_t k = 0; k < std::size(kIconColours); ++k) {
        r.iconSpot[k] = glm::vec2(-1.0f);
        for (const InventoryScreen::SlotView& v : s.inventoryScreen->views_)
            if (!v.hidden && !v.st->empty() && v.st->id == test::item(kIconColours[k].item)) {
                // The icon is a 30/44 square centred on the slot; the top face's middle lies
                // half way across and 0.28 of the way down it.
                const float side = 30.0f / 44.0f * std::min(v.w, v.h);
                r.iconSpot[k] = glm::vec2(v.x + 0.5f * v.w, v.y + 0.5f * v.h - 0.5f * side + 0.28f * side);
                break;
            }
    }
}

// The mean colour of the 3 x 3 pixels round a point of a capture.
glm::vec3 meanAround(const unsigned char* px, int w, int h, glm::vec2 at)
{
    glm::vec3 sum(0.0f);
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            const unsigned char* p = px + 3 * (std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1));
            sum += glm::vec3(p[0], p[1], p[2]);
        }
    return sum / 9.0f;
}

// The bed's note on the open screen, its window, and the notes of other items lying over it.
void readBedNote(Session& s, BedNoteRun& r)
{
    const InventoryScreen& inv = *s.inventoryScreen;
    r.scattered = inv.board_.mode == NoteBoard::Free;
    r.window = inv.transformInventoryRect(inv.boardWindow_);
    const ItemId bed = test::item("bed");
    for (const InventoryScreen::SlotView& v : inv.views_)
        if (v.note && !v.hidden && v.st->id == bed) {
            r.shown = true;
            r.note = {v.x, v.y, v.w, v.h};
        }
    if (!r.shown)
        return;
    const float eps = 0.01f;
    r.inWindow = r.note.x >= r.window.x - eps && r.note.y >= r.window.y - eps &&
                 r.note.x + r.note.z <= r.window.x + r.window.z + eps &&
                 r.note.y + r.note.w <= r.window.y + r.window.w + eps;
    for (const InventoryScreen::SlotView& v : inv.views_)
        if (v.note && !v.hidden && v.st->id != bed && overlaps(r.note, {v.x, v.y, v.w, v.h}))
            ++r.covering;
}

bool bedNoteStep(Session& s, BedNoteRun& r, int f)
{
    Input& in = s.input;
    Inventory& inv = s.world.inventory;
    const size_t invKey = static_cast<size_t>(s.settings.key(Bind::OpenInventory));
    if (f == 1) {
        s.world.player.mode = GameMode::Survival;
        s.world.player.difficulty = Difficulty::Peaceful;
        // A full hotbar: the given bed goes to storage whatever the collect setting says.
        for (int i = 0; i < Inventory::kHotbarSize; ++i)
            inv.slot(i) = test::stackOf(test::item(i % 2 == 0 ? "stone" : "dirt"), 64);
        for (size_t i = 0; i < std::size(kGoneItems); ++i)
            inv.storageSlot(static_cast<int>(i)) = test::stackOf(test::item(kGoneItems[i]), 1);
    }
    // Looked at once, so that every stack takes its cell on the board, then closed.
    if (f == 5 || f == 20)
        in.scripted.keys[invKey] = 1;
    if (f == 15) {
        r.boardSeen = s.inventoryScreen != nullptr && s.inventoryScreen->isOpen();
        if (r.boardSeen && r.iconShot != nullptr) {
            readIconSpots(s, r);
            shot(s, r.iconShot);
        }
    }
    // Used up since, all but a few.
    if (f == 25)
        for (size_t i = kKeptStacks; i < std::size(kGoneItems); ++i)
            inv.storageSlot(static_cast<int>(i)) = ItemStack();
    // The command typed into the chat.
    if (f == 30)
        in.scripted.keys[static_cast<size_t>(s.settings.key(Bind::OpenChat))] = 1;
    if (f == 32)
        for (char c : std::string("/give bed 1"))
            in.onChar(static_cast<unsigned>(c));
    if (f == 33)
        in.onKey(kKeyEnter, 1, 0);
    if (f == 40) {
        for (const ItemStack& st : inv.storage())
            r.given = r.given || (st.id == test::item("bed") && st.count == 1);
        in.scripted.keys[invKey] = 1;
    }
    if (f == 55) {
        r.opened = s.inventoryScreen != nullptr && s.inventoryScreen->isOpen();
        if (r.opened)
            readBedNote(s, r);
        shot(s, "play_first_bed_note.png");
        return true;
    }
    return false;
}

// A night and a morning

struct NightRun {
    glm::vec3 spawn{0.0f};
    bool grounded = false;
    int deaths = 0, causeLines = 0, causeShown = 0;
    bool sawNight = false, reachedMorning = false, aliveAtMorning = false;
    int deadSince = -1;
    std::string lastCause;
};

bool nightStep(Session& s, NightRun& r, int f)
{
    Player& p = s.world.player;
    Weather& w = s.world.weather;
    if (f == 1) {
        p.mode = GameMode::Survival;
        p.difficulty = Difficulty::Normal;
        // Where a new world puts its player, as the world menu's new world does.
        WorldRefs refs = worldRefs(s, s.world.worldState);
        r.spawn = findSpawnPosition(refs);
        w.raining = false;
    }
    // Held at the spawn until its ground has streamed in.
    if (!r.grounded) {
        standAt(p, r.spawn);
        p.flying = true;
        const Dimension* d = currentDimension(s.world);
        const glm::ivec3 c = feetCell(p);
        if (d != nullptr && BlockRegistry::get(d->world.getBlock(c.x, c.y - 1, c.z)).solid) {
            r.grounded = true;
            p.flying = false;
            // A short day, so that dusk to morning takes some twenty seconds of play.
            w.dayLength = 32.0f;
            w.timeOfDay = 0.72f;
        }
        return f > 1500;
    }
    const float t = w.timeOfDay;
    if (w.isNight() && !r.sawNight) {
        r.sawNight = true;
        shot(s, "play_first_night.png");
    }
    if (s.frame.gameState == GameState::Dead) {
        if (r.deadSince < 0) {
            r.deadSince = f;
            ++r.deaths;
        }
        if (f == r.deadSince + 8) {
            r.lastCause = newestLineStarting(s, "[DEATH] ");
            r.causeShown += r.lastCause.empty() ? 0 : 1;
            shot(s, "play_first_death.png");
        }
        if (f == r.deadSince + 12)
            press(s.input, kKeyEnter); // RESPAWN
        return false;
    }
    r.deadSince = -1;
    // Looking about as a new player waits for the night to pass.
    p.camera.addLook(0.4f, 0.0f);
    if (r.sawNight && !w.isNight() && t > 0.27f && t < 0.5f) {
        r.reachedMorning = true;
        r.aliveAtMorning = p.health > 0.0f;
        r.causeLines = chatLinesStarting(s, "[DEATH] ");
        shot(s, "play_first_morning.png");
        return true;
    }
    return false;
}

} // namespace

// Dusk to morning on the spot where a new Survival world starts. Whatever the
// night brings, every death names its cause, on the death screen and in chat,
// and the morning comes.
TEST(PlayScriptFirstHour, NightAndMorningInSurvivalNearSpawn)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    NightRun r;
    runScript("tevak2_play_first_night", 3, 6000, [&](Session& s, int f) { return nightStep(s, r, f); },
              playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_TRUE(r.grounded) << "the spawn's ground streams in";
    EXPECT_TRUE(r.sawNight) << "the evening turns to night";
    EXPECT_TRUE(r.reachedMorning) << "the night ends in a morning";
    EXPECT_EQ(r.causeShown, r.deaths) << "the death screen names the cause of every death; last: " << r.lastCause;
    EXPECT_EQ(r.causeLines, r.deaths) << "the chat names the cause of every death";
    std::printf("  first night: %d death(s), alive at morning %d, last cause \"%s\"\n", r.deaths,
                r.aliveAtMorning ? 1 : 0, r.lastCause.c_str());
}

// With a few stacks stored after an hour of others used up, a bed given from
// the chat shows its note in the default scattered view: in the board's
// window, where the player looks, and under no other item's note.
TEST(PlayScriptFirstHour, GivenBedShowsOnTheScatteredBoard)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    BedNoteRun r;
    runScript("tevak2_play_first_bed_note", 2, 400, [&](Session& s, int f) { return bedNoteStep(s, r, f); },
              playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_TRUE(r.boardSeen) << "the inventory key opens the screen";
    ASSERT_TRUE(r.given) << "/give bed 1 puts a bed in storage";
    ASSERT_TRUE(r.opened) << "the inventory key opens the screen again";
    EXPECT_TRUE(r.scattered) << "a fresh home shows the scattered view";
    ASSERT_TRUE(r.shown) << "the bed's note is among the notes in the board's window";
    EXPECT_TRUE(r.inWindow) << "the bed's note (" << r.note.x << "," << r.note.y << " " << r.note.z << "x" << r.note.w
                            << ") lies whole in the window (" << r.window.x << "," << r.window.y << " " << r.window.z
                            << "x" << r.window.w << ")";
    EXPECT_EQ(r.covering, 0) << "notes of other items lying over the bed's";
}

// The open screen draws a block item as a cube of its own block's faces: dirt
// brown, oak leaves green, glass see-through, as in the world and the HUD.
TEST(PlayScriptFirstHour, OpenInventoryDrawsBlockItemsInTheirColours)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    BedNoteRun r;
    r.iconShot = "play_first_board_icons.png";
    runScript("tevak2_play_first_icons", 2, 400,
              [&](Session& s, int f) { return f > 16 || bedNoteStep(s, r, f); }, playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_TRUE(r.boardSeen) << "the inventory key opens the screen";
    int w = 0, h = 0, n = 0;
    const std::string png = paths::exeDir() + "/" + r.iconShot;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << png;
    for (size_t k = 0; k < std::size(kIconColours); ++k) {
        SCOPED_TRACE(kIconColours[k].item);
        ASSERT_GE(r.iconSpot[k].x, 0.0f) << "a slot of the open screen shows the item";
        const glm::vec3 c = meanAround(px, w, h, r.iconSpot[k] * r.hudToPixels);
        EXPECT_TRUE(kIconColours[k].holds(c))
            << "the icon looks " << kIconColours[k].looks << "; drawn " << c.r << "," << c.g << "," << c.b;
    }
    stbi_image_free(px);
}

namespace {

// A door

struct DoorRun {
    glm::ivec3 lower{0};
    bool placed = false, halvesPaired = false, opened = false, panelTurned = false, closed = false;
    bool passesOpen = false;
    std::vector<std::string> miningLines; // the newest mining line after each row of kMiningRows
    int heldAfterThrow = -1, heldLater = -1;
    float throwReach = 0.0f; // how far from the player the thrown item came to lie
};

// The floor under the player mined with a tool that falls short, and what the chat says.
struct MiningRow {
    BlockId block;
    const char* held; // nullptr: the bare hand
    const char* line;
};
const MiningRow kMiningRows[] = {
    {BlockId::Schist, "wooden_pickaxe",
     "[MINING] Schist drops nothing without an iron pickaxe or better, and breaks slowly without one."},
    {BlockId::Stone, nullptr, "[MINING] Stone drops nothing without a pickaxe."},
};
constexpr int kMiningRowPasses = 12;
constexpr int kHandsFrom = 97; // after the door
constexpr int kThrowFrom = kHandsFrom + kMiningRowPasses * static_cast<int>(std::size(kMiningRows));
constexpr int kWaterFrom = kThrowFrom + 105;

// Each row: stand on the block looking down, hold the button a moment.
void miningRowsStep(Session& s, DoorRun& r, Dimension& d, const glm::ivec3& stand, int f)
{
    const int k = f - kHandsFrom;
    const MiningRow& row = kMiningRows[static_cast<size_t>(k / kMiningRowPasses)];
    Player& p = s.world.player;
    if (k % kMiningRowPasses == 0) {
        d.world.setBlock(stand.x, stand.y - 1, stand.z, row.block);
        standAt(p, glm::vec3(stand) + glm::vec3(0.5f, 0.0f, 0.5f));
        Inventory& inv = s.world.inventory;
        inv.slot(inv.selectedHotbar()) = row.held != nullptr ? ItemStack(test::item(row.held), 1) : ItemStack();
    }
    p.camera.pitch = -89.0f;
    p.syncCamera();
    if (k % kMiningRowPasses >= 2)
        s.input.scripted.mouse[0] = 1;
    if (k % kMiningRowPasses == kMiningRowPasses - 1)
        r.miningLines.push_back(newestLineStarting(s, "[MINING] "));
}

// One cobblestone thrown with the drop key along the open floor: it lands past
// the reach of a pickup and stays there.
void throwStep(Session& s, DoorRun& r, Dimension& d, const glm::ivec3& stand, int f)
{
    const int k = f - kThrowFrom;
    Player& p = s.world.player;
    Inventory& inv = s.world.inventory;
    if (k == 0) {
        standAt(p, glm::vec3(stand) + glm::vec3(0.5f, 0.0f, 0.5f));
        inv.slot(inv.selectedHotbar()) = test::stackOf(test::item("cobblestone"), 5);
    }
    p.camera.yaw = 180.0f; // along -x, where the floor is clear
    p.camera.pitch = 0.0f;
    p.syncCamera();
    if (k == 2)
        press(s.input, s.settings.key(Bind::DropItem));
    if (k == 60) {
        r.heldAfterThrow = inv.slot(inv.selectedHotbar()).count;
        if (d.entities)
            for (const Entity& e : d.entities->entities())
                if (e.alive && e.type == EntityType::DroppedItem && e.itemId == test::item("cobblestone"))
                    r.throwReach = std::max(r.throwReach, glm::length(glm::vec2(e.pos.x - p.pos.x, e.pos.z - p.pos.z)));
    }
    if (k == 100)
        r.heldLater = inv.slot(inv.selectedHotbar()).count;
}

BlockId blockAt(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

uint8_t stateAt(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlockState(c.x, c.y, c.z) : 0;
}

bool doorStep(Session& s, DoorRun& r, int f)
{
    Player& p = s.world.player;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    Input& in = s.input;
    if (f == 1) {
        p.mode = GameMode::Survival;
        p.difficulty = Difficulty::Peaceful;
        const glm::ivec3 c = feetCell(p);
        for (int x = c.x - 3; x <= c.x + 3; ++x)
            for (int z = c.z - 2; z <= c.z + 5; ++z) {
                d->world.setBlock(x, c.y - 1, z, BlockId::Stone);
                for (int y = c.y; y <= c.y + 4; ++y)
                    d->world.setBlock(x, y, z, BlockId::Air);
            }
        r.lower = c + glm::ivec3(0, 0, 3);
        standAt(p, glm::vec3(c) + glm::vec3(0.5f, 0.0f, 0.5f));
        s.world.inventory.slot(s.world.inventory.selectedHotbar()) =
            ItemStack(itemOfBlock(BlockId::ZodazedSchoolDoor), 1);
    }
    // The floor's top face where the door goes, looking along +z.
    if (f >= 2 && f <= 4)
        aimAt(p, glm::vec3(r.lower) + glm::vec3(0.5f, -0.02f, 0.5f));
    if (f == 5)
        in.scripted.mouse[1] = 1;
    if (f == 12) {
        r.placed = blockAt(s, r.lower) == BlockId::ZodazedSchoolDoor;
        r.halvesPaired = blockAt(s, r.lower + glm::ivec3(0, 1, 0)) == BlockId::ZodazedSchoolDoor &&
                         (stateAt(s, r.lower + glm::ivec3(0, 1, 0)) & SchoolDoor::kUpper) != 0 &&
                         (stateAt(s, r.lower) & SchoolDoor::kUpper) == 0;
        shot(s, "play_first_door_shut.png");
    }
    if (f >= 13 && f <= 15)
        aimAt(p, glm::vec3(r.lower) + glm::vec3(0.5f, 1.2f, 0.5f));
    if (f == 16)
        in.scripted.mouse[1] = 1;
    if (f == 24) {
        const uint8_t st = stateAt(s, r.lower);
        r.opened = (st & SchoolDoor::kOpen) != 0 && (stateAt(s, r.lower + glm::ivec3(0, 1, 0)) & SchoolDoor::kOpen) != 0;
        AABB shut[Physics::kMaxBlockBoxes], open[Physics::kMaxBlockBoxes];
        Physics::blockCollisionBoxes(BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(st & ~SchoolDoor::kOpen),
                                     r.lower, shut);
        Physics::blockCollisionBoxes(BlockId::ZodazedSchoolDoor, st, r.lower, open);
        r.panelTurned = !(shut[0] == open[0]);
        shot(s, "play_first_door_open.png");
    }
    // Through the open doorway and back.
    if (f >= 25 && f < 85 && r.opened)
        holdForward(s);
    if (f == 85) {
        r.passesOpen = p.pos.z > static_cast<float>(r.lower.z) + 0.6f;
        standAt(p, glm::vec3(r.lower) + glm::vec3(0.5f, 0.0f, -2.5f));
    }
    // The open panel stands at the side of the doorway: aim at its middle.
    if (f >= 86 && f <= 88) {
        AABB panel[Physics::kMaxBlockBoxes];
        Physics::blockCollisionBoxes(BlockId::ZodazedSchoolDoor, stateAt(s, r.lower), r.lower, panel);
        aimAt(p, 0.5f * (panel[0].min + panel[0].max) + glm::vec3(0.0f, 0.7f, 0.0f));
    }
    if (f == 89)
        in.scripted.mouse[1] = 1;
    if (f == 96) {
        r.closed = (stateAt(s, r.lower) & SchoolDoor::kOpen) == 0 && blockAt(s, r.lower) == BlockId::ZodazedSchoolDoor;
        shot(s, "play_first_door_shut_again.png");
    }
    const glm::ivec3 stand = r.lower - glm::ivec3(0, 0, 3);
    if (f >= kHandsFrom && f < kThrowFrom)
        miningRowsStep(s, r, *d, stand, f);
    if (f >= kThrowFrom && f < kWaterFrom)
        throwStep(s, r, *d, stand, f);
    // Then under water, where the air runs down on the HUD.
    if (f == kWaterFrom) {
        const glm::ivec3 c = feetCell(p);
        for (int x = c.x - 2; x <= c.x + 2; ++x)
            for (int z = c.z - 2; z <= c.z + 2; ++z)
                for (int y = c.y; y <= c.y + 2; ++y)
                    d->world.setBlock(x, y, z, BlockId::Water);
    }
    if (f == kWaterFrom + 1)
        p.camera.pitch = 0.0f;
    if (f == kWaterFrom + 143) {
        shot(s, "play_first_in_water.png");
        return true;
    }
    return false;
}

} // namespace

// The door of the block table: placed from the hand as two halves, opened and
// shut with the use button, walkable while open. Then, on its floor, a block
// mined with a tool that falls short says so, and an item thrown with the drop
// key lies where it landed.
TEST(PlayScriptFirstHour, DoorPlacedOpenedAndClosed)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    DoorRun r;
    runScript("tevak2_play_first_door", 2, 1200, [&](Session& s, int f) { return doorStep(s, r, f); }, playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(r.placed) << "a right click on the floor places the door";
    EXPECT_TRUE(r.halvesPaired) << "as a lower and an upper half";
    EXPECT_TRUE(r.opened) << "a right click on the door opens both halves";
    EXPECT_TRUE(r.panelTurned) << "the open panel stands a quarter turn round";
    EXPECT_TRUE(r.passesOpen) << "the open doorway can be walked through";
    EXPECT_TRUE(r.closed) << "a second right click shuts it";
    ASSERT_EQ(r.miningLines.size(), std::size(kMiningRows));
    for (size_t i = 0; i < std::size(kMiningRows); ++i)
        EXPECT_EQ(r.miningLines[i], kMiningRows[i].line) << BlockRegistry::get(kMiningRows[i].block).name;
    EXPECT_EQ(r.heldAfterThrow, 4) << "the drop key throws one item";
    EXPECT_GT(r.throwReach, 2.0f) << "the thrown item lands beyond the reach of a pickup";
    EXPECT_EQ(r.heldLater, 4) << "the thrown item came back to the hand";
}

namespace {

// The school game by its road

struct SchoolRun {
    glm::ivec3 bucket{0}, altar{0};
    bool ballSet = false, inWeed = false, altarFound = false, schoolOpen = false;
    int weedAt = -1, foundAt = -1;
};

// The nearest loaded fun altar to the player within reach blocks, as generated.
bool nearestAltar(Session& s, int reach, glm::ivec3& out)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    const glm::ivec3 c = feetCell(s.world.player);
    float best = 1e9f;
    for (int x = c.x - reach; x <= c.x + reach; ++x)
        for (int z = c.z - reach; z <= c.z + reach; ++z) {
            const int top = d->generator().surfaceHeight(x, z) + 1;
            for (int y = top - 2; y <= top + 2; ++y)
                if (d->world.getBlock(x, y, z) == BlockId::WeedFunAltar) {
                    const float dist = glm::length(glm::vec2(x - c.x, z - c.z));
                    if (dist < best) {
                        best = dist;
                        out = {x, y, z};
                    }
                }
        }
    return best < 1e9f;
}

bool schoolStep(Session& s, SchoolRun& r, int f)
{
    Player& p = s.world.player;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    Input& in = s.input;
    Inventory& inv = s.world.inventory;
    const int slot = inv.selectedHotbar();
    if (f == 1) {
        p.mode = GameMode::Survival;
        p.difficulty = Difficulty::Peaceful;
        const glm::ivec3 c = feetCell(p);
        r.bucket = c + glm::ivec3(0, 0, 2);
        for (int z = c.z; z <= c.z + 3; ++z)
            for (int y = c.y; y <= c.y + 2; ++y)
                d->world.setBlock(c.x, y, z, BlockId::Air);
        d->world.setBlock(r.bucket.x, r.bucket.y - 1, r.bucket.z, BlockId::Stone);
        d->world.setBlock(r.bucket.x, r.bucket.y, r.bucket.z, BlockId::BucketBlock);
        inv.slot(slot) = ItemStack(itemOfBlock(BlockId::YogaBall), 1);
    }
    if (r.weedAt < 0) {
        if (f >= 2 && f <= 4)
            aimAt(p, glm::vec3(r.bucket) + glm::vec3(0.5f));
        if (f == 5)
            in.scripted.mouse[1] = 1; // the ball into the bucket
        if (f == 10) {
            r.ballSet = d->world.getBlock(r.bucket.x, r.bucket.y, r.bucket.z) == BlockId::YogaBall;
            inv.slot(slot) = ItemStack(items::Kith09Stick, 1);
        }
        if (f >= 11 && f <= 13)
            aimAt(p, glm::vec3(r.bucket) + glm::vec3(0.5f));
        if (f == 14)
            in.scripted.mouse[1] = 1; // the stick on the ball
        if (s.world.activeDim == DimId::Weed) {
            r.inWeed = true;
            r.weedAt = f;
        }
        return f > 400;
    }
    const int w = f - r.weedAt;
    // A hard landing after the road knocks the player down: Space held gets them up.
    if (p.ragdolled) {
        s.input.scripted.keys[static_cast<size_t>(kKeySpace)] = 1;
        return w > 1200;
    }
    // The streaming fills the arrival's neighbourhood; the altar is looked for as it comes.
    if (r.foundAt < 0 && w > 30 && w % 30 == 0 && nearestAltar(s, 44, r.altar)) {
        r.altarFound = true;
        r.foundAt = w;
        const glm::ivec3 stand = r.altar + glm::ivec3(2, 0, 0);
        for (int y = stand.y; y <= stand.y + 2; ++y)
            d->world.setBlock(stand.x, y, stand.z, BlockId::Air);
        standAt(p, glm::vec3(stand) + glm::vec3(0.5f, 0.0f, 0.5f));
    }
    if (r.foundAt < 0)
        return w > 900;
    const int a = w - r.foundAt;
    // A moment to settle on the new footing, then the use button on the altar.
    if (a >= 20 && a <= 22)
        aimAt(p, glm::vec3(r.altar) + glm::vec3(0.5f));
    if (a == 23)
        in.scripted.mouse[1] = 1;
    if (a == 31) {
        r.schoolOpen = s.play.screens.school.open();
        shot(s, "play_first_school.png");
        return true;
    }
    return false;
}

} // namespace

// The school game's way in: the road into Vadez Uzed (a yoga ball in a
// bucket block, touched with a kith09 stick), then a fun altar of its
// surface, whose first challenge opens the school game.
TEST(PlayScriptFirstHour, SchoolGameReachedByTheRoadAndTheAltar)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    SchoolRun r;
    runScript("tevak2_play_first_school", 3, 2400, [&](Session& s, int f) { return schoolStep(s, r, f); },
              playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(r.ballSet) << "the yoga ball settles into the bucket";
    EXPECT_TRUE(r.inWeed) << "the kith09 stick on the ball opens the road into Vadez Uzed";
    EXPECT_TRUE(r.altarFound) << "a fun altar stands on the surface near the arrival";
    EXPECT_TRUE(r.schoolOpen) << "using the altar opens the school game";
}

namespace {

// A natural gate

struct GateRun {
    glm::ivec3 gate{0};
    bool found = false, portalThere = false, crossed = false;
    int readyAt = -1;
};

bool findOhioGate(const WorldGen& gen, glm::ivec3& out)
{
    for (int r = 0; r <= 60; ++r)
        for (int cz = -r; cz <= r; ++cz)
            for (int cx = -r; cx <= r; ++cx)
                if (std::max(std::abs(cx), std::abs(cz)) == r && gen.ohioPortalCenter(cx, cz, out))
                    return true;
    return false;
}

bool gateStep(Session& s, GateRun& r, int f)
{
    Player& p = s.world.player;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    if (f == 1) {
        p.mode = GameMode::Survival;
        p.difficulty = Difficulty::Peaceful;
        r.found = findOhioGate(d->generator(), r.gate);
        if (!r.found)
            return true;
        // The long way there is not the test: the landing is warmed up as travel does.
        standAt(p, {r.gate.x + 8.5f, r.gate.y + 1.0f, r.gate.z + 0.5f});
        warmUpChunksAt(s, p.pos);
    }
    if (s.world.activeDim == DimId::Zodazed) {
        r.crossed = true;
        shot(s, "play_first_gate_beyond.png");
        return true;
    }
    // At the stairway's foot, eight cells east of the gate, facing the opening to the west.
    const glm::vec3 foot(r.gate.x + 8.5f, r.gate.y + 1.0f, r.gate.z + 0.5f);
    if (r.readyAt < 0) {
        standAt(p, foot);
        p.flying = true; // held in place while the cave streams in
        aimAt(p, {r.gate.x - 3.0f, r.gate.y + 2.6f, r.gate.z + 0.5f});
        if (f % 20 == 0 && d->world.getBlock(r.gate.x - 3, r.gate.y + 2, r.gate.z) == BlockId::ZodazedPortal &&
            d->world.getBlock(r.gate.x + 8, r.gate.y, r.gate.z) != BlockId::Air) {
            r.portalThere = true;
            r.readyAt = f;
            p.flying = false;
            shot(s, "play_first_gate.png");
        }
        return f > 2400;
    }
    aimAt(p, {r.gate.x - 6.0f, p.eyePos().y, r.gate.z + 0.5f});
    holdForward(s);
    return f > r.readyAt + 900;
}

} // namespace

// A natural gate generates under the Ohio biome, in a cave with a stairway
// up; its generator finds it the way a structure search does, and walking
// into its opening crosses to the Zodazed without any command.
TEST(PlayScriptFirstHour, OhioGateFoundAndCrossedOnFoot)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    int playStart = -1;
    GateRun r;
    runScript("tevak2_play_first_gate", 2, 4200, [&](Session& s, int f) { return gateStep(s, r, f); }, playStart);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_TRUE(r.found) << "an Ohio gate within 60 region cells of the origin";
    EXPECT_TRUE(r.portalThere) << "the generated cave holds the opening at " << r.gate.x << "," << r.gate.y << ","
                               << r.gate.z;
    EXPECT_TRUE(r.crossed) << "walking into the opening crosses to the Zodazed";
}

} // namespace tevak2
