/*
 * Poses a session for pictures by writing its player, inventory, chat, bus and screens directly,
 * as the switches in the run's Args ask. One entry point works on the active dimension around a
 * given column; the other sets game mode, health, pad prompts and menus. Both are chains of tests
 * rather than a choice of one scene, so several switches can apply in one call, and a later one
 * overwrites what an earlier one left in the same slot or camera.
 */
#include "session/run/DemoStage.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/commands/Commands.h"
#include "session/Session.h"
#include "session/hud/ModeGuide.h"
#include "session/play/ControllerActions.h"
#include "session/play/ScreenInput.h"
#include "session/world/LandingWarmup.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"

#include <cmath>

namespace tevak2 {
namespace {

// Leaves the player flying at p. The camera is synced before it is aimed, because the direction to
// f depends on where the eye stands.
void demoPoseLook(Session& s, const glm::vec3& p, const glm::vec3& f, bool warm)
{
    s.player.pos = p;
    s.player.flying = true;
    s.player.syncCamera();
    if (warm)
        warmUpChunksAt(s, p);
    s.player.camera.lookAt(f);
}

void demoSlot(Session& s, int slot, uint16_t item, int count)
{
    s.inventory.slot(slot) = ItemStack(static_cast<ItemId>(item), count);
}

// Grass at sy, dirt below and air above over the square of radius r.
void clearDemoStage(Session& s, int sx, int sy, int sz, int r, int k)
{
    Dimension& d = *activeDimension(s);
    for (int z = sz - r; z <= sz + r; ++z)
        for (int x = sx - r; x <= sx + r; ++x) {
            for (int y = sy + 1; y <= sy + k; ++y)
                d.world.setBlock(x, y, z, BlockId::Air);
            d.world.setBlock(x, sy, z, BlockId::Grass);
            d.world.setBlock(x, sy - 1, z, BlockId::Dirt);
        }
    // The shift by 4 turns block into chunk coordinates and rounds down below zero too: sz 0 with
    // r 14 covers chunks -1 to 0. Each touched chunk is queued once, after all the blocks are set.
    for (int cz = (sz - r) >> 4; cz <= (sz + r) >> 4; ++cz)
        for (int cx = (sx - r) >> 4; cx <= (sx + r) >> 4; ++cx) {
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
    d.world.processRelights(64);
}

// Entity type ids, placed in this order towards higher x. The loop that reads them has its own
// count of 34 and singles out index 29, so a changed list needs both adjusted.
constexpr int kDemoLineup[34] = {0,  1,  4,  5,  6,  7,  8,  10, 11, 12, 13, 26, 14, 15, 98, 110, 111,
                                 113, 23, 24, 84, 16, 17, 18, 19, 20, 21, 22, 28, 27, 37, 38, 32, 129};

// The chunks are warmed up before the blocks are rewritten and again afterwards, and only then are
// the creatures spawned. The closing pose also warms up the chunks at the final eye position.
void stageCreatureLineup(Session& s, int sx, int sy, int sz)
{
    demoPoseLook(s, {sx + 0.5f, sy + 30.0f, sz + 0.5f}, {sx + 0.5f, sy + 1.0f, sz + 0.5f}, false);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    clearDemoStage(s, sx, sy, sz, 14, 12);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    EntityManager& entities = *activeDimension(s)->entities;
    for (int k = 0; k < 34; ++k) {
        // Index 29, type id 27, starts 2.5 blocks higher than the others.
        const float y = k == 29 ? sy + 3.5f : sy + 1.0f;
        // Two blocks apart: k 0 lands at sx - 32.5 and k 33 at sx + 33.5.
        Entity& e = entities.spawn(static_cast<EntityType>(kDemoLineup[k]), {sx - 33 + 2 * k + 0.5f, y, sz + 0.5f});
        e.yaw = 180.0f;
    }
    demoPoseLook(s, {sx + 0.5f, sy + 3.0f, sz - 11.0f}, {sx + 0.5f, sy + 1.4f, sz + 0.5f}, true);
}

void stageChatDemo(Session& s)
{
    s.inventory.slot(0) = ItemStack{};
    s.chat.addLine("Welcome to Tevak 2! Press T to chat, / for commands.");
    s.chat.addLine("<Player> hello world");
    s.chat.addLine("[EYE] The eye of the second pulls south-west toward a stronghold. Follow its signal through "
                   "the dark, then return to the oasis before the next storm closes the trail.");
    // The context points at the session's own player, inventory, weather and level, so the command
    // acts on those; its replies gather in ctx.out until they are copied to the chat.
    CommandCtx ctx;
    ctx.player = &s.player;
    ctx.inventory = &s.inventory;
    ctx.seed = s.seed;
    ctx.weather = &s.weather;
    ctx.level = &s.level;
    Commands::run("/give diamond 5", ctx);
    for (const std::string& line : ctx.out)
        s.chat.addLine(line);
    s.chat.open(true);
    for (const char c : std::string("give dia"))
        s.chat.addChar(c);
    // The end of the typed text is passed as the cursor, so the hints are for the word still being
    // written.
    const Commands::Suggestion hint = Commands::suggest(s.chat.input(), static_cast<int>(s.chat.input().size()));
    s.chat.setSuggestions(hint.options, hint.tokenStart, hint.tokenLen);
}

void stageLube(Session& s)
{
    s.player.mode = GameMode::Survival;
    // Items and counts pair up by index: slot 3 gets 12 of item 954.
    const uint16_t items[9] = {953, 956, 957, 954, 955, 958, 959, 404, 960};
    const int counts[9] = {1, 4, 6, 12, 3, 5, 1, 1, 1};
    for (int i = 0; i < 9; ++i)
        demoSlot(s, i, items[i], counts[i]);
    s.inventory.selected = 0;
    // Ids 498 to 501 go into slots 36 to 39, the armour slots.
    for (int i = 0; i < 4; ++i)
        demoSlot(s, 36 + i, static_cast<uint16_t>(498 + i), 1);
    s.player.lubricantCoat = 0.45f;
}

} // namespace

void stagePreviews(Session& s, int sx, int sy, int sz)
{
    const Args& a = s.args;
    // The lineup is the fallback for the mobs switch: any of the narrower scenes named here
    // suppresses it.
    if (a.mobs && !a.family && !a.neighbor && a.wildlife.empty() && !a.jadetech && !a.chiselDemo && !a.tntDemo)
        stageCreatureLineup(s, sx, sy, sz);
    const WorldGen& gen = activeDimension(s)->generator();
    // The boss and the bus stand one block above the generator's terrain height at the column, and
    // do not use sy.
    if (a.boss) {
        const int h = gen.terrainHeightAt(sx, sz);
        Entity& star = activeDimension(s)->entities->spawn(EntityType::SleepyStar, {sx + 0.5f, h + 1.0f, sz + 0.5f});
        star.yaw = -90.0f;
        demoPoseLook(s, {sx + 0.5f, h + 4.0f, sz - 8.5f}, star.pos + glm::vec3(0.0f, 2.6f, 0.0f), false);
        warmUpChunksAt(s, s.player.pos);
    }
    // Runs after the boss scene, so with both switches set the bus decides the final camera.
    if (a.bus) {
        const int h = gen.terrainHeightAt(sx, sz);
        s.bus.active = true;
        s.bus.pos = {sx + 0.5f, h + 1.0f, sz + 0.5f};
        s.bus.yaw = 90.0f;
        demoPoseLook(s, {sx + 12.5f, h + 6.0f, sz + 15.5f}, s.bus.pos + glm::vec3(0.0f, 1.0f, 0.0f), false);
        warmUpChunksAt(s, s.player.pos);
    }
    if (a.heldLight) {
        demoSlot(s, Inventory::OFFHAND, 25, 1);
        s.player.camera.lookAt(s.player.pos + glm::vec3(4.0f, -2.0f, 0.5f));
        s.player.syncCamera();
    }
    if (a.lube)
        stageLube(s);
    if (a.inv && !a.craftMenu && s.inventoryScreen) {
        const uint16_t items[] = {8, 448, 475, 18, 451, 488, 487};
        const int counts[] = {12, 8, 1, 30, 4, 3, 2};
        for (size_t i = 0; i < std::size(items); ++i)
            s.inventory.add(static_cast<ItemId>(items[i]), counts[i]);
        // The chest and console crafting switches still get the items, but the screen is not
        // opened here.
        if (!a.chest && !a.consoleCraft)
            s.inventoryScreen->open(true);
    }
    if (a.wobbleToy)
        demoSlot(s, Inventory::OFFHAND, 932, 1); // the slot after the four armour slots
    // Comes after the fills above, so it also clears what the lubricant scene put in slot 0.
    if (a.fist)
        s.inventory.slot(0) = ItemStack{};
    if (a.creativeInv && s.inventoryScreen)
        s.inventoryScreen->openCreative();
    if (a.chatDemo)
        stageChatDemo(s);
}

void stageSessionStartScenes(Session& s)
{
    const Args& a = s.args;
    if (a.sol || a.ultra || a.terra) {
        // With several switches set, sol wins over ultra, and ultra over terra; solQuorrin matters
        // only together with sol.
        const GameMode mode = a.sol ? (a.solQuorrin ? static_cast<GameMode>(7) : static_cast<GameMode>(6))
                                    : a.ultra ? static_cast<GameMode>(8) : static_cast<GameMode>(9);
        s.player.mode = mode;
        switchGameMode(s.modeGuide, mode, false, a, s.settings, s.frame.now);
        if (a.sol)
            s.player.camera.pitch = -13.0f;
    }
    // The bonus is what exceeds 20, held to 180: 50 gives 30, 10 gives none, 500 gives 180.
    // Bonuses are applied before health is set because health is capped by maxHealth. Zero or less
    // changes nothing.
    if (a.hp >= 1) {
        s.player.maxHealthBonus = a.hp < 20 ? 0.0f : a.hp < 200 ? static_cast<float>(a.hp - 20) : 180.0f;
        s.player.applyStatBonuses();
        s.player.health = std::min(static_cast<float>(a.hp), s.player.maxHealth);
    }
    if (a.foxfire) {
        s.player.startFoxfire(15.0f);
        demoSlot(s, 0, 590, 1);
    }
    if (!a.pad.empty()) {
        s.input.forcePadStyle = true;
        // A name other than "ps" or "switch" gives the standard style.
        s.input.forcedPadStyle = a.pad == "ps" ? Input::PS::Symbols : a.pad == "switch" ? Input::PS::Swapped
                                                                                       : Input::PS::Standard;
        s.input.padStyle = s.input.forcedPadStyle;
    }
    if (a.padActions) {
        s.play.screens.actionMenu.open(buildControllerActions(s.settings, s.player.mode, false, s.input.altLatched));
        if (s.window)
            s.window->setCursorCaptured(false);
    }
    if (!a.screenshot.empty() && a.modeActionBar) {
        const GameMode mode = s.player.mode;
        // Goes to the next mode and straight back, so the guide sees a change yet ends on the
        // player's mode. The remainder wraps mode 9 to 0.
        switchGameMode(s.modeGuide, static_cast<GameMode>((static_cast<int>(mode) + 1) % 10), true, a, s.settings,
                       s.frame.now);
        switchGameMode(s.modeGuide, mode, false, a, s.settings, s.frame.now);
    }
    if (!a.screenshot.empty() && a.tevak4) {
        if (a.tevak4Socks)
            s.play.screens.school.setupSocksPreview(s.frame.now);
        else
            s.play.screens.school.setupPreview(s.frame.now, a.tevak4Title);
    }
}

} // namespace tevak2
