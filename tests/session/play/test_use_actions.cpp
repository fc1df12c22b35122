// The right-button actions on a small world: what using each kind of block
// changes in the world, the inventory and the screen; what the item in hand
// does (buckets, fire, bottles, thrown and shot items, seeds, tools, eggs);
// and the refusals: nothing in reach, no use allowed, the wrong mode, a client
// that only asks the host.


#include "UseActionsRig.h"

#include "audio/AudioManager.h"
#include "support/AudioTestSupport.h"

#include "game/progression/AdventureJournal.h"
#include "server/BlockDrops.h"
#include "world/dynamics/FireSystem.h"
#include "world/machines/PowerGrid.h"
#include "world/structures/LootKind.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

using namespace tevak2;
using namespace tevak2::useactions;


// One press with an empty hand is made for each row on a fresh Rig, so no row sees the chat,
// screen or world left by another. The row's check then reads the results from the Rig and the
// block's cell.
TEST(UseActions, BlocksChangeTheWorldAndTheScreen)
{
    // Each row: the block in front (at eye level, two ahead), what is held,
    // the day clock; then what must hold after one use.
    struct Row {
        const char* name;
        BlockId block;
        uint8_t state;
        // The day clock runs as a fraction: 0.5 is day, 0.8 is night and 0.25 is the morning a
        // sleeper wakes to. Rows that do not care about the hour use 0.5.
        float time;
        std::function<void(Rig&, const glm::ivec3&)> check;
    };
    const Row rows[] = {
        {"current turns", BlockId::ZodazedFall, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_TRUE(r.said("[CURRENT] Up | 8 blocks/second | Use again to change direction."));
         }},
        {"compact current is faster", BlockId::CompactZodazedFall, 5, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             // The facing has six values, 0 to 5, so one step on from 5 comes back to 0. The
             // compact block's 32 blocks a second is four times the plain one's 8.
             EXPECT_EQ(r.stateAt(c), 0) << "East wraps round to Down";
             EXPECT_TRUE(r.said("[CURRENT] Down | 32 blocks/second"));
         }},
        {"the vibraphone opens its keyboard", BlockId::VibraphoneBlock, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.keyboards, 1);
             EXPECT_EQ(r.pages, 0);
             // captured is an optional, so this fails both when the pointer was captured and when
             // nobody touched it at all.
             EXPECT_EQ(r.captured, std::optional<bool>(false)) << "the pointer is released";
         }},
        {"the crystal bookcase opens its page", BlockId::CrystalBookcase, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.pages, 1);
             EXPECT_EQ(r.keyboards, 0);
         }},
        {"bed by day sets the spawn only", BlockId::Bed, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_TRUE(r.level.campfireSpawnValid);
             EXPECT_EQ(glm::ivec3(r.level.campfireSpawnX, r.level.campfireSpawnY, r.level.campfireSpawnZ), c);
             // By day the spawn is set but the clock must stay where it was; the night row below
             // is the one that moves it.
             EXPECT_FLOAT_EQ(r.timeOfDay, 0.5f);
             EXPECT_TRUE(r.said("[BED] Spawn set. You can sleep here when night falls."));
         }},
        {"bed at night skips to morning", BlockId::Bed, 0, 0.8f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_FLOAT_EQ(r.timeOfDay, 0.25f);
             EXPECT_TRUE(r.said("[BED] Spawn set. Night skipped to morning."));
         }},
        {"chest opens its container", BlockId::Chest, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_TRUE(r.screen->isOpen());
             EXPECT_NE(r.dim->containers.get(c), nullptr) << "an empty container is made for the screen";
             EXPECT_EQ(r.captured, std::optional<bool>(false)) << "the pointer is released";
         }},
        {"furnace opens", BlockId::Furnace, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_TRUE(r.screen->isOpen());
             EXPECT_NE(r.dim->containers.get(c), nullptr);
         }},
        {"distiller opens and explains", BlockId::Distiller, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_TRUE(r.screen->isOpen());
             EXPECT_TRUE(r.said("[DISTILLER]"));
         }},
        {"crafting table opens the grid", BlockId::CraftingTable, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_TRUE(r.screen->isOpen());
             // The screen opens here as for a chest, but no container may appear at the cell, or
             // an empty one would be kept for a block that stores nothing.
             EXPECT_EQ(r.dim->containers.get(c), nullptr) << "a table keeps no stacks";
         }},
        {"gadget factory without its rear stays shut", BlockId::GadgetFactoryFront, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_FALSE(r.screen->isOpen());
             EXPECT_TRUE(r.said("[GADGET FACTORY] Missing rear block."));
         }},
        {"lit campfire with an empty hand anchors the spawn", BlockId::CampfireLit, 0, 0.5f,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_TRUE(r.level.campfireSpawnValid);
             EXPECT_EQ(r.level.campfireSpawnX, c.x);
             EXPECT_TRUE(r.said("[SPAWN] Respawn set at this lit campfire."));
         }},
        {"Jade gate travels", BlockId::JadeDimensionalGate, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             // The size is asserted first, because reading travels[0] from an empty list would be
             // undefined.
             ASSERT_EQ(r.travels.size(), 1u);
             EXPECT_EQ(r.travels[0], DimId::Jade);
         }},
        {"plain stone does nothing", BlockId::Stone, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_FALSE(r.screen->isOpen());
             EXPECT_TRUE(r.chat.transcript().empty());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, row.block, row.state);
        // A bed takes two cells. The half that is used lies at the cell with the row's state, the
        // other one step along z with state 8, and the spawn is checked against the used half.
        if (row.block == BlockId::Bed)
            r.put(cell + glm::ivec3(0, 0, 1), BlockId::Bed, 8); // its head, facing 0
        r.timeOfDay = row.time;
        r.hold(ITEM_NONE);
        r.lookAt(cell, {0.5f, 0.2f, 0.5f}); // low enough for the campfire's model
        const bool applied = r.use();
        // A press that only earns a message still counts as applied, as with the factory that
        // lacks its rear. Stone is the one row where the press must come back unused.
        EXPECT_EQ(applied, row.block != BlockId::Stone);
        row.check(r, cell);
    }
}

// Every block that opens a screen sounds at the block as it opens, and a
// machine's container learns what machine it belongs to even when the machine
// came with the world rather than being placed.
TEST(UseActions, ScreenBlocksSoundAsTheyOpenAndAMachineKnowsItsContainer)
{
    // Two ordinary screen blocks and two from the Jade machines' side go through the same steps;
    // isMachine decides below which of them must also remember their type.
    for (const BlockId block : {BlockId::CraftingTable, BlockId::Chest, BlockId::InfernoForge,
                                BlockId::SaturationChamber}) {
        SCOPED_TRACE(BlockRegistry::get(block).name);
        audiotest::ScratchDir sounds;
        // The scratch folder holds this one sound, a constant level of 1000 for 44100 samples, so
        // any nonzero peak in the mix means the opening played it. A constant wave has no silent
        // start that a short mix could land on.
        audiotest::writeMono(sounds.file("place.wav"), audiotest::constant(44100, 1000));
        AudioManager audio;
        audio.initOffline(sounds.path.string(), false);
        Rig r;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, block);
        r.hold(ITEM_NONE);
        r.lookAt(cell);
        // tweak changes the UseContext before the actions run. The lambda keeps a reference to
        // audio, which is declared before the Rig and so outlives it.
        r.tweak = [&audio](UseContext& c) { c.audio = &audio; };
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.screen->isOpen());
        // The mix is stereo with two samples a frame, so 256 frames need 512 values.
        std::vector<int16_t> out(2 * 256);
        audio.mix(out.data(), 256);
        EXPECT_GT(audiotest::peak(out.data(), out.size()), 0) << "the opening is heard";
        if (JadeMachines::isMachine(block)) {
            ASSERT_NE(r.dim->containers.get(cell), nullptr);
            EXPECT_EQ(JadeMachines::rememberedType(*r.dim->containers.get(cell)), block);
        }
    }
    // A joined guest's copy is the host's to fill: its own opening writes nothing into it.
    Rig guest;
    // joined makes the Rig a guest's game. The screen still needs a container to show, so one is
    // made at the cell, but its remembered type must read Air because the machine's name was not
    // written into it.
    guest.joined = true;
    const glm::ivec3 cell(0, kFloor + 1, 0);
    guest.put(cell, BlockId::SaturationChamber);
    guest.hold(ITEM_NONE);
    guest.lookAt(cell);
    ASSERT_TRUE(guest.use());
    EXPECT_TRUE(guest.screen->isOpen());
    ASSERT_NE(guest.dim->containers.get(cell), nullptr);
    EXPECT_EQ(JadeMachines::rememberedType(*guest.dim->containers.get(cell)), BlockId::Air);
}

