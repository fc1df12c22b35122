// Every scripted use a guest may ask of the host, tried in every dimension with
// the item it needs, with another item and as a spectator: which dimension
// takes it, what is refused, refunded and written, held against the kept table.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "server/GuestEdits.h"
#include "support/GuestEditRig.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

std::string outcomeText(const ScriptedOutcome& o)
{
    std::string s = o.echo ? "echo" : "-";
    s += " refund " + std::to_string(o.refund);
    if (o.write)
        s += " write " + std::to_string(static_cast<int>(o.block)) + ":" + std::to_string(o.state);
    if (o.writeAbove)
        s += " above " + std::to_string(static_cast<int>(o.blockAbove));
    for (const auto& [item, count] : o.grants)
        s += " grant " + std::to_string(item) + "x" + std::to_string(count);
    if (o.toRunGroup)
        s += " run";
    return s;
}

} // namespace

// Each use with the item it needs, by a survival player, in every dimension: it
// is taken only in the dimension its row names (or in all of them). The use
// flag is bit 6 for the sewer's own blocks and bit 7 for every other block.
TEST(GuestUseRows, EachUseIsTakenOnlyInTheDimensionsOfItsRow)
{
    ItemRegistry::init();
    Crafting::init();
    constexpr uint32_t kAny = (1u << kDimCount) - 1;
    auto in = [](std::initializer_list<int> dims) {
        uint32_t m = 0;
        for (const int d : dims)
            m |= 1u << d;
        return m;
    };
    const struct {
        BlockId block;
        ItemId held;
        uint32_t dims;
        bool sewer;
    } rows[] = {
        {BlockId::Wire, items::CreativeBattery, kAny, false},
        {BlockId::ItemTransferWire, items::CreativeBattery, kAny, false},
        {BlockId::CirrusTreasureChest, ITEM_NONE, in({11}), false},
        {BlockId::BronzeDungeonCore, ITEM_NONE, in({11}), false},
        {BlockId::SilverDungeonCore, ITEM_NONE, in({11}), false},
        {BlockId::GoldDungeonCore, ITEM_NONE, in({11}), false},
        {BlockId::JadeCityCatCreator, ITEM_NONE, in({4}), false},
        {BlockId::DungeonGate, ITEM_NONE, in({4, 10}), false},
        {BlockId::LockedElementalChest, items::FireDungeonKey, in({10}), false},
        {BlockId::HomeroomAltar, items::HomeroomRaidActivator, in({0}), false},
        {BlockId::SleepyStarAltar, items::StarCrystal, in({3}), false},
        {BlockId::SewerPipeTerminal, ITEM_NONE, in({9}), true},
        {BlockId::MutantSlurryCrop, items::SepticFertilizer, in({9}), true},
        {BlockId::FloatingSlurryPlanter, items::SlurryBulb, in({9}), true},
        {BlockId::DungwormEgg, ITEM_NONE, in({9}), true},
        {BlockId::PumpStation, ITEM_NONE, in({9}), true},
        {BlockId::PreFlushPedestal, ITEM_NONE, in({9}), true},
        {BlockId::PipeValve, ITEM_NONE, in({9}), true},
        {BlockId::MethaneVent, items::EmptyCanister, in({9}), true},
        {BlockId::WateryStool, items::ScatlingRaft, in({9}), true},
        {BlockId::LavenderMarble, items::Saturator, in({4}), false},
        {BlockId::SakuraGrass, items::FlintTiller, in({4}), false},
        {BlockId::Bed, ITEM_NONE, kAny, false},
        {BlockId::BucketBlock, itemOfBlock(BlockId::YogaBall), kAny, false},
        {BlockId::ZodazedSchoolDoor, ITEM_NONE, kAny, false},
        {BlockId::ZodazedFall, ITEM_NONE, kAny, false},
        {BlockId::CompactZodazedFall, ITEM_NONE, kAny, false},
    };
    for (const auto& r : rows) {
        GuestUse use(DimId::Overworld, r.block, 0, r.held);
        for (int d = 0; d < kDimCount; ++d) {
            SCOPED_TRACE("block " + std::to_string(static_cast<int>(r.block)) + " in dimension " + std::to_string(d));
            // A use taken may have changed the block; each dimension starts from it unused.
            use.dim->world.setBlockWithState(0, 64, 0, r.block, 0);
            use.time = 0.9f;
            use.edit.dimension = static_cast<uint8_t>(d);
            use.edit.state = r.sewer ? 0x40 : 0x80;
            EXPECT_EQ(use.run(GameMode::Survival).matched, (r.dims >> d & 1u) != 0);
        }
    }
}

