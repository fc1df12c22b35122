/*
 * Poses a capture run's player, world and screens from the switches in the session's arguments,
 * writing straight into the live Session. stagePreviews works over a stage column: it builds a
 * set, then runs the item, scenery and screen phases with its own steps between them, so a later
 * step overwrites the camera or slots an earlier one left. stageSessionStartScenes puts the game
 * mode and health first, then opens screens, and moves the player for the tutorial and story
 * scenes near the end. The small helpers at the top share one habit: place the player, sync the
 * camera, and only then aim it.
 */
#include "staging/DemoStage.h"

#include "staging/DemoStageSets.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "player/PlayerController.h"
#include "player/UltraMoveset.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/commands/Commands.h"
#include "session/Session.h"
#include "session/state/GameState.h"
#include "session/state/ModeGuide.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/DodivuvStory.h"
#include "dimension/PortalArrival.h"
#include "session/play/CommandActions.h"
#include "session/play/ControllerActions.h"
#include "session/play/ScreenInput.h"
#include "session/run/TravelWiring.h"
#include "session/story/JournalCapture.h"
#include "session/travel/TravelScreen.h"
#include "util/KeyCodes.h"
#include "util/Log.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// The story town's four vistas: the golden square, the market street, the
// lantern road east to Outer Brimstone and the whole valley.
struct DodivuvVista {
    // The eye is written to the player's position and the camera follows through syncCamera; look
    // is the point the camera is then turned to.
    glm::vec3 eye, look;
};
// The row number is the value of the dodivuvVista switch, and the clamp in stageDodivuvBeat counts
// on exactly four rows.
constexpr DodivuvVista kDodivuvVistas[4] = {
    {{-22.5f, 98.0f, 30.5f}, {0.5f, 84.0f, 0.5f}},
    {{-46.5f, 96.0f, 22.5f}, {-23.5f, 84.0f, 8.5f}},
    {{60.5f, 96.0f, 18.5f}, {136.5f, 84.0f, 0.5f}},
    {{8.5f, 116.0f, 64.5f}, {56.5f, 83.0f, 0.5f}},
};

// Aiming comes last, after syncCamera has moved the camera, so that the direction is worked out
// from the new place and not the old one. The player is left flying, which keeps a pose in mid-air
// from falling.
void demoPoseLook(Session& s, const glm::vec3& p, const glm::vec3& f, bool warm)
{
    s.world.player.pos = p;
    s.world.player.flying = true;
    s.world.player.syncCamera();
    if (warm)
        warmUpChunksAt(s, p);
    s.world.player.camera.lookAt(f);
}

// Replaces whatever the slot held, without merging. The slot number covers the whole inventory: 0
// to 8 for the hotbar, 36 to 39 for armour, and Inventory::OFFHAND.
void demoSlot(Session& s, int slot, uint16_t item, int count)
{
    s.world.inventory.slot(slot) = ItemStack(static_cast<ItemId>(item), count);
}

void stageChatDemo(Session& s)
{
    s.world.inventory.slot(0) = ItemStack{};
    s.chat.addLine("Welcome to Tevak 2! Press T to chat, / for commands.");
    s.chat.addLine("<Player> hello world");
    s.chat.addLine("[EYE] The eye of the second pulls south-west toward a stronghold. Follow its signal through "
                   "the dark, then return to the oasis before the next storm closes the trail.");
    // The context points at the session's own player, inventory, weather and level, so the command
    // below really gives the diamonds, and the lines it leaves in ctx.out are what play would
    // print.
    CommandCtx ctx;
    ctx.player = &s.world.player;
    ctx.inventory = &s.world.inventory;
    ctx.seed = s.world.seed;
    ctx.weather = &s.world.weather;
    ctx.level = &s.world.level;
    Commands::run("/give diamond 5", ctx);
    for (const std::string& line : ctx.out)
        s.chat.addLine(line);
    s.chat.open(true);
    for (const char c : std::string("give dia"))
        s.chat.addChar(c);
    // The suggestions are worked out from the real input with the cursor after its last letter, so
    // the token range handed to the chat matches the text on screen.
    const Commands::Suggestion hint = Commands::suggest(s.chat.input(), static_cast<int>(s.chat.input().size()));
    s.chat.setSuggestions(hint.options, hint.tokenStart, hint.tokenLen);
}

