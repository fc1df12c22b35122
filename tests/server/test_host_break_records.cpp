// What a break leaves on the host, for every kind of block that leaves more
// than itself, broken by the host's own player, by a guest and by a guest in
// creative: the drops, the cells it clears, the anchor and the line it says.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "level/LevelData.h"
#include "server/HostBreakEffects.h"
#include "server/WorldEvents.h"
#include "support/RecordedText.h"
#include "world/Chisel.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Breaks one block per pair of case and breaker through applyClientEditEffects and turns what is
// left into one line of text. BreakRig owns the dimension, level, event queue and random source
// that its context works on, a case's stage function arranges the surroundings, and breakAftermath
// describes the result. The cells around the break are copied after staging and before the effects
// run, since otherwise staged blocks would read as changes. The lines are joined in table order
// and compared with one stored record, so reordering or renaming a case alters the record too.
struct BreakRig {
    Dimension dim;
    LevelData level;
    WorldEvents events;
    // A fixed seed in every rig makes chance drops repeatable and keeps one case's draws from
    // shifting the next one's.
    std::mt19937 rng{11};
    std::vector<std::string> removals;
    // Declared last because members are built in declaration order and its initialiser uses dim,
    // level, events and rng.
    HostBreakContext ctx;

    explicit BreakRig(DimId id)
        : dim(id, 77, "", false, GenMode::Superflat, SuperflatConfig{}), ctx{dim, id, level, &events, rng, 77, {}}
    {
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Stitched);
                dim.world.insertChunk(c);
            }
        // Logs cell=block:state, so a removal at 4,64,5 starts with "4,64,5=". The lambda holds
        // this rig's address, so a rig must stay where it was built; a copy would log into the
        // first one.
        ctx.recordRemoval = [this](const glm::ivec3& c, BlockId b, uint8_t s) {
            removals.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "=" +
                               std::to_string(static_cast<int>(b)) + ":" + std::to_string(s));
        };
    }
    void set(const glm::ivec3& c, BlockId b, uint8_t s = 0) { dim.world.setBlockWithState(c.x, c.y, c.z, b, s); }
    // Takes the dimension as a plain number so that a case can put the anchor in another world
    // than the broken block's.
    void anchor(int d, const glm::ivec3& c)
    {
        level.campfireSpawnValid = true;
        level.campfireSpawnDim = d;
        level.campfireSpawnX = c.x;
        level.campfireSpawnY = c.y;
        level.campfireSpawnZ = c.z;
    }
};

// Two decimals keep rounding noise out of the record; snprintf cuts an overlong number instead of
// running past the buffer.
std::string breakCoord(float v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
    return b;
}

// Everything the break changed, read after it.
std::string breakAftermath(BreakRig& r, const glm::ivec3& cell, const std::vector<BlockId>& before)
{
    std::string s;
    std::vector<const Entity*> spawned;
    for (const Entity& m : r.dim.entities->entities())
        spawned.push_back(&m);
    // The test does not flush spawns itself, so a drop may still be waiting here; both lists are
    // read, live ones first.
    for (const Entity& m : r.dim.entities->pending())
        spawned.push_back(&m);
    for (const Entity* e : spawned) {
        const Entity& m = *e;
        s += " spawn " + std::to_string(static_cast<int>(m.type));
        // Anything spawned that carries no item shows its type and place alone.
        if (m.itemId != ITEM_NONE)
            s += " item " + std::to_string(m.itemId) + "x" + std::to_string(m.itemCount);
        s += " @" + breakCoord(m.pos.x) + "," + breakCoord(m.pos.y) + "," + breakCoord(m.pos.z);
    }
    // Walks y, then z, then x, exactly as the test filled before. The index is (dy+1)*9 + (dz+1)*3
    // + (dx+1), so the broken cell is 13 and the one above it 22. It must advance for unchanged
    // cells too.
    size_t i = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const BlockId now = r.dim.world.getBlock(cell.x + dx, cell.y + dy, cell.z + dz);
                if (now != before[i])
                    s += " cell " + std::to_string(dx) + "," + std::to_string(dy) + "," + std::to_string(dz) + "->" +
                         std::to_string(static_cast<int>(now));
                ++i;
            }
    for (const std::string& rm : r.removals)
        s += " removed " + rm;
    // A count is enough here: the two-grave case starts with 2, so the number tells whether the
    // neighbour's grave outlived the break.
    if (r.dim.graves.size() != 0)
        s += " graves " + std::to_string(r.dim.graves.size());
    if (r.dim.containers.entries.size() != 0)
        s += " containers " + std::to_string(r.dim.containers.entries.size());
    // "no anchor" covers both an anchor that was cleared and a case that never set one.
    s += r.level.campfireSpawnValid ? " anchor kept" : " no anchor";
    for (const auto& line : r.events.pending)
        s += " says \"" + line.text + "\"";
    return s;
}

