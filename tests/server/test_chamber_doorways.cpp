// Who moves a chamber door and when: only the host, only once every chunk
// its doorway touches has been generated (half a doorway never opens, nothing
// is written into a missing chunk, peers hear of no edit until then), and a
// closing door waits for a body in its doorway but not for one beside it.

#include "support/EntityTestWorld.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/ActiveWorld.h"
#include "server/ChamberDevices.h"
#include "server/WorldEvents.h"
#include "world/Chunk.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

struct DoorwayRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 7u, "", GenMode::Overworld, superflat, DimId::Crucible, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    ActiveWorldState state;
    std::array<PortalPair, 9> pairs{};
    ActiveWorldRefs refs{table, player, inventory, level, events, state};
    std::vector<glm::ivec3> edits;
    std::vector<int> sounds;
    double now = 10.0;
    int chamber;

    // Chamber k with every chunk of its box generated except `missing`.
    explicit DoorwayRig(int k, ChunkPos missing = {1 << 20, 1 << 20}) : chamber(k)
    {
        testsupport::initBlockTables();
        getOrCreateDimension(table, DimId::Crucible, false);
        const crucible::Chamber& c = crucible::chamber(k);
        for (int cx = c.lo.x >> 4; cx <= c.hi.x >> 4; ++cx)
            for (int cz = c.lo.z >> 4; cz <= c.hi.z >> 4; ++cz)
                if (!(ChunkPos{cx, cz} == missing))
                    generate({cx, cz});
        refs.pairs = &pairs;
        refs.recordEdit = [this](DimId, const glm::ivec3& cell, BlockId, uint8_t) { edits.push_back(cell); };
        refs.sound = [this](int id, float) { sounds.push_back(id); };
        refs.soundAt = [this](int id, const glm::vec3&, float) { sounds.push_back(id); };
        state.run.chamber = k;
        player.pos = c.start;
        player.onGround = true;
        state.run.lastPlayerPos = player.pos;
    }
    World& wing() { return slots[static_cast<size_t>(DimId::Crucible)]->world; }
    void generate(ChunkPos p)
    {
        auto chunk = std::make_shared<Chunk>(p);
        crucible::generate(*chunk);
        chunk->setState(Chunk::State::Generated);
        wing().insertGeneratedChunk(chunk);
    }
    void frame(float dt = 0.05f)
    {
        slots[static_cast<size_t>(DimId::Crucible)]->entities->flushPending();
        state.run.chamberClock += dt;
        chamberButtons(refs, chamber);
        chamberDevices(refs, chamber, now, dt);
        state.run.lastPlayerPos = player.pos;
        now += dt;
    }
    BlockId at(const glm::ivec3& c) { return wing().getBlock(c.x, c.y, c.z); }
};

TEST(ChamberDoorways, ADoorWaitsForEveryChunkOfItsDoorway)
{
    // Chamber 0's exit door stands at x 20, z -1 and 0: one chunk column in x,
    // two in z. Take away each of the two in turn.
    const crucible::Chamber& c0 = crucible::chamber(0);
    const crucible::Door& door = c0.doors[0];
    ASSERT_EQ(door.lo.x >> 4, door.hi.x >> 4);
    ASSERT_NE(door.lo.z >> 4, door.hi.z >> 4);
    for (const int missingZ : {door.lo.z >> 4, door.hi.z >> 4}) {
        const ChunkPos missing{door.lo.x >> 4, missingZ};
        const glm::ivec3 present = missingZ == (door.lo.z >> 4) ? door.hi : door.lo;
        DoorwayRig rig(0, missing);
        const glm::vec3 onSwitch(c0.buttons[0].pos.x + 0.5f, static_cast<float>(c0.buttons[0].pos.y),
                                 c0.buttons[0].pos.z + 0.5f);
        rig.player.pos = onSwitch;
        for (int i = 0; i < 5; ++i)
            rig.frame();
        EXPECT_EQ(rig.state.run.pressedButtons, 1u) << "z chunk " << missingZ;
        EXPECT_EQ(rig.at(present), BlockId::CrucibleDoor) << "z chunk " << missingZ << ": half a doorway opened";
        EXPECT_TRUE(rig.edits.empty()) << "z chunk " << missingZ;
        EXPECT_EQ(rig.wing().getChunk(missing), nullptr) << "z chunk " << missingZ << ": written before generation";
        EXPECT_EQ(rig.state.run.openDoors, 0u) << "z chunk " << missingZ;

        // Once the chunk is in, the held door opens whole, each cell edited once.
        rig.generate(missing);
        rig.frame();
        for (int y = door.lo.y; y <= door.hi.y; ++y)
            for (int z = door.lo.z; z <= door.hi.z; ++z)
                EXPECT_EQ(rig.at({door.lo.x, y, z}), BlockId::Air) << "z chunk " << missingZ << " cell y " << y << " z " << z;
        EXPECT_EQ(rig.edits.size(), 4u) << "z chunk " << missingZ;
        EXPECT_EQ(rig.state.run.openDoors, 1u) << "z chunk " << missingZ;
    }
}