// Sleeping and respawning share one rule: a bed or campfire the respawn would
// refuse sets no spawn, says why, and leaves an earlier spawn and the night alone.
TEST(UseActions, SpawnIsSetOnlyWhereTheRespawnWouldWake)
{
    // set is the verdict expected from the use and from the respawn rule alike, and line is the
    // start of the message that goes with it.
    struct Row {
        const char* name;
        BlockId block;
        int coverAt; // height above the anchor of a leaf block, 0 none
        bool set;
        const char* line;
    };
    // Leaves at height 1 and at height 2 are tried separately for the bed, since either one of the
    // two cells above it is enough to refuse the spawn.
    const Row rows[] = {
        {"bed in the open", BlockId::Bed, 0, true, "[BED] Spawn set. Night skipped to morning."},
        {"bed with leaves on it", BlockId::Bed, 1, false, "[BED] Spawn not set: the two blocks above this bed"},
        {"bed under a leaf roof", BlockId::Bed, 2, false, "[BED] Spawn not set: the two blocks above this bed"},
        {"campfire in the open", BlockId::CampfireLit, 0, true, "[SPAWN] Respawn set at this lit campfire."},
        {"campfire under leaves", BlockId::CampfireLit, 2, false, "[SPAWN] Respawn not set: the two blocks above"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, row.block);
        if (row.block == BlockId::Bed)
            r.put(cell + glm::ivec3(0, 0, 1), BlockId::Bed, 8);
        if (row.coverAt > 0)
            r.put(cell + glm::ivec3(0, row.coverAt, 0), BlockId::LeavesOak);
        r.level.campfireSpawnValid = true; // an earlier spawn elsewhere
        // The earlier spawn has x 5 and the new anchor has x 0, so this one coordinate tells later
        // whether the spawn was moved or left alone.
        r.level.campfireSpawnX = 5;
        r.timeOfDay = 0.8f;
        r.hold(ITEM_NONE);
        // The hit is given directly instead of being found by a ray, so the leaves above the
        // anchor cannot get in the way of the aim.
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = glm::ivec3(0, 1, 0);
        // A refusal still uses up the press: the player gets the reason, and the press does not
        // fall through to another action.
        EXPECT_TRUE(r.use());
        EXPECT_TRUE(r.said(row.line)) << r.chat.transcript().back();
        bool bed = false;
        // The same cell is put to the rule the respawn uses. If sleeping and respawning came to
        // judge a cell differently, a row would fail here even though its message was right. The
        // value of bed is not looked at.
        EXPECT_EQ(spawnAnchorUsable(r.world(), cell, bed), row.set) << "the respawn's own verdict";
        EXPECT_EQ(r.level.campfireSpawnX, row.set ? 0 : 5);
        if (row.block == BlockId::Bed) {
            EXPECT_FLOAT_EQ(r.timeOfDay, row.set ? 0.25f : 0.8f) << "a refused bed skips no night";
        }
    }
}

// Every row names its dimension, because these blocks answer only in their own one. The checks may
// press again themselves, which is why they get the Rig and not a copy of its results.
TEST(UseActions, SewerAndAltarBlocks)
{
    struct Row {
        const char* name;
        DimId dim;
        BlockId block;
        uint8_t state;
        ItemId held;
        int heldCount;
        std::function<void(Rig&, const glm::ivec3&)> check;
    };
    const Row rows[] = {
        {"pump station holds pressure once", DimId::Poop, BlockId::PumpStation, 0, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_EQ(r.level.scatlingCampaign.pumpsRepaired, 1);
             // The second press is made at a later time, 2.0, so that a delay between presses
             // cannot be what stops the pump from counting twice.
             EXPECT_TRUE(r.use(2.0));
             EXPECT_EQ(r.level.scatlingCampaign.pumpsRepaired, 1) << "the second use only talks";
             EXPECT_TRUE(r.said("[PUMP] This station is already holding pressure."));
         }},
        {"valve turns", DimId::Poop, BlockId::PipeValve, 0, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_TRUE(r.said("[VALVE] Open. The septic pressure drops."));
         }},
        {"pre-flush pedestal gives its relic", DimId::Poop, BlockId::PreFlushPedestal, 0, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.inventory.count(items::PreFlushRelic), 1); }},
        {"methane vent fills a canister", DimId::Poop, BlockId::MethaneVent, 0, items::EmptyCanister, 1,
         [](Rig& r, const glm::ivec3& c) {
             // Three things must change together: the vent goes to state 1, a full canister
             // appears and the empty one is gone. Checking one alone would miss a canister that
             // was copied instead of swapped.
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_EQ(r.inventory.count(items::MethaneCanister), 1);
             EXPECT_EQ(r.inventory.count(items::EmptyCanister), 0);
         }},
        {"ripe slurry crop is harvested", DimId::Poop, BlockId::MutantSlurryCrop, 2, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.at(c), BlockId::Air);
             // The corn yield varies between 2 and 4, so it is checked as a range, while the bulb
             // is exactly one and lets the crop be planted again.
             EXPECT_GE(r.inventory.count(items::MutantCorn), 2);
             EXPECT_LE(r.inventory.count(items::MutantCorn), 4);
             EXPECT_EQ(r.inventory.count(items::SlurryBulb), 1);
         }},
        {"fertilizer ripens a young crop", DimId::Poop, BlockId::MutantSlurryCrop, 0, items::SepticFertilizer, 2,
         [](Rig& r, const glm::ivec3& c) {
             // The growth stage sits in the low two bits, so the mask leaves the other bits out of
             // the comparison. One fertilizer takes the crop from stage 0 straight to the ripe
             // stage 2, and one of the two held is spent.
             EXPECT_EQ(r.stateAt(c) & 3, 2);
             EXPECT_EQ(r.held().count, 1);
         }},
        {"dungworm egg hatches", DimId::Poop, BlockId::DungwormEgg, 0, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.at(c), BlockId::Air);
             EXPECT_EQ(r.entityCount(), 1u);
         }},
        {"the sewer blocks do nothing in the overworld", DimId::Overworld, BlockId::PumpStation, 0, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) { EXPECT_EQ(r.stateAt(c), 0); }},
        {"sleepy star altar wakes the star once", DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::StarCrystal, 2,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.entityCount(), 1u);
             EXPECT_EQ(r.held().count, 1);
             // The star from the first press is still there, so this press may only speak. Of the
             // two crystals one went to the first press, and the count must stay at 1.
             EXPECT_TRUE(r.use(2.0));
             EXPECT_TRUE(r.said("[ALTAR] Sleepy Star is already awake."));
             EXPECT_EQ(r.held().count, 1) << "the crystal is kept";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r(row.dim);
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, row.block, row.state);
        r.hold(row.held, row.heldCount);
        RaycastHit hit;
        hit.hit = true;
        hit.cell = cell;
        hit.normal = {0, 0, -1};
        r.fixedHit = hit;
        // The result is not asserted here, since the rows differ: in the overworld the pump
        // station is expected to do nothing, and its check looks at the unchanged state instead.
        r.use();
        row.check(r, cell);
    }
}

// The pump and the pedestal raise the sewer's sanitation score for the player
// who uses them alone or as the host, as the host's rows do for a guest.
TEST(UseActions, SewerStationsRaiseSanitationToItsCap)
{
    struct Row {
        const char* name;
        BlockId block;
        uint16_t before, after;
    };
    // The pump adds 10 and the pedestal 12, up to a cap of 999. So 0 becomes 10 and 40 becomes 52,
    // while 995 + 10 = 1005 and 990 + 12 = 1002 both end at 999.
    const Row rows[] = {
        {"pump", BlockId::PumpStation, 0, 10},
        {"pump near the cap", BlockId::PumpStation, 995, 999},
        {"pedestal", BlockId::PreFlushPedestal, 40, 52},
        {"pedestal near the cap", BlockId::PreFlushPedestal, 990, 999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r(DimId::Poop);
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, row.block, 0);
        r.level.scatlingCampaign.reputation = row.before;
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 0, -1};
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.level.scatlingCampaign.reputation, row.after);
        // The block's state from the first use must block a second reward. In the capped rows the
        // score could not rise anyway, so it is the two uncapped rows that prove this.
        EXPECT_TRUE(r.use(2.0));
        EXPECT_EQ(r.level.scatlingCampaign.reputation, row.after) << "a used station adds nothing more";
    }
}

