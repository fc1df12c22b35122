// The right-button actions on a small world: what using each kind of block
// changes in the world, the inventory and the screen; what the item in hand
// does (buckets, fire, bottles, thrown and shot items, seeds, tools, eggs);
// and the refusals: nothing in reach, no use allowed, the wrong mode, a client
// that only asks the host.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/FishingGame.h"
#include "server/DeathPlaces.h"
#include "server/GuestEdits.h"
#include "session/play/UseActions.h"
#include "session/play/UseActionList.h"
#include "server/WorldEdits.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/machines/Campfire.h"
#include "world/machines/ElementalGear.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/VoroRadeveve.h"
#include "world/dynamics/FloraSystem.h"
#include "level/LevelData.h"
#include "world/themed/SchoolDoor.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingCatch.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kFloor = 10; // stone up to here; the player stands on it

struct Rig {
    std::unique_ptr<Dimension> dim;
    Player player;
    Inventory inventory;
    LevelData level;
    Chat chat;
    Settings settings;
    WorldEdits edits;
    UseState state;
    std::unique_ptr<InventoryScreen> screen;
    float timeOfDay = 0.5f;
    float dashTimer = 0.0f;
    std::optional<bool> captured;
    int keyboards = 0; // instrument keyboards opened
    int pages = 0;     // bookcase pages opened
    std::vector<DimId> travels;
    net::Client client;
    bool joined = false;
    std::optional<RaycastHit> fixedHit; // every use aims here when set
    std::function<void(UseContext&)> tweak; // extra context of a row (gun mode, attack, hooks)

    explicit Rig(DimId id = DimId::Overworld)
    {
        ItemRegistry::init();
        dim = std::make_unique<Dimension>(id, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                dim->world.insertChunk(c);
            }
        for (int x = -8; x < 8; ++x)
            for (int z = -8; z < 8; ++z)
                world().setBlock(x, kFloor, z, BlockId::Stone);
        edits.currentDimension = [this] { return dim.get(); };
        edits.currentDim = [this] { return dim->id; };
        edits.client = [this] { return joined ? &client : nullptr; };
        edits.player = &player;
        edits.inventory = &inventory;
        screen = std::make_unique<InventoryScreen>(inventory, settings);
        player.mode = GameMode::Survival;
        player.pos = glm::vec3(0.5f, kFloor + 1.0f, -2.5f);
        player.onGround = true;
        look(0.0f, 0.0f);
    }
    World& world() { return dim->world; }
    void look(float yaw, float pitch)
    {
        player.camera.yaw = yaw;
        player.camera.pitch = pitch;
        player.syncCamera();
    }
    // Looks from the player's eye at a point of a cell (in cell units).
    void lookAt(const glm::ivec3& cell, const glm::vec3& inCell = glm::vec3(0.5f))
    {
        const glm::vec3 d = glm::vec3(cell) + inCell - player.eyePos();
        look(glm::degrees(std::atan2(d.z, d.x)), glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))));
    }
    // At the middle of the cell's top face.
    void lookAtTop(const glm::ivec3& cell) { lookAt(cell, {0.5f, 0.98f, 0.5f}); }
    void hold(ItemId id, int count = 1) { inventory.slot(0) = id == ITEM_NONE ? ItemStack{} : ItemStack(id, count); }
    const ItemStack& held() { return inventory.slot(0); }
    // One use press on whatever the ray from the eye hits within reach.
    bool use(double now = 1.0, bool sneak = false, bool pressed = true, const RaycastHit* given = nullptr)
    {
        if (!given && fixedHit)
            given = &*fixedHit;
        UseContext c(*dim, player, inventory, level, edits, chat, state);
        c.hit = given ? *given
                      : raycast(world(), player.eyePos(), player.camera.front(), player.reachDistance(),
                                held().id == items::Bucket || held().id == items::GlassBottle);
        c.usePressed = pressed;
        c.useHeld = pressed;
        c.sneak = sneak;
        c.client = joined;
        c.now = now;
        c.timeOfDay = &timeOfDay;
        c.dashTimer = &dashTimer;
        c.screen = screen.get();
        c.capturePointer = [this](bool on) { captured = on; };
        c.openInstrument = [this] { ++keyboards; };
        c.openBookcasePage = [this] { ++pages; };
        c.travel = [this](DimId target, const glm::vec3&) {
            travels.push_back(target);
            return true;
        };
        if (tweak)
            tweak(c);
        return runUseActions(c);
    }
    // A context of this rig with nothing hit, as a row sees it outside the order.
    UseContext context()
    {
        UseContext c(*dim, player, inventory, level, edits, chat, state);
        c.client = joined;
        c.now = 1.0;
        return c;
    }
    BlockId at(const glm::ivec3& c) { return world().getBlock(c.x, c.y, c.z); }
    uint8_t stateAt(const glm::ivec3& c) { return world().getBlockState(c.x, c.y, c.z); }
    void put(const glm::ivec3& c, BlockId b, uint8_t s = 0) { world().setBlockWithState(c.x, c.y, c.z, b, s); }
    bool said(const std::string& text) const
    {
        for (const std::string& line : chat.transcript())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t entityCount()
    {
        dim->entities->flushPending();
        return dim->entities->entities().size();
    }
};

