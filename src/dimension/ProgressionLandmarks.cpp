#include "dimension/ProgressionLandmarks.h"

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/Dodivuv.h"
#include "world/gen/WorldGen.h"
#include "world/themed/TutorialWorld.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tevak2 {

namespace {

constexpr int kLandmarkSearchLastRing = 1875000;
constexpr int kLandmarkSearchBudget = 16;
constexpr int kLandmarkWorldLimit = 30000000;

struct LandmarkArea {
    int x0, x1, z0, z1;
};

int landmarkFloorDiv(int v, int d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// The ground height the site rules read: the Inferno's cave floor, else the terrain.
int landmarkGround(const WorldGen& gen, int x, int z, bool inferno)
{
    return inferno ? gen.infernoTerrainAt(x, z).floorY : gen.terrainHeightAt(x, z);
}

bool superflatTopIsGround(const WorldGen& gen)
{
    BlockId top = BlockId::Air;
    for (const SuperflatLayer& l : gen.superflatConfig().layers)
        if (l.count != 0)
            top = l.block;
    const BlockDef& def = BlockRegistry::get(top);
    return def.solid && !def.liquid;
}

bool clearanceFloorBlock(BlockId b)
{
    const int id = static_cast<int>(b);
    return id == 0 || id == 7 || id == 38 || id == 39 || id == 40 || id == 42 || (id >= 341 && id <= 343);
}

bool clearanceOpenBlock(BlockId b)
{
    const int id = static_cast<int>(b);
    return id == 0 || id == 40 || (id >= 341 && id <= 343);
}

// The Inferno's cells of one freshly generated chunk inside the clearance and
// approach areas of a site with floor t.
bool infernoChunkClear(const Chunk& fresh, int x, int z, int t)
{
    const int baseX = fresh.pos().x * 16;
    const int baseZ = fresh.pos().z * 16;
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx) {
            const int wx = baseX + lx;
            const int wz = baseZ + lz;
            if (wx >= x - 8 && wx <= x + 8 && wz >= z - 7 && wz <= z + 7) {
                if (!clearanceFloorBlock(fresh.getBlock(lx, t, lz)))
                    return false;
                for (int y = t + 1; y <= t + 10; ++y)
                    if (!clearanceOpenBlock(fresh.getBlock(lx, y, lz)))
                        return false;
            }
            if (wx >= x - 2 && wx <= x + 2 && wz >= z + 7 && wz <= z + 10) {
                if (!BlockRegistry::get(fresh.getBlock(lx, t - 1, lz)).solid)
                    return false;
                if (BlockRegistry::get(fresh.getBlock(lx, t, lz)).liquid)
                    return false;
                for (int y = t + 1; y <= t + 4; ++y) {
                    const BlockDef& def = BlockRegistry::get(fresh.getBlock(lx, y, lz));
                    if (def.solid || def.liquid)
                        return false;
                }
            }
        }
    return true;
}

// infernoChunkClear of a fresh chunk, in the form the landmark queries take:
// the chunk, the site's column and its floor.
bool freshInfernoChunkClear(const WorldGen& gen, const LandmarkQueries::ChunkArgs& a, std::vector<uint32_t>&)
{
    auto fresh = std::make_unique<Chunk>(ChunkPos{a[0], a[1]});
    gen.generateChunk(*fresh);
    return infernoChunkClear(*fresh, a[2], a[3], a[4]);
}

// Chunk checks: never saved, never edited, and in the Inferno a clear cave.
// With `waiting`, a fresh chunk is generated and judged on a worker, and a
// chunk not judged yet sets waiting unless another chunk refuses the site.
bool landmarkChunksUntouched(Dimension& dim, int x, int z, int t, bool inferno, bool* waiting)
{
    const LandmarkArea a{x - 8, x + 8, z - 7, inferno ? z + 10 : z + 7};
    bool unjudged = false;
    for (int cz = a.z0 >> 4; cz <= a.z1 >> 4; ++cz)
        for (int cx = a.x0 >> 4; cx <= a.x1 >> 4; ++cx) {
            const ChunkPos pos{cx, cz};
            std::unique_ptr<Chunk> scratch;
            if (dim.regions) {
                scratch = std::make_unique<Chunk>(pos);
                if (dim.regions->loadChunk(pos, *scratch))
                    return false;
            }
            if (const std::shared_ptr<Chunk> live = dim.world.getChunk(pos))
                if (live->hasAuthoritativeData() || live->dirty())
                    return false;
            if (!inferno)
                continue;
            const LandmarkQueries::ChunkArgs args{cx, cz, x, z, t};
            if (waiting == nullptr) {
                std::vector<uint32_t> unused;
                if (!freshInfernoChunkClear(dim.generator(), args, unused))
                    return false;
                continue;
            }
            const std::optional<LandmarkQueries::ChunkAnswer> clear =
                LandmarkQueries::ask(dim.generator(), freshInfernoChunkClear, args);
            if (!clear)
                unjudged = true;
            else if (!clear->pass)
                return false;
        }
    if (unjudged)
        *waiting = true;
    return !unjudged;
}

// The part of a site's test that reads the generator alone; top is the
// highest ground under the gate's footprint.
bool siteGround(const WorldGen& gen, int x, int z, bool inferno, int& top)
{
    int e = 0;
    if (inferno) {
        const InfernoTerrain cave = gen.infernoTerrainAt(x, z);
        if (cave.floorY <= cave.lavaY + 1 || cave.ceilingY - cave.floorY < 12)
            return false;
        e = cave.floorY;
    } else {
        // The gate is never built over the story town or its approaches.
        if (gen.mode() == GenMode::Overworld && gen.dodivuvEnabled() && !TutorialWorld::isSeed(gen.seed()) &&
            Dodivuv::terrainWeight(x, z) > 0.0f)
            return false;
        e = gen.terrainHeightAt(x, z);
    }
    if (e < 2 || e > 220)
        return false;
    if (!inferno) {
        if (gen.mode() == GenMode::Superflat) {
            if (!superflatTopIsGround(gen))
                return false;
        } else if (e <= 62) {
            return false;
        }
    }
    glm::ivec3 near{0};
    if (inferno) {
        const auto farther = [&](float limit) {
            return std::hypot(static_cast<float>(near.x - x), static_cast<float>(near.z - z)) >= limit;
        };
        if (Structures::nearestJadeCastle(gen, x, z, near) && !farther(150.0f))
            return false;
        if (Structures::nearestZodazedFortress(gen, x, z, near) && !farther(90.0f))
            return false;
    } else if (gen.mode() == GenMode::Overworld && Structures::nearSurfaceStructure(gen, x, z, 18)) {
        return false;
    }
    top = e;
    int bottom = e;
    for (int dz = -7; dz <= 7; dz += 7)
        for (int dx = -8; dx <= 8; dx += 8) {
            const int h = landmarkGround(gen, x + dx, z + dz, inferno);
            top = std::max(top, h);
            bottom = std::min(bottom, h);
        }
    return top - bottom <= 2;
}

// siteGround in the form the landmark queries take.
template <bool Inferno>
bool siteGroundQuery(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    int top = 0;
    if (!siteGround(gen, x, z, Inferno, top))
        return false;
    out = {x, top, z};
    return true;
}

// With `waiting`, a column's ground test, whose first call may build site
// tiles for longer than a frame, and the Inferno's fresh chunks run on a
// worker: until their answers are known the column is neither taken nor
// refused, and waiting is set.
bool suitableSite(Dimension& dim, glm::ivec2 column, bool inferno, glm::ivec3& out, bool* waiting = nullptr)
{
    const WorldGen& gen = dim.generator();
    const int x = column.x;
    const int z = column.y;
    int top = 0;
    if (waiting != nullptr && (inferno || gen.mode() == GenMode::Overworld)) {
        const std::optional<LandmarkQueries::Answer> ground =
            LandmarkQueries::ask(gen, inferno ? siteGroundQuery<true> : siteGroundQuery<false>, x, z);
        if (!ground) {
            *waiting = true;
            return false;
        }
        if (!ground->found)
            return false;
        top = ground->at.y;
    } else if (!siteGround(gen, x, z, inferno, top)) {
        return false;
    }
    if (!landmarkChunksUntouched(dim, x, z, top, inferno, waiting))
        return false;
    out = {x, top, z};
    return true;
}

// The Ark gate's placements inside one chunk.
std::vector<ArkProgression::Placement> arkGateIn(const ChunkPos& pos, const std::vector<ArkProgression::Placement>& gate)
{
    std::vector<ArkProgression::Placement> in;
    for (const ArkProgression::Placement& p : gate)
        if ((p.pos.x >> 4) == pos.x && (p.pos.z >> 4) == pos.z && p.pos.y < 256 && p.pos.y >= 0)
            in.push_back(p);
    return in;
}

uint32_t arkCell(const Chunk& c, const glm::ivec3& p)
{
    return static_cast<uint32_t>(c.getBlock(p.x & 15, p.y, p.z & 15)) << 8 | c.getBlockState(p.x & 15, p.y, p.z & 15);
}

// The fresh block and state of the gate's cells in one chunk, in the gate's
// order, in the form the landmark queries take: the chunk, the candidate's column.
bool freshArkGateCells(const WorldGen& gen, const LandmarkQueries::ChunkArgs& a, std::vector<uint32_t>& cells)
{
    const ChunkPos pos{a[0], a[1]};
    const ArkProgression::Site candidate{true, {a[2], 64, a[3]}};
    auto fresh = std::make_unique<Chunk>(pos);
    gen.generateChunk(*fresh);
    for (const ArkProgression::Placement& p : arkGateIn(pos, ArkProgression::gateway(candidate, 63, true)))
        cells.push_back(arkCell(*fresh, p.pos));
    return true;
}

enum class Pristine { Yes, No, Unknown };

// The gate's cells of one chunk still read as freshly generated. With
// `worker`, the fresh chunk is generated on a worker and may be Unknown yet.
Pristine arkChunkPristine(Dimension& ark, const ChunkPos& pos, const ArkProgression::Site& candidate,
                          const std::vector<ArkProgression::Placement>& gate, bool worker)
{
    const std::vector<ArkProgression::Placement> in = arkGateIn(pos, gate);
    for (const ArkProgression::Placement& p : in)
        if (ark.containers.exists(p.pos))
            return Pristine::No;
    const std::shared_ptr<Chunk> live = ark.world.getChunk(pos);
    std::unique_ptr<Chunk> saved;
    const Chunk* current = nullptr;
    if (live && static_cast<int>(live->state()) > 1) {
        current = live.get();
    } else if (ark.regions) {
        saved = std::make_unique<Chunk>(pos);
        if (ark.regions->loadChunk(pos, *saved))
            current = saved.get();
    }
    // Neither loaded nor saved: the chunk is its fresh self.
    if (current == nullptr || in.empty())
        return Pristine::Yes;
    const LandmarkQueries::ChunkArgs args{pos.x, pos.z, candidate.pos.x, candidate.pos.z, 0};
    std::vector<uint32_t> fresh;
    if (worker) {
        std::optional<LandmarkQueries::ChunkAnswer> answer =
            LandmarkQueries::ask(ark.generator(), freshArkGateCells, args);
        if (!answer)
            return Pristine::Unknown;
        fresh = std::move(answer->values);
    } else {
        freshArkGateCells(ark.generator(), args, fresh);
    }
    if (fresh.size() != in.size())
        return Pristine::No;
    for (size_t n = 0; n < in.size(); ++n)
        if (arkCell(*current, in[n].pos) != fresh[n])
            return Pristine::No;
    return Pristine::Yes;
}

ArkProgression::Site arkReturnSite(Dimension& ark, bool* waiting)
{
    for (const int x : {-20, 18, -40, 0})
        for (const int z : {0, -7, 7}) {
            const ArkProgression::Site candidate{true, {x, 64, z}};
            const std::vector<ArkProgression::Placement> gate = ArkProgression::gateway(candidate, 63, true);
            Pristine verdict = Pristine::Yes;
            for (int cz = (z - 5) >> 4; cz <= (z + 5) >> 4 && verdict != Pristine::No; ++cz)
                for (int cx = (x - 6) >> 4; cx <= (x + 6) >> 4 && verdict != Pristine::No; ++cx) {
                    const Pristine chunk = arkChunkPristine(ark, {cx, cz}, candidate, gate, waiting != nullptr);
                    if (chunk != Pristine::Yes)
                        verdict = chunk;
                }
            if (verdict == Pristine::Yes)
                return candidate;
            // A later candidate is only taken once this one is known to be touched.
            if (verdict == Pristine::Unknown) {
                *waiting = true;
                return {};
            }
        }
    return {};
}

} // namespace