struct BreakCase {
    const char* name;
    DimId dim;
    BlockId block;
    // The Inferno rows use this as a column number, not as a block state; the loop below places
    // their block with state 0.
    uint8_t state;
    ItemId tool;
    std::function<void(BreakRig&, const glm::ivec3&)> stage;
};

} // namespace

TEST(HostBreakRecords, EveryBlockThatLeavesMoreThanItselfByEachBreaker)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const glm::ivec3 at{4, 64, 5};
    auto nothing = [](BreakRig&, const glm::ivec3&) {};
    // A bed's other half lies one step along its facing: the head is ahead of the foot.
    auto bedOther = [](uint8_t state) {
        // Bits 1 and 2 of the state pick the step and bit 3 its sign. State 10 has step index 1
        // and bit 3 set, which gives x+1; state 2 gives x-1.
        static constexpr glm::ivec3 kStep[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
        const glm::ivec3 o = kStep[(state >> 1) & 3];
        return (state & 8) != 0 ? o : -o;
    };
    std::vector<BreakCase> cases;
    for (uint8_t facing = 0; facing < 4; ++facing)
        for (uint8_t head = 0; head < 2; ++head) {
            const uint8_t state = static_cast<uint8_t>(facing << 1 | head << 3);
            const glm::ivec3 other = bedOther(state);
            // The anchor sits on the foot: the broken cell or its other half.
            cases.push_back({head ? "bed head, anchor on the foot" : "bed foot, anchor on the foot", DimId::Overworld,
                             BlockId::Bed, state, ITEM_NONE, [=](BreakRig& r, const glm::ivec3& c) {
                                 // Flipping bit 3 alone gives the partner the same facing.
                                 r.set(c + other, BlockId::Bed, static_cast<uint8_t>(state ^ 8));
                                 // A decoy on the opposite side, so clearing the wrong neighbour
                                 // shows as a changed cell.
                                 r.set(c - other, BlockId::Bed, state);
                                 r.anchor(0, head ? c + other : c);
                             }});
        }
    cases.push_back({"bed head, its foot gone, anchor on the head", DimId::Overworld, BlockId::Bed, 8, ITEM_NONE,
                     [](BreakRig& r, const glm::ivec3& c) { r.anchor(0, c); }});
    cases.push_back({"bed foot, anchor in another dimension", DimId::Overworld, BlockId::Bed, 2, ITEM_NONE,
                     [](BreakRig& r, const glm::ivec3& c) {
                         // State 2 has its partner at x-1 in state 10. The anchor has the broken
                         // cell's coordinates, so its dimension number is all that sets it apart.
                         r.set(c + glm::ivec3(-1, 0, 0), BlockId::Bed, 10);
                         r.anchor(3, c);
                     }});
    for (uint8_t top = 0; top < 2; ++top) {
        // The partner is one step this way and a decoy with the broken half's own state one step
        // the other way: a bottom at y 64 has its top at 65 and another bottom at 63.
        const int step = top ? -1 : 1;
        cases.push_back({top ? "door top" : "door bottom", DimId::Overworld, BlockId::ZodazedSchoolDoor,
                         static_cast<uint8_t>(top ? 8 : 0), ITEM_NONE, [=](BreakRig& r, const glm::ivec3& c) {
                             r.set(c + glm::ivec3(0, step, 0), BlockId::ZodazedSchoolDoor, top ? 0 : 8);
                             r.set(c - glm::ivec3(0, step, 0), BlockId::ZodazedSchoolDoor, top ? 8 : 0);
                         }});
    }
    cases.push_back({"door bottom under a plank", DimId::Overworld, BlockId::ZodazedSchoolDoor, 0, ITEM_NONE,
                     [](BreakRig& r, const glm::ivec3& c) { r.set(c + glm::ivec3(0, 1, 0), BlockId::Planks); }});
    const struct {
        const char* name;
        glm::ivec3 off;
        int dim;
    } anchors[] = {
        {"on it", {0, 0, 0}, 0}, {"another dimension", {0, 0, 0}, 1}, {"x+1", {1, 0, 0}, 0},
        {"y+1", {0, 1, 0}, 0},   {"z-1", {0, 0, -1}, 0},
    };
    for (const BlockId fire : {BlockId::Campfire, BlockId::CampfireLit})
        for (const auto& a : anchors)
            cases.push_back({a.name, DimId::Overworld, fire, 0, ITEM_NONE,
                             [a](BreakRig& r, const glm::ivec3& c) { r.anchor(a.dim, c + a.off); }});
    // Control row: the anchor is on the broken cell, but the block is neither a bed nor a
    // campfire.
    cases.push_back({"anchor on a plank", DimId::Overworld, BlockId::Planks, 0, ITEM_NONE,
                     [](BreakRig& r, const glm::ivec3& c) { r.anchor(0, c); }});
    cases.push_back({"grave of two stacks and an empty one", DimId::Overworld, BlockId::Gravestone, 0, ITEM_NONE,
                     [](BreakRig& r, const glm::ivec3& c) {
                         // The empty stack sits between two full ones, so a spill that stops at
                         // the first empty slot would lose the coal.
                         r.dim.graves.set(c, {ItemStack(items::Stick, 3), ItemStack(), ItemStack(items::Coal, 5)});
                         r.dim.graves.set(c + glm::ivec3(1, 0, 0), {ItemStack(items::Coal, 1)});
                     }});
    cases.push_back({"grave with nothing kept", DimId::Overworld, BlockId::Gravestone, 0, ITEM_NONE, nothing});
    auto chest = [](BreakRig& r, const glm::ivec3& c) {
        ContainerStore::Slots slots;
        slots[0] = ItemStack(items::Coal, 2);
        slots[4] = ItemStack(items::Stick, 7);
        r.dim.containers.set(c, slots);
    };
    cases.push_back({"chest", DimId::Overworld, BlockId::Chest, 0, ITEM_NONE, chest});
    cases.push_back({"school locker", DimId::Overworld, BlockId::ZodazedSchoolLocker, 0, ITEM_NONE, chest});
    cases.push_back({"second cloud", DimId::Overworld, BlockId::Secondcloud, 0, ITEM_NONE, nothing});
    cases.push_back({"planks by hand", DimId::Overworld, BlockId::Planks, 0, ITEM_NONE, nothing});
    cases.push_back({"stone by hand", DimId::Overworld, BlockId::Stone, 0, ITEM_NONE, nothing});
    cases.push_back({"stone by pickaxe", DimId::Overworld, BlockId::Stone, 0, items::WoodPickaxe, nothing});
    // Column x breaks the cell at 4 + 7x, so the six rows differ in place alone: 4, 11, 18 and so
    // on.
    for (int x = 0; x < 6; ++x)
        cases.push_back({"inferno ashrock", DimId::Inferno, BlockId::Ashrock, static_cast<uint8_t>(x), ITEM_NONE,
                         nothing});
    cases.push_back({"short grass", DimId::Overworld, BlockId::ShortGrass, 0, ITEM_NONE, nothing});

    // Player 0 is the host and mode 1 creative, so the four rows cross both questions.
    const struct {
        const char* name;
        uint8_t player;
        uint8_t mode;
    } breakers[] = {{"host", 0, 0}, {"guest", 2, 0}, {"creative guest", 2, 1}, {"host in creative", 0, 1}};
    std::string text;
    for (const BreakCase& c : cases)
        for (const auto& b : breakers) {
            BreakRig r(c.dim);
            // The inferno rows walk along x to meet each kind of find.
            const glm::ivec3 cell = c.dim == DimId::Inferno ? glm::ivec3(at.x + c.state * 7, at.y, at.z) : at;
            r.set(cell, c.block, c.dim == DimId::Inferno ? 0 : c.state);
            c.stage(r, cell);
            std::vector<BlockId> before;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dx = -1; dx <= 1; ++dx)
                        before.push_back(r.dim.world.getBlock(cell.x + dx, cell.y + dy, cell.z + dz));
            const uint8_t state = c.dim == DimId::Inferno ? 0 : c.state;
            // The block still stands in its cell at this point; its kind and state are handed over
            // as they were before the break.
            applyClientEditEffects(r.ctx, ClientBreak{cell, c.tool, b.mode, b.player}, c.block, state);
            text += std::to_string(static_cast<int>(c.block)) + ":" + std::to_string(state) + " " + c.name + " @" +
                    std::to_string(cell.x) + " by " + b.name + ":" + breakAftermath(r, cell, before) + "\n";
        }
    testsupport::expectMatchesRecord("host_break_effects", text);
}

} // namespace tevak2