// A multiblock controller opens its machine once every block of its structure
// stands where the controller's facing puts it; until then it only says so.
TEST(UseActions, AMultiblockControllerOpensOnlyWhenItsStructureIsWhole)
{
    struct Row {
        const char* name;
        BlockId controller;
        // A value of -1 builds nothing, which gives the bare controller.
        int builtFor;  // the facing the structure is built for
        uint8_t state; // the controller's, its facing in the low two bits
        bool dropOne;  // one block of the structure taken away again
        bool opens;
        bool joined = false; // a guest's copy of the world
    };
    // The rows cover a whole structure in several facings, one with a block missing, one whose
    // controller faces another way than it was built for, and the same whole and broken shapes in
    // a guest's world.
    const Row rows[] = {
        {"heart assembler", BlockId::HeartAssemblerController, 0, 0, false, true},
        {"heart assembler turned", BlockId::HeartAssemblerController, 1, 1, false, true},
        {"heart assembler with a block missing", BlockId::HeartAssemblerController, 0, 0, true, false},
        {"frame assembler", BlockId::FrameAssemblerController, 2, 2, false, true},
        {"frame assembler built for another facing", BlockId::FrameAssemblerController, 2, 0, false, false},
        {"the bare controller", BlockId::ElectricAlloyerController, -1, 0, false, false},
        {"a guest's whole structure", BlockId::HeartAssemblerController, 3, 3, false, true, true},
        {"a guest's unfinished one", BlockId::HeartAssemblerController, 3, 3, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r(DimId::Jade);
        r.joined = row.joined;
        // Four above the floor, so that structure cells up to three blocks below the controller
        // still land clear of the floor.
        const glm::ivec3 cell(0, kFloor + 4, 0);
        if (row.builtFor >= 0) {
            std::vector<StructurePreviewCell> cells = JadeMachines::structurePreview(row.controller, row.builtFor);
            // The preview also lists cells that must be empty. They are dropped, because the step
            // that takes one block away might otherwise pick an empty cell and leave the structure
            // whole.
            std::erase_if(cells, [](const StructurePreviewCell& p) { return p.block == BlockId::Air; });
            for (const StructurePreviewCell& p : cells)
                r.put(cell + p.offset, p.block);
            if (row.dropOne)
                for (const StructurePreviewCell& p : cells)
                    if (p.offset != glm::ivec3(0)) {
                        // The first cell that is not the controller's own is cleared. One is
                        // enough, so the loop ends here.
                        r.put(cell + p.offset, BlockId::Air);
                        break;
                    }
        }
        // The controller goes in last, over whatever the preview put at offset 0, because the
        // preview's block is placed without the row's state and the facing is read from that
        // state.
        r.put(cell, row.controller, row.state);
        // This applies to the row built for one facing and turned to another. If the shape looked
        // the same both ways the structure would count as whole, and the row would say nothing
        // about facing.
        if (!row.opens && row.builtFor >= 0 && !row.dropOne) {
            ASSERT_FALSE(JadeMachines::structureComplete(r.world(), cell, row.controller, row.state & 3))
                << "the shape must differ between the two facings";
        }
        r.hold(ITEM_NONE);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 0, -1};
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.screen->isOpen(), row.opens);
        // The message and the open screen exclude each other: a whole structure opens without the
        // line, a broken one says it and stays shut.
        EXPECT_EQ(r.said("[MULTIBLOCK] Structure incomplete."), !row.opens);
    }
}

// The gadget factory's rear may sit on any of the front's six sides.
TEST(UseActions, AGadgetFactoryOpensWithItsRearOnAnySide)
{
    const glm::ivec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& side : sides) {
        SCOPED_TRACE(::testing::Message() << side.x << " " << side.y << " " << side.z);
        Rig r(DimId::Jade);
        // Three above the floor, so that the rear placed on the lower side falls at two above it
        // and replaces no floor block.
        const glm::ivec3 cell(0, kFloor + 3, 0);
        r.put(cell, BlockId::GadgetFactoryFront);
        r.put(cell + side, BlockId::GadgetFactoryRear);
        r.hold(ITEM_NONE);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 0, -1};
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.screen->isOpen());
        EXPECT_FALSE(r.said("[GADGET FACTORY] Missing rear block."));
    }
}

// Raw food goes onto a campfire, lit or not, one per use into its four food
// slots; a full fire takes nothing and the food stays in hand (it is not
// eaten either). What cannot cook is left to the other actions.
TEST(UseActions, RawFoodGoesOntoTheCampfireUntilItsFourSlotsAreTaken)
{
    // Both fires go through the same five presses, as food is accepted whether or not the fire
    // burns.
    for (const BlockId fire : {BlockId::CampfireLit, BlockId::Campfire}) {
        SCOPED_TRACE(static_cast<int>(fire));
        Rig r;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, fire);
        r.hold(items::RawBeef, 6);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 1, 0};
        // Five presses, a second apart, for four slots: with 6 beef in hand four go on and 2 are
        // left. The fifth press must still be taken, or the raw beef would be left to be eaten.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(r.use(1.0 + i)) << "use " << i;
        const ContainerStore::Slots* slots = r.dim->containers.get(cell);
        ASSERT_NE(slots, nullptr);
        // The food slots are a run of their own inside the fire's container, starting at
        // kFoodSlotBase, so the index is counted from there and not from 0. Each holds a single
        // piece.
        for (int i = 0; i < Campfire::kFoodSlots; ++i)
            EXPECT_EQ((*slots)[static_cast<size_t>(Campfire::kFoodSlotBase + i)], ItemStack(items::RawBeef, 1));
        EXPECT_TRUE(Campfire::hasFood(*slots));
        EXPECT_EQ(r.held(), ItemStack(items::RawBeef, 2)) << "four went on; the fifth stayed in hand";
        EXPECT_FALSE(r.level.campfireSpawnValid) << "food in hand sets no spawn";
    }
    {
        SCOPED_TRACE("what does not cook");
        Rig r;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, BlockId::CampfireLit);
        r.hold(items::Apple, 3);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        // What else a press with an apple may do is left open. What counts is that no food slot
        // fills and the three apples stay.
        r.use();
        const ContainerStore::Slots* slots = r.dim->containers.get(cell);
        // A fire that nobody has fed may have no container yet, so a missing one is accepted as
        // well as one without food.
        EXPECT_TRUE(slots == nullptr || !Campfire::hasFood(*slots));
        EXPECT_EQ(r.held(), ItemStack(items::Apple, 3));
        r.hold(items::Biomass, 2);
        // The same fire is used again with biomass. It opens the screen but is not put in by the
        // press itself, so both pieces stay in hand.
        ASSERT_TRUE(r.use(2.0));
        EXPECT_TRUE(r.screen->isOpen()) << "biomass opens the fire's furnace screen";
        EXPECT_EQ(r.held(), ItemStack(items::Biomass, 2));
    }
    {
        SCOPED_TRACE("a joined game asks the host");
        Rig r;
        r.joined = true;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, BlockId::CampfireLit);
        r.hold(items::RawFish, 2);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        ASSERT_TRUE(r.use());
        // A container here would mean that the guest had cooked in its own copy, and the fish
        // would then exist both here and on the host.
        EXPECT_EQ(r.dim->containers.get(cell), nullptr) << "the host's fire, not this copy";
        EXPECT_EQ(r.held(), ItemStack(items::RawFish, 1)) << "spent as it asks; the host hands back what its fire refuses";
    }
}

