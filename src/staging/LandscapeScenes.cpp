/*
 * Puts the player and camera at a viewpoint chosen by the structure argument and prepares the
 * chunks there. stageLandscapeScene handles landforms, biomes and the ice floor, and returns false
 * for a name it does not know. stageStructureVista looks the name up in a table of structure
 * queries and treats a name without a row as a dungeon. Positions come from the generator's own
 * answers, while block edits go to the current dimension. Both paths end in the landscapePose
 * helpers, and a failed search only shows as found=0 in the log: the camera is still placed.
 */
#include "staging/LandscapeScenes.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "session/Session.h"
#include "staging/RingSearch.h"
#include "server/DimensionTable.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tevak2 {
namespace {

void landscapePose(Session& s, const glm::vec3& p, bool flying = true)
{
    // The camera is synced from the player's new position before the warm-up, so chunks are
    // prepared for the new spot and not for the old one.
    s.world.player.pos = p;
    s.world.player.flying = flying;
    s.world.player.syncCamera();
    warmUpChunksAt(s, p);
}

void landscapePoseLook(Session& s, const glm::vec3& p, const glm::vec3& look)
{
    // lookAt is given only the target, so the camera must already stand at p; turning it first
    // would aim from the previous position.
    landscapePose(s, p);
    s.world.player.camera.lookAt(look);
}

void landscapePoseAngles(Session& s, const glm::vec3& p, float yaw, float pitch, bool flying = true)
{
    // Angles do not depend on the position, so they can be set first, and the warm-up inside
    // landscapePose already runs with the final view.
    s.world.player.camera.yaw = yaw;
    s.world.player.camera.pitch = pitch;
    landscapePose(s, p, flying);
}

bool isFaultBiome(Biome b)
{
    // In the name table further down, 4 is desert, 5 mountains, 8 snowy, 62 savanna and 64 meadow;
    // 2 is that table's fallback.
    const int n = static_cast<int>(b);
    return n == 2 || n == 4 || n == 5 || n == 8 || n == 62 || n == 64;
}

void stageFaultVista(Session& s, const WorldGen& gen, const std::string& name)
{
    const bool rift = name == "rift";
    int x = 0, z = 0;
    const bool found = stagedRingSearch(0, 8000, 4, [&](int cx, int cz) {
        // Accepts a column within one block of the fault line, with a strong and tall step, in a
        // listed biome, at height 70 or more and outside river valleys. A rift must also have a
        // slot at that column; floorY is only there to receive the slot's output.
        const WorldGen::FaultSample f = gen.faultAt(cx, cz);
        if (std::abs(f.distance) > 1.0f || f.strength < 0.8f || f.offset < 11.0f || !isFaultBiome(gen.biomeAt(cx, cz)) ||
            gen.terrainHeightAt(cx, cz) < 70 || gen.riverSampleAt(cx, cz).valley > 0.0f)
            return false;
        int floorY = 0;
        return !rift || gen.faultRiftSlot(cx, cz, floorY);
    }, x, z);
    // Differences of the fault distance over two blocks in x and z give the direction across the
    // fault; n.y holds the z part. A nearly flat result falls back to +x, because normalizing a
    // zero vector would divide by zero.
    const float here = gen.faultAt(x, z).distance;
    glm::vec2 n(gen.faultAt(x + 2, z).distance - here, gen.faultAt(x, z + 2).distance - here);
    n = glm::length(n) > 0.0001f ? glm::normalize(n) : glm::vec2(1.0f, 0.0f);
    const int h = gen.terrainHeightAt(x, z);
    // The rift camera stands along the fault line, to look down its length; the other stands 30
    // blocks across it on the negative-distance side and 12 along it. With n = (1, 0) the rift
    // camera is at z - 22, the other at x - 30, z + 12.
    if (rift)
        landscapePoseLook(s, {x + 22.0f * n.y, h + 18.0f, z - 22.0f * n.x}, {x + 0.5f, h - 8.0f, z + 0.5f});
    else
        landscapePoseLook(s, {x - 30.0f * n.x - 12.0f * n.y, h + 10.0f, z - 30.0f * n.y + 12.0f * n.x},
                          {x + 0.5f, h - 1.0f, z + 0.5f});
    logInfo("%s fault vista: (%d,%d) surf=%d found=%d", name.c_str(), x, z, h, found ? 1 : 0);
}

Biome namedLandscapeBiome(const std::string& text)
{
    static const struct {
        const char* name;
        int biome;
    } kLandscapeNames[] = {{"forest", 3},  {"meadow", 64},   {"taiga", 60},    {"savanna", 62},
                           {"swamp", 63},  {"jungle", 9},    {"birch", 61},    {"mountains", 5},
                           {"desert", 4},  {"snowy", 8},     {"creek", 12}};
    // The match is exact and case-sensitive. Unknown text gives biome 2, so a misspelt name still
    // stages a scene, and the log line repeats the text as typed.
    for (const auto& n : kLandscapeNames)
        if (text == n.name)
            return static_cast<Biome>(n.biome);
    return static_cast<Biome>(2);
}

// A volcano or cliff spring: the radii in turn until one is found.
template <typename Query>
bool landscapeWidening(std::initializer_list<int> radii, Query query)
{
    // List the radii in ascending order: the first success ends the loop, and the query's captured
    // result then belongs to that radius.
    for (const int r : radii)
        if (query(r))
            return true;
    return false;
}

void stageIceFloor(Session& s)
{
    Dimension& d = *currentDimension(s.world);
    // Posing comes first because it warms up the chunks around the camera before the loops write
    // blocks into them.
    landscapePose(s, {32.0f, 114.0f, -6.0f});
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) {
            d.world.setBlock(x, 73, z, BlockId::Water);
            d.world.setBlock(x, 74, z, BlockId::Ice);
            for (int y = 75; y <= 104; ++y)
                d.world.setBlock(x, y, z, BlockId::Air);
        }
    // Relights once all blocks are in place, at the centres 8, 24, 40 and 56 on both axes, one for
    // each 16-block cell of the 64 by 64 floor.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            relightRegion(s.world, 8 + 16 * i, 8 + 16 * j);
    // The warm-up in the pose ran before the blocks and light changed, so it is repeated for the
    // finished floor.
    warmUpChunksAt(s, s.world.player.pos);
    s.world.player.camera.lookAt({32.0f, 74.0f, 34.0f});
}