ArkProgression::Site ProgressionLandmarks::locate(Dimension& dim, glm::ivec2 start, bool inferno, int firstRing,
                                                  int lastRing)
{
    return ArkProgression::findSite(start, firstRing, lastRing, [&](glm::ivec2 c, glm::ivec3& out) {
        return suitableSite(dim, c, inferno, out);
    });
}

// One candidate at a time, so that the cursor can stop at the first one whose
// answer is still being worked out; the later candidates of the call are asked
// meanwhile, so that the next call finds their answers ready.
ArkProgression::Site ProgressionLandmarks::locate(Dimension& dim, glm::ivec2 start, bool inferno,
                                                  ArkProgression::SiteSearch& cursor)
{
    bool waiting = false;
    ArkProgression::SiteSearch resume = cursor;
    for (int tries = 0; tries < kLandmarkSearchBudget; ++tries) {
        const ArkProgression::SiteSearch before = cursor;
        bool candidateWaits = false;
        const ArkProgression::Site site =
            ArkProgression::findSite(start, cursor, kLandmarkSearchLastRing, 1, [&](glm::ivec2 c, glm::ivec3& out) {
                if (std::abs(c.x) > kLandmarkWorldLimit || std::abs(c.y) > kLandmarkWorldLimit)
                    return false;
                return suitableSite(dim, c, inferno, out, &candidateWaits);
            });
        if (candidateWaits && !waiting) {
            waiting = true;
            resume = before;
        }
        if (site.valid && !waiting)
            return site;
        // Unmoved: past the last ring, or a site found behind a waiting candidate.
        if (cursor.ring == before.ring && cursor.offset == before.offset)
            break;
    }
    if (waiting)
        cursor = resume;
    return {};
}