TEST(UseActions, ALockedChestTakesItsKeyOnce)
{
    // One run of the fire element in the rig's own maze world; a key opens one
    // lock, and a guest hands its key to the host as it asks (a refusal comes
    // back from the host).
    struct Case {
        const char* name;
        bool client;
        BlockId block;
        ItemId held;
        BlockId after;
        // Two keys are held at the start, so 1 means one was spent and 2 that none was.
        int keysLeft;
    };
    const Case cases[] = {
        {"the fire key opens the fire lock", false, BlockId::LockedElementalChest, items::FireDungeonKey,
         BlockId::ElementalChest, 1},
        {"the ice key does not", false, BlockId::LockedElementalChest, items::IceDungeonKey,
         BlockId::LockedElementalChest, 2},
        {"a guest hands its key over", true, BlockId::LockedElementalChest, items::FireDungeonKey,
         BlockId::LockedElementalChest, 1},
        {"a guest keeps what is no key", true, BlockId::LockedElementalChest, items::Stick,
         BlockId::LockedElementalChest, 2},
        {"a key on a plain block is no lock", false, BlockId::Stone, items::FireDungeonKey, BlockId::Stone, 2},
    };
    const std::filesystem::path folder = testsupport::freshTempDir("tevak2_locked_chest");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The Rig is declared before the dungeons and is therefore destroyed after them, which
        // matters because the run below points into the Rig's dimension.
        Rig r(DimId::Dungeon);
        VoroRadeveve dungeons;
        dungeons.setFolder(folder.string());
        const VoroRadeveve::CreateResult run = dungeons.restore({0, 61, 0}, 0, 11, "ABCDEFGHJKLMNPQRSTUV");
        ASSERT_TRUE(run.ok);
        // The run wants shared ownership, but the Rig already owns this dimension. The deleter
        // does nothing, so the dimension is not deleted a second time when the run lets go of it.
        dungeons.runById(run.runId)->dimension = std::shared_ptr<Dimension>(r.dim.get(), [](Dimension*) {});
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, k.block);
        r.dim->containers.set(cell, ContainerStore::Slots{});
        r.hold(k.held, 2);
        r.joined = k.client;
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 0, -1};
        r.tweak = [&dungeons](UseContext& c) { c.dungeons = &dungeons; };
        // A lock takes the press even when the key does not fit, and says so in a [DUNGEON] line.
        // The plain stone leaves both the press and the chat untouched.
        EXPECT_EQ(r.use(), k.block == BlockId::LockedElementalChest);
        // For a guest the block stays locked in both rows, also with the right key: opening it is
        // up to the host, and here the key alone changes hands.
        EXPECT_EQ(r.at(cell), k.after);
        EXPECT_EQ(r.held().count, k.keysLeft);
        EXPECT_EQ(r.said("[DUNGEON]"), k.block == BlockId::LockedElementalChest);
    }
    std::filesystem::remove_all(folder);
}

TEST(UseActions, TheJadeGateSaysWhetherItsMazeWasMadeOrJoined)
{
    // A charged gate with its stone opens a fresh maze, or the one already open
    // behind it, and the line says which, in the game's own words.
    struct Case {
        const char* name;
        bool alreadyOpen;
        // The part of the line after the element's name. The double space belongs to the text the
        // game says, so it has to match exactly.
        const char* ending;
    };
    const Case cases[] = {
        {"a fresh maze", false, " maze  generated. The central gate is your only exit."},
        {"the maze already open", true, " maze  joined."},
    };
    const std::filesystem::path folder = testsupport::freshTempDir("tevak2_gate_line");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r(DimId::Jade);
        VoroRadeveve dungeons;
        dungeons.setFolder(folder.string());
        const glm::ivec3 gate(0, kFloor + 1, 0);
        r.put(gate, BlockId::DungeonGate);
        ContainerStore::Slots slots{};
        slots[0] = ItemStack(VoroRadeveve::stoneForElement(0), 1);
        // The gate is charged with exactly what its stone costs, which shows that the full price
        // is enough and nothing above it is needed.
        PowerGrid::setElen(slots, VoroRadeveve::elenCostForStone(slots[0].id));
        r.dim->containers.set(gate, slots);
        if (k.alreadyOpen) {
            // A run is opened behind this very gate beforehand. The lookup by gate position below
            // then finds it, which is what turns the line from generated to joined.
            ASSERT_TRUE(dungeons.restore(gate, 0, 11, "ABCDEFGHJKLMNPQRSTUV").ok);
        }
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = gate;
        r.fixedHit->normal = {0, 0, -1};
        r.tweak = [&dungeons](UseContext& c) {
            c.dungeons = &dungeons;
            // Stands in for the game's way of opening a run: it gives back the run that belongs to
            // the gate if there is one and makes a new one otherwise. An id of 0 reports failure.
            c.openDungeonRun = [&dungeons](const glm::ivec3& at) -> uint32_t {
                if (const VoroRadeveve::Run* open = dungeons.runForSourceGate(at))
                    return open->id;
                const VoroRadeveve::CreateResult made = dungeons.restore(at, 0, 12, "BCDEFGHJKLMNPQRSTUVW");
                return made.ok ? made.runId : 0;
            };
            // The trip is reported as carried out without moving anybody, so the use runs on to
            // its line.
            c.travelByDungeonGate = [](DimId, const glm::vec3&) { return true; };
        };
        ASSERT_TRUE(r.use());
        const std::string line = std::string("[DUNGEON] ") + VoroRadeveve::elementName(0) + k.ending;
        EXPECT_TRUE(r.said(line)) << "no line \"" << line << "\"";
    }
    std::filesystem::remove_all(folder);
}

TEST(UseActions, AGuestSpendsWhatAUseCostsAsItAsksTheHost)
{
    // The host hands back a refused item and takes nothing itself, so a guest
    // spends the item a use costs as it asks, and keeps one the use leaves.
    struct Case {
        const char* name;
        DimId dim;
        BlockId block;
        uint8_t state;
        ItemId held;
        // How many of the two held items remain: 1 when the use costs one, 2 when it takes
        // nothing.
        int left;
    };
    // Some rows come in pairs that differ in the block's state alone. A growing crop costs a
    // fertilizer and a ripe one does not; a ready vent costs a canister and a recharging one does
    // not. The guest must judge this from its own copy before it asks.
    const Case cases[] = {
        {"the raid activator", DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator, 1},
        {"the star crystal", DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::StarCrystal, 1},
        {"fertilizer on a growing crop", DimId::Poop, BlockId::MutantSlurryCrop, 0, items::SepticFertilizer, 1},
        {"fertilizer at a ripe crop, which is only harvested", DimId::Poop, BlockId::MutantSlurryCrop, 2,
         items::SepticFertilizer, 2},
        {"a bulb in its planter", DimId::Poop, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, 1},
        {"a raft on the sea", DimId::Poop, BlockId::WateryStool, 0, items::ScatlingRaft, 1},
        {"an empty canister at a ready vent", DimId::Poop, BlockId::MethaneVent, 0, items::EmptyCanister, 1},
        {"an empty canister at a recharging vent", DimId::Poop, BlockId::MethaneVent, 1, items::EmptyCanister, 2},
        {"the trophy at the ready purifier", DimId::Poop, BlockId::GrandPurifier, 0, items::ClogHeart, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r(k.dim);
        r.joined = true;
        r.level.scatlingCampaign.greatClogDefeated = true; // the purifier is ready
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, k.block, k.state);
        r.hold(k.held, 2);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 1, 0};
        // The press is taken in the rows that cost nothing too, so the item in hand does not go on
        // to another action.
        EXPECT_TRUE(r.use());
        EXPECT_EQ(r.held().count, k.left);
        EXPECT_EQ(r.at(cell), k.block) << "the host's world, not this copy";
        EXPECT_EQ(r.entityCount(), 0u) << "the host spawns, not this copy";
    }
}

TEST(UseActions, SchoolDoorSwingsUnlessThePlayerStandsInIt)
{
    Rig r;
    const glm::ivec3 lower(0, kFloor + 1, 0);
    placeDoor(r, lower);
    r.lookAt(lower);
    ASSERT_TRUE(r.use());
    // Open is one bit of the door's state, tested by mask because the same state can carry other
    // bits. Lower and upper half each keep their own, and a door with halves that disagree would
    // be half passable.
    EXPECT_TRUE(r.stateAt(lower) & SchoolDoor::kOpen);
    EXPECT_TRUE(r.stateAt(lower + glm::ivec3(0, 1, 0)) & SchoolDoor::kOpen) << "both halves move";
    r.lookAt(lower, {0.94f, 0.5f, 0.5f}); // the open panel stands along the side
    ASSERT_TRUE(r.use());
    EXPECT_FALSE(r.stateAt(lower) & SchoolDoor::kOpen);

    // Standing in the doorway: the use is taken, the door stays.
    r.player.pos = glm::vec3(0.5f, kFloor + 1.0f, 0.3f);
    r.look(90.0f, 0.0f);
    // The player is moved into the doorway after the view is set, and the camera is synced again
    // because it does not follow pos by itself.
    r.player.pos.z = 0.05f;
    r.player.syncCamera();
    RaycastHit hit;
    hit.hit = true;
    hit.cell = lower;
    // The context is put together by hand with a fixed hit, as the player now stands in the very
    // cell that is used. The door was shut by the press before, so a missing open bit means it has
    // not moved.
    UseContext c(*r.dim, r.player, r.inventory, r.level, r.edits, r.chat, r.state);
    c.hit = hit;
    c.usePressed = true;
    EXPECT_TRUE(runUseActions(c));
    EXPECT_FALSE(r.stateAt(lower) & SchoolDoor::kOpen);
}