// A change detector: every use's outcome in every dimension, with other items
// and modes, as the host gave it when this was recorded.
TEST(GuestUseRows, EachUseIsTakenWhereAndWithWhatItShouldBeRecord)
{
    // The game fills the item and recipe tables before any use; the heart tools
    // carve by the furnace's recipes.
    ItemRegistry::init();
    Crafting::init();
    const struct {
        BlockId block;
        ItemId held;
    } uses[] = {
        {BlockId::Wire, items::CreativeBattery},
        {BlockId::ItemTransferWire, items::CreativeBattery},
        {BlockId::CirrusTreasureChest, ITEM_NONE},
        {BlockId::BronzeDungeonCore, ITEM_NONE},
        {BlockId::SilverDungeonCore, ITEM_NONE},
        {BlockId::GoldDungeonCore, ITEM_NONE},
        {BlockId::JadeCityCatCreator, ITEM_NONE},
        {BlockId::DungeonGate, ITEM_NONE},
        {BlockId::LockedElementalChest, items::FireDungeonKey},
        {BlockId::HomeroomAltar, items::HomeroomRaidActivator},
        {BlockId::SleepyStarAltar, items::StarCrystal},
        {BlockId::SewerPipeTerminal, ITEM_NONE},
        {BlockId::MutantSlurryCrop, items::SepticFertilizer},
        {BlockId::FloatingSlurryPlanter, items::SlurryBulb},
        {BlockId::DungwormEgg, ITEM_NONE},
        {BlockId::GrandPurifier, items::ClogHeart},
        {BlockId::PumpStation, ITEM_NONE},
        {BlockId::PreFlushPedestal, ITEM_NONE},
        {BlockId::PipeValve, ITEM_NONE},
        {BlockId::MethaneVent, items::EmptyCanister},
        {BlockId::WateryStool, items::ScatlingRaft},
        {BlockId::LavenderMarble, items::Saturator},
        {BlockId::SakuraGrass, items::FlintTiller},
        {BlockId::BerrySapling, items::BerrySeeds},
        {BlockId::GoldwoodSapling, items::GoldenAppleSeeds},
        {BlockId::Bed, ITEM_NONE},
        {BlockId::Fire, ITEM_NONE},
        {BlockId::Stone, items::FirePickaxe},
        {BlockId::Stone, items::IceShovel},
    };
    const ItemId other = items::WaterDungeonKey;
    std::string text;
    for (const auto& u : uses) {
        const struct {
            const char* name;
            ItemId held;
            GameMode mode;
            bool placing; // the block placed into air rather than used where it stands
        } tries[] = {
            {"held", u.held, GameMode::Survival, false},
            {"other", other, GameMode::Survival, false},
            {"creative", u.held, GameMode::Creative, false},
            {"spectator", u.held, GameMode::Spectator, false},
            {"placing", u.held, GameMode::Survival, true},
        };
        for (const auto& t : tries) {
            // One row per outcome: the dimensions that gave it.
            std::vector<std::pair<std::string, std::string>> seen;
            // One world for the row: a use writes only its outcome, and the
            // mobs a use spawns are spawned in one dimension alone.
            GuestUse use(DimId::Overworld, t.placing ? BlockId::Air : u.block, 0, t.held);
            use.edit.block = static_cast<uint16_t>(u.block);
            for (int d = 0; d < kDimCount; ++d) {
                use.edit.dimension = static_cast<uint8_t>(d);
                use.edit.state = t.placing ? 0 : (d == static_cast<int>(DimId::Poop) ? 0x40 : 0x80);
                use.time = 0.9f;
                const ScriptedOutcome o = use.run(t.mode);
                std::string what = o.matched ? outcomeText(o) : "not matched";
                if (use.time != 0.9f)
                    what += " clock " + std::to_string(use.time);
                auto at = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == what; });
                if (at == seen.end())
                    seen.push_back({what, std::to_string(d)});
                else
                    at->second += "," + std::to_string(d);
            }
            for (const auto& [what, dims] : seen)
                text += std::to_string(static_cast<int>(u.block)) + " held " + std::to_string(t.held) + " " + t.name +
                        " in " + dims + ": " + what + "\n";
        }
    }
    testsupport::expectMatchesRecord("guest_use_rows", text);
}

