// The right-button actions of the story, the campaigns and the gear; balls and
// eggs alone and joined; caged animals, carving tools, the elemental tools,
// fishing and bone meal: on the same small world as test_use_actions.cpp.

#include "UseActionsRig.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "game/progression/Achievements.h"
#include "render/ParticleSystem.h"
#include "support/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace tevak2;
using namespace tevak2::useactions;

// The story, campaign and gear rows: each block or item on its own cell, with
// the line it must show and what it changes.
TEST(UseActions, StoryCampaignAndGearRows)
{
    // No desktop program of this machine may open: the NES block finds no chooser.
    struct SearchPathGuard {
        // Empty when PATH was not set at all, which is a different state from PATH set to an empty
        // text; the destructor unsets the variable in the first case and writes the old text back
        // in the second.
        std::optional<std::string> saved;
        SearchPathGuard()
        {
            // The text is copied into a string before the change, because the pointer from getenv
            // points into the environment and need not survive the setenv that follows.
            if (const char* p = std::getenv("PATH"))
                saved = p;
            // The third argument makes setenv overwrite an existing value. PATH belongs to the
            // whole process, so every lookup of a program by name is affected until the guard is
            // destroyed, not just the NES row's.
            setenv("PATH", "/nonexistent-desktop-programs", 1);
        }
        // Restoring in the destructor also covers an early return or an exception from the test
        // body, so tests that run later in the same process get their PATH back.
        ~SearchPathGuard()
        {
            if (saved)
                setenv("PATH", saved->c_str(), 1);
            else
                unsetenv("PATH");
        }
    } searchPath;
    // One row is one press. The loop below places the block, fills the hand, fixes the hit, runs
    // setup, presses once, looks for the line and then runs check with the cell that was pressed.
    struct Row {
        const char* name;
        DimId dim;
        BlockId block; // Air: the item acts on the floor in front
        // Written only together with a block; a row whose block is Air leaves the floor as the rig
        // made it, and this value goes unused.
        uint8_t state;
        ItemId held;
        bool client;
        // Runs after the block, the held item, the client flag and the hit are in place, so it may
        // override them. A tweak set here is still kept for gun rows, since the loop wraps it
        // rather than replacing it.
        std::function<void(Rig&)> setup;
        const char* line; // the line the use must show; null: none checked
        std::function<void(Rig&, const glm::ivec3&)> check;
    };
    const auto none = [](Rig&) {};
    const auto nothing = [](Rig&, const glm::ivec3&) {};
    const Row rows[] = {
        {"cage lock opens the cage", DimId::Latte, BlockId::VantoshCageLock, 0, ITEM_NONE, false,
         [](Rig& r) { r.put(latte::cageCenter(r.dim->seed) + glm::ivec3(1, 5, 1), BlockId::VantoshCage); },
         "<Vantosh> FINALLY. Contestants, furries: places, everyone!",
         [](Rig& r, const glm::ivec3& c) {
             // State 1 is what an opened lock holds: the next row starts from it and gets the line
             // for a cage that is already open, and the row after that uses 2 for the empty cage.
             EXPECT_EQ(r.stateAt(c), 1);
             // Setup placed this one bar at an offset of (1, 5, 1) from the cage's centre, away
             // from the lock that is pressed, so opening has to clear bars by the cage's position
             // and not by the lock's.
             EXPECT_EQ(r.at(latte::cageCenter(r.dim->seed) + glm::ivec3(1, 5, 1)), BlockId::Air)
                 << "the bars around the cage's centre are gone";
             // Only bit 21 is tested, so other journal signals raised by the same press do not
             // fail the row.
             EXPECT_NE(r.level.journalSignals & 0x200000u, 0u);
         }},
        {"open cage", DimId::Latte, BlockId::VantoshCageLock, 1, ITEM_NONE, false, none,
         "[LIMINAL LATTE] The cage is already open.", nothing},
        {"empty cage", DimId::Latte, BlockId::VantoshCageLock, 2, ITEM_NONE, false, none,
         "[LIMINAL LATTE] The cage is empty. Vantosh is overdue for good.", nothing},
        {"client at the cage", DimId::Latte, BlockId::VantoshCageLock, 0, ITEM_NONE, true, none,
         "[LIMINAL LATTE] Only the host can open Vantosh's cage.",
         [](Rig& r, const glm::ivec3& c) { EXPECT_EQ(r.stateAt(c), 0); }},
        {"the gate speaks while locked", DimId::Overworld, BlockId::ArkPassage, 0, ITEM_NONE, false,
         [](Rig& r) {
             r.level.progression.gateway.valid = true;
             // The recorded gate stands at (2, kFloor + 1, 2) while the pressed block is at (0,
             // kFloor + 1, 0): the press has to be answered from the block that was hit, not from
             // an exact match with the stored place.
             r.level.progression.gateway.pos = {2, kFloor + 1, 2};
         },
         "[SIXFOLD GATE] Six shards. One final hand. Offer each shard at its named socket. Friends can contribute; "
         "every offering is saved.",
         [](Rig& r, const glm::ivec3&) {
             // Comparing the whole mask with 1 << 1, which is 2, also proves that no other place
             // became trackable by this press.
             EXPECT_EQ(r.level.guidance.discovered, 1u << 1) << "the gate becomes trackable";
             EXPECT_EQ(r.level.journalSignals, 0u) << "no dimension counts as visited";
             EXPECT_TRUE(r.travels.empty());
         }},
        {"the forge's notes make the forge trackable", DimId::Inferno, BlockId::ForgeInscription, 0, ITEM_NONE,
         false, none,
         "[FORGE] Steel tools first. Then two wailer tears, six emberkin rods and sixteen Inferno bricks make the "
         "Inferno shard. Use the return warp to leave.",
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.level.guidance.discovered, 1u << 3);
             EXPECT_EQ(r.level.journalSignals, 0u);
         }},
        {"the open gate takes the player to the Ark", DimId::Overworld, BlockId::ArkPassage, 0, ITEM_NONE, false,
         [](Rig& r) {
             r.level.progression.gateway.valid = true;
             // 63 is binary 111111, six set bits to go with the six shards the locked gate asks
             // for. The locked row leaves this field as the rig made it and must not travel; here
             // the same press must travel exactly once.
             r.level.progression.deposited = 63;
         },
         nullptr, [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.travels, std::vector<DimId>{DimId::NoahsArk}); }},
        {"homeroom altar without an activator", DimId::Overworld, BlockId::HomeroomAltar, 0, ITEM_NONE, false, none,
         "[HOMEROOM] The underwater altar wants a pink raid activator.", nothing},
        {"homeroom raid of six, once", DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator,
         false, none, "[HOMEROOM] The raid barges in from the sea floor. Lasers incoming.",
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.entityCount(), 6u);
             // The first raid used up its activator, so a new one is put in the hand. Without it
             // the second press would meet the empty-hand line instead of the refusal, and the
             // count of 1 below would prove nothing.
             r.hold(items::HomeroomRaidActivator);
             r.use(2.0);
             EXPECT_TRUE(r.said("[HOMEROOM] The raid is already in your walls."));
             EXPECT_EQ(r.entityCount(), 6u);
             EXPECT_EQ(r.held().count, 1) << "a refused raid keeps its activator";
         }},
        {"weed altar's first challenge", DimId::Weed, BlockId::WeedFunAltar, 0, ITEM_NONE, false, none,
         "[WEED] Challenge one: escape the schoolhouse in TEVAK 4.", nothing},
        {"weed altar's second challenge", DimId::Weed, BlockId::WeedFunAltar, 1, ITEM_NONE, false, none,
         "[WEED] Challenge two: score one point in Ultra Fun Pong.", nothing},
        {"weed altar's freeplay", DimId::Weed, BlockId::WeedFunAltar, 2, ITEM_NONE, false, none,
         "[WEED] Freeplay tickets accepted. Ultra Fun Pong starts again.", nothing},
        {"retro weed on the altar travels first", DimId::Weed, BlockId::WeedFunAltar, 0, items::RetroWeed, false,
         none, nullptr,
         [](Rig& r, const glm::ivec3&) {
             // Comparing the whole list proves one journey and no second one. The altar is at
             // state 0, so its first challenge would have been the answer had the held item not
             // been handled before it.
             EXPECT_EQ(r.travels, std::vector<DimId>{DimId::Overworld});
             EXPECT_FALSE(r.said("[WEED] Challenge one"));
         }},
        {"purifier wants the trophy", DimId::Poop, BlockId::GrandPurifier, 0, ITEM_NONE, false, none,
         "[PURIFIER] Win the Scatling World Cup and bring back its trophy.", nothing},
        {"restored purifier", DimId::Poop, BlockId::GrandPurifier, 1, items::ClogHeart, false, none,
         "[PURIFIER] The Scatling Sea has already been restored.",
         [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.inventory.count(items::ClogHeart), 1); }},
        {"client at the pipe terminal", DimId::Poop, BlockId::SewerPipeTerminal, 0, ITEM_NONE, true, none,
         "[PIPE NETWORK] Asking the host to route you...", nothing},
        {"NES block on a desktop without a file chooser", DimId::Weed, BlockId::NesEmulator, 0, ITEM_NONE, false, none,
         "[NES] No file chooser was found: install zenity or kdialog.",
         [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.captured, std::optional<bool>(true)); }},
        {"Jade dungeon gate status", DimId::Jade, BlockId::DungeonGate, 0, ITEM_NONE, false,
         [](Rig& r) { r.tweak = [](UseContext& c) { c.sneak = true; }; },
         "[DUNGEON GATE] Gate status opened. Shift-right-click does not teleport.", nothing},
        {"Jade dungeon gate without a stone", DimId::Jade, BlockId::DungeonGate, 0, ITEM_NONE, false, none,
         "[DUNGEON GATE] Insert one processed Elemental Stone.", nothing},
        {"maze gate status", DimId::Dungeon, BlockId::DungeonGate, 0, ITEM_NONE, false,
         [](Rig& r) { r.tweak = [](UseContext& c) { c.sneak = true; }; },
         "[DUNGEON] Gate status opened. Shift-right-click does not leave the maze.", nothing},
        {"locked chest and the wrong key", DimId::Dungeon, BlockId::LockedElementalChest, 0, items::Stick, false,
         none, "[DUNGEON] This lock needs the matching ",
         [](Rig& r, const glm::ivec3& c) { EXPECT_EQ(r.at(c), BlockId::LockedElementalChest); }},
        {"derrick survey", DimId::Overworld, BlockId::OilDerrick, 0, ITEM_NONE, false, none,
         "[DERRICK] Dry hole. Place it over an underground oil reservoir.", nothing},
        {"lubricant needs armour", DimId::Overworld, BlockId::Air, 0, items::Lubricant, false, none,
         "[LUBRICANT] Wear some armour first. It needs something to coat.",
         [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.held().count, 1); }},
        {"lubricant coats worn armour", DimId::Overworld, BlockId::Air, 0, items::Lubricant, false,
         [](Rig& r) { r.inventory.armor(0) = ItemStack(items::Bucket, 1); },
         "[LUBRICANT] Armour 25% lubricated. No speed cap. Only soap will get it off.",
         [](Rig& r, const glm::ivec3&) {
             // The worn piece in this row is a bucket in armour slot 0, so what counts is that the
             // slot is filled, not which item fills it. One application uses up the single
             // lubricant and gives the 25% in the line.
             EXPECT_TRUE(r.held().empty());
             EXPECT_TRUE(r.player.lubricated);
         }},
        {"soap washes the body's coat", DimId::Overworld, BlockId::Air, 0, items::Soap, false,
         [](Rig& r) {
             // Both the amount and the flag are set, and no armour is worn in this row, so the
             // soap has to clear the body's own values and cannot rely on a worn piece to find
             // them.
             r.player.lubricantCoat = 0.6f;
             r.player.lubricated = true;
         },
         "[SOAP] Squeaky clean. Your armour has its grip back.",
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.player.lubricantCoat, 0.0f) << "the coat that is saved is the body's";
             EXPECT_FALSE(r.player.lubricated);
         }},
        {"water spray without a bucket", DimId::Overworld, BlockId::Air, 0, items::LiquidDispersalGun, false,
         [](Rig& r) { r.tweak = [](UseContext& c) { c.gunMode = 5; }; },
         "[LIQUID DISPERSAL] Carry a water bucket to spray water.", nothing},
        {"propulsion gel runs dry", DimId::Overworld, BlockId::Air, 0, items::LiquidDispersalGun, false,
         [](Rig& r) { r.tweak = [](UseContext& c) { c.gunMode = 0; }; },
         "[LIQUID DISPERSAL] Out of propulsion gel. Boil bottled latte water into powder, then mix it into "
         "repulsion gel.",
         nothing},
        {"one gel item fills ten volleys", DimId::Overworld, BlockId::Air, 0, items::LiquidDispersalGun, false,
         [](Rig& r) {
             // The gel lies in slot 5, apart from the gun in the hand, so the refill has to search
             // the inventory. One item becomes ten volleys and this press fires one of them: 10 -
             // 1 = 9 left in the tank and no gel item.
             r.inventory.slot(5) = ItemStack(items::PropulsionGel, 1);
             r.tweak = [](UseContext& c) { c.gunMode = 0; };
         },
         nullptr,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.inventory.count(items::PropulsionGel), 0);
             EXPECT_FLOAT_EQ(r.level.gelSpray[0], 9.0f);
         }},
        {"Creative sprays gel without drawing on the tank", DimId::Overworld, BlockId::Air, 0,
         items::LiquidDispersalGun, false,
         [](Rig& r) {
             r.player.mode = GameMode::Creative;
             // A level of 3.5 shows up either mistake: drawing one volley would leave 2.5, and a
             // refill would raise the level. No gel is carried either, so the spray must work
             // without any supply.
             r.level.gelSpray[0] = 3.5f;
             r.tweak = [](UseContext& c) { c.gunMode = 0; };
         },
         nullptr, [](Rig& r, const glm::ivec3&) { EXPECT_FLOAT_EQ(r.level.gelSpray[0], 3.5f); }},
        {"Jorv shots: a second within 0.3 s is ignored", DimId::Overworld, BlockId::Air, 0, items::JorvsPortalGun,
         false, none, "[JORV PORTAL] Walk into green for a new dimension. Right-click there opens a way home.",
         [](Rig& r, const glm::ivec3&) {
             // With a wait of 0.3 s, a refusal at 1.2 and a success at 1.35 place the first shot
             // later than 0.9 and no later than 1.05. The success comes only 0.15 s after the
             // refused press, so a refusal must not start the wait again.
             EXPECT_FALSE(r.use(1.2)) << "too soon";
             EXPECT_TRUE(r.use(1.35));
         }},
        {"the maze seals the Jorv gun", DimId::Dungeon, BlockId::Air, 0, items::JorvsPortalGun, false, none,
         "[JORV PORTAL] This dimension seals ordinary portal travel.", nothing},
        {"bus key as a client", DimId::Overworld, BlockId::Air, 0, items::DovUreziviBus, true, none,
         "[BUS] Asking the host to place the bus...", nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a rig of its own, so placed blocks, chat lines, travels and items from one
        // row cannot satisfy or spoil the checks of the next.
        Rig r(row.dim);
        // An item row presses the floor block itself, at height kFloor, while a block row presses
        // the block standing one higher. The normal chosen below follows from this: the top face
        // for the floor, the side towards negative z for the block.
        const glm::ivec3 cell = row.block == BlockId::Air ? glm::ivec3(0, kFloor, 0) : glm::ivec3(0, kFloor + 1, 0);
        if (row.block != BlockId::Air)
            r.put(cell, row.block, row.state);
        r.hold(row.held);
        r.joined = row.client;
        RaycastHit hit;
        hit.hit = true;
        hit.cell = cell;
        hit.normal = row.block == BlockId::Air ? glm::ivec3(0, 1, 0) : glm::ivec3(0, 0, -1);
        // The hit is handed to the rig ready-made, so a row does not depend on the player's eye
        // position or on the shape of the block being pressed.
        r.fixedHit = hit;
        // This has to come after the hit and the hand are set and before the gun's wrapper is
        // built, because the wrapper copies whatever tweak the row has put in place.
        row.setup(r);
        // The gun's next volley, read and written by the use below.
        double ready = 0.0;
        if (row.held == items::LiquidDispersalGun) {
            // The row's own tweak is copied out first. Calling r.tweak from inside the new
            // function would make it call itself without end, since r.tweak is the variable being
            // replaced.
            auto extra = r.tweak;
            r.tweak = [extra, &ready](UseContext& c) {
                // The context keeps a pointer to the local variable, which stays alive to the end
                // of this pass, so row checks that press again share the same ready time. It is
                // set before the row's tweak, which could therefore still replace it.
                c.gunReadyAt = &ready;
                // A row may have set no tweak, and calling an empty std::function throws
                // std::bad_function_call.
                if (extra)
                    extra(c);
            };
        }
        // Every row expects true, the refusals included: a press that only produced a line of
        // explanation still counts as handled and must not go on to another action.
        EXPECT_TRUE(r.use());
        if (row.line) {
            // Several rows give only the beginning of a line, such as the lock that ends before
            // its key's name, so this looks for a part of the chat text and not for a whole line.
            EXPECT_TRUE(r.said(row.line)) << "missing: " << row.line;
        }
        row.check(r, cell);
    }
}