// The door stands two blocks ahead of the player, across the view.
void placeDoor(Rig& r, const glm::ivec3& lower)
{
    r.put(lower, BlockId::ZodazedSchoolDoor, 0);
    r.put(lower + glm::ivec3(0, 1, 0), BlockId::ZodazedSchoolDoor, SchoolDoor::kUpper);
}

} // namespace

TEST(UseActions, BlocksChangeTheWorldAndTheScreen)
{
    // Each row: the block in front (at eye level, two ahead), what is held,
    // the day clock; then what must hold after one use.
    struct Row {
        const char* name;
        BlockId block;
        uint8_t state;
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
             EXPECT_EQ(r.stateAt(c), 0) << "East wraps round to Down";
             EXPECT_TRUE(r.said("[CURRENT] Down | 32 blocks/second"));
         }},
        {"the vibraphone opens its keyboard", BlockId::VibraphoneBlock, 0, 0.5f,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.keyboards, 1);
             EXPECT_EQ(r.pages, 0);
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
        if (row.block == BlockId::Bed)
            r.put(cell + glm::ivec3(0, 0, 1), BlockId::Bed, 8); // its head, facing 0
        r.timeOfDay = row.time;
        r.hold(ITEM_NONE);
        r.lookAt(cell, {0.5f, 0.2f, 0.5f}); // low enough for the campfire's model
        const bool applied = r.use();
        EXPECT_EQ(applied, row.block != BlockId::Stone);
        row.check(r, cell);
    }
}