TEST(UseActions, HeldItemsActOnTheWorldAndTheInventory)
{
    // ground is a floor block and front the free cell above it. Each block below makes its own
    // Rig, so the cases share nothing but these two positions.
    const glm::ivec3 ground(0, kFloor, 0);
    const glm::ivec3 front(0, kFloor + 1, 0);

    {
        SCOPED_TRACE("bucket takes water, the full bucket pours it out again");
        Rig r;
        r.put(front, BlockId::Water);
        r.hold(items::Bucket);
        r.lookAt(front);
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(front), BlockId::Air);
        EXPECT_EQ(r.held(), ItemStack(items::WaterBucket, 1));
        // The aim point lies just under the block's top, so the slanted ray enters through the top
        // face and the water goes into the cell above, not beside it.
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        ASSERT_TRUE(r.use(2.0));
        EXPECT_EQ(r.at(ground + glm::ivec3(0, 1, 0)), BlockId::Water);
        EXPECT_EQ(r.held(), ItemStack(items::Bucket, 1));
    }
    {
        SCOPED_TRACE("one of a stack of buckets fills; the rest stay in hand");
        Rig r;
        r.put(front, BlockId::Lava);
        r.hold(items::Bucket, 3);
        r.lookAt(front);
        ASSERT_TRUE(r.use());
        // The filled bucket cannot replace the stack in hand, because two empty ones would be lost
        // with it. It goes elsewhere in the inventory and the stack drops from 3 to 2.
        EXPECT_EQ(r.held(), ItemStack(items::Bucket, 2));
        EXPECT_EQ(r.inventory.count(items::LavaBucket), 1);
    }
    {
        SCOPED_TRACE("flint and steel lights the face cell, not obsidian");
        Rig r;
        r.hold(items::FlintAndSteel);
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(ground + glm::ivec3(0, 1, 0)), BlockId::Fire);
        // A second Rig, because the first one already has fire burning above the same floor cell.
        Rig o;
        o.put(ground, BlockId::Obsidian);
        o.hold(items::FlintAndSteel);
        o.lookAt(ground, {0.5f, 0.98f, 0.5f});
        EXPECT_FALSE(o.use()) << "obsidian frames belong to the portal lighter of the hands";
    }
    {
        SCOPED_TRACE("stick lights a torch and is used up");
        Rig r;
        r.put(front, BlockId::Torch);
        r.hold(items::Stick, 2);
        r.lookAt(front);
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(front), BlockId::TorchLit);
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("shovel turns grass into a path");
        Rig r;
        r.put(ground, BlockId::Grass);
        r.hold(items::WoodShovel);
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(ground), BlockId::DirtPath);
    }
    {
        SCOPED_TRACE("sweet potato seeds plant on grass");
        Rig r;
        r.put(ground, BlockId::Grass);
        r.hold(items::SweetPotatoSeeds, 4);
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(ground + glm::ivec3(0, 1, 0)), BlockId::SweetPotatoCrop0);
        // One seed of the four went into the ground. The crop stands in the cell above the grass,
        // so the grass itself is kept.
        EXPECT_EQ(r.held().count, 3);
    }
    {
        SCOPED_TRACE("a spawn egg hatches its mob, and not inside a block");
        Rig r;
        r.hold(items::PigSpawnEgg, 2);
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.entityCount(), before + 1);
        EXPECT_EQ(r.held().count, 1);
        // A hit whose face cell is taken (the ray grazed past a low block there).
        RaycastHit crowded;
        crowded.hit = true;
        crowded.cell = ground;
        crowded.normal = {0, 1, 0};
        r.put(front, BlockId::Stone);
        // The hit is handed in, since a ray could not reach the floor's top face with a stone
        // standing on it. The press is taken and explained, but the egg is not used up.
        ASSERT_TRUE(r.use(2.0, false, true, &crowded));
        EXPECT_TRUE(r.said("[SPAWN EGG] No room to hatch that mob."));
        EXPECT_EQ(r.held().count, 1) << "a refused egg is kept";
    }
    {
        SCOPED_TRACE("a pebble leaves the hand, at most one per 0.32 s");
        Rig r;
        r.hold(items::Pebble, 5);
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0));
        EXPECT_EQ(r.held().count, 4);
        EXPECT_EQ(r.entityCount(), before + 1);
        // Only 0.2 s have passed since the throw at 1.0. The next press at 1.4 is 0.4 s after that
        // throw but 0.2 s after this refused one, so its success shows that a refused press does
        // not start the wait again.
        EXPECT_FALSE(r.use(1.2)) << "too soon";
        EXPECT_EQ(r.held().count, 4);
        EXPECT_TRUE(r.use(1.4));
        EXPECT_EQ(r.held().count, 3);
    }
    {
        SCOPED_TRACE("a bow shoots and stays in hand");
        Rig r;
        r.hold(items::Bow);
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use());
        ASSERT_EQ(r.entityCount(), before + 1);
        EXPECT_EQ(r.held(), ItemStack(items::Bow, 1));
        // back() is the arrow, as the count has just been shown to have grown by one and new
        // entities are added at the end.
        EXPECT_TRUE(r.dim->entities->entities().back().playerShot) << "the arrow spares its shooter";
    }
    {
        SCOPED_TRACE("the fox tail dashes along the view");
        Rig r;
        r.hold(items::FoxTail, 2);
        // Yaw 0 looks along x, so the whole push must show in vel.x. The upward part is checked as
        // a minimum.
        r.look(0.0f, 0.0f);
        ASSERT_TRUE(r.use());
        EXPECT_NEAR(r.player.vel.x, 8.0f, 1e-4f);
        EXPECT_GE(r.player.vel.y, 5.5f);
        EXPECT_GE(r.dashTimer, 8.0f);
        EXPECT_EQ(r.held().count, 2) << "every second dash uses a tail";
        // The first dash left both tails and set the dash timer to 8 or more. That timer does not
        // hold back this press, which takes the count from 2 to 1.
        ASSERT_TRUE(r.use(2.0));
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("a glass bottle fills only in the latte sea");
        Rig r;
        // The Rig's default world is not the latte one, so this is ordinary water and the bottle
        // has to stay empty.
        r.put(front, BlockId::Water);
        r.hold(items::GlassBottle);
        r.lookAt(front);
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.said("[LATTE] That is only water."));
        EXPECT_EQ(r.held(), ItemStack(items::GlassBottle, 1));
    }
    {
        SCOPED_TRACE("soap with nothing to wash says so and stays");
        Rig r;
        r.hold(items::Soap);
        r.lookAt(ground, {0.5f, 0.98f, 0.5f});
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.said("[SOAP] Nothing here needs washing."));
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("the chisel tip steps 1, 2, 4, 8 bits");
        Rig r;
        r.hold(items::Chisel);
        ASSERT_TRUE(r.use());
        // A new Rig starts at the one-bit tip, so the first press arrives at two bits a side.
        EXPECT_TRUE(r.said("[CHISEL] Tip: 2x2x2 bits. Hold a block in your offhand to add bits."));
    }
}