bool stageLandscapeFinder(Session& s, const WorldGen& gen, const std::string& name)
{
    // Shared by the branches that search or parse a position; both start at 0, so "at:" text
    // without readable numbers means the origin column.
    int x = 0, z = 0;
    if (name == "whitespace" || name == "whitespace-dissolved") {
        const bool found = stagedRingSearch(0, 9000, 24, [&](int cx, int cz) {
            return gen.biomeAt(cx, cz) == static_cast<Biome>(7);
        }, x, z);
        const int h = gen.terrainHeightAt(x, z);
        logInfo("nearest whitespace: (%d,%d) surf=%d found=%d", x, z, h, found ? 1 : 0);
        // The one scene here that does not fly: the player is set down two blocks above the
        // terrain height.
        landscapePoseAngles(s, {x + 0.5f, h + 2.0f, z + 0.5f}, 35.0f, -4.0f, false);
    } else if (name.rfind("at:", 0) == 0) {
        std::sscanf(name.c_str() + 3, "%d,%d", &x, &z);
        const int h = gen.terrainHeightAt(x, z);
        // "at:100,-50" puts the camera at x 53.5, z -96.5, 30 above the surface, looking
        // diagonally back at the column.
        landscapePoseLook(s, {x - 46.5f, h + 30.0f, z - 46.5f}, {x + 0.5f, h + 0.5f, z + 0.5f});
        logInfo("aerial at (%d,%d) surf=%d biome=%s", x, z, h, WorldGen::biomeStats(gen.biomeAt(x, z)).name);
    } else if (name == "icefloor") {
        stageIceFloor(s);
    } else if (name == "volcano") {
        WorldGen::Volcano v;
        const bool found = landscapeWidening({1024, 2048, 4096, 8192}, [&](int r) { return gen.nearestVolcano(0, 0, r, v); });
        // The camera is 0.62 of the cone radius back on both axes, about 0.88 of it in a straight
        // line, so it hovers above the slope, 26 over the peak, and looks down at the lava level.
        // For a radius of 100 that is 62 back on each axis.
        landscapePoseLook(s, {v.cx - 0.62f * v.coneR, v.baseY + v.height + 26.0f, v.cz - 0.62f * v.coneR},
                          {v.cx + 0.5f, static_cast<float>(v.lavaY), v.cz + 0.5f});
        logInfo("volcano vista: (%d,%d) coneR=%.0f peak=%.0f lavaY=%d found=%d", v.cx, v.cz, v.coneR, v.height, v.lavaY,
                found ? 1 : 0);
    } else if (name == "spring") {
        WorldGen::CliffSpring c;
        const bool found =
            landscapeWidening({256, 512, 1024, 2048, 4096}, [&](int r) { return gen.nearestCliffSpring(0, 0, r, c); });
        // The target is halfway between top and foot, 1.5 blocks out from the cliff column. The
        // camera goes 10 further out and 13 sideways for an oblique view: for direction (1, 0)
        // that is x + 10, z + 13.
        const glm::vec3 t{c.x + 0.5f + 1.5f * c.dirX, (c.topY + c.footY) / 2.0f, c.z + 0.5f + 1.5f * c.dirZ};
        landscapePoseLook(s, t + glm::vec3(10.0f * c.dirX - 13.0f * c.dirZ, 4.0f, 10.0f * c.dirZ + 13.0f * c.dirX), t);
        logInfo("cliff spring vista: (%d,%d) top=%d foot=%d found=%d", c.x, c.z, c.topY, c.footY, found ? 1 : 0);
    } else if (name == "fault" || name == "rift") {
        stageFaultVista(s, gen, name);
    } else if (name == "cliffs") {
        const bool found = stagedRingSearch(0, 12000, 16, [&](int cx, int cz) {
            return gen.terrainAmpAt(cx, cz) >= 13.0f && gen.terrainHeightAt(cx, cz) >= 75;
        }, x, z);
        const int h = gen.terrainHeightAt(x, z);
        logInfo("nearest cliffs: (%d,%d) surf=%d amp=%.1f found=%d", x, z, h, gen.terrainAmpAt(x, z), found ? 1 : 0);
        landscapePoseAngles(s, {x + 0.5f, h + 26.0f, z - 44.5f}, 90.0f, -24.0f);
    } else if (name.rfind("biome:", 0) == 0) {
        const std::string text = name.substr(6);
        const Biome b = namedLandscapeBiome(text);
        const bool found = stagedRingSearch(0, 12000, 16, [&](int cx, int cz) {
            // The centre and four points 28 blocks away must share the biome, which keeps thin
            // strips and borders out of the view.
            return gen.terrainHeightAt(cx, cz) >= 64 && gen.biomeAt(cx, cz) == b && gen.biomeAt(cx + 28, cz) == b &&
                   gen.biomeAt(cx - 28, cz) == b && gen.biomeAt(cx, cz + 28) == b && gen.biomeAt(cx, cz - 28) == b;
        }, x, z);
        const int h = gen.terrainHeightAt(x, z);
        logInfo("nearest biome %s: (%d,%d) surf=%d found=%d", text.c_str(), x, z, h, found ? 1 : 0);
        landscapePoseAngles(s, {x + 0.5f, h + 6.0f, z + 0.5f}, 40.0f, -24.0f);
    } else if (name == "ravine" || name == "ocean") {
        const bool ravine = name == "ravine";
        const bool found = stagedRingSearch(0, 12000, 8, [&](int cx, int cz) {
            const int h = gen.terrainHeightAt(cx, cz);
            if (!ravine)
                return WorldGen::biomeStats(gen.biomeAt(cx, cz)).aquatic && h < 33;
            // A second ravine column three blocks away on some side rejects isolated columns.
            return h > 72 && gen.ravineColumn(cx, cz) &&
                   (gen.ravineColumn(cx + 3, cz) || gen.ravineColumn(cx - 3, cz) || gen.ravineColumn(cx, cz + 3) ||
                    gen.ravineColumn(cx, cz - 3));
        }, x, z);
        const int h = gen.terrainHeightAt(x, z);
        logInfo("nearest %s: (%d,%d) surf=%d found=%d", name.c_str(), x, z, h, found ? 1 : 0);
        // The ravine camera is 34 up and 21 back, and a drop of 34 over 21 is about 58 degrees,
        // hence the pitch. For the ocean h is the sea bed, below 33, so the height is fixed at 84.
        if (ravine)
            landscapePoseAngles(s, {x + 0.5f, h + 34.0f, z - 20.5f}, 90.0f, -58.0f);
        else
            landscapePoseAngles(s, {x + 0.5f, 84.0f, z - 34.5f}, 90.0f, -22.0f);
    } else {
        return false;
    }
    return true;
}