TEST(UseActionsRules, EyeOfTheSecondNamesTheWay)
{
    struct Case {
        int dx, dz;
        const char* direction;
    };
    // North is negative z and east is positive x. An offset of 32 on both axes still reads as
    // straight down while 40 on both gives a diagonal, so the change lies between them. An axis
    // with no offset adds no word: (100, 0) is plain east.
    const Case cases[] = {
        {0, -100, "north"}, {0, 100, "south"}, {-100, 0, "west"}, {100, 0, "east"},
        {100, -100, "north-east"}, {-40, 40, "south-west"}, {32, -32, "straight down"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(eyeVisionLine(k.dx, k.dz, 140),
                  std::string("[EYE] The Eye of the Second pulls ") + k.direction + " toward a stronghold (140 blocks).");
    EXPECT_TRUE(sealsPortalTravel(DimId::Dungeon));
    EXPECT_FALSE(sealsPortalTravel(DimId::Overworld));
}

namespace {

// What a joined game asked of its host through the gameplay hook.
struct Asked {
    // The order of these fields matters: the recording hook fills the struct by position from its
    // own arguments, so moving a field here would silently put values in the wrong place or stop
    // the build.
    uint8_t kind = 0xFF;
    uint16_t item = 0xFFFF;
    int32_t count = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t entityType = 0xFF;
    uint32_t target = 0xFFFFFFFFu;
};

} // namespace

TEST(UseActions, ClientBallsAndEggsAskTheHost)
{
    const glm::ivec3 ground(0, kFloor, 0);
    // The release spot is the middle of the cell above the hit block, lifted by 0.05: for ground
    // (0, kFloor, 0) that is (0.5, kFloor + 1.05, 0.5).
    const glm::vec3 spot = glm::vec3(ground + glm::ivec3(0, 1, 0)) + glm::vec3(0.5f, 0.05f, 0.5f);
    struct Row {
        const char* name;
        ItemId held;
        int32_t element; // the dungeon element picked on the controller
        // The plain number is compared, 9 for the balls and 0 for the eggs, so renumbering the
        // action kinds fails here even if both sides of the code still agree with each other.
        uint8_t kind;
        EntityType entity;
        // Only the maze mobs carry the picked element here. The pig row picks element 6 as well
        // and must still send 0, so the choice on the controller does not leak into ordinary eggs.
        uint32_t target;
        const char* line; // null: none
    };
    const Row rows[] = {
        {"physics ball", items::PhysicsBall, 0, 9, EntityType::PhysicsBall, 0, nullptr},
        {"plain soft-body ball", items::SoftbodyBall, 0, 9, EntityType::SoftbodyBall, 0, nullptr},
        {"shaped soft-body ball", items::SoftbodyI + 2, 0, 9, EntityType::SoftbodyBall, 0, nullptr},
        {"pig egg", items::PigSpawnEgg, 6, 0, EntityType::Pig, 0, "[SPAWN EGG] Asking the host to hatch this mob..."},
        {"maze brute takes the element", items::DungeonBruteSpawnEgg, 6, 0, EntityType::DungeonBrute, 6,
         "[SPAWN EGG] Asking the host to hatch this mob..."},
        {"maze skitter takes the element", items::DungeonSkitterSpawnEgg, 9, 0, EntityType::DungeonSkitter, 9,
         "[SPAWN EGG] Asking the host to hatch this mob..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        r.joined = true;
        // Two are held so that a request for one item can be told apart from a request for the
        // whole stack.
        r.hold(row.held, 2);
        r.look(37.0f, 0.0f);
        // The context keeps a pointer to this controller and the hook writes to the list below by
        // reference, so both must outlive the press; they live to the end of the row.
        PlayerController controller(r.player);
        controller.spawnElement = row.element;
        std::vector<Asked> asked;
        r.tweak = [&](UseContext& c) {
            c.controller = &controller;
            c.requestGameplay = [&asked](net::GameplayActionKind kind, uint16_t item, int32_t count,
                                         const glm::vec3& pos, float yaw, uint8_t entityType, uint32_t target) {
                asked.push_back({static_cast<uint8_t>(kind), item, count, pos, yaw, entityType, target});
                return true;
            };
        };
        RaycastHit top;
        top.hit = true;
        top.cell = ground;
        top.normal = {0, 1, 0};
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        // An assertion and not an expectation, because the next line reads the first element and
        // an empty list would make that undefined behaviour.
        ASSERT_EQ(asked.size(), 1u);
        const Asked& a = asked[0];
        EXPECT_EQ(a.kind, row.kind);
        EXPECT_EQ(a.item, row.held);
        EXPECT_EQ(a.count, 1) << "one item of the stack";
        EXPECT_EQ(a.entityType, static_cast<uint8_t>(row.entity));
        EXPECT_EQ(a.target, row.target);
        EXPECT_NEAR(glm::distance(a.pos, spot), 0.0f, 1e-5f) << "on the hit face";
        EXPECT_FLOAT_EQ(a.yaw, 37.0f) << "the host turns eggs round itself";
        EXPECT_EQ(r.entityCount(), before) << "the client spawns nothing";
        EXPECT_EQ(r.held().count, 2) << "the host's answer takes the item";
        if (row.line) {
            EXPECT_TRUE(r.said(row.line));
        }
    }
}

TEST(UseActions, BallsAndEggsHatchOffline)
{
    const glm::ivec3 ground(0, kFloor, 0);
    RaycastHit top;
    top.hit = true;
    top.cell = ground;
    top.normal = {0, 1, 0};
    struct Row {
        const char* name;
        ItemId held;
        DimId dim;
        EntityType entity;
        int variant; // -1: the kind's own
        // A ball keeps the player's heading and a hatched mob is turned to face the player: with
        // the player at 20 degrees the ball must have 20 and the pig 200. The sum is compared as
        // it is, with no wrapping to a range.
        float yaw;   // relative to the player's
    };
    const Row rows[] = {
        {"physics ball", items::PhysicsBall, DimId::Overworld, EntityType::PhysicsBall, 0, 0.0f},
        {"plain soft-body ball", items::SoftbodyBall, DimId::Overworld, EntityType::SoftbodyBall, 0, 0.0f},
        {"L-shaped soft-body ball", items::SoftbodyL, DimId::Overworld, EntityType::SoftbodyBall, 7, 0.0f},
        {"I-shaped soft-body ball", items::SoftbodyI, DimId::Overworld, EntityType::SoftbodyBall, 1, 0.0f},
        {"pig egg", items::PigSpawnEgg, DimId::Overworld, EntityType::Pig, -1, 180.0f},
        {"maze caster egg outside the maze", items::DungeonCasterSpawnEgg, DimId::Overworld, EntityType::DungeonCaster,
         4, 180.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r(row.dim);
        r.hold(row.held, 2);
        r.look(20.0f, 0.0f);
        PlayerController controller(r.player);
        controller.spawnElement = 4;
        r.tweak = [&controller](UseContext& c) { c.controller = &controller; };
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        // The count has to be settled first: taking the last entity is only meaningful if exactly
        // one was added, and it relies on new entities going to the end of the list.
        ASSERT_EQ(r.entityCount(), before + 1);
        const Entity& e = r.dim->entities->entities().back();
        EXPECT_EQ(e.type, row.entity);
        if (row.variant >= 0) {
            EXPECT_EQ(e.variant, row.variant);
        }
        EXPECT_FLOAT_EQ(e.yaw, 20.0f + row.yaw);
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("the maze takes an egg only on a mob cell of its floor");
        Rig r(DimId::Dungeon);
        r.hold(items::PigSpawnEgg, 2);
        // The press is handled although nothing hatches, and the egg must stay in the stack. The
        // same floor cell works in the Overworld rows, so it is the maze's own rule that refuses
        // it here.
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        EXPECT_TRUE(r.said("[SPAWN EGG] No room to hatch that mob."));
        EXPECT_EQ(r.held().count, 2);
    }
}

TEST(UseActions, CagedAnimalReleases)
{
    const glm::ivec3 ground(0, kFloor, 0);
    const glm::vec3 spot = glm::vec3(ground + glm::ivec3(0, 1, 0)) + glm::vec3(0.5f, 0.05f, 0.5f);
    RaycastHit top;
    top.hit = true;
    top.cell = ground;
    top.normal = {0, 1, 0};
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    // A value that is not a default, so a release or a request that drops part of the animal's
    // record can be noticed when the whole record is compared further down.
    cow.familyId = 77;
    // Builds a new stack with the same cow on each call, so it serves both as the slot's content
    // and as the untouched value to compare with after the press.
    const auto cage = [&cow] {
        ItemStack s(items::AnimalCage, 1);
        s.caged = cow;
        return s;
    };
    {
        SCOPED_TRACE("offline: the animal comes out where the ray hit, the cage is left empty");
        Rig r;
        r.inventory.slot(0) = cage();
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        ASSERT_EQ(r.entityCount(), before + 1);
        const Entity& e = r.dim->entities->entities().back();
        EXPECT_EQ(e.type, EntityType::Cow);
        EXPECT_NEAR(glm::distance(e.pos, spot), 0.0f, 1e-4f);
        // The last chat line is compared in full, so the release must also be the last thing said,
        // and it names the biome the animal came out in.
        EXPECT_EQ(r.chat.transcript().back(), "[CAGE] Animal released in Plains");
        EXPECT_EQ(r.held().id, items::EmptyAnimalCage);
        EXPECT_FALSE(r.held().hasCagedAnimal());
    }
    {
        SCOPED_TRACE("Creative keeps the animal in its cage");
        Rig r;
        r.player.mode = GameMode::Creative;
        r.inventory.slot(0) = cage();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        EXPECT_EQ(r.held(), cage());
    }
    {
        SCOPED_TRACE("no room: the animal stays caged");
        Rig r;
        // The stone fills the very cell the animal would be released into, so no size of body
        // could fit.
        r.put(ground + glm::ivec3(0, 1, 0), BlockId::Stone);
        r.inventory.slot(0) = cage();
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        EXPECT_TRUE(r.said("[CAGE] There is not enough room to release this animal."));
        EXPECT_EQ(r.entityCount(), before);
        EXPECT_EQ(r.held(), cage());
    }
    {
        // The room asked is the animal's own body, the same the host asks of a guest.
        struct Case {
            const char* what;
            float age;
            uint8_t bodySize;
            // With the release spot at kFloor + 1.05, a stone two above the ground block leaves
            // 0.95 of headroom, too little for the adult but enough for the calf with its negative
            // age. A stone one cell aside begins 0.5 from the middle, which stops body size 220
            // and lets 100 through.
            glm::ivec3 stone; // one block near the release spot
            bool released;
        };
        const Case cases[] = {
            {"an adult cow under a ceiling two blocks up", 0.0f, 100, ground + glm::ivec3(0, 2, 0), false},
            {"a calf fits under it", -100.0f, 100, ground + glm::ivec3(0, 2, 0), true},
            {"a broad cow beside a block", 0.0f, 220, ground + glm::ivec3(1, 1, 0), false},
            {"a plain cow beside it", 0.0f, 100, ground + glm::ivec3(1, 1, 0), true},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            Rig r;
            r.put(k.stone, BlockId::Stone);
            CagedAnimalData animal = cow;
            animal.age = k.age;
            animal.traits.bodySize = k.bodySize;
            r.inventory.slot(0) = ItemStack(items::AnimalCage, 1);
            r.inventory.slot(0).caged = animal;
            const size_t before = r.entityCount();
            ASSERT_TRUE(r.use(1.0, false, true, &top));
            // Both outcomes are checked in two ways, by the number of entities and by the refusal
            // line, so an animal that appears together with a refusal, or neither of the two,
            // fails.
            EXPECT_EQ(r.entityCount(), before + (k.released ? 1 : 0));
            EXPECT_EQ(r.said("[CAGE] There is not enough room to release this animal."), !k.released);
        }
    }
    {
        SCOPED_TRACE("a client asks once, then waits for the host's answer");
        Rig r;
        r.joined = true;
        r.inventory.slot(0) = cage();
        // Stands for the one release that may be under way. The hook refuses while it is filled
        // and nothing in this block empties it, so the second press meets a host that has not
        // answered yet.
        std::optional<CagedAnimalData> pending;
        std::vector<glm::vec3> asked;
        r.tweak = [&](UseContext& c) {
            c.requestCageRelease = [&](const glm::vec3& pos, const CagedAnimalData& animal) {
                if (pending)
                    return false;
                pending = animal;
                asked.push_back(pos);
                return true;
            };
        };
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
        EXPECT_EQ(r.chat.transcript().back(), "[CAGE] Asking the host to release this animal...");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NEAR(glm::distance(asked[0], spot), 0.0f, 1e-5f);
        EXPECT_EQ(pending, std::optional<CagedAnimalData>(cow));
        // The hook returns false this time. The press must still count as handled, with the
        // waiting line instead of the asking one, and no second position may be recorded.
        ASSERT_TRUE(r.use(2.0, false, true, &top));
        EXPECT_EQ(r.chat.transcript().back(), "[CAGE] Waiting for the host to finish the current release.");
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(r.entityCount(), before) << "the host releases it";
        EXPECT_EQ(r.held(), cage()) << "the cage empties with the host's answer";
    }
}

TEST(UseActions, CarvingToolsAndTheChamberButtonReachTheirSteps)
{
    {
        SCOPED_TRACE("the chamber button goes to the button step, which may pass it on");
        // The hook's answer must come back unchanged as the result of the press: true ends it
        // there, false leaves it unhandled. Either way the button's cell is reported once.
        for (const bool taken : {true, false}) {
            Rig r;
            const glm::ivec3 button(0, kFloor + 1, 0);
            r.put(button, BlockId::CrucibleButton);
            RaycastHit hit;
            hit.hit = true;
            hit.cell = button;
            hit.normal = {0, 0, -1};
            std::vector<glm::ivec3> pressed;
            r.tweak = [&](UseContext& c) {
                c.pressChamberButton = [&](const glm::ivec3& cell) {
                    pressed.push_back(cell);
                    return taken;
                };
            };
            EXPECT_EQ(r.use(1.0, false, true, &hit), taken);
            EXPECT_EQ(pressed, std::vector<glm::ivec3>{button});
            RaycastHit missed = hit;
            // The cell and the normal are left as they were and only the flag is cleared, so a
            // step that reads the cell without looking at the flag first would be caught.
            missed.hit = false;
            r.use(2.0, false, true, &missed);
            EXPECT_EQ(pressed.size(), 1u) << "a ray that hit nothing presses nothing";
        }
    }
    {
        SCOPED_TRACE("no plan, no carving: the press goes on to the hands");
        Rig r;
        r.hold(items::FirePickaxe);
        int carved = 0;
        // The hook only counts its calls. The context carries no carving plan, so the count must
        // stay 0 and the press must come back as not handled.
        r.tweak = [&carved](UseContext& c) { c.carve = [&carved](const glm::ivec3&, uint16_t) { ++carved; }; };
        RaycastHit top;
        top.hit = true;
        top.cell = {0, kFloor, 0};
        top.normal = {0, 1, 0};
        EXPECT_FALSE(r.use(1.0, false, true, &top));
        EXPECT_EQ(carved, 0);
    }
}

TEST(UseActionsRules, ElementalToolsRepeatWhileHeld)
{
    EXPECT_TRUE(ElementalGear::shouldRepeatUse(true, true, 10.0, -100.0, 0.12));
    // The waiting time is 0.12 s. At 10.05 only 0.05 s have passed since 10.0 and the held button
    // is refused; at 10.13 it is 0.13 s and the use repeats. A fresh press skips the wait, but
    // when the first argument is false even a fresh press after a long pause does nothing.
    EXPECT_FALSE(ElementalGear::shouldRepeatUse(true, false, 10.05, 10.0, 0.12));
    EXPECT_TRUE(ElementalGear::shouldRepeatUse(true, false, 10.13, 10.0, 0.12));
    EXPECT_TRUE(ElementalGear::shouldRepeatUse(true, true, 10.01, 10.0, 0.12)) << "a fresh press works at once";
    EXPECT_FALSE(ElementalGear::shouldRepeatUse(false, true, 10.0, -100.0, 0.12));
}

// A catch brings its fish, the fishing score g x (g + 1), the health stat g x
// 0.2 and the line of its grade; the Scatling sea counts its catches.
TEST(UseActions, FishingCatchesScoreByGrade)
{
    struct Case {
        int grade;
        DimId dim;
        int fish;
        int32_t score;
        const char* line;
        uint32_t scatlingCatches;
    };
    const Case cases[] = {
        {1, DimId::Overworld, 1, 2, "[FISHING] CAUGHT! +1 ", 0},
        {2, DimId::Overworld, 2, 6, "[FISHING] GREAT CATCH! +2 ", 0},
        {3, DimId::Overworld, 3, 12, "[FISHING] BULLSEYE! +3 ", 0},
        {2, DimId::Poop, 2, 6, "[FISHING] GREAT CATCH! +2 ", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        Rig r(k.dim);
        r.hold(items::FishingRod);
        // Starting from 10 shows that the score is added and not written over: grade 3 must give
        // 10 + 3 x 4 = 22.
        r.player.xp = 10;
        FishingGame game;
        UseContext c = r.context();
        c.fishing = &game;
        // The sea's catch is judged where the line went in, before the cast is counted.
        const ItemId caught = k.dim == DimId::Poop
                                  ? ScatlingContent::fishingReward(c.worldSeed, game.bobber(), r.state.fishingCatches)
                                  : items::RawFish;
        // The catch is landed directly, without casting or waiting, so the grade is the row's own.
        // The expected sea catch had to be worked out before this call, because the call raises
        // the counter that the draw depends on.
        userows::landCatch(c, k.grade);
        // A stronghold map comes as a single item whatever the grade; any other catch brings as
        // many as the grade, so grade 2 gives two.
        EXPECT_EQ(r.inventory.count(caught), caught == items::ScatlingStrongholdMap ? 1 : k.fish);
        EXPECT_EQ(r.player.xp, 10 + k.score);
        EXPECT_NEAR(r.player.healthStat.xp, 0.2f * static_cast<float>(k.grade), 1e-5f);
        EXPECT_TRUE(r.said(k.line));
        EXPECT_EQ(r.state.fishingCatches, k.scatlingCatches);
    }
    {
        SCOPED_TRACE("a strike before the bite: only the line");
        Rig r;
        r.hold(items::FishingRod);
        // The water is in a small world of its own and not in the rig's; the cast is given this
        // one to find where the line lands. It is a strip from x 3 to 20 at height 64, along the
        // direction of the throw.
        World pond;
        for (int x = 3; x <= 20; ++x)
            pond.setBlock(x, 64, 0, BlockId::Water);
        FishingGame game;
        // A cast needs its charge first: eight steps of 0.1 s hold it for 0.8 s before the line is
        // thrown.
        game.beginCharge();
        for (int k = 0; k < 8; ++k)
            game.update(0.1f);
        ASSERT_TRUE(game.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u));
        r.tweak = [&game](UseContext& c) { c.fishing = &game; };
        // The game is passed in through the tweak straight after the cast, with no time in
        // between, so this press can only be a strike before any bite. It has to end the attempt
        // without fish or score.
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.said("[FISHING] The fish got away."));
        EXPECT_EQ(r.inventory.count(items::RawFish), 0);
        EXPECT_EQ(r.player.xp, 0);
    }
}

// Bone meal's planned changes land only on cells that still hold what the plan
// expects; growth stages keep the block; a client changes nothing itself.
TEST(UseActions, BoneMealGrowthLandsWhereExpected)
{
    const glm::ivec3 open(1, kFloor + 1, 1);
    const glm::ivec3 taken(2, kFloor + 1, 1);
    const glm::ivec3 crop(3, kFloor + 1, 1);
    Flora::TickOutput out;
    // Each edit names its cell, the block that must still be there and the block to put. The first
    // finds air and becomes tall grass; the second also expects air but finds the stone placed
    // below, so its dandelion must be dropped.
    out.edits.push_back({open, BlockId::Air, BlockId::TallGrass});
    out.edits.push_back({taken, BlockId::Air, BlockId::Dandelion});
    // Growth of a crop is given as a stage and not as a block: stage 2 is stored in the cell's
    // state, so the block stays the same while the state goes from 0 to 2.
    out.cropGrown.emplace_back(crop, 2);
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "client" : "host or single player");
        Rig r;
        // The same plan is applied with and without a host elsewhere. As a client the grass cell
        // must stay air and the crop at state 0, since the plan is not the client's to carry out.
        r.joined = joined;
        r.put(taken, BlockId::Stone);
        r.put(crop, BlockId::SweetPotatoCrop0, 0);
        UseContext c = r.context();
        applyBoneMealOutput(c, out, 7u);
        EXPECT_EQ(r.at(open), joined ? BlockId::Air : BlockId::TallGrass);
        EXPECT_EQ(r.at(taken), BlockId::Stone);
        EXPECT_EQ(r.at(crop), BlockId::SweetPotatoCrop0);
        EXPECT_EQ(r.stateAt(crop), joined ? 0 : 2);
    }
    {
        SCOPED_TRACE("bone meal on stone grows nothing and is kept");
        Rig r;
        r.hold(items::BoneMeal, 3);
        // Aims at the floor block under the open cell, which is (1, kFloor, 1). The press must
        // come back as not handled, so that other actions may still use it, and all three bone
        // meals must be left.
        r.lookAtTop(open - glm::ivec3(0, 1, 0));
        EXPECT_FALSE(r.use());
        EXPECT_EQ(r.held().count, 3);
    }
}

// The float's bite and a bite left unanswered each tell the player: the bite
// with a splash of particles and a chime, the lost fish with a line and a thud.
// Each sound has a recording of its own pitch, so another sound or volume mixes
// to other samples.
TEST(UseActions, FishingBiteAndASlippedFishAreSignalled)
{
    audiotest::ScratchDir sounds;
    // The position in this list sets the pitch of each recording: 310, 500 and 690 Hz. The files
    // take their names from the sound bank, so the audio manager finds them under the same names
    // it plays.
    const SoundId recorded[] = {SoundId::Pickup, SoundId::Hurt, SoundId::BowShoot};
    for (size_t i = 0; i < std::size(recorded); ++i)
        audiotest::writeMono(sounds.file(std::string(SoundBank::name(recorded[i])) + ".wav"),
                             audiotest::tone(2048, 310.0f + 190.0f * static_cast<float>(i), 0.5f));
    // Mixes 4096 stereo frames into 2 x 4096 samples, left and right in turn. Both managers go
    // through the same number of frames, so equal sounds give equal buffers.
    auto mixOf = [](AudioManager& audio) {
        std::vector<int16_t> out(2 * 4096);
        audio.mix(out.data(), 4096);
        return out;
    };
    struct Case {
        const char* what;
        // The phase that the last pass must bring about. Everything is measured on that one pass,
        // so the phase must be reached by time alone, with no button pressed.
        FishingGame::Phase until; // the passes run until the game is in this phase
        size_t particles;
        SoundId sound;
        float volume;
        const char* line; // nullptr: no line
    };
    const Case cases[] = {
        {"the float bites", FishingGame::Phase::Bite, 30, SoundId::Pickup, 0.5f, nullptr},
        {"the bite runs out", FishingGame::Phase::Resolved, 0, SoundId::Hurt, 0.28f,
         "[FISHING] Too slow-the fish slipped off the hook."}, // the chat draws the dash plain
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r;
        r.hold(items::FishingRod);
        World pond;
        for (int x = 3; x <= 20; ++x)
            pond.setBlock(x, 64, 0, BlockId::Water);
        FishingGame game;
        game.beginCharge();
        for (int n = 0; n < 8; ++n)
            game.update(0.1f);
        ASSERT_TRUE(game.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u));
        ParticleSystem particles;
        UseContext c = r.context();
        c.fishing = &game;
        c.particles = &particles;
        // Up to the pass before the change, then the pass that makes it, alone.
        int passes = 0;
        // A copy of the game is run ahead to count the steps to the wanted phase, and the real
        // game then goes through the same steps from the same state. The count includes the step
        // that makes the change. The limit of 200 steps of 0.05 s is 10 s and keeps a phase that
        // never comes from looping for ever.
        for (FishingGame probe = game; probe.phase() != k.until && passes < 200; ++passes)
            probe.update(0.05f);
        ASSERT_LT(passes, 200);
        // Runs one pass fewer than were counted. If the probe needed 40 steps, 39 are made here
        // and the fortieth is made below, with the sound attached.
        for (int n = 0; n + 1 < passes; ++n)
            userows::fishingPass(c, false, 0.05f);
        // Clears what the earlier passes may have left, so the count of 30 or 0 belongs to the
        // final pass alone.
        particles.particles.clear();
        // The audio manager is attached only now, so that no earlier sound can still be ringing in
        // the mix that is compared.
        AudioManager audio;
        audio.initOffline(sounds.path.string(), false);
        c.audio = &audio;
        userows::fishingPass(c, false, 0.05f);
        EXPECT_EQ(game.phase(), k.until);
        EXPECT_EQ(particles.particles.size(), k.particles);
        for (const ParticleSystem::P& p : particles.particles)
            EXPECT_LT(glm::distance(p.pos, game.bobber()), 1.0f);
        // The expected sound comes from a second manager that reads the same recordings and plays
        // the wanted sound at the wanted volume. Comparing the samples therefore checks the choice
        // of sound and its volume together.
        AudioManager want;
        want.initOffline(sounds.path.string(), false);
        want.play(k.sound, k.volume);
        const std::vector<int16_t> heard = mixOf(audio), expected = mixOf(want);
        // Two silent buffers would also be equal; a peak above zero proves that the recording was
        // found and really played.
        ASSERT_GT(audiotest::peak(expected.data(), expected.size()), 0);
        EXPECT_EQ(heard, expected);
        // Looks through the whole chat of this rig, so for the bite it also proves that none of
        // the earlier passes said anything about fishing.
        EXPECT_EQ(r.said("[FISHING]"), k.line != nullptr);
        if (k.line) {
            EXPECT_TRUE(r.said(k.line));
        }
    }
}