void stageLube(Session& s)
{
    s.world.player.mode = GameMode::Survival;
    const uint16_t items[9] = {953, 956, 957, 954, 955, 958, 959, 404, 960};
    const int counts[9] = {1, 4, 6, 12, 3, 5, 1, 1, 1};
    for (int i = 0; i < 9; ++i)
        demoSlot(s, i, items[i], counts[i]);
    s.world.inventory.selected = 0;
    // Slots 36 to 39 get items 498 to 501, the same four ids that neighbourArmour returns for tier
    // 1.
    for (int i = 0; i < 4; ++i)
        demoSlot(s, 36 + i, static_cast<uint16_t>(498 + i), 1);
    s.world.player.lubricantCoat = 0.45f;
}

// Each stat at a level with part of the way to the next, so every bar of the
// screen shows: {level, progress} pairs, health only when --hp does not set it.
void stageStatsScreen(Session& s)
{
    Player& p = s.world.player;
    const auto show = [&p](StatKind kind, int32_t level, float xp) { p.stat(kind) = PlayerStat{level, xp}; };
    show(StatKind::Attack, 6, 120.0f);
    show(StatKind::Defense, 3, 40.0f);
    show(StatKind::Speed, 9, 200.0f);
    show(StatKind::Mining, 4, 60.0f);
    // The test mirrors the hp block of stageSessionStartScenes, which has already run: with hp at
    // 1 or more, the maximum and current health are set there, and a health level added here would
    // compete with them.
    if (s.world.args.hp < 1) {
        show(StatKind::Health, 12, 80.0f);
        p.applyStatBonuses();
    }
    s.play.screens.stats.open = true;
}

// When both viewer switches are set, the crafting viewer wins over the tier viewer. The search
// text goes in after the screen is open, and the mouse cursor is freed if there is a window.
void stageCraftingViewer(Session& s)
{
    CraftingViewerScreen& viewer = s.play.screens.viewer;
    if (s.world.args.craftingViewer)
        viewer.open();
    else
        viewer.openTierViewer();
    if (!s.world.args.craftingSearch.empty())
        viewer.setSearch(s.world.args.craftingSearch);
    if (s.window)
        s.window->setCursorCaptured(false);
}

void stageJadeTutorial(Session& s, int stage)
{
    // The stage is stored before the checks below, so it holds even when the player is not in the
    // Jade dimension or no oil field is found; only the move to the field is then skipped.
    s.world.level.jadeTechStage = static_cast<uint8_t>(stage);
    Dimension* d = currentDimension(s.world);
    int x = 0, z = 0;
    if (s.world.activeDim != DimId::Jade || d == nullptr || !d->generator().nearestJadeOilField(0, 0, x, z))
        return;
    // One above the surface block, the height of someone standing on it. The player is put about
    // 3.5 blocks aside on x and z, at a landing place near there, and looks back at the field's
    // own column.
    const float top = static_cast<float>(d->generator().surfaceHeight(x, z)) + 1.0f;
    s.world.player.pos = safeLandingNear(d->world, {x + 3.5f, top, z + 3.5f});
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.syncCamera();
    s.world.player.camera.lookAt({static_cast<float>(x), top, static_cast<float>(z)});
}