// Air over a rectangle from y0 to y1, and the clearing's light.
void clearColumns(Session& s, int x0, int x1, int z0, int z1, int y0, int y1)
{
    // Both ends of each range are included, and a range with its start above its end clears
    // nothing. Only blocks change here; the caller relights after its last edit.
    World& w = currentDimension(s.world)->world;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                w.setBlock(x, y, z, BlockId::Air);
}

// Digs a cutting on the low-z side of the structure at f, from one below f.y to one above the
// terrain, and puts the camera inside it. With f.y = 30 and a surface of 68, layers 29 to 69 go; a
// structure above the surface needs no cutting.
void stageStructureClearing(Session& s, const WorldGen& gen, const glm::ivec3& f, bool stronghold)
{
    World& w = currentDimension(s.world)->world;
    const int h = gen.terrainHeightAt(f.x, f.z);
    if (stronghold) {
        warmUpChunksAt(s, {f.x + 0.5f, f.y + 7.0f, f.z + 0.5f});
        if (f.y - 1 <= h + 1)
            clearColumns(s, f.x - 24, f.x + 24, f.z - 42, f.z - 15, f.y - 1, h + 1);
        // Opens a single plane at z - 16 up to f.y + 9, even where the cutting was skipped or
        // ended lower, so the view reaches inside.
        clearColumns(s, f.x - 18, f.x + 18, f.z - 16, f.z - 16, f.y, f.y + 9);
        w.setBlock(f.x, f.y + 8, f.z, static_cast<BlockId>(40));
        w.setBlock(f.x - 10, f.y + 7, f.z - 10, static_cast<BlockId>(40));
        w.setBlock(f.x + 10, f.y + 7, f.z - 10, static_cast<BlockId>(40));
        // Must follow the last setBlock, or the light would not take in the opened space and the
        // blocks just placed.
        relightRegion(s.world, f.x, f.z);
        landscapePoseLook(s, {f.x + 0.5f, f.y + 3.0f, f.z - 28.0f}, {f.x + 0.5f, f.y + 0.4f, f.z + 0.5f});
        return;
    }
    if (f.y - 1 <= h + 1)
        clearColumns(s, f.x - 6, f.x + 6, f.z - 14, f.z - 4, f.y - 1, h + 1);
    clearColumns(s, f.x - 4, f.x + 4, f.z - 4, f.z - 4, f.y - 1, f.y + 4);
    w.setBlock(f.x, f.y + 4, f.z, static_cast<BlockId>(40));
    w.setBlock(f.x - 3, f.y + 4, f.z + 3, static_cast<BlockId>(40));
    w.setBlock(f.x + 3, f.y + 4, f.z + 3, static_cast<BlockId>(40));
    relightRegion(s.world, f.x, f.z);
    landscapePoseLook(s, {f.x + 0.5f, f.y + 1.6f, f.z - 7.0f}, {f.x + 0.5f, f.y + 0.6f, f.z + 1.5f});
}

