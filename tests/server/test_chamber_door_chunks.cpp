// A chamber door is only moved once every chunk its doorway touches has been
// generated: half a doorway never opens, nothing is written into a chunk that
// is still missing, and peers are told of no edit until then.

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
    DoorwayRig(int k, ChunkPos missing) : chamber(k)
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

TEST(ChamberDoorChunks, ADoorWaitsForEveryChunkOfItsDoorway)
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

} // namespace