void stageDodivuvBeat(Session& s, int stage)
{
    const Args& a = s.world.args;
    // The story's targets are overworld positions, so the trip has to come before currentDimension
    // is read and before any pose is set.
    if (s.world.activeDim != DimId::Overworld) {
        TravelRefs travel = travelRefs(s);
        travelToDimension(travel, DimId::Overworld, s.world.player.pos, false, 0, true);
    }
    DodivuvState& story = s.world.level.dodivuv;
    const Dimension* overworld = currentDimension(s.world);
    if (overworld != nullptr && overworld->generator().dodivuvTerrain.load(std::memory_order_acquire))
        story.enabled = true; // a capture's fresh world has the town but no level file
    // A world without the town only gets a warning; the stage is still stored and the pose still
    // taken.
    if (!story.enabled)
        logWarn("--dodivuv: this world has no story town");
    story.stage = static_cast<DodivuvStage>(stage);
    s.world.level.dodivuvConfiscated = Dodivuv::robbed(stage);
    const DodivuvBeat& beat = Dodivuv::beat(stage);
    // The player stands on the +z side of the beat's target, and yaw -90 looks towards -z, back at
    // it. With a target at z 0 that is z 6, or z 2.5 for beat 28, which is seen from closer.
    s.world.player.pos = beat.target + glm::vec3(0.0f, 0.0f, stage == 28 ? 2.5f : 6.0f);
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.camera.yaw = -90.0f;
    s.world.player.camera.pitch = -8.0f;
    s.world.player.syncCamera();
    warmUpChunksAt(s, s.world.player.pos);
    // A negative number means no vista, and numbers above 3 show the last one. The chunks are
    // warmed up a second time because a vista's eye can lie far from the beat's target.
    if (a.dodivuvVista >= 0) {
        const DodivuvVista& v = kDodivuvVistas[std::clamp(a.dodivuvVista, 0, 3)];
        s.world.player.pos = v.eye;
        s.world.player.flying = true;
        s.world.player.syncCamera();
        warmUpChunksAt(s, v.eye);
        s.world.player.camera.lookAt(v.look);
    }
    if (!a.dodivuvHud) {
        s.world.player.camera.lookAt(Dodivuv::cameraTarget(story, 0));
        return;
    }
    // The story's panel as play leaves it: this revision's change and its
    // scene already answered, so the objective card stays and no scene takes
    // the camera.
    s.world.story.dodivuvRevisionSeen = story.revision;
    s.story.lastSceneRevision = story.revision;
}

// The Sol carry pose (a lifted block, with its state) and the item in hand.
void stageSolSwitches(Session& s)
{
    const Args& a = s.world.args;
    if (a.solCarry && s.controller) {
        s.controller->carriedMob = 0;
        s.controller->carriedBlock = static_cast<BlockId>(23);
        s.controller->carriedBlockState = 30;
    }
    if (a.solHand.empty())
        return;
    // An unknown name gives a warning and leaves slot 0 and the selected slot as they were.
    const ItemId item = ItemRegistry::byName(a.solHand);
    if (item == ITEM_NONE) {
        logWarn("--solhand: unknown item '%s'", a.solHand.c_str());
        return;
    }
    s.world.inventory.slot(0) = ItemStack(item, 1);
    s.world.inventory.selected = 0;
}

// The style of a rank from the Ultra mode's table; 0 for no rank.
float ultraRankStyle(UltraRank r)
{
    // Indexed by the numeric value of UltraRank, so the rows must stay in the enum's order, with
    // the rankless value first. A value past the table gives 0 instead of reading beyond it.
    static constexpr float kStyles[9] = {0.0f,
                                         UltraMoveset::kRankD,
                                         UltraMoveset::kRankC,
                                         UltraMoveset::kRankB,
                                         UltraMoveset::kRankA,
                                         UltraMoveset::kRankS,
                                         UltraMoveset::kRankSS,
                                         UltraMoveset::kRankSSS,
                                         UltraMoveset::kRankU};
    const auto i = static_cast<size_t>(r);
    return i < 9 ? kStyles[i] : 0.0f;
}

} // namespace

// Works in the horizontal plane, where the y of each vec2 holds a world z. From the origin facing
// -z, ahead is (0, -1) and right is (1, 0), so the home lands at x -40, z 60, the death at x 70, z
// -80 and the gate at x 8, z -240.
void stageCompassPlaces(LevelData& level, int32_t dim, const glm::vec3& pos, const glm::vec3& front)
{
    glm::vec2 ahead(front.x, front.z);
    // A camera looking straight up or down has almost no level part, and normalizing that would
    // divide by nearly zero; -z is taken instead.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec2(0.0f, -1.0f);
    const glm::vec2 right(-ahead.y, ahead.x);
    const glm::vec2 at(pos.x, pos.z);
    const glm::vec2 home = at - 60.0f * ahead - 40.0f * right;
    const glm::vec2 death = at + 80.0f * ahead + 70.0f * right;
    level.campfireSpawnValid = true;
    level.campfireSpawnDim = dim;
    // Floored before the cast, since a cast alone rounds towards zero: -40.5 must give block -41,
    // not -40.
    level.campfireSpawnX = static_cast<int32_t>(std::floor(home.x));
    level.campfireSpawnY = static_cast<int32_t>(std::floor(pos.y));
    level.campfireSpawnZ = static_cast<int32_t>(std::floor(home.y));
    level.lastDeathValid = true;
    level.lastDeathDim = dim;
    level.lastDeathX = death.x;
    level.lastDeathY = pos.y;
    level.lastDeathZ = death.y;
    // The third is the gate far ahead, which is the overworld's alone.
    if (dim != static_cast<int32_t>(DimId::Overworld))
        return;
    const glm::vec2 gate = at + 240.0f * ahead + 8.0f * right;
    level.progression.gateway.valid = true;
    level.progression.gateway.pos = glm::ivec3(static_cast<int32_t>(std::floor(gate.x)),
                                               static_cast<int32_t>(std::floor(pos.y)),
                                               static_cast<int32_t>(std::floor(gate.y)));
}