// Selects the camera placement. No table row uses Dungeon; it is the group for names without a
// row.
enum class VistaGroup { Village, Dealership, Roadside, Far, Stronghold, Dungeon };

struct StructureVistaRow {
    // Up to five accepted spellings; unused slots are null and the lookup has to skip them.
    const char* names[5];
    bool (*query)(const WorldGen&, int, int, glm::ivec3&);
    VistaGroup group;
};

const StructureVistaRow kStructureVistas[] = {
    {{"stronghold", "second_stronghold", "the_second_stronghold"}, Structures::nearestStronghold, VistaGroup::Stronghold},
    {{"village", "village_structures", "village_life"}, Structures::nearestVillage, VistaGroup::Village},
    {{"bun_palace", "bunpalace"}, Structures::nearestBunPalace, VistaGroup::Roadside},
    {{"fry_depot"}, Structures::nearestFryDepot, VistaGroup::Roadside},
    {{"maple_mug", "maplemug", "tim"}, Structures::nearestMapleMug, VistaGroup::Roadside},
    {{"steel_mill", "steelmill"}, Structures::nearestSteelMill, VistaGroup::Roadside},
    {{"farmers_market", "farmersmarket"}, Structures::nearestFarmersMarket, VistaGroup::Roadside},
    {{"biscuit_barn"}, Structures::nearestBiscuitBarn, VistaGroup::Roadside},
    {{"data_center", "datacenter"}, Structures::nearestDataCenter, VistaGroup::Roadside},
    {{"evco_dealership", "evco", "dealership", "bus_station", "busstation"}, Structures::nearestEVCODealership,
     VistaGroup::Dealership},
    {{"ice_castle", "icecastle"}, Structures::nearestIceCastle, VistaGroup::Far},
    {{"pellvar_yacht", "pellvaryacht"}, Structures::nearestPellvarYacht, VistaGroup::Far},
    {{"bordentown", "truck_stop", "truckstop"}, Structures::nearestBordentownTruckStop, VistaGroup::Far},
    {{"firehouse", "firehouse_subs"}, Structures::nearestFirehouse, VistaGroup::Far},
};

} // namespace