bool ProgressionLandmarks::stillSuits(Dimension& dim, const ArkProgression::Site& site, bool inferno, bool& waiting)
{
    waiting = false;
    glm::ivec3 unused{0};
    return suitableSite(dim, {site.pos.x, site.pos.z}, inferno, unused, &waiting);
}

bool ProgressionLandmarks::ready(const Dimension& dim, const ArkProgression::Site& site)
{
    if (!site.valid)
        return false;
    const glm::ivec3 p = site.pos;
    for (int cz = (p.z - 7) >> 4; cz <= (p.z + 7) >> 4; ++cz)
        for (int cx = (p.x - 8) >> 4; cx <= (p.x + 8) >> 4; ++cx) {
            const std::shared_ptr<Chunk> c = dim.world.getChunk({cx, cz});
            if (!c || static_cast<int>(c->state()) < 2)
                return false;
        }
    return true;
}

std::vector<ProgressionLandmarks::Placement> ProgressionLandmarks::edits(const ArkProgression::State& state, DimId dim,
                                                                         bool full)
{
    if (dim == DimId::Inferno)
        return full ? ArkProgression::forge(state.forge) : std::vector<Placement>{};
    const bool ark = dim == DimId::NoahsArk;
    std::vector<Placement> list = ArkProgression::gateway(ark ? state.arkReturn : state.gateway, state.deposited, ark);
    if (!full)
        std::erase_if(list, [](const Placement& p) { return !ArkProgression::protectedBlock(p.block); });
    return list;
}

bool ProgressionLandmarks::nearestRaid(const WorldGen& gen, glm::ivec2 column, glm::ivec3& out)
{
    const int cx = landmarkFloorDiv(column.x, 192);
    const int cz = landmarkFloorDiv(column.y, 192);
    bool found = false;
    float best = 0.0f;
    glm::ivec3 pick{0};
    for (int dz = -24; dz <= 24; ++dz)
        for (int dx = -24; dx <= 24; ++dx) {
            glm::ivec3 altar{0};
            if (!gen.raidAltarAtCell(cx + dx, cz + dz, altar))
                continue;
            const float d = std::hypot(static_cast<float>(altar.x - column.x), static_cast<float>(altar.z - column.y));
            if (!found || d < best) {
                found = true;
                best = d;
                pick = altar;
            }
        }
    if (found)
        out = pick;
    return found;
}

ArkProgression::Site ProgressionLandmarks::locateArkReturn(Dimension& ark)
{
    return arkReturnSite(ark, nullptr);
}

ArkProgression::Site ProgressionLandmarks::locateArkReturn(Dimension& ark, bool& waiting)
{
    waiting = false;
    return arkReturnSite(ark, &waiting);
}

} // namespace tevak2
