/*
 * Exercises three game rules through chat commands, the weather clock, the level file, held
 * mining, mob spawning and the settings menu. One GameRules object runs through the command,
 * clock, file and spawning checks, and the commands leave it with mobs off, time frozen and
 * breaking speed 20. The clock, file and spawning checks rely on those values, so they have to
 * follow the commands. The mining and menu checks use rules of their own.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "selftest/ScratchFolder.h"
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Weather.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The defaults are pinned at compile time, so changing one of them in GameRules stops the build
// here.
constexpr GameRules kGameRuleDefaults{};
// The defaults a world without the rules section loads with.
static_assert(kGameRuleDefaults.spawnMobs && !kGameRuleDefaults.freezeTime &&
              kGameRuleDefaults.creativeBlockBreakingSpeed == 4);
// This can only be compiled once the assertion above has held, so the run-time check of it merely
// puts the compile-time result among the counted checks.
constexpr bool kGameRuleDefaultsHold = true;

// Blocks broken at one cell in 120 frames of held Creative breaking.
int heldCreativeBreaks(int speed)
{
    // A stone floor at y 63 with the player's feet at 64. The chunk is filled by hand, so its
    // state is set by hand too.
    World world;
    selftest::fillCells(world, {0, 63, 0}, {11, 63, 11}, BlockId::Stone);
    if (auto chunk = world.getChunk({0, 0}))
        chunk->setState(Chunk::State::Stitched);
    Player player;
    player.mode = GameMode::Creative;
    player.pos = glm::vec3(3.5f, 64.0f, 8.5f);
    player.syncCamera();
    // Aims at the centre of cell (3, 65, 3). With the camera straight above the feet, look is (0,
    // dy, -5), so yaw is atan2(-5, 0) = -90 degrees and pitch comes from dy over a flat distance
    // of 5.
    const glm::vec3 look = glm::vec3(3.5f, 65.5f, 3.5f) - player.camera.pos;
    player.camera.yaw = glm::degrees(std::atan2(look.z, look.x));
    player.camera.pitch = glm::degrees(std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)));
    Inventory inventory;
    Input input;
    // Button 0 is set once and never let go, so the whole run is one long hold.
    input.scripted.mouse[0] = 1;
    GameRules rules;
    rules.creativeBlockBreakingSpeed = speed;
    PlayerController controller(player);
    controller.world = &world;
    controller.inventory = &inventory;
    controller.rules = &rules;
    int count = 0;
    // The cell is refilled before the update and looked at after it, so a frame counts at most one
    // break and 120 is the ceiling over two simulated seconds.
    for (int i = 1; i <= 120; ++i) {
        if (world.getBlock(3, 65, 3) == BlockId::Air)
            world.setBlock(3, 65, 3, BlockId::Stone);
        input.beginFrame(i / 60.0);
        controller.update(input, 1.0 / 60.0, true, i / 60.0, 0.12f);
        if (world.getBlock(3, 65, 3) == BlockId::Air)
            ++count;
    }
    return count;
}

// Leaves rules at spawnMobs false, freezeTime true and speed 20. All three differ from the
// defaults, which is what lets later checks tell a carried value from a fresh one.
void checkRuleCommands(GameRules& rules)
{
    CHECK(kGameRuleDefaultsHold);
    CommandCtx c{};
    c.rules = &rules;
    auto run = [&c](const std::string& line) { Commands::run(line, c); };
    run("/gamerule do_mob_spawning false");
    CHECK(!rules.spawnMobs);
    run("/gamerule freeze_time true");
    CHECK(rules.freezeTime);
    run("/gamerule creative_block_breaking_speed 20");
    CHECK(rules.creativeBlockBreakingSpeed == 20);
    // Bad numbers must leave the earlier 20 alone: a negative, 2^31 (one past the largest signed
    // 32-bit value), a number too long even for 64 bits, a fraction, trailing letters and a word.
    for (const char* bad : {"-1", "2147483648", "99999999999999999999999", "1.5", "4junk", "true"}) {
        run(std::string("/gamerule creative_block_breaking_speed ") + bad);
        CHECK(rules.creativeBlockBreakingSpeed == 20);
    }
    // freezeTime is true here, so a wrongly accepted "false" or "0" would show. A surplus argument
    // rejects the whole line, and 0 does not pass for false.
    run("/gamerule freeze_time false extra");
    CHECK(rules.freezeTime);
    run("/gamerule freeze_time 0");
    CHECK(rules.freezeTime);
    run("/gamerule missing true");
    CHECK(rules.freezeTime);
    // Output piles up in the context, so it is cleared before each query; otherwise the line count
    // below would include earlier replies.
    c.out.clear();
    run("/gamerule freeze_time");
    CHECK(!c.out.empty() && c.out.back() == "freeze_time = true");
    c.out.clear();
    run("/gamerule");
    CHECK(c.out.size() == 3);

    // No rules are attached to this context, so the command has to answer with a message instead
    // of changing anything.
    CommandCtx client{};
    Commands::run("/gamerule freeze_time false", client);
    CHECK(!client.out.empty());
    // 13 is the length of "/gamerule do_", which puts the completion point at the end of the text.
    const Commands::Suggestion options = Commands::suggest("/gamerule do_", 13);
    CHECK(options.options.size() == 1 && options.options[0] == "do_mob_spawning");
}

// Needs freezeTime to be true on entry. Rain has to go on changing while the clock stands still.
void checkFrozenClock(const GameRules& rules)
{
    Weather weather;
    weather.dayLength = 1200.0f;
    weather.timeOfDay = 0.76f;
    weather.changeTimer = 30.0f;
    weather.raining = true;
    weather.rainIntensity = 0.0f;
    weather.rng = 1374497599u;
    // 100 steps of 0.05 make 5 seconds, well short of the 30 on changeTimer. The clock is compared
    // with ==, because a frozen clock must not drift even by a rounding error.
    for (int i = 0; i < 100; ++i)
        weather.update(0.05f, rules.freezeTime);
    CHECK(weather.time() == 0.76f);
    CHECK(weather.rainLevel() > 0.4f);
    weather.update(1.0f, false);
    CHECK(weather.time() > 0.76f);
    // A different time of day is held as well, now over one large step, right after the clock has
    // been seen running.
    weather.timeOfDay = 0.3f;
    weather.update(1.0f, true);
    CHECK(weather.time() == 0.3f);
}

// A file as written before the rules existed: the rule section (10 bytes),
// the attribute section (61 bytes), the dungeon run's section (8 bytes) and
// the world's marks (19 bytes) a fresh record ends with are taken out, and the
// end marker is written again for the shorter file.
void cutRulesAndAttributes(const std::string& path)
{
    // 10 + 61 + 8 + 19 = 98. A section added to or resized at the end of the record changes this
    // sum.
    constexpr size_t kRuleAndAttributeBytes = 98;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    // A file that could not be opened leaves bytes empty and also ends here. Without the guard the
    // unsigned subtraction below would wrap round to a huge size.
    if (bytes.size() < levelfile::kEndBytes + kRuleAndAttributeBytes + 4)
        return;
    bytes.resize(bytes.size() - levelfile::kEndBytes - kRuleAndAttributeBytes);
    // Appends the lowest byte first: 0x01020304 becomes 04 03 02 01.
    auto putU32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    putU32(levelfile::kEndTag);
    // The tag is already in bytes, so 8 more cover this length and the checksum. A body of 100
    // bytes stands at 104 here and gives 112, the size of the finished file.
    putU32(static_cast<uint32_t>(bytes.size() + 8));
    // The checksum covers the body, the tag and the length, so it has to be computed last and does
    // not include itself.
    putU32(crc32(bytes.data(), bytes.size()));
    // Opening with "wb" empties the longer old file first, so none of its tail remains after the
    // new end.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Saves and reloads the rules, then cuts their section out of the same file and loads again. Each
// saved value differs from its default, so the last comparison fails if even one survives the cut.
void checkRulesInLevelFile(const GameRules& rules)
{
    const ScratchFolder scratch("tevak2_gamerules");
    const std::filesystem::path path = std::filesystem::path(scratch.path) / "level.dat";
    LevelData saved;
    saved.gameRules = rules;
    CHECK(saveLevel(path.string(), saved));
    LevelData loaded;
    CHECK(loadLevel(path.string(), loaded));
    CHECK(!loaded.gameRules.spawnMobs && loaded.gameRules.freezeTime && loaded.gameRules.creativeBlockBreakingSpeed == 20);
    cutRulesAndAttributes(path.string());
    LevelData old;
    CHECK(loadLevel(path.string(), old));
    CHECK(old.gameRules == GameRules{});
}

// Ten breaks in 120 frames is one per 12 frames, and two is one per 60, so the wait grows by three
// frames per unit of the setting. Zero means no wait: one break per frame. The middle case allows
// one break either way.
void checkHeldBreaking()
{
    const int instant = heldCreativeBreaks(0);
    const int normal = heldCreativeBreaks(4);
    const int slow = heldCreativeBreaks(20);
    CHECK(instant == 120);
    CHECK(normal >= 9 && normal <= 11);
    CHECK(slow == 2);
    std::printf("[selftest] gamerule held breaks per 120 frames: 0=%d 4=%d 20=%d\n", instant, normal, slow);
}

void checkNaturalSpawning(GameRules& rules)
{
    World world;
    selftest::fillCells(world, {-70, 64, -70}, {70, 64, 70}, BlockId::Stone);
    selftest::markChunksReady(world);
    Player player;
    selftest::placePlayer(player, glm::vec3(0.5f, 65.0f, 0.5f));
    Inventory inventory;
    EntityManager mobs(world, 1, DimId::Overworld);
    // The manager is given the address of the flag, so the change made further down reaches it
    // without another call. rules has to outlive mobs.
    mobs.mobSpawningRule = &rules.spawnMobs;
    const std::vector<EntityManager::ActivityAnchor> anchors;
    // Each step passes 0.05 as the frame time but moves the clock on by 0.5. The second loop
    // continues at 200, so time never runs backwards.
    auto step = [&](int i) { mobs.update(player, inventory, 0.05f, 1.0 + 0.5 * i, true, true, false, anchors, 0.3f); };
    for (int i = 0; i < 200; ++i)
        step(i);
    CHECK(mobs.entities().empty());
    std::printf("[selftest] disabled natural spawning: %zu entities\n", mobs.entities().size());
    // Explicit spawns ignore the rule. No update runs between them and the count, so exactly these
    // two can be present.
    mobs.spawn(entityForSpawnEgg(spawnEggForEntity(EntityType::Cow)), glm::vec3(2.0f, 65.0f, 2.0f));
    CHECK(EntityManager::canSummonSleepyStar(DimId::RevavAri, BlockId::SleepyStarAltar, items::StarCrystal));
    mobs.spawn(EntityType::SleepyStar, glm::vec3(12.0f, 65.0f, 12.0f));
    CHECK(mobs.entities().size() == 2);
    std::printf("[selftest] explicit spawning while disabled: %zu entities\n", mobs.entities().size());
    // The rule is flipped on the live manager; more than the two explicit entities proves that
    // natural spawning has resumed.
    rules.spawnMobs = true;
    for (int i = 200; i < 600; ++i)
        step(i);
    CHECK(mobs.entities().size() > 2);
    std::printf("[selftest] enabled natural spawning: %zu entities\n", mobs.entities().size());
}

// The editor driven by mouse, keys, wheel and typed text on a 1280 x 720 screen.
void checkGameRulesMenu()
{
    rhi::ArenaTestDevice menuDevice;
    HudRenderer hud;
    // A HUD that did not start fails the first row rather than counting a check of its own.
    const bool hudReady = hud.init(menuDevice);
    hud.begin(1280, 720, 0, 0);
    Input input;
    UIContext ui;
    ui.input = &input;
    GameRules menuRules;
    Menus::GameRulesMenuState list;
    list.text = "4";
    // Returns true when the menu asks to be closed. navY moves the selection, navX changes the
    // value in the selected row, and scroll moves the list.
    auto draw = [&](glm::vec2 mouse, bool click, int navY = 0, int navX = 0, bool activate = false, bool back = false,
                    int scroll = 0) {
        ui.begin(&hud, mouse, click, click, 1.0f);
        return Menus::gameRulesMenu(ui, hud, menuRules, list, navY, navX, activate, back, scroll) != 0;
    };
    const glm::vec2 corner(0.0f);
    // The row is clicked whether or not the HUD started, and both results go into one check so
    // that the number of checks stays the same.
    const bool firstRowStaysOpen = !draw({400.0f, 270.0f}, true);
    CHECK(hudReady && firstRowStaysOpen);
    CHECK(!menuRules.spawnMobs);
    CHECK(!draw(corner, false, 1, 0, true));
    CHECK(menuRules.freezeTime);
    // One wheel notch down moves the list by one row. The mouse positions further down depend on
    // this offset.
    CHECK(!draw(corner, false, 0, 0, false, false, -1));
    CHECK(list.scroll == 1);
    // Moves from row 1 to row 2 and raises its number from 4 to 5 in the same frame; the click
    // that follows makes it 6.
    CHECK(!draw(corner, false, 1, 1));
    CHECK(list.list.selected == 2 && menuRules.creativeBlockBreakingSpeed == 5);
    CHECK(!draw({1000.0f, 455.0f}, true));
    CHECK(menuRules.creativeBlockBreakingSpeed == 6);
    // Selecting the text first makes the typed characters replace the old number instead of
    // joining it.
    list.edit.selectAll(list.text);
    input.text = "12";
    CHECK(!draw(corner, false));
    CHECK(menuRules.creativeBlockBreakingSpeed == 12);
    list.edit.selectAll(list.text);
    input.text = "invalid";
    CHECK(!draw(corner, false));
    CHECK(menuRules.creativeBlockBreakingSpeed == 12);
    // The rejected word never reached the rule, and by the time the menu closes the field shows 12
    // again.
    CHECK(draw({900.0f, 520.0f}, true));
    CHECK(list.text == "12");
    CHECK(draw(corner, false, 0, 0, false, true));
    // Oversized moves stop at the ends, row 0 and row 3. Row 3 follows the three rules, and
    // activating it closes the menu.
    draw(corner, false, -100);
    CHECK(list.list.selected == 0);
    CHECK(list.scroll == 0);
    draw(corner, false, 100);
    CHECK(list.list.selected == 3);
    CHECK(draw(corner, false, 0, 0, true));
}

} // namespace

void testGameRules()
{
    selftest::describe("gamerules: commands, saves, live spawning/time/mining and menu input");
    // The registries are filled before any block or item is used by the checks.
    BlockRegistry::init();
    ItemRegistry::init();
    GameRules rules;
    checkRuleCommands(rules);
    checkFrozenClock(rules);
    checkRulesInLevelFile(rules);
    checkHeldBreaking();
    checkNaturalSpawning(rules);
    checkGameRulesMenu();
}

} // namespace tevak2