// The order matters. The set comes first because the phases pose over it; the fist, creative and
// chat steps come last because they change slot 0 or open something over what the screen phase has
// staged.
void stagePreviews(Session& s, int sx, int sy, int sz)
{
    const Args& a = s.world.args;
    stageDemoSet(s, sx, sy, sz);
    stagePreviewSwitches(s, sx, sy, sz, PreviewPhase::ItemRender);
    const WorldGen& gen = currentDimension(s.world)->generator();
    if (a.boss) {
        // The ground height comes from the generator and not from sy. The player hovers 9 blocks
        // away on the -z side, which is where yaw -90 turns the star.
        const int h = gen.terrainHeightAt(sx, sz);
        Entity& star = currentDimension(s.world)->entities->spawn(EntityType::SleepyStar, {sx + 0.5f, h + 1.0f, sz + 0.5f});
        star.yaw = -90.0f;
        demoPoseLook(s, {sx + 0.5f, h + 4.0f, sz - 8.5f}, star.pos + glm::vec3(0.0f, 2.6f, 0.0f), false);
        warmUpChunksAt(s, s.world.player.pos);
    }
    stagePreviewSwitches(s, sx, sy, sz, PreviewPhase::Scenery);
    if (a.heldLight) {
        demoSlot(s, Inventory::OFFHAND, 25, 1);
        // The look point is relative to wherever the set and the scenery phase left the player, so
        // this switch can be added to any of them.
        s.world.player.camera.lookAt(s.world.player.pos + glm::vec3(4.0f, -2.0f, 0.5f));
        s.world.player.syncCamera();
    }
    if (a.lube)
        stageLube(s);
    stagePreviewSwitches(s, sx, sy, sz, PreviewPhase::Screens);
    if (a.wobbleToy)
        s.world.inventory.booty() = ItemStack(static_cast<ItemId>(932), 1); // worn after the four armour slots
    if (a.fist)
        s.world.inventory.slot(0) = ItemStack{};
    if (a.creativeInv && s.inventoryScreen)
        s.inventoryScreen->openCreative();
    if (a.chatDemo)
        stageChatDemo(s);
}