TEST(UseActions, FlintAndSteelLightsFireOnlyWhereTheModeBuilds)
{
    // The modes that place no block light no fire either, alone or joined;
    // a guest in a building mode asks its host for the fire. The far row's
    // fire cell lies a little over four blocks from the eye, within reach;
    // on ashrock the fire never burns out.
    struct Case {
        const char* name;
        GameMode mode;
        DimId dim;
        bool joined;
        float standZ;
        BlockId ground;
        bool lit;
        // The number of requests the guest's client holds for its host after the press.
        size_t asked;
    };
    const Case cases[] = {
        {"survival lights it", GameMode::Survival, DimId::Overworld, false, -2.5f, BlockId::Stone, true, 0},
        {"creative lights it", GameMode::Creative, DimId::Overworld, false, -2.5f, BlockId::Stone, true, 0},
        {"on ashrock for good", GameMode::Survival, DimId::Overworld, false, -2.5f, BlockId::Ashrock, true, 0},
        {"as far as the ray reaches", GameMode::Survival, DimId::Overworld, false, -4.0f, BlockId::Stone, true, 0},
        {"adventure places nothing", GameMode::Adventure, DimId::Overworld, false, -2.5f, BlockId::Stone, false, 0},
        {"scare places nothing", GameMode::Scare, DimId::Overworld, false, -2.5f, BlockId::Stone, false, 0},
        {"the chambers take no block", GameMode::Survival, DimId::Crucible, false, -2.5f, BlockId::Stone, false, 0},
        {"a guest asks its host", GameMode::Survival, DimId::Overworld, true, -2.5f, BlockId::Stone, false, 1},
        {"an adventuring guest asks nothing", GameMode::Adventure, DimId::Overworld, true, -2.5f, BlockId::Stone,
         false, 0},
    };
    const glm::ivec3 ground(0, kFloor, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r(k.dim);
        r.player.mode = k.mode;
        r.player.pos.z = k.standZ;
        // The stance is changed after the Rig was made, so the camera must follow before the aim
        // is taken from it.
        r.player.syncCamera();
        r.joined = k.joined;
        r.put(ground, k.ground);
        r.hold(items::FlintAndSteel);
        r.lookAtTop(ground);
        // Either the fire was lit here or the host was asked for it. Where neither happens the
        // press must come back unused, although flint and steel is in hand.
        EXPECT_EQ(r.use(), k.lit || k.asked > 0) << "the press is spent on the fire alone";
        const glm::ivec3 above = ground + glm::ivec3(0, 1, 0);
        EXPECT_EQ(r.at(above) == BlockId::Fire, k.lit);
        if (k.lit) {
            // Fire on ashrock carries the persistent flag in its state. Fire on other ground
            // starts at state 0 and can burn out.
            EXPECT_EQ(r.stateAt(above), k.ground == BlockId::Ashrock ? FireSystem::kPersistent : 0);
        }
        EXPECT_EQ(r.client.pendingEditCount(), k.asked);
    }
}

TEST(UseActions, RefusalsChangeNothing)
{
    const glm::ivec3 front(0, kFloor + 1, 0);
    {
        SCOPED_TRACE("out of reach: nothing is hit");
        Rig r;
        // The chest is about 15 blocks from the player along z, far beyond the reach of the hands.
        const glm::ivec3 far(0, kFloor + 1, 7);
        r.put(far, BlockId::Chest);
        r.player.pos = glm::vec3(0.5f, kFloor + 1.0f, -7.5f);
        r.lookAt(far);
        EXPECT_FALSE(r.use());
        EXPECT_FALSE(r.screen->isOpen());
    }
    {
        SCOPED_TRACE("no use allowed (spectator, Ultra without Alt): the input phase passes no press");
        Rig r;
        r.put(front, BlockId::Chest);
        r.lookAt(front);
        // The arguments after the time are sneaking and whether a use is allowed. Here the second
        // is false, and even a chest right in front stays shut.
        EXPECT_FALSE(r.use(1.0, false, false));
        EXPECT_FALSE(r.screen->isOpen());
    }
    {
        SCOPED_TRACE("sneaking leaves the chest shut, so the hands may place against it");
        Rig r;
        r.put(front, BlockId::Chest);
        r.lookAt(front);
        // The press comes back unused instead of being swallowed, which is what lets a block be
        // placed against the chest afterwards.
        EXPECT_FALSE(r.use(1.0, true));
        EXPECT_FALSE(r.screen->isOpen());
    }
    {
        SCOPED_TRACE("sneaking leaves the vibraphone's keyboard shut");
        Rig r;
        r.put(front, BlockId::VibraphoneBlock);
        r.lookAt(front);
        EXPECT_FALSE(r.use(1.0, true));
        EXPECT_EQ(r.keyboards, 0);
    }
    {
        SCOPED_TRACE("creative battery outside Creative");
        Rig r;
        r.hold(items::CreativeBattery);
        r.lookAtTop(front - glm::ivec3(0, 1, 0));
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.said("[CREATIVE BATTERY] This block is Creative-only."));
        // The refusal takes the press and gives a reason, but neither the world nor the hand
        // changes.
        EXPECT_EQ(r.at(front), BlockId::Air);
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("a client asks the host and changes nothing itself");
        Rig r;
        r.joined = true;
        placeDoor(r, front);
        r.lookAt(front);
        ASSERT_TRUE(r.use());
        // The press counts as used although the door has not moved: the request has gone out, and
        // the swing comes from the host.
        EXPECT_FALSE(r.stateAt(front) & SchoolDoor::kOpen);
        Rig b;
        b.joined = true;
        b.put(front, BlockId::Water);
        b.hold(items::Bucket);
        b.lookAt(front);
        ASSERT_TRUE(b.use());
        EXPECT_EQ(b.at(front), BlockId::Water) << "the host takes the water";
    }
    {
        SCOPED_TRACE("the Jade gate waits out its cooldown");
        Rig r;
        r.put(front, BlockId::JadeDimensionalGate);
        r.lookAt(front);
        ASSERT_TRUE(r.use(1.0));
        // 0.5 s after the first trip the gate refuses, and 1.1 s after it the gate works again.
        // The two recorded trips show that the refused press did not travel either.
        EXPECT_FALSE(r.use(1.5));
        EXPECT_TRUE(r.use(2.1));
        EXPECT_EQ(r.travels.size(), 2u);
    }
}

TEST(UseActionsRules, PlainValues)
{
    // The rules below look up block properties, so the tables have to be filled before the first
    // call.
    ItemRegistry::init(); // the block table too
    // Night runs across the turn of the day clock: 0.72 and 0.8 before the turn and 0.1 after it
    // are night, while 0.23 is already day. A plain test for one lower bound would miss the early
    // hours.
    EXPECT_TRUE(bedNight(0.8f));
    EXPECT_TRUE(bedNight(0.1f));
    EXPECT_TRUE(bedNight(0.72f));
    EXPECT_FALSE(bedNight(0.23f));
    EXPECT_FALSE(bedNight(0.5f));
    EXPECT_EQ(nextCurrentFacing(0), 1);
    EXPECT_EQ(nextCurrentFacing(5), 0);
    // The facing is in the low bits: 0x42 has facing 2, which becomes 3, and the 0x40 above it is
    // carried over unchanged.
    EXPECT_EQ(nextCurrentFacing(0x42), 0x43) << "bits above the facing stay";
    // The tip is an index from 0 to 3 that stands for 1, 2, 4 or 8 bits, so index 3 means 8 and
    // the step after it wraps round to 1.
    EXPECT_EQ(chiselTipBits(nextChiselTip(3)), 1);
    EXPECT_EQ(chiselTipBits(3), 8);
    // The second argument says whether a liquid may be replaced. Air and tall grass give way
    // without it, water needs it, and stone refuses even with it.
    EXPECT_TRUE(takesPlacement(BlockId::Air, false));
    EXPECT_TRUE(takesPlacement(BlockId::TallGrass, false));
    EXPECT_FALSE(takesPlacement(BlockId::Water, false));
    EXPECT_TRUE(takesPlacement(BlockId::Water, true));
    EXPECT_FALSE(takesPlacement(BlockId::Stone, true));
}