// A joined game's catch is asked of the host with its grade and where the line
// went in: the fish, the score and the sea's draw are the host's to hand; only
// the guest's own stat and achievement move here.
TEST(UseActions, AJoinedCatchAsksTheHostAndAddsNothingItself)
{
    struct Case {
        const char* what;
        DimId dim;
        // This is the hook's return value. The hook records the request in either case, so one
        // entry is expected even in the row where the host cannot be asked; only the line to the
        // player differs.
        bool sent; // the host could be asked
        const char* line;
    };
    const Case cases[] = {
        {"a catch in the sea, asked", DimId::Poop, true, nullptr},
        {"a catch by the pond, asked", DimId::Overworld, true, nullptr},
        {"a catch while the host cannot be asked", DimId::Overworld, false,
         "[FISHING] The host could not be asked for the catch."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r(k.dim);
        r.joined = true;
        r.hold(items::FishingRod);
        r.player.xp = 10;
        FishingGame game;
        // Hides the type of the same name above within this test and keeps just what a catch
        // sends. The grade travels in the argument that carries the entity type for eggs and
        // balls.
        struct Asked {
            uint8_t kind;
            uint8_t grade;
            glm::vec3 pos;
        };
        std::vector<Asked> asked;
        UseContext c = r.context();
        c.fishing = &game;
        c.requestGameplay = [&](net::GameplayActionKind kind, uint16_t, int32_t, const glm::vec3& pos, float,
                                uint8_t type, uint32_t) {
            asked.push_back({static_cast<uint8_t>(kind), type, pos});
            return k.sent;
        };
        r.level.achievements = 0;
        // It has to be a named object: an unnamed one would be destroyed at the end of this
        // statement, before the catch is landed. Bound to this level's fields, an achievement
        // granted by mistake would show up in the check below.
        const AchievementBinding bound({&r.level.achievements, &r.level.achievementsHigh, {}, {}, {}});
        // The best grade is used, which alone would give three fish, a score of 12 and 0.6 on the
        // health stat. All of these must stay at their starting values here.
        userows::landCatch(c, 3);
        EXPECT_EQ(r.level.achievements, 0u) << "the fishing achievement comes with the host's answer";
        ASSERT_EQ(asked.size(), 1u);
        // The number itself is checked, so a change in the numbering of the action kinds is
        // noticed here and not first between two games.
        EXPECT_EQ(asked[0].kind, 25);
        EXPECT_EQ(asked[0].grade, 3);
        // The place is compared exactly, without a tolerance, because it has to be the game's own
        // bobber position passed on untouched.
        EXPECT_EQ(asked[0].pos, game.bobber());
        EXPECT_EQ(r.inventory.count(items::FishingRod), 1);
        // Covers the pond's fish and the catches of the sea in one list, so no row can add a fish
        // under another name. The map is in it because a draw from the sea can give that instead
        // of a fish.
        for (const ItemId fish : {items::RawFish, items::StoolEel, items::CornCarp, items::DungMinnow,
                                  items::ScatlingStrongholdMap})
            EXPECT_EQ(r.inventory.count(fish), 0) << "its game adds no fish";
        EXPECT_EQ(r.player.xp, 10) << "nor the score";
        EXPECT_EQ(r.state.fishingCatches, 0u) << "nor draws from the sea";
        EXPECT_EQ(r.player.healthStat.xp, 0.0f) << "the stat rises with the host's answer";
        EXPECT_FALSE(r.said("BULLSEYE")) << "the line comes with the host's answer";
        if (k.line != nullptr) {
            EXPECT_TRUE(r.said(k.line));
        }
    }
}

// The Crucible Labs pedestal hands its portal device to a player of its own
// world; a joined game asks its host for it, at the pedestal, and adds none.
TEST(UseActions, ThePedestalsPortalDeviceIsAskedOfTheHostWhenJoined)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        Rig r;
        r.joined = joined;
        const glm::ivec3 cell(2, kFloor + 1, -3);
        r.put(cell, BlockId::CruciblePedestal);
        // No hit is passed in this test: the player is turned towards the pedestal and the press
        // has to find it.
        r.lookAt(cell);
        std::vector<std::pair<uint8_t, glm::vec3>> asked;
        // The hook is present for the lone player as well, so the empty list expected there proves
        // that the host is not asked, and not merely that nobody could be asked.
        r.tweak = [&asked](UseContext& c) {
            c.requestGameplay = [&asked](net::GameplayActionKind kind, uint16_t, int32_t, const glm::vec3& pos, float,
                                         uint8_t, uint32_t) {
                asked.emplace_back(static_cast<uint8_t>(kind), pos);
                return true;
            };
        };
        EXPECT_TRUE(r.use());
        EXPECT_EQ(r.inventory.count(items::PortalGun), joined ? 0 : 1);
        ASSERT_EQ(asked.size(), joined ? 1u : 0u);
        if (joined) {
            EXPECT_EQ(asked[0].first, static_cast<uint8_t>(net::GameplayActionKind::BlockGift));
            // The request carries the middle of the pedestal's cell, not the player's place: for
            // the cell (2, kFloor + 1, -3) that is (2.5, kFloor + 1.5, -2.5).
            EXPECT_EQ(asked[0].second, glm::vec3(cell) + glm::vec3(0.5f));
        }
    }
}