// Sleeping and respawning share one rule: a bed or campfire the respawn would
// refuse sets no spawn, says why, and leaves an earlier spawn and the night alone.
TEST(UseActions, SpawnIsSetOnlyWhereTheRespawnWouldWake)
{
    struct Row {
        const char* name;
        BlockId block;
        int coverAt; // height above the anchor of a leaf block, 0 none
        bool set;
        const char* line;
    };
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
        r.level.campfireSpawnX = 5;
        r.timeOfDay = 0.8f;
        r.hold(ITEM_NONE);
        r.fixedHit = RaycastHit{};
        r.fixedHit->hit = true;
        r.fixedHit->cell = cell;
        r.fixedHit->normal = glm::ivec3(0, 1, 0);
        EXPECT_TRUE(r.use());
        EXPECT_TRUE(r.said(row.line)) << r.chat.transcript().back();
        bool bed = false;
        EXPECT_EQ(spawnAnchorUsable(r.world(), cell, bed), row.set) << "the respawn's own verdict";
        EXPECT_EQ(r.level.campfireSpawnX, row.set ? 0 : 5);
        if (row.block == BlockId::Bed) {
            EXPECT_FLOAT_EQ(r.timeOfDay, row.set ? 0.25f : 0.8f) << "a refused bed skips no night";
        }
    }
}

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
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_EQ(r.inventory.count(items::MethaneCanister), 1);
             EXPECT_EQ(r.inventory.count(items::EmptyCanister), 0);
         }},
        {"ripe slurry crop is harvested", DimId::Poop, BlockId::MutantSlurryCrop, 2, ITEM_NONE, 0,
         [](Rig& r, const glm::ivec3& c) {
             EXPECT_EQ(r.at(c), BlockId::Air);
             EXPECT_GE(r.inventory.count(items::MutantCorn), 2);
             EXPECT_LE(r.inventory.count(items::MutantCorn), 4);
             EXPECT_EQ(r.inventory.count(items::SlurryBulb), 1);
         }},
        {"fertilizer ripens a young crop", DimId::Poop, BlockId::MutantSlurryCrop, 0, items::SepticFertilizer, 2,
         [](Rig& r, const glm::ivec3& c) {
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
        int builtFor;  // the facing the structure is built for
        uint8_t state; // the controller's, its facing in the low two bits
        bool dropOne;  // one block of the structure taken away again
        bool opens;
        bool joined = false; // a guest's copy of the world
    };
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
        const glm::ivec3 cell(0, kFloor + 4, 0);
        if (row.builtFor >= 0) {
            std::vector<StructurePreviewCell> cells = JadeMachines::structurePreview(row.controller, row.builtFor);
            std::erase_if(cells, [](const StructurePreviewCell& p) { return p.expected == BlockId::Air; });
            for (const StructurePreviewCell& p : cells)
                r.put(cell + p.offset, p.expected);
            if (row.dropOne)
                for (const StructurePreviewCell& p : cells)
                    if (p.offset != glm::ivec3(0)) {
                        r.put(cell + p.offset, BlockId::Air);
                        break;
                    }
        }
        r.put(cell, row.controller, row.state);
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
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(r.use(1.0 + i)) << "use " << i;
        const ContainerStore::Slots* slots = r.dim->containers.get(cell);
        ASSERT_NE(slots, nullptr);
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
        r.use();
        const ContainerStore::Slots* slots = r.dim->containers.get(cell);
        EXPECT_TRUE(slots == nullptr || !Campfire::hasFood(*slots));
        EXPECT_EQ(r.held(), ItemStack(items::Apple, 3));
        r.hold(items::Biomass, 2);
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
        Rig r(DimId::Dungeon);
        VoroRadeveve dungeons;
        dungeons.setFolder(folder.string());
        const VoroRadeveve::CreateResult run = dungeons.restore({0, 61, 0}, 0, 11, "ABCDEFGHJKLMNPQRSTUV");
        ASSERT_TRUE(run.ok);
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
        EXPECT_EQ(r.use(), k.block == BlockId::LockedElementalChest);
        EXPECT_EQ(r.at(cell), k.after);
        EXPECT_EQ(r.held().count, k.keysLeft);
        EXPECT_EQ(r.said("[DUNGEON]"), k.block == BlockId::LockedElementalChest);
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
        int left;
    };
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
    EXPECT_TRUE(r.stateAt(lower) & SchoolDoor::kOpen);
    EXPECT_TRUE(r.stateAt(lower + glm::ivec3(0, 1, 0)) & SchoolDoor::kOpen) << "both halves move";
    r.lookAt(lower, {0.94f, 0.5f, 0.5f}); // the open panel stands along the side
    ASSERT_TRUE(r.use());
    EXPECT_FALSE(r.stateAt(lower) & SchoolDoor::kOpen);

    // Standing in the doorway: the use is taken, the door stays.
    r.player.pos = glm::vec3(0.5f, kFloor + 1.0f, 0.3f);
    r.look(90.0f, 0.0f);
    r.player.pos.z = 0.05f;
    r.player.syncCamera();
    RaycastHit hit;
    hit.hit = true;
    hit.cell = lower;
    UseContext c(*r.dim, r.player, r.inventory, r.level, r.edits, r.chat, r.state);
    c.hit = hit;
    c.usePressed = true;
    EXPECT_TRUE(runUseActions(c));
    EXPECT_FALSE(r.stateAt(lower) & SchoolDoor::kOpen);
}

TEST(UseActions, HeldItemsActOnTheWorldAndTheInventory)
{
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
        EXPECT_EQ(r.entityCount(), before + 1);
        EXPECT_EQ(r.held(), ItemStack(items::Bow, 1));
    }
    {
        SCOPED_TRACE("the fox tail dashes along the view");
        Rig r;
        r.hold(items::FoxTail, 2);
        r.look(0.0f, 0.0f);
        ASSERT_TRUE(r.use());
        EXPECT_NEAR(r.player.vel.x, 8.0f, 1e-4f);
        EXPECT_GE(r.player.vel.y, 5.5f);
        EXPECT_GE(r.dashTimer, 8.0f);
        EXPECT_EQ(r.held().count, 2) << "every second dash uses a tail";
        ASSERT_TRUE(r.use(2.0));
        EXPECT_EQ(r.held().count, 1);
    }
    {
        SCOPED_TRACE("a glass bottle fills only in the latte sea");
        Rig r;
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
        EXPECT_TRUE(r.said("[CHISEL] Tip: 2x2x2 bits. Hold a block in your offhand to add bits."));
    }
}

