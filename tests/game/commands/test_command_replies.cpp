/*
 * Runs command lines through Commands and checks what comes back: replies, hook calls and changed
 * values. The record tests append each result to one string and hand it to
 * testsupport::expectMatchesRecord under a name, so a changed wording, number or order shows up as
 * changed text; the others compare with values written in place. Each script runs on a Bench of
 * its own, so nothing carries over from one script to the next, while the lines within a script
 * share that bench. Block and item names need BlockRegistry::init and ItemRegistry::init first,
 * which the bench calls in its constructor and the tests without a bench call themselves where
 * they look names up.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/Weather.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// Three decimals keep floats comparable as text, but finer differences vanish: 0.0001 prints as
// 0.000. The buffer holds any finite float widened to double, since the largest has 39 digits and
// needs a sign, a point and three decimals, 44 characters in all. A longer double would be cut
// short by snprintf, not written past the end.
std::string fixed(double v)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string vecText(const glm::vec3& v)
{
    return fixed(v.x) + " " + fixed(v.y) + " " + fixed(v.z);
}

// A world of plain records whose hooks write each call down with its arguments.
struct Bench {
    // context() hands out raw pointers to these records and hooks that capture this, so a Bench
    // has to outlive each context made from it and must stay where it is while one is in use.
    Player player;
    Inventory inventory;
    Weather weather;
    WorldClock clock;
    GameRules rules;
    // One line of text per hook call, in the order the calls were made. setBlock does not add
    // here; it keeps totals in the cell fields below.
    std::vector<std::string> calls;
    // One fill can write a great many blocks, so they are folded into a count, the first and last
    // position and a sum instead of a line each.
    int cells = 0;
    glm::ivec3 firstCell{0}, lastCell{0};
    long long cellSum = 0;
    // Both stay at -1 until the first setBlock, which tells an untouched world from one where
    // block 0 with state 0 was written.
    int cellBlock = -1, cellState = -1;
    // Not listed by state(): a change of it shows through the recorded portal call and the value
    // the hook returns.
    bool portalAnywhere = false;
    // The answer of the target hook. It is read when the hook runs, not when the context is built,
    // so a test may set these at any time before it runs the command.
    bool targetHandled = true;
    int targetAffected = 2;

    Bench()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // The fractions and the negative z make rounding visible: rounding down gives block 10,
        // 64, -6, where cutting toward zero would give -5 for z.
        player.pos = glm::vec3(10.25f, 64.0f, -5.5f);
        player.health = 15.0f; // below full, so that a heal shows
        player.hunger = 7.0f;
    }

    // Each call returns a new context with no replies in it, while its pointers lead to the same
    // records. That lets recordScript print the replies of one line at a time and still have later
    // lines see what earlier ones changed.
    CommandCtx context()
    {
        CommandCtx c;
        c.player = &player;
        c.inventory = &inventory;
        c.weather = &weather;
        c.clock = &clock;
        c.rules = &rules;
        c.seed = 4242;
        // Bits 0, 1 and 3 are set in the first word and bit 0 in the second; bit 2 is left clear
        // between set ones, so that a list shows both kinds of mark.
        c.achievements = {0b1011u, 1u};
        // The whole request is written down before the prepared answer is returned, so the fields
        // a command leaves at their defaults are recorded as well and a value put in the wrong
        // field is noticed.
        c.targetCommand = [this](const TargetCommandRequest& r) {
            calls.push_back("target kind=" + std::to_string(static_cast<int>(r.kind)) + " targets=" + r.targets +
                            " dest=" + r.destinationTarget + " pos=" + vecText(r.position) +
                            " value=" + std::to_string(r.value) + " aux=" + std::to_string(r.aux) +
                            " seconds=" + fixed(r.seconds));
            return TargetCommandResult{targetHandled, targetAffected, ""};
        };
        // The hook leaves player.pos alone, so a teleport that goes through it shows as a call
        // line and not as a change of "pos".
        c.teleport = [this](const glm::vec3& at) { calls.push_back("teleport " + vecText(at)); };
        c.returnToSpawn = [this] { calls.push_back("spawn"); };
        c.travelToArk = [this] { calls.push_back("ark"); };
        c.openJournal = [this] { calls.push_back("journal opened"); };
        c.travelToDimension = [this](int id) {
            calls.push_back("travel " + std::to_string(id));
            // Number 7 is turned down and every other accepted, so one script, "/dimension 7", can
            // meet a hook that says no. The call is recorded either way.
            return id != 7;
        };
        c.summon = [this](const std::string& name, const glm::vec3& at) {
            calls.push_back("summon " + name + " at " + vecText(at));
            // One reserved name fails, which gives "/summon nobody" a refusal without any entity
            // code behind it.
            return name != "nobody";
        };
        c.startTornado = [this](const glm::vec3& at, uint8_t cat, uint8_t kind) {
            calls.push_back("tornado " + vecText(at) + " ef" + std::to_string(cat) + " kind " + std::to_string(kind));
            // Heights from 1000 up are refused. The script "/tornado 1 2000 3" asks for y = 2000
            // to get that answer.
            return at.y < 1000.0f;
        };
        c.setBlock = [this](const glm::ivec3& at, BlockId b, uint8_t s) {
            // cells still holds the count from before this block, so the test is true just for the
            // first one. The increment has to stay last for this and for the sum below.
            if (cells == 0)
                firstCell = at;
            lastCell = at;
            // Each axis has its own weight, so mixing up two axes normally changes the sum. For
            // (0, 10, 0) and then (1, 10, 0) it adds 1310 + 0 and 7 + 1310 + 1, in total 2628.
            // Visiting order shows in firstCell and lastCell, because the added counter comes to
            // the same total in any order.
            cellSum += at.x * 7 + at.y * 131 + at.z * 1009 + cells;
            cellBlock = static_cast<int>(b);
            cellState = s;
            ++cells;
        };
        c.probe = [] { return std::vector<std::string>{"probe a", "probe b"}; };
        c.techReadout = [](const std::string& w) { return std::vector<std::string>{"tech [" + w + "]"}; };
        c.neighborReadout = [] { return std::vector<std::string>{"neighbor here"}; };
        c.setPortalAnywhere = [this](int mode) {
            // A negative mode flips the setting, 0 turns it off and any other number turns it on.
            // Starting from off, -1 returns true and a second -1 returns false.
            portalAnywhere = mode < 0 ? !portalAnywhere : mode != 0;
            calls.push_back("portal " + std::to_string(mode));
            return portalAnywhere;
        };
        c.meshEdit = [](const std::vector<std::string>& words) {
            return std::vector<std::string>{"mesh " + std::to_string(words.size())};
        };
        return c;
    }

    // Every value a command may change, by name.
    std::vector<std::pair<std::string, std::string>> state() const
    {
        // recordScript compares two of these lists index by index, so the entries must come in the
        // same order and number on every call. That is why each is added without a condition, even
        // when its text is empty.
        std::vector<std::pair<std::string, std::string>> s;
        const Player& p = player;
        s.emplace_back("pos", vecText(p.pos));
        s.emplace_back("mode", std::to_string(static_cast<int>(p.mode)));
        s.emplace_back("difficulty", std::to_string(static_cast<int>(p.difficulty)));
        s.emplace_back("health", fixed(p.health) + "/" + fixed(p.maxHealth));
        s.emplace_back("hunger", fixed(p.hunger));
        s.emplace_back("xp", std::to_string(p.xp));
        s.emplace_back("harm", std::to_string(static_cast<int>(p.lastHarm)));
        s.emplace_back("yaw/pitch", fixed(p.camera.yaw) + " " + fixed(p.camera.pitch));
        s.emplace_back("size", vecText(p.size) + " eye " + fixed(p.eyeHeight));
        s.emplace_back("flying", p.flying ? "1" : "0");
        s.emplace_back("fullbright", p.fullbright ? "1" : "0");
        std::string effects;
        // Effects are written in stored order as type, time left and amplifier, so a replaced,
        // refreshed or reordered effect each reads as a change.
        for (const ActiveEffect& e : p.effects)
            effects += std::to_string(static_cast<int>(e.type)) + ":" + fixed(e.timeLeft) + ":" +
                       std::to_string(e.amplifier) + " ";
        s.emplace_back("effects", effects);
        std::string attrs;
        // All attributes share one entry: changing one prints the full set before and after, which
        // also shows that the others stayed as they were.
        for (float v : p.attributes.v)
            attrs += fixed(v) + " ";
        s.emplace_back("attributes", attrs);
        std::string stats;
        // Walks StatKind by number from 0 to 4. The bound is written out here, so a kind numbered
        // above 4 is recorded only once this is raised.
        for (int k = 0; k < 5; ++k)
            stats += std::to_string(p.stat(static_cast<StatKind>(k)).level) + " ";
        s.emplace_back("stats", stats);
        std::string inv;
        for (int i = 0; i < Inventory::kSlotCount; ++i) {
            const ItemStack& st = inventory.slot(i);
            // Empty slots are skipped, but each stack carries its slot number, so the same items
            // landing in another slot still count as a change.
            if (!st.empty())
                inv += std::to_string(i) + ":" + std::to_string(st.id) + "x" + std::to_string(st.count) + " ";
        }
        s.emplace_back("inventory", inv);
        s.emplace_back("time", fixed(weather.timeOfDay));
        s.emplace_back("rain", std::string(weather.raining ? "1" : "0") + " hold " + fixed(weather.changeTimer));
        s.emplace_back("clock", fixed(clock.scale) + (clock.affectPlayer ? " follow" : " world"));
        // Rules are read by index, 0 to 2; a further rule needs its own term here before a change
        // to it can be seen.
        s.emplace_back("rules", rules.value(0) + " " + rules.value(1) + " " + rules.value(2));
        s.emplace_back("cells", std::to_string(cells) + " first " + std::to_string(firstCell.x) + "," +
                                    std::to_string(firstCell.y) + "," + std::to_string(firstCell.z) + " last " +
                                    std::to_string(lastCell.x) + "," + std::to_string(lastCell.y) + "," +
                                    std::to_string(lastCell.z) + " sum " + std::to_string(cellSum) + " block " +
                                    std::to_string(cellBlock) + " state " + std::to_string(cellState));
        return s;
    }
};

// One script step: lines split on " ; " run in turn against one bench.
void recordScript(const std::string& script, std::string& out)
{
    Bench b;
    // Taken before the first line runs and compared once after the last, so the printed changes
    // are the net effect of the script. A value that one line changes and a later line puts back
    // is not printed.
    const auto before = b.state();
    out += "> " + script + "\n";
    size_t from = 0;
    // The bound includes size() so that an empty script, or one ending in the separator, still
    // runs a blank line. For "/xp 5 ; /xp -3" the first cut is at 5, the line is "/xp 5" and from
    // becomes 8, past the three separator characters; the next search finds nothing, so the rest,
    // "/xp -3", runs and the loop ends.
    while (from <= script.size()) {
        const size_t cut = script.find(" ; ", from);
        const std::string line = script.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        CommandCtx c = b.context();
        Commands::run(line, c);
        for (const std::string& r : c.out)
            out += "  | " + r + "\n";
        if (cut == std::string::npos)
            break;
        from = cut + 3;
    }
    // Calls are printed after the replies of all lines, so the record keeps the order within each
    // group but not how replies and calls were interleaved.
    for (const std::string& call : b.calls)
        out += "  call " + call + "\n";
    const auto after = b.state();
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i].second != before[i].second)
            out += "  " + after[i].first + ": " + before[i].second + " -> " + after[i].second + "\n";
}

// The record follows the order of this list, so moving an entry changes it as much as editing one.
// Entries with " ; " are for results that depend on earlier state, as in "/xp 2147483647 ; /xp 1",
// which adds to a total already at the top of the int range. The spaces around the semicolon are
// part of the separator.
const char* const kScripts[] = {
    // gamemode: every word of every row, targets, flight kept or dropped
    "/gamemode 0", "/gamemode s", "/gamemode survival", "/gamemode 1", "/gamemode c", "/gamemode creative",
    "/gamemode 2", "/gamemode a", "/gamemode adventure", "/gamemode 3", "/gamemode sp", "/gamemode spectator",
    "/gamemode 4", "/gamemode p", "/gamemode scare", "/gamemode 5", "/gamemode dalo", "/gamemode daloquorrin",
    "/gamemode dalo_quorrin", "/gamemode 6", "/gamemode sol", "/gamemode platformer", "/gamemode 7",
    "/gamemode solquorrin", "/gamemode sol_quorrin", "/gamemode 8", "/gamemode ultra", "/gamemode unstoppable",
    "/gamemode v1", "/gamemode 9", "/gamemode terra", "/gamemode source", "/gamemode bhop", "/gamemode 10",
    "/gamemode -1", "/gm CREATIVE", "/gamemode creative @a", "/gamemode nope @a",
    "/gamemode creative ; /fly ; /gamemode spectator", "/gamemode creative ; /fly ; /gamemode survival",
    "/gamemode creative ; /fly ; /gamemode adventure", "/gamemode spectator ; /fly ; /fly", "/fly",
    // kill, heal, clear, xp
    "/kill", "/kill @e", "/gamemode creative ; /kill", "/gamemode adventure ; /kill", "/gamemode spectator ; /kill",
    "/gamemode scare ; /kill", "/heal", "/kill ; /heal", "/heal Bob", "/give diamond 3 ; /clear", "/clear @p",
    "/xp 5", "/xp -5", "/xp 5 ; /xp -3", "/xp 5 ; /xp -9", "/xp 7 Alice", "/xp Alice 7", "/xp Alice", "/xp",
    "/xp 2147483647 ; /xp 1", "/xp -2147483648",
    // fullbright, seed, help, unknowns, blank
    "/fullbright", "/fb ; /fb", "/seed", "/help", "/?", "/nosuch", "nosuch", "   ", "/", "/HeLp",
    // hooks answering
    "/spawn", "/ark", "/noahsark", "/probe", "/tech", "/tech again", "/neighbor", "/meshedit softbody x 1.5",
    "/portalanywhere", "/portalanywhere on", "/portalanywhere true", "/portalanywhere 1", "/portalanywhere off",
    "/portalanywhere false", "/portalanywhere 0", "/portalanywhere toggle", "/portalanywhere On ; /portalanywhere",
    "/portalanywhere maybe",
    // give
    "/give diamond", "/give diamond 0", "/give diamond -4", "/give diamond 64", "/give diamond 65",
    "/give diamond 6400", "/give diamond 6401", "/give stone 2", "/give @p diamond 3", "/give Bob stone",
    "/give Bob stone 0", "/give Bob stone 9999", "/give Bob nope", "/give nope", "/give diamond x", "/i diamond 2",
    "/give stone 3000",
    // fill
    "/fill 0 10 0 1 11 2 stone", "/fill 1 11 2 0 10 0 stone", "/fill ~ ~ ~ ~1 ~ ~ stone", "/fill 0 0 0 0 0 0 stone",
    "/fill 0 255 0 0 255 0 stone", "/fill 0 256 0 0 256 0 stone", "/fill 0 -1 0 0 0 0 stone",
    "/fill 0 10 0 0 10 0 stone 3", "/fill 0 10 0 0 10 0 stone 300", "/fill 0 10 0 0 10 0 stone -2",
    "/fill 0 10 0 0 10 0 stone q", "/fill 0 10 0 0 10 0 nope", "/fill 0 10 0 0 10 0 diamond",
    "/fill 0 0 0 63 63 63 stone", "/fill 0 0 0 63 63 64 stone", "/fill 0 0 0 1 1 1", "/fill -0.5 10 0.5 0 10 0 stone",
    "/fill ~x 0 0 0 0 0 stone",
    // summon
    "/summon cow", "/summon Cow 1 2 3", "/summon cow ~1 ~ ~-1", "/summon cow 1 2", "/summon cow 1 2 3 4",
    "/summon cow 1 q 3", "/summon nobody", "/summon",
    // time and weather
    "/time day", "/time noon", "/time night", "/time midnight", "/time DAY", "/time set 0", "/time set 0.5",
    "/time set 1", "/time set 1.5", "/time set 12000", "/time set 30000", "/time set -1", "/time set", "/time set x",
    "/time dusk", "/time", "/weather clear", "/weather sun", "/weather rain", "/weather storm", "/weather RAIN",
    "/weather snow", "/weather",
    // time speed
    "/timespeed", "/timespeed 2", "/timespeed 2x", "/timespeed x2", "/timespeed x", "/timespeed 50%",
    "/timespeed %", "/timespeed 1/4", "/timespeed 1/0", "/timespeed 1/-2", "/timespeed a/2", "/timespeed 0",
    "/timespeed 1000", "/timespeed 1000.5", "/timespeed 24", "/timespeed 24.5", "/timespeed -0.5", "/timespeed stop",
    "/timespeed pause", "/timespeed freeze", "/timespeed frozen", "/timespeed 3 player ; /timespeed reset",
    "/timespeed 3 player ; /timespeed normal", "/timespeed 3 player ; /timespeed default", "/timespeed 2 player",
    "/timespeed 2 all", "/timespeed 2 everything", "/timespeed 2 me", "/timespeed 2 player ; /timespeed 3 world",
    "/timespeed 2 player ; /timespeed 3 worldonly", "/timespeed 2 player ; /timespeed 3", "/timespeed 2 sideways",
    "/timespeed player", "/timespeed player on", "/timespeed me 1", "/timespeed self yes", "/timespeed player true",
    "/timespeed player on ; /timespeed player off", "/timespeed player on ; /timespeed player false",
    "/timespeed player on ; /timespeed player 0", "/timespeed player on ; /timespeed player no",
    "/timespeed player toggle ; /timespeed player toggle", "/timespeed player what", "/ts 0.125", "/tickspeed 4",
    "/timespeed 0.3333",
    // tornado
    "/tornado", "/tornado ef0", "/tornado ef5", "/tornado 0", "/tornado 5", "/tornado ef6", "/tornado 6",
    "/tornado rope", "/tornado cone", "/tornado wedge", "/tornado multivortex", "/tornado multi",
    "/tornado multiplevortex", "/tornado Multi-Vortex", "/tornado rainwrapped", "/tornado rain", "/tornado wrapped",
    "/tornado rain_wrapped", "/tornado landspout", "/tornado land-spout", "/tornado any", "/tornado random",
    "/tornado twister", "/tornado ef1 cone", "/tornado cone ef1", "/tornado ef1 ef2", "/tornado cone rope",
    "/tornado ef3 wedge 1 2 3", "/tornado wedge 1 2 3", "/tornado 1 2 3", "/tornado ~ ~5 ~-5",
    "/tornado ef4 1 q 3", "/tornado 1 2000 3", "/tornado ef2 rope 1 2", "/tornado -1.5 2 -0.5",
    // stat
    "/stat attack 5", "/stat atk 6", "/stat defense 7", "/stat defence 8", "/stat def 9", "/stat speed 10",
    "/stat spd 11", "/stat health 12", "/stat hp 13", "/stat mining 14", "/stat mine 15", "/stat min 16",
    "/stat all 17", "/stat ALL 3", "/stat attack 180", "/stat attack 181", "/stat attack -1", "/stat attack +4",
    "/stat attack -", "/stat attack 4.5", "/stat luck 1", "/stat attack", "/stats hp 2", "/setstat hp 3",
    // effect
    "/effect cancer", "/effect poison 5", "/effect regen 5 2", "/effect regeneration 5", "/effect speed 0.5",
    "/effect strength 100001", "/effect resistance 5 10", "/effect resist 5 -1", "/effect levitation x y",
    "/effect levitate 3", "/effect nutrition 4", "/effect maze_poison 4", "/effect Water_Curse 4",
    "/effect foxfire 4", "/effect @a poison 5 3", "/effect Bob speed", "/effect Bob bogus", "/effect bogus",
    "/effect poison 5 ; /effect clear", "/effect", "/effect speed 10 ; /effect speed 5 3",
    // attributes and angles
    "/attribute", "/attribute list", "/attribute reset", "/attribute scale", "/attribute scale get",
    "/attribute scale set 2", "/attribute scale set 0.01", "/attribute scale set 100", "/attribute scale add 0.5",
    "/attribute scale set 2 ; /attribute scale set ~1", "/attribute scale set 2 ; /attribute scale reset",
    "/attribute scale set 2 ; /attribute reset", "/attribute scale set", "/attribute scale set q",
    "/attribute scale twirl", "/attribute size set 1.5", "/attribute reach set 6", "/attribute speed set 2",
    "/attribute jump set 2", "/attribute step set 1", "/attribute health set 40", "/attribute knockback set 0.5",
    "/attribute max_health add 10", "/attribute bogus", "/attr width set 3", "/attribute height set 0.5",
    "/attribute block_reach set 7", "/attribute yaw", "/attribute yaw set 90", "/attribute yaw set 190",
    "/attribute yaw set -180", "/attribute yaw set 180", "/attribute yaw set 540", "/attribute yaw add 45",
    "/attribute yaw set ~10", "/attribute yaw set", "/attribute yaw set q", "/attribute yaw spin",
    "/attribute yaw set 30 ; /attribute yaw reset", "/attribute pitch set 45", "/attribute pitch set 100",
    "/attribute pitch set -100", "/attribute pitch add -20", "/attribute pitch set 10 ; /attribute pitch reset",
    "/attribute rotation set 10 20", "/attribute rot add 10 -5", "/attribute rotation set 10",
    "/attribute rotation set 10 q", "/attribute rotation set q 10", "/attribute rotation reset",
    "/attribute rotation get", "/attribute pitch set 10 ; /attribute yaw reset",
    "/attribute yaw set 10 ; /attribute pitch reset",
    // teleport and travel
    "/tp 1 2 3", "/tp ~1 ~-1 ~", "/tp @a 1 2 3", "/tp Bob", "/tp Bob Alice", "/tp 1 q 3", "/tp",
    "/tp 1 2 3 4 5", "/teleport 0 0 0", "/tp 30000000 0 -30000000", "/tp 30000001 0 0", "/dimension 0",
    "/dimension 14", "/dimension 15", "/dimension -1", "/dimension +3", "/dimension 7", "/dimension 3 @a",
    "/dimension latte", "/dimension liminal_latte", "/dimension cirrus", "/dimension chicken_stars",
    "/dimension crucible", "/dimension crucible_labs", "/dimension Crucible @p", "/dimension mars",
    "/dimension", "/dimension 3x", "/dim 2",
    // difficulty
    "/difficulty peaceful", "/difficulty p", "/difficulty 0", "/difficulty easy", "/difficulty e", "/difficulty 1",
    "/difficulty normal", "/difficulty n", "/difficulty 2", "/difficulty hard", "/difficulty h", "/difficulty 3",
    "/difficulty nightmare", "/difficulty nm", "/difficulty 4", "/difficulty 5", "/difficulty", "/diff NM",
    // gamerules
    "/gamerule", "/gamerule do_mob_spawning", "/gamerule freeze_time", "/gamerule creative_block_breaking_speed",
    "/gamerule do_mob_spawning false", "/gamerule freeze_time true", "/gamerule creative_block_breaking_speed 0",
    "/gamerule creative_block_breaking_speed 20", "/gamerule creative_block_breaking_speed -1",
    "/gamerule do_mob_spawning maybe", "/gamerule freeze_time maybe", "/gamerule freeze_time true false",
    "/gamerule nope", "/gamerule freeze_time true ; /gamerule",
    // lists with marks
    "/achievements", "/journal",
};

} // namespace

// Every verb, every word of its tables and each error form: the reply, the hook
// calls and the change to the world, held whole.
// Change detector: every reply, hook call and world change.
TEST(CommandReplies, EveryVerbAndWordAgainstOneWorldRecord)
{
    std::string out;
    for (const char* script : kScripts)
        recordScript(script, out);
    testsupport::expectMatchesRecord("command_replies", out);
}

// A target hook that finds nobody, or one target, words the reply for itself.
TEST(CommandReplies, TargetRepliesCountWhatTheHookAffected)
{
    // The handled flag picks between the "No matching targets" reply and the counted one, and the
    // count picks the noun: 1 gives "target", 0 and 2 give "targets".
    struct Row {
        bool handled;
        int affected;
        const char* reply;
    };
    const Row rows[] = {
        {false, 0, "No matching targets: @a"},
        {true, 0, "Affected 0 targets"},
        {true, 1, "Affected 1 target"},
        {true, 2, "Affected 2 targets"},
    };
    for (const Row& r : rows) {
        Bench b;
        b.targetHandled = r.handled;
        b.targetAffected = r.affected;
        CommandCtx c = b.context();
        Commands::run("/kill @a", c);
        // This check is fatal because the next line reads out[0], which would be out of range if
        // the command had given no reply.
        ASSERT_EQ(c.out.size(), 1u);
        EXPECT_EQ(c.out[0], r.reply);
    }
    // One bench and one context serve all the cases from here on. Replies pile up in c.out, so it
    // is cleared between cases, and a hook or pointer replaced for one case stays replaced for
    // those after it.
    Bench b;
    CommandCtx c = b.context();
    // Takes the place of the bench's hook and fills in a text, which must come back word for word
    // instead of "Affected 5 targets".
    c.targetCommand = [](const TargetCommandRequest&) { return TargetCommandResult{true, 5, "own words"}; };
    Commands::run("/heal @a", c);
    EXPECT_EQ(c.out, std::vector<std::string>{"own words"});
    c.out.clear();
    // The command line has nothing wrong in it, so the reply checked here can come only from the
    // hook's refusal.
    c.startTornado = [](const glm::vec3&, uint8_t, uint8_t) { return false; };
    Commands::run("/tornado", c);
    EXPECT_EQ(c.out, std::vector<std::string>{"Only the host can start tornadoes in the Overworld"});
    c.out.clear();
    // Both commands must cope with a null inventory: /give declines with a reply and /clear still
    // answers as below.
    c.inventory = nullptr;
    Commands::run("/give diamond", c);
    Commands::run("/clear", c);
    EXPECT_EQ(c.out, (std::vector<std::string>{"give unavailable here", "Inventory cleared"}));
    c.out.clear();
    // Both corners of a fill belong to the box, so equal corners ask for 1 block, already over a
    // limit of 0. The reply names the limit and the number asked for.
    c.fillLimit = 0;
    Commands::run("/fill 0 1 0 0 1 0 stone", c);
    EXPECT_EQ(c.out, std::vector<std::string>{"fill is limited to 0 blocks per command (asked for 1)"});
    c.out.clear();
    // A limit past 32 bits is kept whole, not cut to its low bits.
    c.fillLimit = uint64_t{1} << 32;
    // The low 32 bits of 2^32 are all zero, so a shortened limit would act as 0 and refuse this
    // box. It spans 2 by 1 by 1 cells, hence the 2 in the reply.
    Commands::run("/fill 0 1 0 1 1 0 stone", c);
    EXPECT_EQ(c.out, std::vector<std::string>{"Filled 2 blocks with stone"});
    c.out.clear();
    // With no weather record the two commands must answer with their error texts instead of
    // writing a time or rain through a null pointer.
    c.weather = nullptr;
    Commands::run("/time day", c);
    Commands::run("/weather rain", c);
    EXPECT_EQ(c.out, (std::vector<std::string>{"bad time", "usage: /weather <clear|rain>"}));
    c.out.clear();
    // This empties the hook. Calling an empty std::function throws, so the command has to test for
    // it first and reply instead.
    c.travelToDimension = nullptr;
    Commands::run("/dimension 3", c);
    EXPECT_EQ(c.out, std::vector<std::string>{"unknown or unavailable dimension id: 3"});
}

// Completion at every position of every verb, and the verb list by each prefix.
// Change detector: every completion list.
TEST(CommandReplies, CompletionAtEveryPositionOfEveryVerbRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string out;
    // Writes one line per query: the text, the cursor, then the start and length of the token to
    // be replaced, the number of options and the options themselves.
    auto show = [&out](const std::string& line, int cursor) {
        const Commands::Suggestion s = Commands::suggest(line, cursor);
        out += "[" + line + "]@" + std::to_string(cursor) + " -> " + std::to_string(s.tokenStart) + "+" +
               std::to_string(s.tokenLen) + " (" + std::to_string(s.options.size()) + ")";
        // The count above covers every option but at most 24 are spelled out, which keeps long
        // name lists short. A change further down the list shows only if the count changes with
        // it.
        for (size_t i = 0; i < s.options.size() && i < 24; ++i)
            out += " " + s.options[i];
        out += "\n";
    };
    auto atEnd = [&show](const std::string& line) { show(line, static_cast<int>(line.size())); };
    // Covers a lone slash, one- and two-letter beginnings, a capital letter, and a space or tab in
    // front of the slash.
    for (const char* prefix : {"/", "/a", "/t", "/ti", "/s", "/f", "/g", "/z", "/P", " /h", "\t/d"})
        atEnd(prefix);
    const char* const firsts[] = {"", "a", "s", "f", "r", "x", "1", "0"};
    // The verbs come from the command table itself, so adding one adds lines to the record without
    // a change here. The empty entry in firsts leaves the line ending in a space, with the cursor
    // on an argument not yet begun.
    for (const std::string& verb : Commands::commandNames()) {
        for (const char* f : firsts)
            atEnd("/" + verb + " " + f);
        // The space at the end puts the cursor on an empty word, here the second argument, and the
        // third and fourth in the two lines below.
        atEnd("/" + verb + " a ");
        atEnd("/" + verb + " x y ");
        atEnd("/" + verb + " x y z ");
    }
    for (const char* line :
         {"/attribute list ", "/attribute reset ", "/attribute Scale ", "/attribute scale set ",
          "/attribute scale SET ", "/attribute scale add ", "/attribute bogus set ", "/attribute size set ",
          "/attribute max_health set ", "/attribute step_height set ", "/gamerule creative_block_breaking_speed ",
          "/gamerule freeze_time ", "/gamerule freeze_time t", "/meshedit softbody x ", "/timespeed 2 w",
          "/give @p d", "/give d", "/fill 0 0 0 1 1 1 s", "/gm c", "/ts p", "/dim 3 @", "hello", "", "  ",
          "/tornado ef2 w", "/effect @a ", "/effect s"})
        atEnd(line);
    // The word "crXX" fills positions 10 to 13. Cursor 12 stands inside it after "cr", 10 at its
    // start, 14 just behind it, and 15 at the start of "more".
    show("/gamemode crXX more", 12);
    show("/gamemode crXX more", 10);
    show("/gamemode crXX more", 14);
    show("/gamemode crXX more", 15);
    // Position 10 lies between two spaces, touching neither the verb nor "cr", which starts at 11.
    show("/gamemode  cr", 10);
    // Cursors outside the text must be accepted too: -5 is before the start, and 99 in the next
    // call is far past the end of a line of 13 characters.
    show("/give diamond", -5);
    show("/give diamond", 99);
    show("/give  diamond 3", 6);
    testsupport::expectMatchesRecord("command_completion", out);
}

// The readers every handler shares, over their edges: a whole base-10 integer (leading blanks and
// a sign allowed) clamped into the int range; a whole finite number; a coordinate ("~" and an
// optional offset from the base, or a number as is) of magnitude at most 30,000,000, as a float,
// and its block, the float rounded down. Worked by hand; the float is 2 apart near 30,000,000.
TEST(CommandReplies, ReadersOverTheirEdges)
{
    // The lowest int is itself a correct answer in the table, so the mark is the number next to
    // it, which no row expects as a result.
    const int kNo = std::numeric_limits<int>::min() + 1; // marks a refused word
    const std::pair<const char*, long long> ints[] = {
        {"0", 0},  {"-0", 0},  {"+7", 7},  {"-7", -7}, {"2147483647", 2147483647LL}, {"2147483648", 2147483647LL},
        {"-2147483648", -2147483648LL}, {"-2147483649", -2147483648LL}, {"99999999999999999999", 2147483647LL},
        {"1.5", kNo}, {"1e3", kNo}, {"0x10", kNo}, {" 4", 4}, {"4 ", kNo}, {"", kNo}, {"-", kNo}, {"q", kNo},
    };
    for (const auto& [w, want] : ints) {
        // No row expects -99, so a reader that reports success without storing a value fails the
        // comparison below.
        int got = -99;
        const bool ok = Commands::toInt(w, got);
        EXPECT_EQ(ok, want != kNo) << "int [" << w << "]";
        // The value is compared only when the word was both accepted and meant to be accepted; a
        // wrong verdict has already failed above and would just add a second message about a
        // meaningless number.
        if (ok && want != kNo) {
            EXPECT_EQ(got, want) << "int [" << w << "]";
        }
    }
    // An ordinary number serves as the mark because it is tested with ==, which NaN could never
    // pass, and no row expects it as a result.
    const float kNoF = -12345.0f;
    // The word 1e39 exceeds the largest float, about 3.4e38, and must be refused, not turned into
    // infinity. The word 0x1p4 is hexadecimal notation for 1 times 2 to the 4th, so it reads as
    // 16, although toInt refuses 0x10.
    const std::pair<const char*, float> floats[] = {
        {"0", 0.0f},   {"-0.5", -0.5f}, {"1e3", 1000.0f}, {"1e39", kNoF}, {"-1e39", kNoF}, {"nan", kNoF},
        {"inf", kNoF}, {"0x1p4", 16.0f}, {"1.5x", kNoF},  {"", kNoF},     {".", kNoF},     {"2.", 2.0f},
    };
    for (const auto& [w, want] : floats) {
        float got = -99.0f;
        const bool ok = Commands::toFloat(w, got);
        EXPECT_EQ(ok, want != kNoF) << "float [" << w << "]";
        if (ok && want != kNoF) {
            EXPECT_EQ(got, want) << "float [" << w << "]";
        }
    }
    // Coordinates from a base of 12.5, blocks from a base of -0.5.
    struct Coord {
        const char* word;
        float at;
        int block;
    };
    // The two bases can give different verdicts. "~29999990" is 30000002.5 from 12.5, beyond the
    // limit, but 29999989.5 from -0.5, which as a float becomes 29999990. "~-29999995" from 12.5
    // is -29999982.5, stored as -29999982. The limit applies before that rounding: 30000000.5 is
    // refused although its nearest float is 30000000.
    const Coord coords[] = {
        {"~", 12.5f, -1},          {"~0", 12.5f, -1},         {"~1.5", 14.0f, 1},       {"~-1.5", 11.0f, -2},
        {"~-3", 9.5f, -4},         {"~~", kNoF, kNo},         {"~x", kNoF, kNo},        {"", kNoF, kNo},
        {"0", 0.0f, 0},            {"-0.25", -0.25f, -1},     {"30000000", 3e7f, 30000000},
        {"-30000000", -3e7f, -30000000}, {"30000000.5", kNoF, kNo}, {"30000001", kNoF, kNo},
        {"-30000001", kNoF, kNo},  {"~29999990", kNoF, 29999990}, {"~-29999995", -29999982.0f, -29999996},
        {"1e7", 1e7f, 10000000},   {"1e30", kNoF, kNo},       {"nan", kNoF, kNo},       {"inf", kNoF, kNo},
        {"-inf", kNoF, kNo},       {"3 ", kNoF, kNo},
    };
    for (const Coord& c : coords) {
        // Adds the word to any failure in this round, since the checks below do not name it
        // themselves.
        SCOPED_TRACE(testing::Message() << "coordinate [" << c.word << "]");
        float at = -99.0f;
        const bool ok = Commands::coordinate(c.word, 12.5f, at);
        EXPECT_EQ(ok, c.at != kNoF);
        if (ok && c.at != kNoF) {
            EXPECT_EQ(at, c.at);
        }
        int block = -99;
        // The base of -0.5 tells rounding down from cutting toward zero: "~" must give block -1,
        // not 0.
        const bool okBlock = Commands::blockCoordinate(c.word, -0.5f, block);
        EXPECT_EQ(okBlock, c.block != kNo);
        if (okBlock && c.block != kNo) {
            EXPECT_EQ(block, c.block);
        }
    }
}

// The readers every handler shares, and the words the tables read, over their edges.
// Change detector: every reader and word-table answer.
TEST(CommandReplies, ReadersAndWordTablesOverTheirEdgesRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string out;
    for (const char* w : {"0", "-0", "+7", "-7", "2147483647", "2147483648", "-2147483648", "-2147483649",
                          "99999999999999999999", "1.5", "1e3", "0x10", " 4", "4 ", "", "-", "q"}) {
        // The starting value never reaches the record, because a refused word prints "no" in its
        // place. The brackets around the word keep leading and trailing blanks visible, as in " 4"
        // and "4 ".
        int i = -99;
        const bool ok = Commands::toInt(w, i);
        out += std::string("int [") + w + "] " + (ok ? std::to_string(i) : "no") + "\n";
    }
    for (const char* w : {"0", "-0.5", "1e3", "1e39", "-1e39", "nan", "inf", "0x1p4", "1.5x", "", ".", "2."}) {
        float f = -99.0f;
        const bool ok = Commands::toFloat(w, f);
        out += std::string("float [") + w + "] " + (ok ? fixed(f) : "no") + "\n";
    }
    for (const char* w : {"~", "~0", "~1.5", "~-1.5", "~~", "~x", "", "0", "-0.25", "30000000", "-30000000",
                          "30000000.5", "-30000001", "~29999990", "~-29999995", "1e7", "nan", "inf", "-inf", "3 "}) {
        float f = -99.0f;
        const bool ok = Commands::coordinate(w, 12.5f, f);
        int i = -99;
        const bool okInt = Commands::blockCoordinate(w, -0.5f, i);
        out += std::string("coord [") + w + "] " + (ok ? fixed(f) : "no") + " block " +
               (okInt ? std::to_string(i) : "no") + "\n";
    }
    // The label has three decimals, so 0.0001 is listed as 0.000, the same as 0, and 0.3336 as
    // 0.334; timeScaleText still gets the full value.
    for (float s : {-1.0f, 0.0f, 0.0001f, 0.001f, 0.25f, 0.5f, 1.0f, 1.5f, 2.125f, 10.0f, 100.0f, 1000.0f, 0.3336f})
        out += "speed " + fixed(s) + " " + Commands::timeScaleText(s) + "\n";
    for (const char* w : {"a b", "  a  b  ", "\ta\nb\r", "", " ", "one"}) {
        out += "words [" + std::string(w) + "]";
        // The angle brackets show where each word begins and ends, so a blank left on a word would
        // be seen.
        for (const std::string& t : Commands::tokenize(w))
            out += " <" + t + ">";
        out += "\n";
    }
    // In ASCII, @ and [ sit just outside A to Z, and ` and { just outside a to z, so a letter
    // range that is off by one at either end changes this line.
    out += "lowered " + Commands::lowered("AbZ@[`az{09") + "\n";
    for (const char* w : {"scale", "size", "reach", "speed", "jump", "step", "health", "knockback", "width",
                          "height", "block_reach", "movement_speed", "max_health", "Scale", "", "bogus"})
        out += std::string("attribute [") + w + "] " + std::to_string(static_cast<int>(parseAttribute(w))) + "\n";
    for (float v : {0.0f, 1.0f, 0.0625f, 1.5f, -2.25f, 1e7f, 123456.0f})
        out += "attrtext " + fixed(v) + " " + attributeText(v) + "\n";
    for (const char* w : {"cancer", "poison", "regen", "regeneration", "speed", "strength", "resistance", "resist",
                          "levitation", "levitate", "nutrition", "maze_poison", "Maze Poison", "foxfire",
                          "FIRE_CURSE", "rabbit_curse", "clear", "", "bogus"})
        out += std::string("effect [") + w + "] " + std::to_string(parseEffect(w)) + "\n";
    // Each word is asked in four dimensions, two given by number, because the answer depends on
    // where the mob is to appear as well as on its name.
    const DimId dims[] = {DimId::Overworld, DimId::NoahsArk, static_cast<DimId>(1), static_cast<DimId>(11)};
    for (const char* w : {"corn_guard", "cornguard", "cornguard_spawn_egg", "cow", "cow_spawn_egg", "tevak2mob:cow",
                          "tevakmob:cow", "softbody_ball", "fuzzy_softbody_ball", "softbody_i", "softbody_o",
                          "softbody_t", "softbody_s", "softbody_z", "softbody_j", "softbody_l", "fuzzy_softbody_l",
                          "softbody_x", "fuzzy_cow", "zombie", "pig", "no_such_mob", ""}) {
        out += std::string("summon [") + w + "]";
        for (DimId d : dims) {
            int kind = -1;
            uint8_t variant = 255;
            const bool ok = Commands::summonKind(d, w, kind, variant);
            // to_string widens the small unsigned variant to an int, so it is printed as a number
            // and not as a character.
            out += ok ? " " + std::to_string(kind) + "/" + std::to_string(variant) : std::string(" no");
        }
        out += "\n";
    }
    // guestSafe gets the word as written and verbOf gets it without a leading slash: "/tp" goes
    // whole to the first and as "tp" to the second. "help" has no slash and is passed unchanged to
    // both, and "/" leaves verbOf an empty word.
    for (const char* w : {"/help", "/?", "/seed", "/journal", "/quests", "/quest", "/achievements", "/ach",
                          "/dodivuv", "/give", "/i", "/tp", "/teleport", "/gamerule", "help", "", "/", "/nosuch"})
        out += std::string("guest [") + w + "] " + (Commands::guestSafe(w) ? "yes" : "no") + " verb [" +
               Commands::verbOf(std::string(w).empty() || w[0] != '/' ? w : w + 1) + "]\n";
    testsupport::expectMatchesRecord("command_readers", out);
}

} // namespace tevak2

namespace tevak2 {

// A summon word spawns its kind where it may live, a soft body with its shape and fuzz.
TEST(CommandReplies, SummonByNameSpawnsTheKindAndVariant)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Unlike the bench, this test spawns into a real EntityManager. The world is declared first
    // because the manager is built on it; locals are destroyed in reverse order, so the world is
    // still there when the manager goes.
    World world;
    EntityManager entities(world, 9u, DimId::Overworld);
    const glm::vec3 at(1.5f, 70.0f, -2.5f);
    std::string out;
    for (const char* word : {"cow", "corn_guard", "softbody_ball", "fuzzy_softbody_j", "softbody_z", "no_such_mob"}) {
        // Entities stay from one word to the next. Remembering the count prints just the ones this
        // word added, which relies on new entities going to the end of the list.
        const size_t before = entities.count();
        const bool ok = Commands::summonByName(entities, DimId::Overworld, word, at);
        out += std::string(word) + (ok ? " yes" : " no");
        for (size_t i = before; i < entities.count(); ++i) {
            const Entity& e = entities.entities()[i];
            out += " " + std::to_string(static_cast<int>(e.type)) + "/" + std::to_string(e.variant) + " at " +
                   vecText(e.pos);
        }
        out += "\n";
    }
    // The manager was made for the Overworld, where "cow" has just worked, so it is the dimension
    // passed to the call that decides the refusal.
    EXPECT_FALSE(Commands::summonByName(entities, DimId::NoahsArk, "cow", at));
    // The numbers are type and variant. The three soft bodies share type 129 and differ in
    // variant, 0, 134 and 5, so a lost shape or fuzz shows there. A refused word must add no
    // entity, hence the bare "no" at the end.
    EXPECT_EQ(out, "cow yes 0/0 at 1.500 70.000 -2.500\n"
                   "corn_guard yes 98/0 at 1.500 70.000 -2.500\n"
                   "softbody_ball yes 129/0 at 1.500 70.000 -2.500\n"
                   "fuzzy_softbody_j yes 129/134 at 1.500 70.000 -2.500\n"
                   "softbody_z yes 129/5 at 1.500 70.000 -2.500\n"
                   "no_such_mob no\n");
}

} // namespace tevak2