// Fire lit with flint and steel by every game mode that may build, into air;
// on ashrock it never burns out.
TEST(GuestUseRows, FireIsLitOnlyByABuildingModeAndLastsOnAshrock)
{
    const struct {
        GameMode mode;
        bool lit;
    } modes[] = {
        {GameMode::Survival, true},    {GameMode::Creative, true}, {GameMode::Adventure, false},
        {GameMode::Spectator, false},  {GameMode::Scare, false},   {GameMode::DaloQuorrin, true},
        {GameMode::Sol, true},         {GameMode::SolQuorrin, true}, {GameMode::Ultra, true},
        {GameMode::Terra, true},
    };
    for (BlockId below : {BlockId::Stone, BlockId::Ashrock}) {
        for (const auto& m : modes) {
            GuestUse use(DimId::Overworld, BlockId::Air, 0, items::FlintAndSteel);
            auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
            chunk->setState(Chunk::State::Stitched);
            use.dim->world.insertChunk(chunk);
            use.dim->world.setBlock(0, 63, 0, below);
            use.edit.block = static_cast<uint16_t>(BlockId::Fire);
            use.edit.state = 0;
            const ScriptedOutcome o = use.run(m.mode);
            EXPECT_TRUE(o.matched) << static_cast<int>(m.mode);
            EXPECT_EQ(o.write, m.lit) << static_cast<int>(m.mode);
            if (m.lit) {
                EXPECT_EQ(o.block, BlockId::Fire);
                EXPECT_EQ(o.state, below == BlockId::Ashrock ? 0x80 : 0) << static_cast<int>(m.mode);
            }
        }
    }
    // In the chambers no mode places a block, so none lights a fire there.
    for (GameMode mode : {GameMode::Survival, GameMode::Creative}) {
        GuestUse chamber(DimId::Crucible, BlockId::Air, 0, items::FlintAndSteel);
        chamber.dim = std::make_unique<Dimension>(DimId::Crucible, 0u, "", false, GenMode::Superflat, SuperflatConfig{});
        auto room = std::make_shared<Chunk>(ChunkPos{0, 0});
        room->setState(Chunk::State::Stitched);
        chamber.dim->world.insertChunk(room);
        chamber.edit.block = static_cast<uint16_t>(BlockId::Fire);
        chamber.edit.state = 0;
        EXPECT_FALSE(chamber.run(mode).write) << static_cast<int>(mode);
    }
    // Without flint and steel nothing is lit.
    GuestUse bare(DimId::Overworld, BlockId::Air, 0, items::Stick);
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Stitched);
    bare.dim->world.insertChunk(chunk);
    bare.edit.block = static_cast<uint16_t>(BlockId::Fire);
    bare.edit.state = 0;
    EXPECT_FALSE(bare.run().write);
}

} // namespace tevak2