TEST(UseActions, RefusalsChangeNothing)
{
    const glm::ivec3 front(0, kFloor + 1, 0);
    {
        SCOPED_TRACE("out of reach: nothing is hit");
        Rig r;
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
        EXPECT_FALSE(r.use(1.0, false, false));
        EXPECT_FALSE(r.screen->isOpen());
    }
    {
        SCOPED_TRACE("sneaking leaves the chest shut, so the hands may place against it");
        Rig r;
        r.put(front, BlockId::Chest);
        r.lookAt(front);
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
        EXPECT_FALSE(r.use(1.5));
        EXPECT_TRUE(r.use(2.1));
        EXPECT_EQ(r.travels.size(), 2u);
    }
}

TEST(UseActionsRules, PlainValues)
{
    ItemRegistry::init(); // the block table too
    EXPECT_TRUE(bedNight(0.8f));
    EXPECT_TRUE(bedNight(0.1f));
    EXPECT_TRUE(bedNight(0.72f));
    EXPECT_FALSE(bedNight(0.23f));
    EXPECT_FALSE(bedNight(0.5f));
    EXPECT_EQ(nextCurrentFacing(0), 1);
    EXPECT_EQ(nextCurrentFacing(5), 0);
    EXPECT_EQ(nextCurrentFacing(0x42), 0x43) << "bits above the facing stay";
    EXPECT_EQ(chiselTipBits(nextChiselTip(3)), 1);
    EXPECT_EQ(chiselTipBits(3), 8);
    EXPECT_TRUE(takesPlacement(BlockId::Air, false));
    EXPECT_TRUE(takesPlacement(BlockId::TallGrass, false));
    EXPECT_FALSE(takesPlacement(BlockId::Water, false));
    EXPECT_TRUE(takesPlacement(BlockId::Water, true));
    EXPECT_FALSE(takesPlacement(BlockId::Stone, true));
}

