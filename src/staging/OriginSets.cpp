/*
 * Matches the --struct text against a fixed list of names and builds one small scene around world
 * column (0, 0), with each height counted from the terrain height there. A set first warms up
 * chunks, then lays a floor with cleared air above it, places its blocks or entities on that, and
 * ends by posing the flying player with the camera aimed at the result. The helpers all edit the
 * current dimension, so a set lands wherever the session is at the time. Block, entity and item
 * ids are mostly written as plain numbers and cast.
 */
#include "staging/OriginSets.h"

#include "dimension/Dimension.h"
#include "entity/BirdSpecies.h"
#include "entity/EntityManager.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>

namespace tevak2 {
namespace {

// Flying is switched on so that the player stays at p, which is usually in mid-air. Pass warm as
// false when the set has warmed its chunks already and only the final pose is left.
void originPose(Session& s, const glm::vec3& p, bool warm = true)
{
    s.world.player.pos = p;
    s.world.player.flying = true;
    s.world.player.syncCamera();
    if (warm)
        warmUpChunksAt(s, p);
}

// The player put at p (flying flag kept) and looking at f.
void originPlace(Session& s, const glm::vec3& p, const glm::vec3& f)
{
    s.world.player.pos = p;
    s.world.player.syncCamera();
    s.world.player.camera.lookAt(f);
}

// Block f over x0..x1 by z0..z1 at y, air above it up to top.
void originFloor(Session& s, BlockId f, int x0, int x1, int z0, int z1, int y, int top)
{
    World& w = currentDimension(s.world)->world;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            w.setBlock(x, y, z, f);
            // With top equal to y this loop does not run and only the floor is laid; the decor set
            // relies on that and fills the space above by itself.
            for (int yy = y + 1; yy <= top; ++yy)
                w.setBlock(x, yy, z, BlockId::Air);
        }
}

// Chunks that are not loaded are skipped. The relights are processed in this same call, after the
// whole list is queued, so call it once the last block of a set is in place.
void originRelight(Session& s, std::initializer_list<ChunkPos> chunks)
{
    Dimension& d = *currentDimension(s.world);
    for (const ChunkPos c : chunks) {
        if (!d.world.getChunk(c))
            continue;
        d.world.queueRelight(c);
        d.cm->markRemesh(c);
    }
    d.world.processRelights(64);
}

void originSet(Session& s, int x, int y, int z, int block)
{
    currentDimension(s.world)->world.setBlock(x, y, z, static_cast<BlockId>(block));
}

// The caller gets the live entity to adjust after the spawn. Keep its netId, not the reference,
// for use beyond the next spawn, as the bird set does.
Entity& originSpawn(Session& s, int type, const glm::vec3& at, float yaw)
{
    Entity& e = currentDimension(s.world)->entities->spawn(static_cast<EntityType>(type), at);
    e.yaw = yaw;
    e.idleTimer = 999.0f; // held still
    return e;
}

void stageGuideSet(Session& s, int h0)
{
    originPose(s, {0.5f, h0 + 9.0f, -13.0f});
    originFloor(s, static_cast<BlockId>(312), -7, 7, -6, 7, h0 + 1, h0 + 10);
    JadeStructurePreview& guide = s.play.jadeGuide;
    guide = JadeStructurePreview{};
    guide.active = true;
    guide.block = static_cast<BlockId>(301);
    for (const StructurePreviewCell& p : JadeMachines::structurePreview(guide.block, 0))
        guide.parts.push_back(p);
    // Parts may lie below the anchor, so the anchor is raised by the lowest offset. With a lowest
    // y of -1 it goes to h0 + 3 and that part rests at h0 + 2, right on the floor at h0 + 1.
    // Starting from 0 keeps the anchor at h0 + 2 when no part lies below it.
    int lowest = 0;
    for (const StructurePreviewCell& p : guide.parts)
        lowest = std::min(lowest, p.offset.y);
    guide.anchor = {0, h0 + 2 - lowest, 0};
    s.play.screens.multiblockGuide = true;
    World& w = currentDimension(s.world)->world;
    w.setBlock(guide.anchor.x, guide.anchor.y, guide.anchor.z, guide.block);
    int built = 0;
    for (const StructurePreviewCell& p : guide.parts) {
        // The anchor block is already placed and air cells need none, so neither counts towards
        // the six built parts.
        if (p.offset == glm::ivec3(0) || p.block == BlockId::Air)
            continue;
        if (built >= 6)
            break; // the rest is left to build
        const glm::ivec3 c = guide.anchor + p.offset;
        w.setBlock(c.x, c.y, c.z, built == 5 ? static_cast<BlockId>(312) : p.block); // the sixth is wrong
        ++built;
    }
    originRelight(s, {ChunkPos{0, 0}});
    s.world.player.camera.lookAt({0.5f, guide.anchor.y + 0.4f, 1.0f});
}

void stageDecorSet(Session& s, int h0, const std::string& name)
{
    originPose(s, {0.0f, h0 + 8.0f, -6.0f});
    originFloor(s, BlockId::Grass, -8, 8, -8, 8, h0 + 4, h0 + 4);
    World& w = currentDimension(s.world)->world;
    const bool underwater = name == "hud-air";
    // Under water the cells from h0 + 5 to h0 + 9 become water and those up to h0 + 12 air; the
    // other two names get air throughout, which also clears any terrain.
    for (int z = -8; z <= 8; ++z)
        for (int x = -8; x <= 8; ++x)
            for (int y = h0 + 5; y <= h0 + 12; ++y)
                w.setBlock(x, y, z, underwater && y <= h0 + 9 ? BlockId::Water : BlockId::Air);
    if (!underwater) {
        originSet(s, -2, h0 + 5, 1, 191);
        for (int x = 0; x <= 3; ++x)
            for (int z = 0; z <= 2; ++z)
                originSet(s, x, h0 + 5, z, 192);
        for (int x = -4; x <= 4; ++x) {
            // The remainder of a negative odd x is -1, not 1, so the test is against 0: x = -4
            // gives 37, x = -3 gives 36, and the two keep alternating across zero.
            originSet(s, x, h0 + 5, 4, x % 2 == 0 ? 37 : 36);
            originSet(s, x, h0 + 5, 6, 3);
            originSet(s, x, h0 + 6, 6, 2);
        }
    }
    originRelight(s, {ChunkPos{-1, -1}, ChunkPos{0, -1}, ChunkPos{-1, 0}, ChunkPos{0, 0}});
    warmUpChunksAt(s, {0.0f, h0 + 6.0f, 1.0f});
    if (name == "decor")
        s.world.player.pos = {-3.0f, h0 + 7.0f, -5.0f};
    else if (name == "decor-back")
        s.world.player.pos = {5.0f, h0 + 7.5f, 5.5f};
    else {
        s.world.player.pos = {0.0f, h0 + 5.0f, -4.0f};
        s.world.player.air = 4.0f;
    }
    const int levels[5] = {12, 9, 17, 11, 8};
    for (int i = 0; i < 5; ++i)
        s.world.player.stat(static_cast<StatKind>(i)).level = levels[i];
    // The position was written straight to the player above, so placing the player there again
    // serves to sync the camera before it is aimed. The three views share one target.
    originPlace(s, s.world.player.pos, {0.5f, h0 + 5.1f, 2.0f});
}

// Both variants share the floor, lighting and camera. The machine variant overwrites the first row
// at z = 1 and adds its own lines in front of and behind it.
void stageWorkshopSet(Session& s, int h0, bool machines)
{
    originPose(s, {0.0f, h0 + 8.0f, -6.0f});
    originFloor(s, BlockId::Grass, -8, 8, -8, 8, h0 + 4, h0 + 12);
    const int row[6][2] = {{-5, 191}, {-3, 51}, {-1, 55}, {1, 192}, {3, 27}, {5, 26}};
    for (const auto& b : row)
        originSet(s, b[0], h0 + 5, 1, b[1]);
    if (machines) {
        for (int x = -6; x <= 6; ++x)
            originSet(s, x, h0 + 5, 1, 0);
        const int line[6][2] = {{-5, 27}, {-3, 143}, {-1, 229}, {1, 263}, {3, 266}, {5, 285}};
        for (const auto& b : line)
            originSet(s, b[0], h0 + 5, 2, b[1]);
        for (int x = -5; x <= 5; ++x)
            originSet(s, x, h0 + 5, 1, 226);
        for (int y = h0 + 5; y <= h0 + 8; ++y)
            originSet(s, 5, y, 1, 226);
        for (int x = -5; x <= 3; ++x)
            originSet(s, x, h0 + 5, -1, 275);
        World& w = currentDimension(s.world)->world;
        // Connections are refreshed after the last block is in, because a cell's neighbours may
        // have been placed later than the cell. The area is one cell wider on each side than the
        // blocks at this height, which span x -5..5 and z -1..2.
        for (int x = -6; x <= 6; ++x)
            for (int z = -2; z <= 3; ++z)
                PowerGrid::refreshConnections(w, {x, h0 + 5, z});
        const int tools[9] = {457, 463, 469, 475, 461, 531, 459, 465, 533};
        for (int i = 0; i < 9; ++i)
            s.world.inventory.slot(i) = ItemStack(static_cast<ItemId>(tools[i]), 1);
    }
    originRelight(s, {ChunkPos{-1, -1}, ChunkPos{0, -1}, ChunkPos{-1, 0}, ChunkPos{0, 0}});
    warmUpChunksAt(s, {0.0f, h0 + 6.0f, 1.0f});
    originPlace(s, {-0.5f, h0 + 8.1f, -6.5f}, {0.5f, h0 + 5.3f, 1.5f});
}

void stageShapesSet(Session& s, int h0)
{
    originPose(s, {0.5f, h0 + 15.0f, -20.0f});
    originFloor(s, static_cast<BlockId>(144), -11, 11, -5, 8, h0 + 3, h0 + 12);
    World& w = currentDimension(s.world)->world;
    for (int i = 0; i < 8; ++i) {
        // Eight columns two apart, with one extra cell between the fourth and fifth: i = 3 gives x
        // = -3, i = 4 gives x = 0, i = 7 gives x = 6.
        const int x = -9 + 2 * i + (i >= 4 ? 1 : 0);
        // Slab and stairs ids alternate, so a pair takes two ids: i = 0 uses 171 and 172, i = 7
        // uses 185 and 186.
        const BlockId slab = static_cast<BlockId>(171 + 2 * i), stairs = static_cast<BlockId>(172 + 2 * i);
        w.setBlockWithState(x, h0 + 4, 0, slab, 0);
        w.setBlockWithState(x, h0 + 4, 3, stairs, 0);
        // The slab in state 1 sits one cell higher than the rest, with air between it and the
        // floor.
        w.setBlockWithState(x, h0 + 5, 6, slab, 1);
    }
    originRelight(s, {ChunkPos{-1, -1}, ChunkPos{0, -1}});
    warmUpChunksAt(s, {0.5f, h0 + 5.0f, 2.0f});
    originPlace(s, {0.5f, h0 + 10.0f, -15.0f}, {0.5f, h0 + 4.6f, 2.5f});
}

void stageBirdSet(Session& s, int h0)
{
    originPose(s, {0.5f, h0 + 10.0f, -19.0f});
    originFloor(s, static_cast<BlockId>(144), -10, 10, -4, 16, h0 + 2, h0 + 12);
    const bool sol = s.world.args.sol;
    uint32_t firstBird = 0;
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 5; ++k) {
            // One row per climate, each 3 blocks farther back and 0.7 higher than the one before,
            // so the rear rows show above the front ones. The last bird, c = 4 and k = 4, is at x
            // = 6, z = 12.
            Entity& bird = originSpawn(s, 111, {-6.0f + 3 * k, h0 + 4 + 0.7f * c, 3.0f * c}, 270.0f);
            bird.variant = birdSpeciesForClimate(static_cast<Climate>(c), static_cast<uint32_t>(k));
            bird.wishDir = glm::vec3(0.0f);
            bird.focusPos = glm::vec3(1.0f, 0.0f, 0.0f);
            if (c == 0 && k == 0)
                firstBird = bird.netId;
            else if (sol)
                bird.alive = false;
        }
    warmUpChunksAt(s, {0.5f, h0 + 4.0f, 5.0f});
    if (sol) {
        originPlace(s, {-9.0f, h0 + 3.0f, -3.5f}, {-6.0f, h0 + 4.2f, 0.0f});
        if (s.controller) {
            s.controller->carriedMob = firstBird;
            s.controller->carryingBird = true;
        }
    } else {
        originPlace(s, {0.5f, h0 + 10.5f, -18.0f}, {0.5f, h0 + 5.1f, 6.0f});
    }
}