namespace tevak2 {

// A guest's shovel used on the ground: any shovel makes the path, a plant
// rooted on the ground goes with it and a block above stays; anything else in
// hand makes nothing.
TEST(GuestUseRows, AShovelMakesAPathAndTakesOnlyAPlantAbove)
{
    ItemRegistry::init();
    struct Case {
        const char* what;
        BlockId ground;
        BlockId above;
        ItemId held;
        bool path;
        bool clearsAbove;
    };
    const Case cases[] = {
        {"grass", BlockId::Grass, BlockId::Air, items::IronShovel, true, false},
        {"dirt", BlockId::Dirt, BlockId::Air, items::DiamondShovel, true, false},
        {"coarse dirt", BlockId::CoarseDirt, BlockId::Air, items::IronShovel, true, false},
        {"podzol", BlockId::Podzol, BlockId::Air, items::IronShovel, true, false},
        {"a flower on the grass", BlockId::Grass, BlockId::Flower, items::IronShovel, true, true},
        {"stone on the grass", BlockId::Grass, BlockId::Stone, items::IronShovel, true, false},
        {"tall grass on the grass", BlockId::Grass, BlockId::TallGrass, items::IronShovel, true, true},
        {"a torch on the grass", BlockId::Grass, BlockId::Torch, items::IronShovel, true, false},
        {"a wire on the dirt", BlockId::Dirt, BlockId::Wire, items::IronShovel, true, false},
        {"a carpet on the grass", BlockId::Grass, BlockId::Carpet, items::IronShovel, true, false},
        {"sugarcane on the dirt", BlockId::Dirt, BlockId::Sugarcane, items::IronShovel, true, false},
        {"a pickaxe", BlockId::Grass, BlockId::Air, items::DiamondPickaxe, false, false},
        {"an empty hand", BlockId::Grass, BlockId::Air, ITEM_NONE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestUse use(DimId::Overworld, c.ground, 0, c.held);
        use.dim->world.setBlockWithState(0, 65, 0, c.above, 0);
        const ScriptedOutcome o = use.run();
        EXPECT_TRUE(o.matched);
        EXPECT_EQ(o.write && o.block == BlockId::DirtPath, c.path);
        EXPECT_EQ(o.echo, !c.path) << "a refusal sends the ground back";
        EXPECT_EQ(o.writeAbove && o.blockAbove == BlockId::Air, c.clearsAbove);
        EXPECT_EQ(o.refund, ITEM_NONE) << "a shovel is not spent, so nothing comes back";
    }
}

} // namespace tevak2

namespace tevak2 {

// A guest's soap on a block with gel around it: the host washes every gel
// block of the 3x3x3 around the touched cell out of its own world, and the
// soap leaves the pack; with no soap in the pack, or with another item in
// hand, nothing is washed.
TEST(GuestUseRows, SoapOnGelWashesTheGelAroundItOutOfThePack)
{
    ItemRegistry::init();
    struct Case {
        const char* what;
        BlockId gel;
        ItemId held;
        uint32_t soaps;
        bool washed;
    };
    const Case cases[] = {
        {"propulsion gel, soap in the pack", BlockId::GelPropulsion, items::Soap, 1, true},
        {"lubricant gel, soap in the pack", BlockId::LubricantGel, items::Soap, 2, true},
        {"adhesion gel, a pack without soap", BlockId::AdhesionGel, items::Soap, 0, false},
        {"repulsion gel, a stick in hand", BlockId::GelRepulsion, items::Stick, 1, false},
        {"stone with gel beside it", BlockId::Stone, items::Soap, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestUse use(DimId::Overworld, c.gel, 0, c.held);
        use.dim->world.setBlock(1, 64, 0, BlockId::ConversionGel); // beside: washed too
        use.dim->world.setBlock(-1, 65, 1, BlockId::GelPropulsion); // a corner of the cube
        use.dim->world.setBlock(0, 66, 0, BlockId::GelPropulsion);  // two above: outside it
        use.dim->world.setBlock(0, 63, 0, BlockId::Stone);         // not gel: stays
        use.packCount = [&c](ItemId item) { return item == items::Soap ? c.soaps : 0u; };
        const ScriptedOutcome o = use.run();
        if (!c.washed) {
            EXPECT_TRUE(o.cleared.empty());
            continue;
        }
        EXPECT_TRUE(o.matched);
        EXPECT_FALSE(o.echo);
        EXPECT_EQ(o.spent, items::Soap) << "the soap leaves the pack";
        std::vector<glm::ivec3> want = {{1, 64, 0}, {-1, 65, 1}};
        if (c.gel != BlockId::Stone)
            want.push_back({0, 64, 0});
        EXPECT_EQ(o.cleared.size(), want.size());
        for (const glm::ivec3& w : want)
            EXPECT_NE(std::find(o.cleared.begin(), o.cleared.end(), w), o.cleared.end()) << w.x << " " << w.y << " " << w.z;
    }
}

// The saturator works with berry extract, as it does alone: a guest's use
// softens marble or vulcanizes a log only while the host counts berries in its
// pack; the saturator itself is a tool and is never spent.
TEST(GuestUseRows, ASaturatorWorksOnlyOutOfAPackThatHoldsBerries)
{
    ItemRegistry::init();
    struct Case {
        const char* what;
        BlockId block;
        std::optional<uint32_t> berries; // unset: no bound (Creative)
        BlockId after;
    };
    const Case cases[] = {
        {"marble, berries in the pack", BlockId::LavenderMarble, 2, BlockId::SoftLavenderMarble},
        {"marble, a pack without berries", BlockId::LavenderMarble, 0, BlockId::LavenderMarble},
        {"a Sakura log, a berry in the pack", BlockId::SakuraWood, 1, BlockId::RubberWood},
        {"a Sakura log, a pack without berries", BlockId::SakuraWood, 0, BlockId::SakuraWood},
        {"a Sakura log in Creative", BlockId::SakuraWood, std::nullopt, BlockId::RubberWood},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestUse use(DimId::Jade, c.block, 0, items::Saturator);
        if (c.berries)
            use.packCount = [n = *c.berries](ItemId item) {
                return item == items::Berry ? n : item == items::Saturator ? 1u : 0u;
            };
        const ScriptedOutcome o = use.run();
        ASSERT_TRUE(o.matched);
        EXPECT_EQ(o.write ? o.block : use.dim->world.getBlock(0, 64, 0), c.after);
        EXPECT_EQ(o.echo, c.after == c.block) << "a refusal shows the guest the block as it is";
        EXPECT_EQ(o.spent, ITEM_NONE);
        EXPECT_EQ(o.refund, ITEM_NONE);
    }
    // Now and then a use takes a berry, by the host's draw; never in Creative.
    for (const GameMode mode : {GameMode::Survival, GameMode::Creative}) {
        SCOPED_TRACE(mode == GameMode::Creative ? "Creative" : "Survival");
        GuestUse use(DimId::Jade, BlockId::LavenderMarble, 0, items::Saturator);
        use.packCount = [](ItemId item) { return item == items::Berry ? 50u : 1u; };
        int taken = 0;
        for (int i = 0; i < 50; ++i) {
            use.dim->world.setBlockWithState(0, 64, 0, BlockId::LavenderMarble, 0);
            const ScriptedOutcome o = use.run(mode);
            ASSERT_TRUE(o.write);
            EXPECT_TRUE(o.taken == ITEM_NONE || o.taken == items::Berry);
            taken += o.taken == items::Berry ? 1 : 0;
        }
        if (mode == GameMode::Creative) {
            EXPECT_EQ(taken, 0);
        } else {
            EXPECT_GT(taken, 0);
            EXPECT_LT(taken, 25);
        }
    }
}

// A guest's bed is where it wakes in every world, as a player's alone; only an
// overworld night is slept away.
TEST(GuestUseRows, ABedSetsTheWakeInEveryWorldAndSkipsOnlyAnOverworldNight)
{
    ItemRegistry::init();
    for (int d = 0; d < kDimCount; ++d) {
        SCOPED_TRACE("dimension " + std::to_string(d));
        GuestUse use(DimId::Overworld, BlockId::Bed, 0, ITEM_NONE);
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Stitched);
        use.dim->world.insertChunk(chunk);
        use.dim->world.setBlockWithState(0, 64, 0, BlockId::Bed, 0);
        use.dim->world.setBlockWithState(0, 64, 1, BlockId::Bed, 8); // its head, facing 0
        use.edit.dimension = static_cast<uint8_t>(d);
        use.edit.state = 0x80; // no sewer block: the plain use flag in the sea too
        use.time = 0.9f;
        const ScriptedOutcome o = use.run();
        ASSERT_TRUE(o.matched);
        EXPECT_EQ(o.spawnAnchor, std::optional<glm::ivec3>(glm::ivec3(0, 64, 0)));
        EXPECT_FLOAT_EQ(use.time, d == static_cast<int>(DimId::Overworld) ? 0.25f : 0.9f);
    }
}

} // namespace tevak2