glm::vec3 onSwitch(const crucible::Chamber& c)
{
    const glm::ivec3 b = c.buttons[0].pos;
    return {b.x + 0.5f, static_cast<float>(b.y), b.z + 0.5f};
}

TEST(ChamberDoorways, AClosingDoorWaitsOnlyForABodyInsideItsDoorway)
{
    // Chamber 0's held exit door fills x 20 to 21, y 65 to 67, z -1 to 1; the
    // subject's body is 0.6 wide, so feet 0.3 past a face touch it.
    const crucible::Chamber& c0 = crucible::chamber(0);
    const crucible::Door& door = c0.doors[0];
    ASSERT_EQ(door.lo, glm::ivec3(20, 65, -1));
    ASSERT_EQ(door.hi, glm::ivec3(20, 66, 0));
    const struct {
        const char* where;
        glm::vec3 feet;
        bool waits;
    } rows[] = {
        {"in the doorway", {20.5f, 65.0f, 0.0f}, true},
        {"just clear of the -x face", {19.69f, 65.0f, 0.0f}, false},
        {"a little through the -x face", {19.71f, 65.0f, 0.0f}, true},
        {"just clear of the +x face", {21.31f, 65.0f, 0.0f}, false},
        {"a little through the +x face", {21.29f, 65.0f, 0.0f}, true},
        {"just clear of the -z face", {20.5f, 65.0f, -1.31f}, false},
        {"a little through the -z face", {20.5f, 65.0f, -1.29f}, true},
        {"just clear of the +z face", {20.5f, 65.0f, 1.31f}, false},
        {"a little through the +z face", {20.5f, 65.0f, 1.29f}, true},
        {"standing on its top", {20.5f, 67.0f, 0.0f}, false},
    };
    for (const auto& r : rows) {
        DoorwayRig rig(0);
        rig.player.pos = onSwitch(c0);
        rig.frame();
        ASSERT_EQ(rig.at(door.lo), BlockId::Air) << r.where << ": the held door opened";
        rig.player.pos = r.feet;
        rig.frame();
        EXPECT_EQ(rig.at(door.lo), r.waits ? BlockId::Air : BlockId::CrucibleDoor) << r.where;
        EXPECT_EQ(rig.state.run.openDoors, r.waits ? 1u : 0u) << r.where;
    }
}

TEST(ChamberDoorways, AJoinedGameLeavesTheDoorsToItsHost)
{
    const crucible::Chamber& c0 = crucible::chamber(0);
    DoorwayRig rig(0);
    rig.refs.client = true;
    rig.player.pos = onSwitch(c0);
    for (int i = 0; i < 3; ++i)
        rig.frame();
    EXPECT_EQ(rig.at(c0.doors[0].lo), BlockId::CrucibleDoor);
    EXPECT_EQ(rig.at(c0.doors[0].hi), BlockId::CrucibleDoor);
    EXPECT_TRUE(rig.edits.empty());
}

} // namespace