// The first opening of a generated chest rolls its loot, as breaking it would:
// the Inferno's fortress chests and the Weed stadium's; a guest's game leaves
// the roll to its host and opens what the host sends.
TEST(UseActions, AGeneratedChestOpenedTheFirstTimeHoldsItsLoot)
{
    struct Case {
        const char* what;
        DimId dim;
        // The kind of loot expected to be rolled in this game. It is None for the guest, although
        // the chest itself is a fortress chest, because the guest must not roll.
        LootKind kind;
        bool joined;
    };
    const Case cases[] = {
        {"a fortress chest in the Inferno", DimId::Inferno, LootKind::ZodazedFortress, false},
        {"a stadium chest in the Weed dimension", DimId::Weed, LootKind::BisonStadiumChest, false},
        {"a fortress chest opened by a guest", DimId::Inferno, LootKind::None, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r(k.dim);
        glm::ivec3 chest{0};
        if (k.dim == DimId::Inferno) {
            glm::ivec3 site{0};
            ASSERT_TRUE(Structures::nearestZodazedFortress(r.dim->generator(), 0, 0, site));
            // The chest's fixed offset from the fortress site. The loot kind is asked of the
            // generator below, so a layout that moved its chest fails there instead of looking
            // like a loot error.
            chest = site + glm::ivec3(24, 1, -24);
        } else {
            glm::ivec3 stadium{0};
            ASSERT_TRUE(Structures::bisonStadiumLocation(r.dim->generator(), stadium));
            chest = stadium + glm::ivec3(36, -1, 9);
        }
        ASSERT_EQ(static_cast<LootKind>(Structures::lootKindAt(r.dim->generator(), chest)),
                  k.joined ? LootKind::ZodazedFortress : k.kind);
        // The structure may lie far from the cells the Rig prepared, so its chunk is made here and
        // marked generated before the chest is put in. The shift by 4 rounds down, so x -1 falls
        // in chunk -1, where dividing by 16 would give 0.
        auto chunk = std::make_shared<Chunk>(ChunkPos{chest.x >> 4, chest.z >> 4});
        chunk->setState(Chunk::State::Generated);
        r.world().insertChunk(chunk);
        r.put(chest, BlockId::Chest);
        r.joined = k.joined;
        RaycastHit hit;
        hit.hit = true;
        hit.cell = chest;
        hit.normal = {0, 1, 0};
        r.fixedHit = hit;
        r.hold(ITEM_NONE);
        ASSERT_TRUE(r.use());
        EXPECT_TRUE(r.screen->isOpen());
        const ContainerStore::Slots* slots = r.dim->containers.get(chest);
        ASSERT_NE(slots, nullptr);
        // The roll depends on the kind and on a hash of the chest's position, so the same call
        // made here must give the same stacks slot by slot.
        const ContainerStore::Slots rolled =
            k.kind == LootKind::None ? ContainerStore::Slots{} : LootTable::roll(k.kind, containerLootHash(chest, 0));
        EXPECT_EQ(*slots, rolled);
        // Without this check an empty roll would equal an empty chest and the comparison above
        // would pass without any loot at all.
        EXPECT_EQ(std::any_of(slots->begin(), slots->end(), [](const ItemStack& s) { return !s.empty(); }),
                  k.kind != LootKind::None);
    }
}

// A joined guest's fill or fusion is the host's to grant: its game asks, and
// its copy keeps the vessel, the liquid and the parts until the answer.
TEST(UseActions, AGuestsFillAndFusionAskTheHostAndGrantNothingHere)
{
    // One request as the guest sent it, reduced to the parts that the rows compare.
    struct Asked {
        uint8_t kind = 0, subject = 0;
        glm::vec3 pos{0.0f};
    };
    struct Case {
        const char* name;
        DimId dim;
        BlockId block;
        ItemId hand, off;
        // In these rows 34 asks for a fill and 33 for a fusion. For a fill the subject tells the
        // liquid: 1 for water, 2 for lava and 0 for the latte sea.
        uint8_t kind, subject;
        // The item the use would yield when playing alone. It must turn up in neither the pack nor
        // the offhand.
        ItemId notGiven;
        ItemId carried = ITEM_NONE; // in the pack besides the hand
        bool sneak = false;
        uint8_t gunMode = 0;
    };
    const Case cases[] = {
        {"a bucket at water", DimId::Overworld, BlockId::Water, items::Bucket, ITEM_NONE, 34, 1, items::WaterBucket},
        {"a bucket at lava", DimId::Overworld, BlockId::Lava, items::Bucket, ITEM_NONE, 34, 2, items::LavaBucket},
        {"a glass bottle at the latte sea", DimId::Latte, BlockId::Water, items::GlassBottle, ITEM_NONE, 34, 0,
         items::LatteWaterBottle},
        {"the sneaking gun bottling at the latte sea", DimId::Latte, BlockId::Water, items::LiquidDispersalGun,
         ITEM_NONE, 34, 0, items::LatteWaterBottle, items::GlassBottle, true, 5},
        {"strippers and shears at a moon crystal", DimId::Overworld, BlockId::ShinyMoonCrystal, items::WireStrippers,
         items::RoseFlintShears, 33, 0, items::LunarPliers},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r(k.dim);
        r.joined = true;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, k.block);
        r.hold(k.hand, 1);
        if (k.off != ITEM_NONE)
            r.inventory.offhand() = ItemStack(k.off, 1);
        if (k.carried != ITEM_NONE)
            r.inventory.addCollected(k.carried, 1);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 1, 0};
        std::vector<Asked> asked;
        r.tweak = [&asked, &k](UseContext& c) {
            c.gunMode = k.gunMode;
            // Takes the place of the network: the request is kept and reported as sent. Kind,
            // position and subject are stored and the other arguments dropped.
            c.requestGameplay = [&asked](net::GameplayActionKind kind, uint16_t, int32_t, const glm::vec3& pos, float,
                                         uint8_t subject, uint32_t) {
                asked.push_back({static_cast<uint8_t>(kind), subject, pos});
                return true;
            };
        };
        EXPECT_TRUE(r.use(1.0, k.sneak));
        // Exactly one request: none would leave the guest without its fill, and two could make the
        // host grant it twice.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, k.kind);
        EXPECT_EQ(asked[0].subject, k.subject);
        // The request carries a position, not a cell, so it is floored to find the cell it lies
        // in.
        EXPECT_EQ(glm::ivec3(glm::floor(asked[0].pos)), cell) << "the request names the cell used";
        EXPECT_EQ(r.held().id, k.hand) << "the hand is the host's to change";
        EXPECT_EQ(r.held().count, 1);
        EXPECT_EQ(r.inventory.count(k.notGiven), 0) << "nothing granted here";
        EXPECT_NE(r.inventory.offhand().id, k.notGiven);
        EXPECT_EQ(r.at(cell), k.block) << "the host's world, not this copy";
        // journalSignals is a set of bits, so just the bottle's bit is tested. It must still be
        // clear, since the host has not answered yet.
        EXPECT_EQ(r.level.journalSignals & JournalLatteBottled, 0u) << "a bottle counts once the host fills it";
        if (k.carried != ITEM_NONE) {
            EXPECT_EQ(r.inventory.count(k.carried), 1) << "the pack is the host's to change";
        }
    }
}

// Alone, the bottle filled at the latte sea is the journal's progress at once.
TEST(UseActions, ALatteBottleFilledAloneCountsForTheJournal)
{
    const struct {
        const char* name;
        ItemId hand;
        bool sneak;
    } cases[] = {
        {"a glass bottle", items::GlassBottle, false},
        {"the sneaking gun", items::LiquidDispersalGun, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r(DimId::Latte);
        // Mode 5 is set in both rows but matters to the gun alone.
        r.tweak = [](UseContext& c) { c.gunMode = 5; };
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, BlockId::Water);
        r.hold(k.hand, 1);
        // The gun fills a bottle from the pack, so it needs one there. With the bottle itself in
        // hand a second would spoil the count of 0 below; both rows start with exactly one.
        if (k.hand != items::GlassBottle)
            r.inventory.addCollected(items::GlassBottle, 1);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 1, 0};
        ASSERT_TRUE(r.use(1.0, k.sneak));
        EXPECT_EQ(r.inventory.count(items::LatteWaterBottle), 1);
        EXPECT_EQ(r.inventory.count(items::GlassBottle), 0);
        EXPECT_NE(r.level.journalSignals & JournalLatteBottled, 0u);
    }
}

// The gun bottles latte water in its water mode only: in any other mode the
// sneaking press at the sea is a shot, and the bottle stays empty.
TEST(UseActions, TheGunBottlesLatteWaterOnlyInItsWaterMode)
{
    // Mode 5, the one that bottles, is left out on purpose.
    for (const uint8_t mode : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Rig r(DimId::Latte);
        r.tweak = [mode](UseContext& c) { c.gunMode = mode; };
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, BlockId::Water);
        r.hold(items::LiquidDispersalGun, 1);
        r.inventory.addCollected(items::GlassBottle, 1);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = {0, 1, 0};
        // Whether the press counts as used is left open, since a shot may go off. The bottle and
        // the journal are what must not change.
        r.use(1.0, true);
        EXPECT_EQ(r.inventory.count(items::LatteWaterBottle), 0);
        EXPECT_EQ(r.inventory.count(items::GlassBottle), 1);
        EXPECT_EQ(r.level.journalSignals & JournalLatteBottled, 0u);
    }
}