bool stageLandscapeScene(Session& s, const WorldGen& gen)
{
    return stageLandscapeFinder(s, gen, s.world.args.structure);
}

void stageStructureVista(Session& s, const WorldGen& gen)
{
    const std::string& name = s.world.args.structure;
    const StructureVistaRow* row = nullptr;
    // The null test comes before the comparison, since comparing a std::string with a null pointer
    // is undefined. The loops run on after a match, so a name listed in two rows would take the
    // later one.
    for (const StructureVistaRow& r : kStructureVistas)
        for (const char* n : r.names)
            if (n != nullptr && name == n)
                row = &r;
    // Zeroed so that the log and the camera have defined coordinates even if the query writes
    // nothing.
    glm::ivec3 f(0);
    const bool found = row != nullptr ? row->query(gen, 0, 0, f) : Structures::nearestDungeon(gen, 0, 0, f);
    const VistaGroup group = row != nullptr ? row->group : VistaGroup::Dungeon;
    logInfo("nearest %s: (%d,%d,%d) found=%d", name.c_str(), f.x, f.y, f.z, found ? 1 : 0);
    const glm::vec3 c(f);
    // The four outdoor groups look from the +x, -z side, at a horizontal distance of about 24
    // blocks for Roadside, 36 for Dealership, 50 for Village and 63 for Far.
    switch (group) {
    case VistaGroup::Village:
        landscapePoseLook(s, {c.x + 25.5f, c.y + 44.0f, c.z - 42.5f}, c + glm::vec3(0.5f, 4.0f, 0.5f));
        break;
    case VistaGroup::Dealership:
        landscapePoseLook(s, {c.x + 22.5f, c.y + 12.0f, c.z - 27.5f}, c + glm::vec3(0.5f, 3.5f, 0.5f));
        break;
    case VistaGroup::Roadside:
        landscapePoseLook(s, {c.x + 13.5f, c.y + 10.0f, c.z - 19.5f}, c + glm::vec3(0.5f, 4.0f, 0.5f));
        break;
    case VistaGroup::Far:
        landscapePoseLook(s, {c.x + 34.5f, c.y + 24.0f, c.z - 52.5f}, c + glm::vec3(0.5f, 2.0f, 0.5f));
        break;
    case VistaGroup::Stronghold:
    // These two are viewed from a cutting dug into the ground, so they edit the world where the
    // other groups only move the camera.
    case VistaGroup::Dungeon: stageStructureClearing(s, gen, f, group == VistaGroup::Stronghold); break;
    }
}

} // namespace tevak2
