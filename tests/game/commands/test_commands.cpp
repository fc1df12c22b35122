/*
 * Feeds command lines to the interpreter and checks both the text it answers and what it changes.
 * CommandTable owns the player, world records and call logs, and each context it builds points
 * back into them, so changes last from one line to the next while the reply starts empty. Refused
 * lines are judged by comparing a text snapshot taken before and after the run. The later tests
 * also call the number parser, the completion, the verb lookup and the summon lookup directly.
 * Block and item registries must be filled first, either by the CommandTable constructor or by the
 * test itself.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/WorldClock.h"
#include "block/EntityType.h"
#include "world/dynamics/Weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// One command context over plain records, with hooks that only record.
struct CommandTable {
    // Contexts hold plain pointers to these records, and their hooks capture this object, so a
    // CommandTable must outlive each context taken from it.
    Player player;
    Inventory inventory;
    Weather weather;
    WorldClock clock;
    GameRules rules;
    // From here on the members are logs written by the hooks. A test reads them to learn whether a
    // line reached a hook and with which values.
    std::vector<TargetCommandRequest> requests;
    std::vector<glm::vec3> teleports;
    std::vector<int> travels;
    std::vector<std::string> summons;
    std::vector<glm::vec3> tornadoes;
    // Counts calls of the block hook, not distinct cells, so a cell written twice would count
    // twice.
    int cellsSet = 0;

    CommandTable()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // The three axes differ and none is zero, so a relative coordinate added to the wrong axis
        // or to no base gives a visibly wrong number.
        player.pos = glm::vec3(10.0f, 64.0f, -5.0f);
    }

    // Builds a new context on each call over the same records. Tests that need a special flag take
    // one from here, change it and pass it to Commands::run themselves. setPortalAnywhere stays
    // unset, which is why the plain table answers /portalanywhere as unavailable.
    CommandCtx context()
    {
        CommandCtx c;
        c.player = &player;
        c.inventory = &inventory;
        c.weather = &weather;
        c.clock = &clock;
        c.rules = &rules;
        c.seed = 77;
        // Each request gets the same answer, so what a test learns comes from the recorded request
        // and not from the result.
        c.targetCommand = [this](const TargetCommandRequest& r) {
            requests.push_back(r);
            return TargetCommandResult{true, 1, ""};
        };
        // The position is logged but player.pos is not moved by the hook, so later relative
        // coordinates are still counted from 10, 64, -5.
        c.teleport = [this](const glm::vec3& at) { teleports.push_back(at); };
        // The id is logged before it is judged. An id out of range that got as far as this hook
        // would therefore alter the snapshot, so the rows for 15 and -1 ask for a refusal before
        // the hook is called.
        c.travelToDimension = [this](int id) {
            travels.push_back(id);
            return id >= 0 && id <= 14;
        };
        c.summon = [this](const std::string& name, const glm::vec3&) {
            summons.push_back(name);
            return name == "corn_guard";
        };
        c.startTornado = [this](const glm::vec3& at, uint8_t, uint8_t) {
            tornadoes.push_back(at);
            return true;
        };
        c.setBlock = [this](const glm::ivec3&, BlockId, uint8_t) { ++cellsSet; };
        return c;
    }

    // The context is dropped after the line, so only its reply is returned; whatever the line
    // changed stays in the records for the next call.
    std::vector<std::string> run(const std::string& line)
    {
        CommandCtx c = context();
        Commands::run(line, c);
        return c.out;
    }

    // Everything a command may change, as one comparable text.
    std::string state() const
    {
        std::string s;
        // The comma keeps neighbours apart, so 1 followed by 23 does not read like 12 followed by
        // 3. std::to_string writes six decimals, which sets the smallest change the text can show.
        auto add = [&s](double v) { s += std::to_string(v) + ","; };
        add(player.pos.x), add(player.pos.y), add(player.pos.z);
        add(static_cast<int>(player.mode)), add(static_cast<int>(player.difficulty)), add(player.health), add(player.xp);
        add(player.camera.yaw), add(player.camera.pitch), add(static_cast<double>(player.effects.size()));
        add(player.flying), add(player.fullbright);
        for (float v : player.attributes.v)
            add(v);
        // The loop casts 0 to 4 to StatKind, so a stat added to the enum needs a higher bound here
        // to be part of the snapshot.
        for (int k = 0; k < 5; ++k)
            add(player.stat(static_cast<StatKind>(k)).level);
        add(inventory.count(items::Diamond)), add(inventory.count(itemOfBlock(BlockId::Stone)));
        add(weather.timeOfDay), add(weather.raining), add(clock.scale), add(clock.affectPlayer);
        add(rules.spawnMobs), add(rules.freezeTime), add(rules.creativeBlockBreakingSpeed);
        // Hook calls enter the snapshot by their number alone: a refused line that still calls one
        // of these hooks differs from before even when the player is untouched.
        add(static_cast<double>(requests.size())), add(static_cast<double>(teleports.size()));
        add(static_cast<double>(travels.size())), add(static_cast<double>(tornadoes.size())), add(cellsSet);
        return s;
    }
};

} // namespace

// Bad arguments of every command: one line, the command's own error, and nothing changed.
TEST(CommandTable, BadArgumentsAnswerTheirErrorAndChangeNothing)
{
    struct Row {
        const char* line;
        const char* reply; // the first reply line
    };
    // Some rows fix which check comes first: "/stat nonsense lots" complains of the level, not the
    // stat. The huge fill spans 60000001 by 256 by 60000001 cells, 921600030720000256, which needs
    // a 64-bit count. 4294967300 is 2^32 + 4, so an id cut to 32 bits would pass as dimension 4.
    // Leading zeros and a plus sign are dropped in the dimension reply, so "-007" is reported as
    // -7, and the length of the digit string does not matter.
    const Row rows[] = {
        {"/give", "usage: /give <item> [count]"},
        {"/give nope", "unknown item: nope"},
        {"/give @p nope 3", "unknown item: nope"},
        {"/give diamond lots", "bad count: lots"},
        {"/give diamond nan", "bad count: nan"},
        {"/fill 0 0 0 1 1", "usage: /fill <x1> <y1> <z1> <x2> <y2> <z2> <block> [state]"},
        {"/fill 1e30 0 0 1 1 1 stone", "bad fill coordinates"},
        {"/fill nan 0 0 1 1 1 stone", "bad fill coordinates"},
        {"/fill 0 0 0 1 1 1 diamond", "unknown block: diamond"},
        {"/fill 0 0 0 1 1 1 stone x", "bad block state: x"},
        {"/fill -30000000 0 -30000000 30000000 255 30000000 stone",
         "fill is limited to 262144 blocks per command (asked for 921600030720000256)"},
        {"/fill 0 -5 0 1 300 1 stone", "fill y must be within 0..255"},
        {"/summon", "usage: /summon <mob> [x y z]"},
        {"/summon corn_guard 1 2", "usage: /summon <mob> [x y z]"},
        {"/summon corn_guard 1 nan 2", "usage: /summon <mob> [x y z]"},
        {"/time", "usage: /time <day|night|noon|midnight|set N>"},
        {"/time set nan", "bad time"},
        {"/time set inf", "bad time"},
        {"/time set -3", "bad time"},
        {"/time set day", "bad time"},
        {"/time dusk", "bad time"},
        {"/weather snow", "usage: /weather <clear|rain>"},
        {"/weather", "usage: /weather <clear|rain>"},
        {"/timespeed 1001", "bad speed '1001': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x"},
        {"/timespeed -1", "bad speed '-1': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x"},
        {"/timespeed 1/0", "bad speed '1/0': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x"},
        {"/timespeed nan", "bad speed 'nan': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x"},
        {"/timespeed fast", "bad speed 'fast': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x"},
        {"/timespeed 2 sideways",
         "usage: /timespeed <0..1000|1/4|reset|freeze> [player|world]  /timespeed player <on|off>"},
        {"/timespeed player maybe",
         "usage: /timespeed <0..1000|1/4|reset|freeze> [player|world]  /timespeed player <on|off>"},
        {"/tornado ef6", "usage: /tornado [ef0..ef5] [type] [x y z]"},
        {"/tornado ef3 ef4", "usage: /tornado [ef0..ef5] [type] [x y z]"},
        {"/tornado rope cone", "usage: /tornado [ef0..ef5] [type] [x y z]"},
        {"/tornado 1 nan 2", "bad tornado coordinates"},
        {"/tp", "usage: /tp [target] <x> <y> <z>  or /tp [target] <destination>"},
        {"/tp 1 2 3 4 5", "usage: /tp [target] <x> <y> <z>  or /tp [target] <destination>"},
        {"/tp 1 nan 3", "bad coordinates"},
        {"/tp 30000001 64 0", "bad coordinates"},
        {"/tp @a 1 2 inf", "bad coordinates"},
        {"/dimension", "usage: /dimension <id 0..14>"},
        {"/dimension mars", "usage: /dimension <id 0..14>"},
        {"/dimension 15", "unknown or unavailable dimension id: 15"},
        {"/dimension -1", "unknown or unavailable dimension id: -1"},
        {"/dimension 4294967300", "unknown or unavailable dimension id: 4294967300"},
        {"/dimension 015", "unknown or unavailable dimension id: 15"},
        {"/dimension +20", "unknown or unavailable dimension id: 20"},
        {"/dimension -007", "unknown or unavailable dimension id: -7"},
        {"/dimension 00000000000000000000016", "unknown or unavailable dimension id: 16"},
        {"/difficulty", "usage: /difficulty <peaceful|easy|normal|hard|nightmare>"},
        {"/difficulty 5", "unknown difficulty: 5"},
        {"/stat", "usage: /stat <attack|defense|speed|health|mining|all> <level>"},
        {"/stat mining 1x", "bad level: 1x"},
        {"/stat luck 3", "unknown stat: luck"},
        {"/stat nonsense lots", "bad level: lots"},
        {"/effect", "usage: /effect <cancer|poison|regen|speed|strength|resistance|levitation|nutrition> [seconds] [amp]  "
                    "(or /effect clear)"},
        {"/effect bogus", "unknown effect: bogus"},
        {"/effect bogus 10", "unknown effect: 10"},
        {"/attribute nonsense get", "unknown attribute: nonsense  (try /attribute list)"},
        {"/attribute scale set nan", "usage: /attribute scale set <value|~delta>  (0.0625 .. 16)"},
        {"/attribute scale set junk", "usage: /attribute scale set <value|~delta>  (0.0625 .. 16)"},
        {"/attribute scale set 1 2", "usage: /attribute scale set <value|~delta>  (0.0625 .. 16)"},
        {"/attribute scale twist", "usage: /attribute scale get|set <value>|add <delta>|reset"},
        {"/attribute yaw set", "usage: /attribute yaw get|set <deg|~deg>|add <deg>|reset"},
        {"/attribute rotation set 10", "usage: /attribute rotation get|set <yaw> <pitch>|add <dyaw> <dpitch>|reset"},
        {"/gamemode", "usage: /gamemode <survival|creative|adventure|spectator|scare|daloquorrin|sol|solquorrin|ultra|terra>"},
        {"/gamemode flying", "unknown gamemode: flying"},
        {"/xp", "usage: /xp [target] <n> [target]"},
        {"/xp Alice", "usage: /xp [target] <n> [target]"},
        {"/xp Alice Bob", "usage: /xp [target] <n> [target]"},
        {"/portalanywhere maybe", "portal-anywhere unavailable here"},
        {"/gamerule freeze_time 0", "Expected true or false."},
        {"/gamerule freeze_time TRUE", "Expected true or false."},
        {"/gamerule freeze_time false extra", "Expected true or false."},
        {"/gamerule creative_block_breaking_speed -1", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed 2147483648", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed 1.5", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed 4junk", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed +5", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed -", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule creative_block_breaking_speed -07", "Expected a non-negative integer (0..2147483647)."},
        {"/gamerule Freeze_Time true", "Unknown gamerule: Freeze_Time"},
        {"/nosuchverb 1", "Unknown command: /nosuchverb  (try /help)"},
    };
    for (const Row& r : rows) {
        // A new table for each row keeps one row's changes out of the next row's comparison.
        CommandTable t;
        const std::string before = t.state();
        const std::vector<std::string> out = t.run(r.line);
        // ASSERT leaves the test at once, so out[0] below is never read from an empty reply.
        ASSERT_FALSE(out.empty()) << r.line;
        EXPECT_EQ(out[0], r.reply) << r.line;
        EXPECT_EQ(t.state(), before) << r.line << ": a refused line changes nothing";
    }
}

// Good arguments act: the reply and the change each line makes.
TEST(CommandTable, GoodArgumentsAct)
{
    // One table serves the whole test, so the steps build on each other and their order matters:
    // the second /give expects 6 because the first one left 5 diamonds.
    CommandTable t;
    EXPECT_EQ(t.run("/give diamond 5")[0], "Gave 5 diamond");
    EXPECT_EQ(t.inventory.count(items::Diamond), 5);
    t.run("/give diamond 0");
    EXPECT_EQ(t.inventory.count(items::Diamond), 6) << "a count of 0 gives 1";
    // The diamonds are removed so that the stone is counted from an empty inventory.
    t.inventory.clearAll();
    t.run("/give stone 100000");
    EXPECT_EQ(t.inventory.count(itemOfBlock(BlockId::Stone)), 6400) << "a huge count is capped at 6400";

    // Both corners are included: 0 to 31 and 20 to 51 are 32 cells each, and 32 x 32 x 32 is
    // 32768.
    EXPECT_EQ(t.run("/fill 0 20 0 31 51 31 stone")[0], "Filled 32768 blocks with stone");
    EXPECT_EQ(t.cellsSet, 32768);
    t.cellsSet = 0;
    {
        CommandCtx guest = t.context();
        // This box is 40 x 21 x 40 = 33600 cells. That would fit the usual limit of 262144, so the
        // refusal can only come from the lower limit set on this context.
        guest.fillLimit = 32768;
        Commands::run("/fill 0 20 0 39 40 39 stone", guest);
        EXPECT_EQ(guest.out[0], "fill is limited to 32768 blocks per command (asked for 33600)");
        EXPECT_EQ(t.cellsSet, 0);
    }

    // 6000 is a quarter of a 24000-tick day, hence 0.25.
    t.run("/time set 6000");
    EXPECT_FLOAT_EQ(t.weather.timeOfDay, 0.25f);
    // A value of 1 ends at exactly 0, as a whole day wrapped to its start would. Read as one tick
    // it would give about 0.00004, which the float comparison tells apart from 0.
    t.run("/time set 1");
    EXPECT_FLOAT_EQ(t.weather.timeOfDay, 0.0f);
    // "storm" is accepted as rain although the usage line names only clear and rain.
    t.run("/weather storm");
    EXPECT_TRUE(t.weather.raining);
    EXPECT_FLOAT_EQ(t.weather.changeTimer, 30.0f);

    // The trailing word decides whether the player is slowed or sped up too. It sticks: "3x"
    // without a word keeps the earlier "player", and only "world" turns it off.
    t.run("/timespeed 1/4 player");
    EXPECT_FLOAT_EQ(t.clock.scale, 0.25f);
    EXPECT_TRUE(t.clock.affectPlayer);
    t.run("/timespeed 3x");
    EXPECT_FLOAT_EQ(t.clock.scale, 3.0f);
    EXPECT_TRUE(t.clock.affectPlayer);
    t.run("/timespeed 50% world");
    EXPECT_FLOAT_EQ(t.clock.scale, 0.5f);
    EXPECT_FALSE(t.clock.affectPlayer);
    EXPECT_EQ(t.run("/tickspeed freeze")[0], "Time speed: frozen (world only, you move at normal speed)");
    // The note starts above 24 and not at it, so 25 answers two lines and 24 only one.
    EXPECT_EQ(t.run("/timespeed 25").size(), 2u) << "past 24x the note on capped systems follows";
    EXPECT_EQ(t.run("/timespeed 24").size(), 1u);
    // The flag is switched on first so that the reset has something to clear; otherwise the last
    // check would pass without it.
    t.run("/timespeed 2 player");
    t.run("/timespeed reset");
    EXPECT_FLOAT_EQ(t.clock.scale, 1.0f);
    EXPECT_FALSE(t.clock.affectPlayer);

    // The offsets are added to the player's 10, 64, -5, giving 11, 66, -8.
    EXPECT_EQ(t.run("/tornado ef5 wedge ~1 ~2 ~-3")[0],
              "Started EF5 wedge tornado; its path crosses 11, 66, -8");
    // With four numbers the first is the strength and the other three are the place. With three
    // numbers they are the place alone, and the strength falls back to EF2.
    EXPECT_EQ(t.run("/tornado 5 10 20 30")[0], "Started EF5 random-variant tornado; its path crosses 10, 20, 30");
    EXPECT_EQ(t.run("/tornado 10 20 30")[0], "Started EF2 random-variant tornado; its path crosses 10, 20, 30");
    // Type and strength may come in either order, and without coordinates the path crosses the
    // player's own position.
    EXPECT_EQ(t.run("/tornado rope ef3")[0], "Started EF3 rope tornado; its path crosses 10, 64, -5");

    EXPECT_EQ(t.run("/tp ~2 ~ ~-3")[0], "Teleported");
    ASSERT_EQ(t.teleports.size(), 1u);
    EXPECT_EQ(t.teleports[0], glm::vec3(12.0f, 64.0f, -8.0f));
    // A single word is a destination, not a target: the one who moves becomes "@s", and the line
    // goes through the target hook instead of the teleport hook.
    t.run("/tp Alice");
    EXPECT_EQ(t.requests.back().targets, "@s");
    EXPECT_EQ(t.requests.back().destinationTarget, "Alice");

    EXPECT_EQ(t.run("/dimension 4")[0], "Travelled to dimension 4");
    EXPECT_EQ(t.run("/dim crucible_labs")[0], "Travelled to dimension 14");
    {
        // A joined player's trip is only asked for: the host may still refuse it.
        CommandCtx joined = t.context();
        // The hook accepts dimension 0, so the different wording comes from this flag.
        joined.travelAsksHost = true;
        Commands::run("/dimension 0", joined);
        EXPECT_EQ(joined.out[0], "Asked the host for dimension 0");
    }
    // One letter in either case is enough to name a difficulty here. The locked context below
    // relies on the Hard this line leaves behind.
    EXPECT_EQ(t.run("/difficulty H")[0], "Difficulty set to HARD");
    {
        CommandCtx locked = t.context();
        locked.difficultyLocked = true;
        Commands::run("/difficulty peaceful", locked);
        EXPECT_EQ(locked.out[0], "This world is locked in NIGHTMARE. You took something out of the EVCO dealership.");
        EXPECT_EQ(t.player.difficulty, Difficulty::Hard);
    }
    // Levels out of range are clamped and not refused: 500 becomes 180 and -4 becomes 0. The reply
    // gives the level after clamping.
    EXPECT_EQ(t.run("/stat health 500")[0], "HEALTH level set to 180");
    EXPECT_EQ(t.run("/stat all -4")[0], "All stat levels set to 0");

    // Seconds lose their fraction, so 2.9 gives 2, and 0 is raised to 1. An amplifier of 12 is
    // clamped to 9, and without a number the effect lasts 30 seconds.
    EXPECT_EQ(t.run("/effect speed 2.9")[0], "Applied SPEED for 2s");
    EXPECT_EQ(t.run("/effect regen 0 12")[0], "Applied REGEN for 1s");
    EXPECT_EQ(t.player.effectAmplifier(EffectType::Regen), 9);
    EXPECT_EQ(t.run("/effect Rabbit_Curse")[0], "Applied RABBIT CURSE for 30s");

    // "size" is another spelling of "scale". A clamped value adds a line in front of the result,
    // so the value is found at index 1 and not 0.
    const std::vector<std::string> clamped = t.run("/attribute size set 1000");
    ASSERT_EQ(clamped.size(), 2u);
    EXPECT_EQ(clamped[0], "clamped to 0.0625 .. 16");
    EXPECT_EQ(clamped[1], "scale = 16");
    // At scale 2 the height is 3.6 and the eye height 3.24, twice 1.8 and 1.62, so both must
    // follow the scale.
    t.run("/attribute scale set 2");
    EXPECT_NEAR(t.player.size.y, 3.6f, 1e-4f);
    EXPECT_NEAR(t.player.eyeHeight, 3.24f, 1e-4f);
    // The scale goes from 2 to 2.5, and "~-1" is then read relative to it, which leaves 1.5. In a
    // set, "~" means the current value.
    t.run("/attribute scale add 0.5");
    EXPECT_EQ(t.run("/attribute scale set ~-1")[0], "scale = 1.5");
    // 45 + 270 is 315, which wraps to -45. Pitch does not wrap; it stops at 89.
    t.run("/attribute yaw set 45");
    EXPECT_EQ(t.run("/attribute yaw add 270")[0], "yaw = -45");
    EXPECT_EQ(t.run("/attribute pitch set ~120")[0], "pitch = 89");
    t.run("/attribute rotation set 10 -20");
    // With add, a number counts the same with or without "~": 10 + 5 is 15 and -20 + 5 is -15.
    EXPECT_EQ(t.run("/attribute rotation add 5 ~5")[0], "rotation = 15 -15");
    // A yaw turned past a full circle by the mouse stays as it is when only the pitch is set.
    t.player.camera.yaw = 400.0f;
    EXPECT_EQ(t.run("/attribute pitch set 10")[0], "pitch = 10");
    EXPECT_EQ(t.player.camera.yaw, 400.0f);
    // Adding 0 still writes the yaw, and that write wraps it: 400 - 360 is 40. The pitch line
    // above must not do this, or the view would change its stored angle.
    EXPECT_EQ(t.run("/attribute yaw add 0")[0], "yaw = 40");
    EXPECT_EQ(t.run("/attribute").size(), 15u);

    t.player.xp = 0;
    // The second grant would overflow an int, so the sum has to stop at 2147483647 instead of
    // turning negative.
    t.run("/xp 2147483647");
    t.run("/xp 2147483647");
    EXPECT_EQ(t.player.xp, 2147483647);
    // A name before the number sends the grant to the target hook, with the number as its value.
    t.run("/xp Alice 5");
    EXPECT_EQ(t.requests.back().kind, TargetCommandKind::Xp);
    EXPECT_EQ(t.requests.back().targets, "Alice");
    EXPECT_EQ(t.requests.back().value, 5);

    // The sizes checked here fix the length of the listings, so a line added to the help or a new
    // gamerule must be matched by a new count.
    EXPECT_EQ(t.run("/HELP").size(), 19u);
    EXPECT_EQ(t.run("?").size(), 19u);
    // A line of blanks gives no reply at all, not even an unknown command.
    EXPECT_TRUE(t.run("   \t ").empty());
    EXPECT_EQ(t.run("/gamerule").size(), 3u);
    EXPECT_EQ(t.run("/gamerule creative_block_breaking_speed 2147483647")[0],
              "creative_block_breaking_speed = 2147483647");
    // A minus sign before zero still writes a non-negative integer.
    EXPECT_EQ(t.run("/gamerule creative_block_breaking_speed -0")[0], "creative_block_breaking_speed = 0");
    EXPECT_EQ(t.run("/achievements").size(), 66u);
    EXPECT_EQ(t.run("/journal").size(), 86u);
    EXPECT_EQ(t.run("/seed")[0], "Seed: 77");

    bool anywhere = false;
    int calls = 0;
    CommandCtx portal = t.context();
    // A negative mode flips the switch, 0 turns it off and a positive one turns it on. The hook
    // returns the new state, and the reply is worded from what it returns.
    portal.setPortalAnywhere = [&](int mode) {
        ++calls;
        anywhere = mode < 0 ? !anywhere : mode != 0;
        return anywhere;
    };
    Commands::run("/portalanywhere sideways", portal);
    EXPECT_EQ(portal.out.back(), "usage: /portalanywhere [on|off|toggle]");
    EXPECT_EQ(calls, 0) << "a bad word never reaches the switch";
    Commands::run("/portalanywhere on", portal);
    // Saying "on" twice must leave it enabled. If the word were treated as a toggle, the second
    // line would have turned it off again.
    Commands::run("/portalanywhere ON", portal);
    EXPECT_EQ(portal.out.back(), "Portal-anywhere ENABLED");
    // Without a word the line toggles, and as the switch was on, the reply says disabled.
    Commands::run("/portalanywhere", portal);
    EXPECT_EQ(portal.out.back(), "Portal-anywhere disabled");
}

// A developer-only item is the item word of the line, refused as unknown outside developer mode.
TEST(CommandTable, DeveloperOnlyItemsNeedDeveloperMode)
{
    CommandTable t;
    const struct {
        const char* line;
        const char* reply;
    } refused[] = {
        {"/give wobble_toy", "unknown item: wobble_toy"},
        {"/give wobble_toy 5", "unknown item: wobble_toy"},
        {"/give @p wobble_toy 2", "unknown item: wobble_toy"},
    };
    for (const auto& r : refused) {
        const std::vector<std::string> out = t.run(r.line);
        ASSERT_EQ(out.size(), 1u) << r.line;
        EXPECT_EQ(out[0], r.reply) << r.line;
    }
    // The row with "@p" would leave a request here if the item were looked up only after the
    // target hook had been called.
    EXPECT_TRUE(t.requests.empty());
    EXPECT_EQ(t.inventory.count(items::WobbleToy), 0);

    CommandCtx dev = t.context();
    // Developer mode is a flag of the context, not of the player or the table. The inventory is
    // the one the refused lines left at 0, so the 2 comes from this line alone.
    dev.developerMode = true;
    Commands::run("/give wobble_toy 2", dev);
    ASSERT_EQ(dev.out.size(), 1u);
    EXPECT_EQ(dev.out[0], "Gave 2 wobble_toy");
    EXPECT_EQ(t.inventory.count(items::WobbleToy), 2);
}

TEST(CommandTable, MissingHooksAndAuthorityAnswerUnavailable)
{
    CommandTable t;
    Player p;
    // This context has a player but no records and no hooks, so each row meets its own missing
    // part and not the general refusal for a missing player.
    CommandCtx bare;
    bare.player = &p;
    struct Row {
        const char* line;
        const char* reply;
    };
    // Missing rules or a missing clock are answered as a matter for the host, while a missing hook
    // is answered as unavailable. A missing travel hook gives the same reply as an id out of
    // range, even for the valid id 4.
    const Row rows[] = {
        {"/gamerule", "Only the host can edit gamerules."},
        {"/timespeed 2", "Only the host can change the time speed."},
        {"/spawn", "spawn unavailable here"},
        {"/ark", "Noah's Ark unavailable here"},
        {"/probe", "probe unavailable here"},
        {"/tech", "tech unavailable here"},
        {"/neighbor", "the neighbor is not watching in this dimension"},
        {"/meshedit reset", "live mesh editing unavailable here"},
        {"/fill 0 0 0 1 1 1 stone", "fill unavailable here"},
        {"/summon corn_guard", "summon unavailable here"},
        {"/tornado", "tornado unavailable here"},
        {"/tp 1 2 3", "teleport unavailable here"},
        {"/kill @e", "Target selectors are unavailable here"},
        {"/dimension 4", "unknown or unavailable dimension id: 4"},
    };
    for (const Row& r : rows) {
        // The context is reused, so the old reply is cleared; the size check below demands exactly
        // one line for each row.
        bare.out.clear();
        Commands::run(r.line, bare);
        ASSERT_EQ(bare.out.size(), 1u) << r.line;
        EXPECT_EQ(bare.out[0], r.reply) << r.line;
    }
    CommandCtx none;
    Commands::run("/give diamond", none);
    ASSERT_EQ(none.out.size(), 1u) << "no player: a refusal, never a null dereference";
}

TEST(CommandParsing, CoordinatesAndNumbers)
{
    float v = 0.0f;
    // The second argument is the base that "~" stands for: "~" alone gives 12.5, and "~-3" gives
    // 12.5 - 3 = 9.5. A plain number ignores the base.
    EXPECT_TRUE(Commands::coordinate("~", 12.5f, v));
    EXPECT_FLOAT_EQ(v, 12.5f);
    EXPECT_TRUE(Commands::coordinate("~-3", 12.5f, v));
    EXPECT_FLOAT_EQ(v, 9.5f);
    // The limit itself is still accepted; one past it is the first refusal in the list below.
    EXPECT_TRUE(Commands::coordinate("30000000", 0.0f, v));
    for (const char* bad : {"30000001", "1e30", "nan", "inf", "", "~x", "3junk"})
        EXPECT_FALSE(Commands::coordinate(bad, 0.0f, v)) << bad;
    int i = 0;
    // A block coordinate is rounded down, not toward zero: -0.5 lies in cell -1, while a plain
    // cast would give 0.
    EXPECT_TRUE(Commands::blockCoordinate("-0.5", 0.0f, i));
    EXPECT_EQ(i, -1);
    // A number too large for an int succeeds and stops at the largest int, so a caller cannot tell
    // it from a typed 2147483647. Trailing characters, even a blank, make the parse fail.
    EXPECT_TRUE(Commands::toInt("99999999999", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_FALSE(Commands::toInt("4 ", i));
    // Tabs and line ends separate words like blanks do, and two blanks in a row do not produce an
    // empty word.
    EXPECT_EQ(Commands::tokenize(" a\tb  c\n").size(), 3u);
    // The match is exact: another letter case or a trailing blank is already refused.
    EXPECT_TRUE(Commands::guestSafe("/help"));
    EXPECT_FALSE(Commands::guestSafe("/HELP"));
    EXPECT_FALSE(Commands::guestSafe("/help "));
    EXPECT_FALSE(Commands::guestSafe("/fill"));
    EXPECT_FALSE(Commands::guestSafe("/gm")) << "the short form of the mode command is no safer than the long one";
}

TEST(CommandCompletion, OffersTheTableOptions)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const std::vector<std::string>& names = Commands::commandNames();
    // The number and the sorted order are both fixed, so a new verb changes this count and has to
    // sit in its alphabetical place.
    EXPECT_EQ(names.size(), 32u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    struct Row {
        const char* line;
        std::vector<std::string> first; // leading options
        size_t count;                   // 0: not checked
    };
    // Only the leading options are spelled out, since the row for "/give " has 60 in total, with
    // the target selectors ahead of the rest. For a value to set, the option is a single number, 1
    // for scale and 20 for max_health.
    const Row rows[] = {
        {"/gamerule do_", {"do_mob_spawning"}, 1},
        {"/timesp", {"/timespeed"}, 0},
        {"/timespeed fr", {"freeze"}, 1},
        {"/gamemode so", {"sol", "solquorrin"}, 2},
        {"/GAMEMODE SO", {"sol", "solquorrin"}, 2},
        {"/give ", {"@s", "@p", "@a", "@e"}, 60},
        {"/attribute scale set ", {"1"}, 1},
        {"/attribute max_health set ", {"20"}, 1},
        {"/attribute reset ", {}, 0},
        {"hello", {}, 0},
    };
    for (const Row& r : rows) {
        // The cursor is put at the end of the line, as when the line has just been typed.
        const Commands::Suggestion s = Commands::suggest(r.line, static_cast<int>(std::string(r.line).size()));
        ASSERT_GE(s.options.size(), r.first.size()) << r.line;
        for (size_t k = 0; k < r.first.size(); ++k)
            EXPECT_EQ(s.options[k], r.first[k]) << r.line;
        if (r.count > 0) {
            EXPECT_EQ(s.options.size(), r.count) << r.line;
        }
        // An empty list of leading options means that nothing may be offered. The loop above would
        // run zero times for such a row and prove nothing.
        if (r.first.empty()) {
            EXPECT_TRUE(s.options.empty()) << r.line;
        }
    }
    // The caret at 12 stands between "cr" and "XX". The word covers 10 to 13, so its length is 4,
    // and "more" after the blank is not part of it.
    const Commands::Suggestion inside = Commands::suggest("/gamemode crXX more", 12);
    EXPECT_EQ(inside.tokenStart, 10);
    EXPECT_EQ(inside.tokenLen, 4) << "a caret inside a word completes the whole word";
}

// The verb table is the one list: every spelling the help shows, completes or
// lets a guest run is a verb the interpreter dispatches (or the host's own).
TEST(CommandVerbs, HelpCompletionAndGuestRulesReadOneTable)
{
    CommandTable t;
    // Listed names must be the main spellings, since each has to map to itself; an alias would map
    // to another word. Each verb is then run without arguments, where a usage line or a refusal is
    // fine as long as the verb is known.
    for (const std::string& verb : Commands::commandNames()) {
        EXPECT_EQ(Commands::verbOf(verb), verb);
        const std::vector<std::string> out = t.run("/" + verb);
        ASSERT_FALSE(out.empty()) << verb;
        EXPECT_NE(out[0].rfind("Unknown command", 0), 0u) << verb << " is listed but not dispatched";
    }
    const std::vector<std::string> help = t.run("/help");
    for (const std::string& line : help)
        for (size_t at = line.find('/'); at != std::string::npos; at = line.find('/', at + 1)) {
            // Takes the lower-case letters that follow each slash. A slash followed by anything
            // else, as in "/?" or "1/4", yields an empty word and is skipped below.
            size_t end = at + 1;
            while (end < line.size() && line[end] >= 'a' && line[end] <= 'z')
                ++end;
            const std::string word = line.substr(at + 1, end - at - 1);
            if (!word.empty()) {
                EXPECT_EQ(Commands::verbOf(word), word) << "the help names /" << word;
            }
        }

    struct Spelling {
        const char* word;
        const char* verb; // "": no verb of the interpreter
        bool guest;
    };
    // Guest permission belongs to the spelling, not to the verb: "/journal" is allowed, but its
    // alias "/quests" is not. "/dodivuv" is the reverse case, allowed for a guest although the
    // interpreter has no such verb. "help" without its slash names a verb but is not allowed.
    const Spelling spellings[] = {
        {"/help", "help", true},          {"/?", "help", true},
        {"/seed", "seed", true},          {"/journal", "journal", true},
        {"/quests", "journal", false},    {"/achievements", "achievements", true},
        {"/ach", "achievements", false},  {"/dodivuv", "", true},
        {"/ts", "timespeed", false},      {"/gm", "gamemode", false},
        {"/fill", "fill", false},         {"/pvp", "", false},
        {"/HELP", "", false},             {"/help ", "", false},
        {"help", "help", false},          {"/", "", false},
    };
    for (const Spelling& s : spellings) {
        EXPECT_EQ(Commands::guestSafe(s.word), s.guest) << s.word;
        // verbOf takes the word without its slash, while guestSafe wants it with the slash, so one
        // is removed here if present. For "/" this leaves an empty word, which names no verb.
        const std::string word = s.word[0] == '/' ? s.word + 1 : s.word;
        EXPECT_EQ(Commands::verbOf(word), s.verb) << s.word;
    }
    EXPECT_EQ(t.run("/dodivuv 3 1"), std::vector<std::string>{"Unknown command: /dodivuv  (try /help)"})
        << "the host answers its own verb; the interpreter does not";

    // An alias completes its arguments as its verb does.
    for (const char* line : {"/ts fr", "/tickspeed fr", "/timespeed fr"}) {
        const Commands::Suggestion s = Commands::suggest(line, static_cast<int>(std::string(line).size()));
        EXPECT_EQ(s.options, std::vector<std::string>{"freeze"}) << line;
    }
}

TEST(CommandSummonNames, KindAndVariantOfASummonWord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        const char* word;
        DimId dim;
        bool ok;
        int kind;
        int variant;
    };
    // Underscores are optional, and the ending "_spawn_egg" may follow the name. The dimension has
    // a say as well: "cow" is found in the Overworld but refused in NoahsArk.
    const Row rows[] = {
        {"corn_guard", DimId::Overworld, true, 98, 0},
        {"cornguard", DimId::Overworld, true, 98, 0},
        {"cow", DimId::Overworld, true, static_cast<int>(EntityType::Cow), 0},
        {"cow_spawn_egg", DimId::Overworld, true, static_cast<int>(EntityType::Cow), 0},
        {"softbody_ball", DimId::Overworld, true, 129, 0},
        {"fuzzy_softbody_t", DimId::Overworld, true, 129, 131},
        {"softbody_l", DimId::Overworld, true, 129, 7},
        // The egg rows are read after "fuzzy_" has come off: a fuzzy cow is a cow.
        {"fuzzy_cow", DimId::Overworld, true, static_cast<int>(EntityType::Cow), 0},
        {"fuzzy_cow_spawn_egg", DimId::Overworld, true, static_cast<int>(EntityType::Cow), 0},
        {"cow", DimId::NoahsArk, false, 0, 0},
        {"no_such_mob", DimId::Overworld, false, 0, 0},
    };
    for (const Row& r : rows) {
        // No row expects -1 or 255, so an output that the lookup forgets to write fails the
        // comparison. For a refused word the outputs are not looked at.
        int kind = -1;
        uint8_t variant = 255;
        ASSERT_EQ(Commands::summonKind(r.dim, r.word, kind, variant), r.ok) << r.word;
        if (!r.ok)
            continue;
        EXPECT_EQ(kind, r.kind) << r.word;
        EXPECT_EQ(variant, r.variant) << r.word;
    }
}

// A context whose clock has gone (a guest's command) changes no clock at all:
// neither the one it held before nor the process-wide one.
TEST(CommandTimeSpeed, WithoutAClockNoClockChanges)
{
    CommandTable t;
    const WorldClock& clock = t.clock;
    CommandCtx c = t.context();
    // This first line makes the interpreter use the table's clock and leaves it at scale 1 with
    // the player unaffected. If the clock were remembered after c.clock is cleared, the second
    // line would change it and the checks below would see that.
    Commands::run("/timespeed reset", c);
    WorldClock& global = WorldClock::get();
    // The process-wide clock is shared with other tests, so it is copied first. The result is
    // taken into "after" and the original put back before any ASSERT, because a failing ASSERT
    // returns at once and would skip the restore.
    const WorldClock saved = global;
    c.clock = nullptr;
    c.out.clear();
    Commands::run("/timespeed 4 player", c);
    const WorldClock after = global;
    global = saved;
    ASSERT_EQ(c.out.size(), 1u);
    EXPECT_EQ(c.out[0], "Only the host can change the time speed.");
    EXPECT_EQ(clock.scale, 1.0f);
    EXPECT_FALSE(clock.affectPlayer);
    EXPECT_EQ(after.scale, saved.scale);
    EXPECT_EQ(after.affectPlayer, saved.affectPlayer);
}

// A joined game plays at its host's difficulty: its own line changes nothing
// and says who decides, after the word and the lock have had their say.
TEST(CommandDifficulty, AJoinedGameKeepsItsHostsDifficulty)
{
    CommandTable t;
    // No row asks for hard, so a line that slipped through would be seen as a change.
    t.player.difficulty = Difficulty::Hard;
    struct Row {
        const char* line;
        bool locked;
        const char* reply;
    };
    // The last row sets both flags and expects the reply of the lock, which shows that the lock is
    // checked before the host rule.
    const Row rows[] = {
        {"/difficulty peaceful", false, "Only the host can change the difficulty."},
        {"/difficulty 5", false, "unknown difficulty: 5"},
        {"/difficulty easy", true, "This world is locked in NIGHTMARE. You took something out of the EVCO dealership."},
    };
    for (const Row& r : rows) {
        // Each row gets its own context for the flags and the reply, but the player is shared, so
        // the difficulty must hold through the whole list.
        CommandCtx joined = t.context();
        joined.difficultyOfHost = true;
        joined.difficultyLocked = r.locked;
        Commands::run(r.line, joined);
        ASSERT_EQ(joined.out.size(), 1u) << r.line;
        EXPECT_EQ(joined.out[0], r.reply) << r.line;
        EXPECT_EQ(t.player.difficulty, Difficulty::Hard) << r.line;
    }
}

} // namespace tevak2