namespace tevak2::useactions {

// A shovel makes a path of the ground it is used on: a plant rooted there goes
// with it; a torch, a wire or a carpet standing on the ground stays.
TEST(UseActions, AShovelPathTakesOnlyARootedPlantAbove)
{
    // cleared says whether the block above is swept away with the grass. Sugarcane is a plant as
    // well, yet it belongs to those that stay.
    const struct {
        const char* what;
        BlockId above;
        bool cleared;
    } cases[] = {
        {"a flower", BlockId::Flower, true},
        {"tall grass", BlockId::TallGrass, true},
        {"short grass", BlockId::ShortGrass, true},
        {"a torch", BlockId::Torch, false},
        {"a wire", BlockId::Wire, false},
        {"a carpet", BlockId::Carpet, false},
        {"sugarcane", BlockId::Sugarcane, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r;
        const glm::ivec3 ground(0, kFloor, 0);
        r.put(ground, BlockId::Grass);
        r.put(ground + glm::ivec3(0, 1, 0), k.above);
        r.hold(items::IronShovel);
        // The hit is fixed on the grass, because a ray from the player could be caught by what
        // stands on it.
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = ground;
        r.fixedHit->normal = {0, 1, 0};
        ASSERT_TRUE(r.use());
        EXPECT_EQ(r.at(ground), BlockId::DirtPath);
        EXPECT_EQ(r.at(ground + glm::ivec3(0, 1, 0)), k.cleared ? BlockId::Air : k.above);
    }
}

// The battery a Creative player places joins the wires around it at once.
TEST(UseActions, ACreativeBatteryJoinsTheWiresBesideIt)
{
    Rig r;
    r.player.mode = GameMode::Creative;
    const glm::ivec3 ground(0, kFloor, 0);
    const glm::ivec3 cell = ground + glm::ivec3(0, 1, 0);
    const glm::ivec3 wire = cell + glm::ivec3(1, 0, 0);
    // The wire starts at state 0, joined to nothing, in the cell right beside the one the battery
    // will take.
    r.put(wire, BlockId::Wire, 0);
    r.hold(items::CreativeBattery);
    r.fixedHit = RaycastHit{};
    r.fixedHit->hit = true;
    r.fixedHit->cell = ground;
    r.fixedHit->normal = {0, 1, 0};
    ASSERT_TRUE(r.use());
    ASSERT_EQ(r.at(cell), BlockId::CreativeBatteryBlock);
    EXPECT_TRUE(r.said("[CREATIVE BATTERY] Grid source online: 9,999,999 ELEN/tick."));
    // The state must equal the mask the grid works out from the finished world. That alone would
    // also hold if both were 0, so the next line asks for a real connection.
    EXPECT_EQ(r.stateAt(wire), PowerGrid::connectionMask(r.world(), wire));
    EXPECT_NE(r.stateAt(wire), 0) << "the wire beside the battery joins it";
}

} // namespace tevak2::useactions

namespace tevak2::useactions {

// A use press steps the chisel's tip unless the offhand holds a block the
// chisel can add; a block it cannot add (a chest, TNT, a log with a front)
// leaves the press to the tip, with the hint.
TEST(UseActions, TheChiselTipStepsUnlessTheOffhandHoldsAChiselableBlock)
{
    const struct {
        const char* what;
        // Air stands for an empty offhand. Other values are cast to an item id, since a block's
        // item shares its number.
        BlockId off;
        bool sneak;
        bool steps;
        // hint is true where the offhand has nothing the chisel can add. Sneaking with stone still
        // steps the tip but leaves the hint out, because the stone could be added by a press
        // without sneaking.
        bool hint;
    } cases[] = {
        {"an empty offhand", BlockId::Air, false, true, true},
        {"stone in the offhand adds instead", BlockId::Stone, false, false, false},
        {"stone in the offhand, sneaking", BlockId::Stone, true, true, false},
        {"a chest in the offhand", BlockId::Chest, false, true, true},
        {"TNT in the offhand", BlockId::Tnt, false, true, true},
        {"a chest in the offhand, sneaking", BlockId::Chest, true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r;
        r.hold(items::Chisel);
        if (k.off != BlockId::Air)
            r.inventory.offhand() = ItemStack(static_cast<ItemId>(k.off), 1);
        r.use(1.0, k.sneak);
        // A new Rig has tip index 0, so one step gives 1, and 0 means that the press went
        // elsewhere.
        EXPECT_EQ(r.state.chiselTip, k.steps ? 1 : 0);
        EXPECT_EQ(r.said("[CHISEL] Tip: 2x2x2 bits"), k.steps);
        EXPECT_EQ(r.said("[CHISEL] Tip: 2x2x2 bits. Hold a block in your offhand to add bits."), k.steps && k.hint);
    }
}

// The flush says where it took the player once the trip is carried out; a
// joined game's trip is only asked, and its line waits for the host's landing.
TEST(UseActions, TheFlushSaysItsTripOnceItIsTaken)
{
    const std::string intoTheSea = "[POOP] The manure liquefies into a dimensional flush.";
    const std::string home = "[POOP] The bucket flushes you back to the Overworld.";
    const struct {
        const char* what;
        DimId in;
        BlockId block;
        bool joined;
        // Where the flush should lead, or nothing if it is refused. A joined game asks for the
        // same trip as one played alone, so the destination is the same and the moment of the line
        // differs.
        std::optional<DimId> trip;
        std::string saidNow;
        std::string saidOnLanding;
    } cases[] = {
        {"manure in the Overworld", DimId::Overworld, BlockId::Manure, false, DimId::Poop, intoTheSea, ""},
        {"anything in the sea", DimId::Poop, BlockId::Stone, false, DimId::Overworld, home, ""},
        {"joined, manure in the Overworld", DimId::Overworld, BlockId::Manure, true, DimId::Poop, "", intoTheSea},
        {"joined, in the sea", DimId::Poop, BlockId::Stone, true, DimId::Overworld, "", home},
        {"The Second refuses it", DimId::Second, BlockId::Manure, true, std::nullopt,
         "[POOP] The dimensional flush cannot open from The Second.", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r(k.in);
        r.joined = k.joined;
        const glm::ivec3 cell(0, kFloor, 0);
        r.put(cell, k.block);
        r.hold(items::Bucket);
        std::vector<std::pair<DimId, std::string>> kept;
        r.tweak = [&kept](UseContext& c) {
            // Collects the lines put off until the landing, each with the dimension it belongs to.
            // Playing alone must leave this list empty.
            c.afterLanding = [&kept](DimId target, const std::string& line) { kept.emplace_back(target, line); };
        };
        r.lookAtTop(cell);
        ASSERT_TRUE(r.use());
        ASSERT_EQ(r.travels.size(), k.trip ? 1u : 0u);
        if (k.trip) {
            EXPECT_EQ(r.travels[0], *k.trip);
        }
        const std::vector<std::string>& lines = r.chat.transcript();
        // The whole transcript is compared, so a line said too early in a joined game fails here
        // just as a missing one does.
        EXPECT_EQ(lines, k.saidNow.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.saidNow});
        if (k.saidOnLanding.empty()) {
            EXPECT_TRUE(kept.empty());
        } else {
            ASSERT_EQ(kept.size(), 1u);
            // The kept line names the target world, so that it can be matched with the landing it
            // was meant for.
            EXPECT_EQ(kept[0].first, *k.trip);
            EXPECT_EQ(kept[0].second, k.saidOnLanding);
        }
    }
}

// A joined guest wakes where its host saw it sleep: every bed it uses is told
// to the host, in every world and at every hour, beside the line alone.
TEST(UseActions, AJoinedGuestsBedIsToldToItsHostWherever)
{
    // Outside the Overworld the line is the same at 0.8 and at 0.5, since the hour matters only
    // where sleep can skip the night.
    const struct {
        const char* what;
        DimId in;
        float time;
        const char* line;
    } cases[] = {
        {"the Overworld by day", DimId::Overworld, 0.5f, "[BED] Spawn set. You can sleep here when night falls."},
        {"the Overworld by night", DimId::Overworld, 0.8f, "[BED] Spawn set. Asking the host to skip to morning."},
        {"Jade", DimId::Jade, 0.8f, "[BED] Spawn set. Sleep only skips night in the Overworld."},
        {"the Inferno", DimId::Inferno, 0.5f, "[BED] Spawn set. Sleep only skips night in the Overworld."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r(k.in);
        r.joined = true;
        const glm::ivec3 cell(0, kFloor + 1, 0);
        r.put(cell, BlockId::Bed, 0);
        r.put(cell + glm::ivec3(0, 0, 1), BlockId::Bed, 8);
        r.timeOfDay = k.time;
        r.hold(ITEM_NONE);
        r.lookAt(cell, {0.5f, 0.2f, 0.5f});
        ASSERT_TRUE(r.use());
        // One edit waits for the host in each row, also by day and in the other worlds, where no
        // night is skipped. Without it the host would not know where this guest is to wake.
        EXPECT_EQ(r.client.pendingEditCount(), 1u) << "the host never hears of the bed";
        EXPECT_EQ(r.chat.transcript(), std::vector<std::string>{k.line});
        EXPECT_FLOAT_EQ(r.timeOfDay, k.time) << "the host's clock";
    }
}

} // namespace tevak2::useactions
