/*
 * Runs chat command lines through Commands::run against one shared CommandCtx and checks the
 * effect on the player, the inventory, the weather and the callbacks the context carries. Most
 * callbacks are small recorders over local variables, so a command's request can be compared field
 * by field without a running game. State carries on from step to step: the position set for the
 * first relative teleport is also the origin for the later summon and tornado lines. Two helpers
 * check verb completion and item names beforehand, and a second test covers suggestions, which
 * need no context.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "ui/Chat.h"
#include "world/GameRules.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/Tornado.h"
#include "world/dynamics/Weather.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// names is the verb list that completion picks from, and its order matters: right after open(true)
// the completion is the first entry, which sorting makes achievements.
void checkCommandVerbCompletion(const std::vector<std::string>& names)
{
    CHECK(std::is_sorted(names.begin(), names.end()));
    Chat chat;
    chat.open(true);
    CHECK(chat.autocompleteCommand(names));
    CHECK(chat.input() == "/achievements ");
    struct CompletionCase {
        const char* input;
        bool result;
        const char* after; // null: not checked
    };
    // A verb typed in full stays itself: the console's completion keeps an exact verb.
    const CompletionCase cases[] = {
        {"/gi", true, "/give "}, {"/give", true, "/give "}, {"/xp", true, "/xp "}, {"give", false, nullptr}};
    for (const CompletionCase& k : cases) {
        chat.setLine(k.input);
        chat.clearSuggestions();
        CHECK(chat.autocompleteCommand(names) == k.result);
        if (k.after != nullptr)
            CHECK(chat.input() == k.after);
    }
}

void checkCommandItemNames()
{
    struct NameCase {
        const char* name;
        ItemId item;
    };
    // Beside plain lookups the table holds the special cases: capitals find the same item,
    // server_rack and server_block both lead to ServerBlock, and an unknown name gives ITEM_NONE.
    const NameCase cases[] = {
        {"stone", itemOfBlock(BlockId::Stone)},
        {"iron_ingot", items::IronIngot},
        {"IRON_INGOT", items::IronIngot},
        {"diamond_sword", items::DiamondSword},
        {"bun_palace", items::BunPalace},
        {"fry_depot", items::FryDepot},
        {"steel_ingot", items::SteelIngot},
        {"anthill", itemOfBlock(BlockId::Anthill)},
        {"cursed_meme_block", itemOfBlock(BlockId::CursedMemeBlock)},
        {"sweet_potato_pancakes", items::SweetPotatoPancakes},
        {"hay_bale", itemOfBlock(BlockId::HayBale)},
        {"server_rack", itemOfBlock(BlockId::ServerBlock)},
        {"server_block", itemOfBlock(BlockId::ServerBlock)},
        {"silicon_ingot", items::SiliconIngot},
        {"fox_boots", items::FoxBoots},
        {"egg_sack", items::EggSack},
        {"dovurezivi_bus", items::DovUreziviBus},
        {"hedge_trimmers", items::HedgeTrimmers},
        {"physics_ball", items::PhysicsBall},
        {"ram", items::Ram},
        {"purple_ice", itemOfBlock(BlockId::PurpleIce)},
        {"neodymium_ore", itemOfBlock(BlockId::NeodymiumOre)},
        {"jorv_ore", itemOfBlock(BlockId::JorvOre)},
        {"compass", items::Compass},
        {"magnet_rod", items::MagnetRod},
        {"thanksgiving_stack", items::ThanksgivingStack},
        {"homeroom_raid_activator", items::HomeroomRaidActivator},
        {"homeroom_altar", itemOfBlock(BlockId::HomeroomAltar)},
        {"schist", itemOfBlock(BlockId::Schist)},
        {"not_a_real_item", ITEM_NONE},
    };
    for (const NameCase& k : cases)
        CHECK(ItemRegistry::byName(k.name) == k.item);

    CHECK(ItemRegistry::get(items::Apple).foodPoints == 4);
    CHECK(ItemRegistry::get(items::Bread).foodPoints == 5);
    CHECK(ItemRegistry::get(items::BunPalace).foodPoints == 10);
    CHECK(ItemRegistry::get(items::FryDepot).foodPoints == 9);
    CHECK(ItemRegistry::get(items::SpiderEye).foodPoints == 2);
    CHECK(ItemRegistry::get(items::SpiderEye).healthPoints == 18);
    CHECK(ItemRegistry::get(items::Popcorn).foodPoints == 3);
    CHECK(ItemRegistry::get(items::Popcorn).healthPoints == 17);
    CHECK(ItemRegistry::get(items::RottenFlesh).foodPoints > 0);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Stone)).foodPoints == 0);
    CHECK(ItemRegistry::get(items::DiamondSword).foodPoints == 0);
    CHECK(ItemRegistry::get(items::AntPlantFiberStew).foodPoints == 4);
    CHECK(ItemRegistry::get(items::AntPlantFiberStew).healthPoints == 0);
}

} // namespace

void testCommands()
{
    selftest::describe("chat commands");
    BlockRegistry::init();
    ItemRegistry::init();
    checkCommandVerbCompletion(Commands::commandNames());
    checkCommandItemNames();

    Player p;
    Inventory inv;
    Weather w;
    // The context keeps pointers to the locals above and later gets callbacks that capture more of
    // them, so it must not outlive this function.
    CommandCtx c{};
    c.player = &p;
    c.inventory = &inv;
    c.weather = &w;
    c.seed = 4242;
    // Captures the context by reference, so callbacks and flags changed between lines take effect
    // on the next run.
    auto run = [&c](const std::string& line) { Commands::run(line, c); };

    bool anywhere = false;
    // A negative argument flips the state, 0 turns it off and other values turn it on. The bare
    // command below must send a negative one, as it follows "off" and has to end up on.
    c.setPortalAnywhere = [&anywhere](int arg) {
        anywhere = arg < 0 ? !anywhere : arg != 0;
        return anywhere;
    };
    run("/portalanywhere on");
    CHECK(anywhere);
    run("/portalanywhere off");
    CHECK(!anywhere);
    run("/portalanywhere");
    CHECK(anywhere);

    run("/gamemode creative");
    CHECK(p.mode == GameMode::Creative);
    run("/gm 0");
    CHECK(p.mode == GameMode::Survival);
    // This mode also changes the body height: 0.9 here, and the return to Survival has to bring
    // back 1.8.
    run("/gm daloquorrin");
    CHECK(p.mode == GameMode::DaloQuorrin && std::fabs(p.size.y - 0.9f) < 1e-4f);
    run("/gm survival");
    CHECK(p.mode == GameMode::Survival && std::fabs(p.size.y - 1.8f) < 1e-4f);
    run("/gm ultra");
    CHECK(p.mode == GameMode::Ultra && gmIsUltra(p.mode));
    run("/gm unstoppable");
    CHECK(p.mode == GameMode::Ultra);
    run("/gm terra");
    CHECK(p.mode == GameMode::Terra && gmIsTerra(p.mode));
    run("/gm source");
    CHECK(p.mode == GameMode::Terra);
    run("/gm survival");
    CHECK(p.mode == GameMode::Survival);

    run("/difficulty hard");
    CHECK(p.difficulty == Difficulty::Hard);
    run("/difficulty nightmare");
    CHECK(p.difficulty == Difficulty::Nightmare);
    run("/difficulty peaceful");
    CHECK(p.difficulty == Difficulty::Peaceful);

    inv.clearAll();
    run("/give diamond 5");
    CHECK(inv.count(items::Diamond) == 5);
    // wobble_toy is withheld while developerMode is off; the same line gives one once the flag is
    // on. The flag is cleared again so that later lines run without it.
    run("/give wobble_toy");
    CHECK(inv.count(items::WobbleToy) == 0);
    c.developerMode = true;
    run("/give wobble_toy");
    CHECK(inv.count(items::WobbleToy) == 1);
    c.developerMode = false;

    run("/time night");
    CHECK(std::fabs(w.time() - 0.75f) < 0.01f);
    run("/time day");
    CHECK(std::fabs(w.time() - 0.25f) < 0.01f);

    p.health = 1.0f;
    p.hunger = 1.0f;
    run("/heal");
    CHECK(p.health == p.maxHealth && p.hunger == p.maxHunger);
    run("/kill");
    CHECK(p.health == 0.0f);
    p.mode = GameMode::Creative;
    p.health = p.maxHealth;
    run("/kill");
    CHECK(p.health == p.maxHealth);
    p.mode = GameMode::Survival;
    // Adding 1000 to a value 7 below the largest 32-bit int has to stop at 2147483647 and not
    // wrap; taking 100 from 4 stops at 0.
    p.xp = 2147483640;
    run("/xp 1000");
    CHECK(p.xp == 2147483647);
    p.xp = 4;
    run("/xp -100");
    CHECK(p.xp == 0);
    inv.add(items::Diamond, 3);
    run("/clear");
    CHECK(inv.count(items::Diamond) == 0);
    p.fullbright = false;
    run("/fullbright");
    CHECK(p.fullbright);
    run("/fb");
    CHECK(!p.fullbright);

    bool tpd = false;
    glm::vec3 tpDest(0.0f);
    c.teleport = [&](const glm::vec3& at) {
        tpd = true;
        tpDest = at;
    };
    run("/tp 10 64 -5");
    CHECK(tpd && tpDest == glm::vec3(10.0f, 64.0f, -5.0f));
    // The callback recorded the destination but moved nobody, so the position is set by hand. ~2 ~
    // ~-3 from (10, 64, -5) then gives (12, 64, -8), and later relative lines start from the same
    // place.
    p.pos = glm::vec3(10.0f, 64.0f, -5.0f);
    tpd = false;
    run("/tp ~2 ~ ~-3");
    CHECK(tpd && tpDest == glm::vec3(12.0f, 64.0f, -8.0f));

    std::vector<TargetCommandRequest> targetRequests;
    // Lines that name a target come here as a request instead of acting on the player directly;
    // the callback records them and reports success.
    c.targetCommand = [&targetRequests](const TargetCommandRequest& r) {
        targetRequests.push_back(r);
        return TargetCommandResult{true, 3, "Affected 3 targets"};
    };
    // Returns a blank request when nothing was recorded, so back() isn't called on an empty
    // vector.
    auto last = [&targetRequests]() { return targetRequests.empty() ? TargetCommandRequest{} : targetRequests.back(); };
    run("/tp @a 1 70 -2");
    CHECK(last().kind == TargetCommandKind::TeleportPosition);
    CHECK(last().targets == "@a");
    CHECK(last().position == glm::vec3(1.0f, 70.0f, -2.0f));
    run("/tp Alice @p");
    CHECK(last().kind == TargetCommandKind::TeleportTarget);
    CHECK(last().targets == "Alice");
    CHECK(last().destinationTarget == "@p");
    run("/gamemode creative @a");
    CHECK(last().kind == TargetCommandKind::GameMode);
    CHECK(last().targets == "@a");
    CHECK(last().value == static_cast<int>(GameMode::Creative));
    run("/kill @e");
    CHECK(last().kind == TargetCommandKind::Kill);
    CHECK(last().targets == "@e");
    run("/give @p diamond 4");
    CHECK(last().kind == TargetCommandKind::Give);
    CHECK(last().targets == "@p");
    // For /give, value is the item id and aux the count; for /effect further down, value is the
    // effect, seconds the duration and aux the amplifier.
    CHECK(last().value == items::Diamond);
    CHECK(last().aux == 4);
    run("/effect @a speed 9 2");
    CHECK(last().kind == TargetCommandKind::Effect);
    CHECK(last().targets == "@a");
    CHECK(last().value == static_cast<int>(EffectType::Speed));
    CHECK(last().seconds == 9.0f);
    CHECK(last().aux == 2);
    run("/dimension 4 @a");
    CHECK(last().kind == TargetCommandKind::Dimension);
    CHECK(last().targets == "@a");
    CHECK(last().value == 4);

    int travelled = -1;
    c.travelToDimension = [&travelled](int id) {
        travelled = id;
        // The cast turns a negative id into a large number, so one comparison accepts 0 to 14 and
        // refuses the rest.
        return static_cast<unsigned>(id) < 15u;
    };
    run("/dimension 4");
    CHECK(travelled == 4);
    run("/dimension chicken_stars");
    CHECK(travelled == 11);
    // Reset so the 11 left by chicken_stars can't pass for the result of cirrus, a second name for
    // the same dimension.
    travelled = -1;
    run("/dimension cirrus");
    CHECK(travelled == 11);

    bool summoned = false;
    std::string summonedName;
    glm::vec3 summonedPos(0.0f);
    c.summon = [&](const std::string& name, const glm::vec3& at) {
        summoned = true;
        summonedName = name;
        summonedPos = at;
        return name == "corn_guard";
    };
    run("/summon corn_guard ~1 ~2 ~3");
    CHECK(summoned && summonedName == "corn_guard");
    CHECK(summonedPos == glm::vec3(11.0f, 66.0f, -2.0f));

    bool tornadoStarted = false;
    uint8_t tornadoCategory = 0;
    uint8_t tornadoKind = 255;
    glm::vec3 tornadoAnchor(0.0f);
    c.startTornado = [&](const glm::vec3& at, uint8_t category, uint8_t kind) {
        tornadoStarted = true;
        tornadoAnchor = at;
        tornadoCategory = category;
        tornadoKind = kind;
        return true;
    };
    run("/tornado ef5 wedge ~1 ~2 ~-3");
    CHECK(tornadoStarted && tornadoCategory == 5);
    CHECK(tornadoKind == static_cast<uint8_t>(TornadoKind::Wedge));
    CHECK(tornadoAnchor == glm::vec3(11.0f, 66.0f, -8.0f));
    tornadoStarted = false;
    // With no strength or shape given, category 2 and kind 255 arrive. tornadoKind still held
    // Wedge from the line before, so the 255 has to come from the command.
    run("/tornado ~4 ~ ~-2");
    CHECK(tornadoStarted && tornadoCategory == 2 && tornadoKind == 255 &&
          tornadoAnchor == glm::vec3(14.0f, 64.0f, -7.0f));

    World cmdWorld;
    c.setBlock = [&cmdWorld](const glm::ivec3& at, BlockId block, uint8_t state) {
        cmdWorld.setBlockWithState(at.x, at.y, at.z, block, state);
    };
    run("/fill 0 10 0 1 10 1 schist");
    // Both corners belong to the box, so x and z 0 to 1 are filled and x 2 stays air.
    CHECK(cmdWorld.getBlock(0, 10, 0) == BlockId::Schist);
    CHECK(cmdWorld.getBlock(1, 10, 1) == BlockId::Schist);
    CHECK(cmdWorld.getBlock(2, 10, 0) == BlockId::Air);
    int uncappedFillCells = 0;
    // Counts cells in place of writing them. The box is 40 by 21 by 40, ends included, which makes
    // 33600 calls with none cut off.
    c.setBlock = [&uncappedFillCells](const glm::ivec3&, BlockId, uint8_t) { ++uncappedFillCells; };
    run("/fill 0 20 0 39 40 39 schist");
    CHECK(uncappedFillCells == 33600);

    run("/stat mining 12");
    CHECK(p.stat(StatKind::Mining).level == 12);
    CHECK(p.stat(StatKind::Mining).xp == 0.0f);
    // Sets the level outright: Mining falls from 12 to 3. Health at level 3 brings maxHealth to
    // 23.
    run("/stat all 3");
    CHECK(p.stat(StatKind::Attack).level == 3);
    CHECK(p.stat(StatKind::Defense).level == 3);
    CHECK(p.stat(StatKind::Speed).level == 3);
    CHECK(p.stat(StatKind::Mining).level == 3);
    CHECK(p.stat(StatKind::Health).level == 3);
    CHECK(p.maxHealth == 23.0f);

    p.clearEffects();
    run("/effect speed 30 1");
    CHECK(p.hasEffect(EffectType::Speed) && p.effectAmplifier(EffectType::Speed) == 1);
    CHECK(p.speedMultiplier() > 1.0f);
    run("/effect strength 20");
    CHECK(p.attackMultiplier() > 1.0f);
    run("/effect leaf_curse 15");
    CHECK(p.hasEffect(EffectType::DungeonLeaf));
    run("/effect cancer 60");
    CHECK(p.hasEffect(EffectType::Cancer));
    // A weaker Speed must not replace the stronger one already running: the amplifier stays 1, not
    // 0.
    p.addEffect(EffectType::Speed, 5.0f, 0);
    CHECK(p.effectAmplifier(EffectType::Speed) == 1);
    run("/effect clear");
    CHECK(p.effects.empty());
    run("/effect bogus 10");
    CHECK(p.effects.empty());

    CHECK(ItemRegistry::byName("uranium_rod") == items::UraniumRod);
    CHECK(ItemRegistry::byName("nuclear_waste") == items::NuclearWaste);

    // Output is cleared before each line, so text left by an earlier one can't satisfy the check;
    // an unknown command or item has to answer too.
    for (const char* line : {"/bogus", "/help", "/seed", "/give nope"}) {
        c.out.clear();
        run(line);
        CHECK(!c.out.empty());
    }
}

void testCommandSuggest()
{
    selftest::describe("command suggestions");
    // The second argument is the cursor, here at the end of the text. The token includes the
    // slash, so it starts at 0 and is 4 long.
    const Commands::Suggestion s1 = Commands::suggest("/gam", 4);
    CHECK(!s1.options.empty() && s1.options[0] == "/gamemode");
    CHECK(s1.tokenStart == 0 && s1.tokenLen == 4);
    const Commands::Suggestion s2 = Commands::suggest("/gamemode cr", 12);
    CHECK(!s2.options.empty() && s2.options[0] == "creative");
    // The verb, its slash and the space take 10 characters, so the argument token starts at 10 and
    // the two letters cr fill it.
    CHECK(s2.tokenStart == 10 && s2.tokenLen == 2);
    CHECK(Commands::suggest("hello", 5).options.empty());
}

} // namespace tevak2