namespace tevak2::useactions {

// Some visions crack the Eye, most leave it whole: the draw is a fair one.
TEST(UseActionsRules, TheEyeOfTheSecondSometimesCracksAfterAVision)
{
    int cracked = 0;
    // The multiplier is odd and the product wraps at 32 bits, so the 1000 inputs are all different
    // and spread over the whole range instead of being small neighbouring numbers. The inputs are
    // fixed, so the count is the same on each run.
    for (uint32_t draw = 0; draw < 1000; ++draw)
        cracked += eyeCracksAfterVision(draw * 2654435761u) ? 1 : 0;
    // The bounds leave room around the share: more than 10% and fewer than 30% of the visions may
    // crack the Eye.
    EXPECT_GT(cracked, 100);
    EXPECT_LT(cracked, 300);
}

} // namespace tevak2::useactions

// Bone meal on a ripe sapling: the host (or a lone player) grows the tree, a
// guest asks its host for it with one use of the sapling.
TEST(UseActions, BoneMealOnARipeSaplingGrowsOrAsksTheHost)
{
    const glm::ivec3 sapling(1, kFloor + 1, 1);
    Flora::TickOutput out;
    // The plan only reports that this sapling is ready, with the kind that was seen there; growing
    // the tree is left to the code that applies the plan.
    out.readyTrees.emplace_back(sapling, BlockId::GoldwoodSapling);
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "client" : "host or single player");
        Rig r;
        r.joined = joined;
        // The soil goes in first, directly under the sapling, so the sapling stands on planting
        // ground and not on the rig's bare floor.
        r.put(sapling - glm::ivec3(0, 1, 0), BlockId::TilledSakuraGrass);
        r.put(sapling, BlockId::GoldwoodSapling, 2);
        UseContext c = r.context();
        // The plan is applied directly and no ray is cast, so the hit that a real press would
        // leave in the context is filled in by hand for the guest's use of the sapling.
        c.hit.hit = true;
        c.hit.cell = sapling;
        applyBoneMealOutput(c, out, 7u);
        // The sapling's block must be gone for the host and still there for the guest. The
        // comparison asks only that the tree replaced the sapling, not which block stands there
        // now.
        EXPECT_EQ(r.at(sapling) == BlockId::GoldwoodSapling, joined) << "only the host grows it";
        // The guest's request is found as one pending edit in its client; a host that grows the
        // tree itself must leave that queue empty.
        EXPECT_EQ(r.client.pendingEditCount(), joined ? 1u : 0u) << "the guest's ask of its host";
    }
}