void stageSessionStartScenes(Session& s)
{
    const Args& a = s.world.args;
    // The first switch set wins, in the order sol, ultra, terra. The mode is written to the player
    // as well as passed to switchGameMode, because later steps read it from the player.
    if (a.sol || a.ultra || a.terra) {
        const GameMode mode = a.sol ? (a.solQuorrin ? static_cast<GameMode>(7) : static_cast<GameMode>(6))
                                    : a.ultra ? static_cast<GameMode>(8) : static_cast<GameMode>(9);
        s.world.player.mode = mode;
        switchGameMode(s.modeGuide, mode, false, a, s.settings, s.world.now);
        if (a.sol)
            s.world.player.camera.pitch = -13.0f;
        if (a.sol && s.controller)
            s.controller->sol.reset(s.world.player.camera.yaw); // the body faces where the camera looks
        if (a.sol)
            stageSolSwitches(s);
        if (a.ultra && !a.ultraRank.empty() && s.controller) {
            // Reset here, so the mode's first step keeps the forced style.
            PlayerController& c = *s.controller;
            c.ultra.reset();
            c.arsenal.reset();
            c.ultraEntered = true;
            c.ultra.debugSetStyle(ultraRankStyle(ultraRankFromName(a.ultraRank.c_str())));
            c.ultra.syncPlayer(s.world.player);
        }
    }
    if (a.hp >= 1) {
        // Treats 20 as the base health: hp 10 gives no bonus, hp 100 gives 80, and from 200 up the
        // bonus stays at 180. The health itself is then held to the maximum that applyStatBonuses
        // has just renewed.
        s.world.player.maxHealthBonus = a.hp < 20 ? 0.0f : a.hp < 200 ? static_cast<float>(a.hp - 20) : 180.0f;
        s.world.player.applyStatBonuses();
        s.world.player.health = std::min(static_cast<float>(a.hp), s.world.player.maxHealth);
    }
    if (a.foxfire) {
        s.world.player.startFoxfire(15.0f);
        demoSlot(s, 0, 590, 1);
    }
    openVillagerTradeAtStart(s.play.screens, s.window, a);
    if (a.stats)
        stageStatsScreen(s);
    // A run that starts in its world (a host) enters it as any world is entered.
    if (a.screenshot.empty() && s.frame.gameState == GameState::Playing)
        switchGameMode(s.modeGuide, s.world.player.mode, true, a, s.settings, s.world.now);
    // Switches to the next mode and straight back, so the run ends in the mode it began with. The
    // remainder wraps mode 9 to 0 and keeps the cast within the ten modes.
    if (!a.screenshot.empty() && a.modeActionBar) {
        const GameMode mode = s.world.player.mode;
        switchGameMode(s.modeGuide, static_cast<GameMode>((static_cast<int>(mode) + 1) % 10), true, a, s.settings,
                       s.world.now);
        switchGameMode(s.modeGuide, mode, false, a, s.settings, s.world.now);
    }
    if (a.craftingViewer || a.toolViewer)
        stageCraftingViewer(s);
    if (a.achList) {
        s.world.level.achievements = ~uint64_t{0};
        // The first 64 achievements fill the low word and the rest take the low bits of this one:
        // with a total of 70 the shift is 6 and the value 63, six bits set. The total must be at
        // least 64, or the shift count goes negative.
        s.world.level.achievementsHigh = (uint64_t{1} << (kAchievementTotal - 64)) - 1;
        s.play.screens.achievements.openAt(0);
    }
    if (a.trailIntro) {
        s.frame.hudPanels.trailCardShown = true;
        s.frame.hudPanels.trailCardStart = s.world.now;
    }
    if (a.compassBar) {
        s.world.inventory.compass() = ItemStack(static_cast<ItemId>(561), 1);
        // Uses the player's place and heading at this moment, so the marks suit the pose set up
        // before this step.
        stageCompassPlaces(s.world.level, static_cast<int32_t>(s.world.activeDim), s.world.player.pos, s.world.player.camera.front());
    }
    openJournalForCapture(s.play.screens.journal, s.world);
    if (!a.screenshot.empty() && a.quickSearch) {
        QuickHotbarSearchState& q = s.play.screens.quick;
        q.active = true;
        q.query.clear();
        // The results are rebuilt for the emptied query before the selection is taken from the
        // aim, so the choice is made among current entries.
        refreshQuickSearch(q, s.world.inventory);
        quickUpdateSelectionFromAim(q);
    }
    if (!a.screenshot.empty() && a.tevak4) {
        if (a.tevak4Socks)
            s.play.screens.school.setupSocksPreview(s.world.now);
        else
            s.play.screens.school.setupPreview(s.world.now, a.tevak4Title);
    }
    // A negative value means the switch is absent; stages above 5 are held to 5.
    if (a.jadetut >= 0)
        stageJadeTutorial(s, std::min(a.jadetut, 5));
    if (a.dodivuv >= 0)
        stageDodivuvBeat(s, a.dodivuv);
    if (!a.pad.empty()) {
        s.input.forcePadStyle = true;
        // Any name other than "ps" or "switch" gives the standard style. The current style is set
        // as well, so the first frame already draws the forced one.
        s.input.forcedPadStyle = a.pad == "ps"       ? Input::PadStyle::Symbols
                                 : a.pad == "switch" ? Input::PadStyle::Swapped
                                                     : Input::PadStyle::Standard;
        s.input.padStyle = s.input.forcedPadStyle;
    }
    if (a.padActions) {
        // The list is built from the player's mode, so it has to follow the mode switches above.
        s.play.screens.actionMenu.open(
            buildControllerActions(s.settings, s.world.player.mode, false, s.input.keyLatched(kKeyLeftAlt)));
        if (s.window)
            s.window->setCursorCaptured(false);
    }
}

} // namespace tevak2