void stageOrielSet(Session& s, int h0)
{
    warmUpChunksAt(s, {0.5f, h0 + 5.0f, -10.0f});
    originFloor(s, static_cast<BlockId>(129), -8, 8, -5, 7, h0 + 2, h0 + 11);
    originSpawn(s, 130, {0.5f, h0 + 3.0f, 0.5f}, 0.0f).variant = 3;
    originSpawn(s, 0, {-4.0f, h0 + 3.0f, 2.0f}, 180.0f);
    originSpawn(s, 0, {-2.5f, h0 + 3.0f, 5.0f}, 180.0f);
    originSpawn(s, 1, {4.0f, h0 + 3.0f, 2.0f}, 180.0f);
    originSpawn(s, 1, {2.5f, h0 + 3.0f, 5.0f}, 180.0f);
    warmUpChunksAt(s, {0.5f, h0 + 4.0f, 1.0f});
    // The chunks were warmed just above, so the pose skips that. It has to come before lookAt,
    // since it syncs the camera to the new position.
    originPose(s, {0.5f, h0 + 4.8f, -6.5f}, false);
    s.world.player.camera.lookAt({0.5f, h0 + 4.1f, 1.5f});
}

void stageNewcastSet(Session& s, int h0)
{
    warmUpChunksAt(s, {0.5f, h0 + 6.0f, -14.0f});
    originFloor(s, static_cast<BlockId>(144), -13, 13, -5, 10, h0 + 2, h0 + 12);
    const struct {
        int type;
        float x, z;
    } cast[4] = {{114, -6.0f, 1.0f}, {117, -2.0f, 1.0f}, {116, 2.0f, 1.0f}, {115, 6.0f, 2.0f}};
    for (const auto& m : cast) {
        Entity& e = originSpawn(s, m.type, {m.x, h0 + 3.0f, m.z}, 270.0f);
        e.wishDir = glm::vec3(0.0f);
        e.alert = 0.0f;
        if (m.type == 115) {
            e.variant = 1;
            e.equipMain = 751; // pump shotgun
        }
    }
    originPose(s, {0.5f, h0 + 6.5f, -10.0f}, false);
    s.world.player.camera.lookAt({0.5f, h0 + 4.8f, 1.0f});
}

} // namespace

// Names must match exactly. An unknown name returns false before any block, entity or player state
// is touched, so the caller can go on to something else.
bool stageOriginSet(Session& s, const WorldGen& gen)
{
    const std::string& name = s.world.args.structure;
    const int h0 = gen.terrainHeightAt(0, 0);
    if (name == "multiblock_guide")
        stageGuideSet(s, h0);
    else if (name == "decor" || name == "decor-back" || name == "hud-air")
        stageDecorSet(s, h0, name);
    else if (name == "workshop" || name == "machines")
        stageWorkshopSet(s, h0, name == "machines");
    else if (name == "shapes")
        stageShapesSet(s, h0);
    else if (name == "birds" || name == "climate_birds")
        stageBirdSet(s, h0);
    else if (name == "oriel")
        stageOrielSet(s, h0);
    else if (name == "newcast")
        stageNewcastSet(s, h0);
    else
        return false;
    return true;
}

} // namespace tevak2