// The story, campaign and gear rows: each block or item on its own cell, with
// the line it must show and what it changes.
TEST(UseActions, StoryCampaignAndGearRows)
{
    // No desktop program of this machine may open: the NES block finds no chooser.
    struct SearchPathGuard {
        std::optional<std::string> saved;
        SearchPathGuard()
        {
            if (const char* p = std::getenv("PATH"))
                saved = p;
            setenv("PATH", "/nonexistent-desktop-programs", 1);
        }
        ~SearchPathGuard()
        {
            if (saved)
                setenv("PATH", saved->c_str(), 1);
            else
                unsetenv("PATH");
        }
    } searchPath;
    struct Row {
        const char* name;
        DimId dim;
        BlockId block; // Air: the item acts on the floor in front
        uint8_t state;
        ItemId held;
        bool client;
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
             EXPECT_EQ(r.stateAt(c), 1);
             EXPECT_EQ(r.at(latte::cageCenter(r.dim->seed) + glm::ivec3(1, 5, 1)), BlockId::Air)
                 << "the bars around the cage's centre are gone";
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
             r.level.progression.gateway.pos = {2, kFloor + 1, 2};
         },
         "[SIXFOLD GATE] Six shards. One final hand. Offer each shard at its named socket. Friends can contribute; "
         "every offering is saved.",
         [](Rig& r, const glm::ivec3&) {
             EXPECT_NE(r.level.journalSignals & 2u, 0u);
             EXPECT_TRUE(r.travels.empty());
         }},
        {"the open gate takes the player to the Ark", DimId::Overworld, BlockId::ArkPassage, 0, ITEM_NONE, false,
         [](Rig& r) {
             r.level.progression.gateway.valid = true;
             r.level.progression.deposited = 63;
         },
         nullptr, [](Rig& r, const glm::ivec3&) { EXPECT_EQ(r.travels, std::vector<DimId>{DimId::NoahsArk}); }},
        {"homeroom altar without an activator", DimId::Overworld, BlockId::HomeroomAltar, 0, ITEM_NONE, false, none,
         "[HOMEROOM] The underwater altar wants a pink raid activator.", nothing},
        {"homeroom raid of six, once", DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator,
         false, none, "[HOMEROOM] The raid barges in from the sea floor. Lasers incoming.",
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.entityCount(), 6u);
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
             EXPECT_TRUE(r.held().empty());
             EXPECT_TRUE(r.player.lubricated);
         }},
        {"soap washes the body's coat", DimId::Overworld, BlockId::Air, 0, items::Soap, false,
         [](Rig& r) {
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
             r.inventory.slot(5) = ItemStack(items::PropulsionGel, 1);
             r.tweak = [](UseContext& c) { c.gunMode = 0; };
         },
         nullptr,
         [](Rig& r, const glm::ivec3&) {
             EXPECT_EQ(r.inventory.count(items::PropulsionGel), 0);
             EXPECT_FLOAT_EQ(r.level.gelSpray[0], 9.0f);
         }},
        {"Jorv shots: a second within 0.3 s is ignored", DimId::Overworld, BlockId::Air, 0, items::JorvsPortalGun,
         false, none, "[JORV PORTAL] Walk into green for a new dimension. Right-click there opens a way home.",
         [](Rig& r, const glm::ivec3&) {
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
        Rig r(row.dim);
        const glm::ivec3 cell = row.block == BlockId::Air ? glm::ivec3(0, kFloor, 0) : glm::ivec3(0, kFloor + 1, 0);
        if (row.block != BlockId::Air)
            r.put(cell, row.block, row.state);
        r.hold(row.held);
        r.joined = row.client;
        RaycastHit hit;
        hit.hit = true;
        hit.cell = cell;
        hit.normal = row.block == BlockId::Air ? glm::ivec3(0, 1, 0) : glm::ivec3(0, 0, -1);
        r.fixedHit = hit;
        row.setup(r);
        // The gun's next volley, read and written by the use below.
        double ready = 0.0;
        if (row.held == items::LiquidDispersalGun) {
            auto extra = r.tweak;
            r.tweak = [extra, &ready](UseContext& c) {
                c.gunReadyAt = &ready;
                if (extra)
                    extra(c);
            };
        }
        EXPECT_TRUE(r.use());
        if (row.line) {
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
    const glm::vec3 spot = glm::vec3(ground + glm::ivec3(0, 1, 0)) + glm::vec3(0.5f, 0.05f, 0.5f);
    struct Row {
        const char* name;
        ItemId held;
        int32_t element; // the dungeon element picked on the controller
        uint8_t kind;
        EntityType entity;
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
        r.hold(row.held, 2);
        r.look(37.0f, 0.0f);
        PlayerController controller(r.player);
        controller.spawnElement = row.element;
        std::vector<Asked> asked;
        r.tweak = [&](UseContext& c) {
            c.controller = &controller;
            c.requestGameplay = [&asked](uint8_t kind, uint16_t item, int32_t count, const glm::vec3& pos, float yaw,
                                         uint8_t entityType, uint32_t target) {
                asked.push_back({kind, item, count, pos, yaw, entityType, target});
                return true;
            };
        };
        RaycastHit top;
        top.hit = true;
        top.cell = ground;
        top.normal = {0, 1, 0};
        const size_t before = r.entityCount();
        ASSERT_TRUE(r.use(1.0, false, true, &top));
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
    cow.familyId = 77;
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
            EXPECT_EQ(r.entityCount(), before + (k.released ? 1 : 0));
            EXPECT_EQ(r.said("[CAGE] There is not enough room to release this animal."), !k.released);
        }
    }
    {
        SCOPED_TRACE("a client asks once, then waits for the host's answer");
        Rig r;
        r.joined = true;
        r.inventory.slot(0) = cage();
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
        r.player.xp = 10;
        FishingGame game;
        UseContext c = r.context();
        c.fishing = &game;
        // The sea's catch is judged where the line went in, before the cast is counted.
        const ItemId caught = k.dim == DimId::Poop
                                  ? ScatlingContent::fishingReward(c.worldSeed, game.bobber(), r.state.fishingCatches)
                                  : items::RawFish;
        userows::landCatch(c, k.grade);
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
        World pond;
        for (int x = 3; x <= 20; ++x)
            pond.setBlock(x, 64, 0, BlockId::Water);
        FishingGame game;
        game.beginCharge();
        for (int k = 0; k < 8; ++k)
            game.update(0.1f);
        ASSERT_TRUE(game.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u));
        r.tweak = [&game](UseContext& c) { c.fishing = &game; };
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
    out.edits.push_back({open, BlockId::Air, BlockId::TallGrass});
    out.edits.push_back({taken, BlockId::Air, BlockId::Dandelion});
    out.cropGrown.emplace_back(crop, 2);
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "client" : "host or single player");
        Rig r;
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
        r.lookAtTop(open - glm::ivec3(0, 1, 0));
        EXPECT_FALSE(r.use());
        EXPECT_EQ(r.held().count, 3);
    }
}
