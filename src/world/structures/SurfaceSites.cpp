/*
 * Decides where surface buildings stand in the overworld, as a function of seed and position. Each
 * cell may offer a candidate per kind, drawn from a hash, shifted to dry ground if its rule asks
 * and tested for biome or similar conditions. Candidates then compete in priority order, and one
 * too close to an accepted site is dropped. The survivors are held per 128-block tile in a cache
 * shared by the process, from which window queries are joined, sorted and trimmed. The single
 * dealership has its own search, run once and shared between threads.
 */
#include "world/structures/SurfaceSites.h"

#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"

#include "util/Bands.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <unordered_map>

namespace tevak2 {

namespace {

using SK = SurfaceStructureKind;

constexpr int kSiteCell = 96;
constexpr int kMillCell = 512;
// Tied to the shifts by 7 used for tiles and buckets below; the two must change together.
constexpr int kSiteTile = 128;
// Bounds both the dry-anchor cache of each thread and the shared tile cache. Each is emptied whole
// when it is full, which costs time but changes no result.
constexpr size_t kSiteCacheLimit = 4096;

// Rounds towards minus infinity, where plain division rounds towards zero: -1 over 96 gives -1,
// and -96 over 96 stays -1.
int siteFloorDiv(int a, int n)
{
    const int q = a / n;
    return (a % n != 0 && (a < 0) != (n < 0)) ? q - 1 : q;
}

// The remainder is taken unsigned, so the result lies in 0 to m - 1 even when the hash has its top
// bit set.
int siteMod(uint32_t h, uint32_t m) { return static_cast<int>(h % m); }

bool dryPoint(const WorldGen& gen, int x, int z)
{
    const RiverSample s = gen.riverSampleAt(x, z);
    // The river test comes first, so the surface height is asked only for points it lets through.
    return s.feature == 0 && s.valley <= 0.42f && gen.surfaceHeight(x, z) >= 64;
}

// The points of one anchor's search, each judged at most once. A footprint
// that holds a point already found wet fails without sampling; the answer is
// the same as judging every footprint alone, since each is the AND of its points.
class DrySearch {
public:
    // The table covers each point a shifted footprint can touch. With r 10 and reach 48, half is
    // 58 and side is 117, or 13689 entries.
    DrySearch(const WorldGen& gen, int x, int z, int r, int reach)
        : gen(gen), x(x), z(z), r(r), half(reach + r), side(2 * half + 1)
    {
        // The thread's table is reused; a new search number stales every entry
        // without clearing them.
        std::vector<uint32_t>& t = tDryPoints;
        const size_t cells = static_cast<size_t>(side) * static_cast<size_t>(side);
        // The counter moves on only when the table is large enough. It restarts before 2^30
        // because the shift by two below would overflow 32 bits; the table is zeroed then, so old
        // entries cannot match a reused number.
        if (t.size() < cells || ++tDrySearch >= (1u << 30)) {
            t.assign(std::max(cells, t.size()), 0u);
            tDrySearch = 1;
        }
        // The search number sits above the two low bits, which hold kDry or kWet. One comparison
        // thus tells both that an entry is current and what it says.
        search = tDrySearch << 2;
        points = t.data();
    }

    // Tests nine points: the centre, edges and corners of a square of half-width r. dx and dz must
    // stay within reach, or at indexes outside the table. The first pass only looks for points
    // already known to be wet; the second samples the rest.
    bool dryFootprint(int dx, int dz)
    {
        const int ox[3] = {dx - r, dx, dx + r};
        const int oz[3] = {dz - r, dz, dz + r};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                if (at(ox[i], oz[k]) == (search | kWet))
                    return false;
        // Outward points first: the later, outer footprints share them.
        const int ix[3] = {dx > 0 ? 2 : 0, 1, dx > 0 ? 0 : 2};
        const int kz[3] = {dz > 0 ? 2 : 0, 1, dz > 0 ? 0 : 2};
        for (int i : ix)
            for (int k : kz) {
                uint32_t& s = at(ox[i], oz[k]);
                // A different search number means the entry is left from an earlier search or was
                // not filled yet, so the point is sampled now.
                if ((s & ~3u) != search)
                    s = search | (dryPoint(gen, x + ox[i], z + oz[k]) ? kDry : kWet);
                if (s == (search | kWet))
                    return false;
            }
        return true;
    }

private:
    static constexpr uint32_t kDry = 1;
    static constexpr uint32_t kWet = 2;
    static thread_local std::vector<uint32_t> tDryPoints;
    static thread_local uint32_t tDrySearch;

    // Offsets run from -half to half on both axes; with half 58, (-58, -58) is entry 0 and (0, 0)
    // is entry 6844.
    uint32_t& at(int ox, int oz)
    {
        return points[static_cast<size_t>(oz + half) * static_cast<size_t>(side) + static_cast<size_t>(ox + half)];
    }

    const WorldGen& gen;
    // half must be declared before side: members are initialised in declaration order, and side is
    // computed from half.
    int x, z, r, half, side;
    uint32_t search = 0;
    // Points into the thread's table, so one search must be finished before the next is built on
    // that thread: the next may reallocate the table.
    uint32_t* points = nullptr;
};
thread_local std::vector<uint32_t> DrySearch::tDryPoints;
thread_local uint32_t DrySearch::tDrySearch = 0;

// Samples nine points, not the whole area, and fails at the first biome that is not in the list.
bool biomeFootprint(const WorldGen& gen, int x, int z, int r, std::initializer_list<Biome> allowed)
{
    for (int ox : {-r, 0, r})
        for (int oz : {-r, 0, r})
            if (std::find(allowed.begin(), allowed.end(), gen.biomeAt(x + ox, z + oz)) == allowed.end())
                return false;
    return true;
}

// Thread-local: a worker remembers where it already moved an anchor.
thread_local std::unordered_map<uint64_t, glm::ivec2> tDryAnchorCache;

// r is part of the key because the same point may be moved differently for another footprint. The
// casts to 32 bits keep a negative coordinate from filling the upper half with ones.
uint64_t dryAnchorKey(int x, int z, int r, uint64_t world)
{
    uint64_t k = static_cast<uint32_t>(x);
    k = k * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(z);
    k = k * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(r);
    return k * 0x9E3779B97F4A7C15ull ^ world;
}

void shiftDryAnchor(const WorldGen& gen, int& x, int& z, int r)
{
    const glm::ivec2 moved = Structures::dryAnchorNear(gen, x, z, r);
    x = moved.x;
    z = moved.y;
}

} // namespace

// Looks for the nearest square ring, in steps of 4 up to 48, with a dry footprint, and takes the
// first hit in row order (z, then x). An anchor that is already dry stays put, and so does one
// with no dry place in reach, so callers cannot take the result as proof of dry ground. At most
// 625 positions are tried.
glm::ivec2 Structures::dryAnchorNear(const WorldGen& gen, int x, int z, int r)
{
    const uint64_t key = dryAnchorKey(x, z, r, gen.memoWorld());
    if (auto it = tDryAnchorCache.find(key); it != tDryAnchorCache.end())
        return it->second;
    glm::ivec2 out{x, z};
    constexpr int kReach = 48;
    DrySearch search(gen, x, z, r, kReach);
    if (!search.dryFootprint(0, 0)) {
        bool moved = false;
        for (int d = 4; d <= kReach && !moved; d += 4)
            for (int dz = -d; dz <= d && !moved; dz += 4)
                for (int dx = -d; dx <= d && !moved; dx += 4) {
                    // Keeps only the rim of the square; its inside was covered by smaller rings.
                    if (std::max(std::abs(dx), std::abs(dz)) != d)
                        continue;
                    if (search.dryFootprint(dx, dz)) {
                        out = {x + dx, z + dz};
                        moved = true;
                    }
                }
    }
    if (tDryAnchorCache.size() > kSiteCacheLimit)
        tDryAnchorCache.clear();
    tDryAnchorCache[key] = out;
    return out;
}

namespace {

constexpr std::initializer_list<Biome> kRoadsideBiomes = {Biome::Plains, Biome::Forest, Biome::Desert,
                                                         Biome::BirchForest, Biome::Savanna, Biome::Meadow};

// The eight kinds that draw a chance, an anchor, a dry shift and a biome test.
struct SiteRule {
    uint32_t salt;
    uint32_t chanceMod;
    // Inclusive: the draw passes when h % chanceMod is at most this, so 9 of 100 means ten chances
    // in a hundred, and 1 of 1000 means two in a thousand.
    uint32_t chanceMax;
    int offset;
    int spread;   // anchor = origin + offset + h % spread (or & (spread - 1) when masked)
    // The mask equals a remainder only when spread is a power of two, as the 64 in the rules that
    // use it.
    bool masked;
    // Otherwise it is the half-width of the footprint that must be dry, not a distance: the anchor
    // can move up to 48 blocks whatever the value.
    int dryShift; // 0: never moved
    // Half-width of the nine-point biome test.
    int footprint;
    // An initializer_list only refers to its array. The arrays live as long as these
    // namespace-scope rules do; a rule built in a function and returned would refer to a dead one.
    std::initializer_list<Biome> biomes;
};

const SiteRule kBunPalaceRule{0xB41D1Cu, 100, 9, 24, 48, false, 10, 10, kRoadsideBiomes};
const SiteRule kFryDepotRule{0x14CD1Cu, 100, 9, 24, 48, false, 10, 10, kRoadsideBiomes};
const SiteRule kMapleMugRule{0x71A0B117u, 100, 7, 20, 56, false, 10, 10,
                             {Biome::Plains, Biome::Forest, Biome::Snowy, Biome::Taiga, Biome::BirchForest}};
const SiteRule kIceCastleRule{0x1CECA57u, 100, 15, 20, 56, false, 14, 10,
                              {Biome::Snowy, Biome::PurpleIce, Biome::Taiga}};
const SiteRule kFarmersMarketRule{0xF4A2A11u, 100, 5, 18, 60, false, 12, 12,
                                  {Biome::Plains, Biome::Savanna, Biome::Meadow}};
const SiteRule kBiscuitBarnRule{0xA11DEE5u, 1000, 1, 20, 56, false, 10, 10, kRoadsideBiomes};
const SiteRule kDataCenterRule{0xDA7ACE17u, 100, 2, 16, 64, true, 14, 14,
                               {Biome::Plains, Biome::Desert, Biome::Mountains, Biome::Savanna}};
// No dry shift here: it looks for surfaces at 64 or above, while this kind must stay on water
// biomes.
const SiteRule kPellvarYachtRule{0x6ABE5EAu, 100, 1, 16, 64, true, 0, 13,
                                 {Biome::Ocean, Biome::DeepOcean, Biome::KelpForest, Biome::CoralReef}};

// Draws the chance first, so most cells end without sampling the world. outX and outZ are written
// only on success.
bool ruleInfo(const SiteRule& rule, const WorldGen& gen, int a, int b, int& outX, int& outZ)
{
    const uint32_t h = Structures::cellHash(gen.seed(), a, b, rule.salt);
    if (h % rule.chanceMod > rule.chanceMax)
        return false;
    const uint32_t s = static_cast<uint32_t>(rule.spread);
    // For cell -2 with offset 24, spread 48 and a remainder of 5, x is -192 + 24 + 5 = -163. z
    // uses the same hash shifted by 8 bits.
    int x = a * kSiteCell + rule.offset + (rule.masked ? static_cast<int>(h & (s - 1)) : siteMod(h, s));
    int z = b * kSiteCell + rule.offset + (rule.masked ? static_cast<int>((h >> 8) & (s - 1)) : siteMod(h >> 8, s));
    // Must come before the biome test, which has to judge the place where the building will stand.
    if (rule.dryShift > 0)
        shiftDryAnchor(gen, x, z, rule.dryShift);
    if (!biomeFootprint(gen, x, z, rule.footprint, rule.biomes))
        return false;
    outX = x;
    outZ = z;
    return true;
}

// These wrappers bind one rule each, so that kSiteProbes can hold them as plain function pointers
// of one signature.
bool bkInfo(const WorldGen& g, int a, int b, int& x, int& z) { return ruleInfo(kBunPalaceRule, g, a, b, x, z); }
bool mcInfo(const WorldGen& g, int a, int b, int& x, int& z) { return ruleInfo(kFryDepotRule, g, a, b, x, z); }
bool timInfo(const WorldGen& g, int a, int b, int& x, int& z) { return ruleInfo(kMapleMugRule, g, a, b, x, z); }
bool iceCastleInfo(const WorldGen& g, int a, int b, int& x, int& z) { return ruleInfo(kIceCastleRule, g, a, b, x, z); }
bool farmersMarketInfo(const WorldGen& g, int a, int b, int& x, int& z)
{
    return ruleInfo(kFarmersMarketRule, g, a, b, x, z);
}
bool biscuit_barnInfo(const WorldGen& g, int a, int b, int& x, int& z)
{
    return ruleInfo(kBiscuitBarnRule, g, a, b, x, z);
}
bool dataCenterInfo(const WorldGen& g, int a, int b, int& x, int& z)
{
    return ruleInfo(kDataCenterRule, g, a, b, x, z);
}
bool pellvarYachtInfo(const WorldGen& g, int a, int b, int& x, int& z)
{
    return ruleInfo(kPellvarYachtRule, g, a, b, x, z);
}

// Tries the 64 points of an 8 by 8 grid inside the cell and takes the first beach point at a
// height of 62 to 66.
bool bordentownTruckStopInfo(const WorldGen& gen, int a, int b, int& outX, int& outZ)
{
    const uint32_t h = Structures::cellHash(gen.seed(), a, b, 0xB02DE470u);
    // Exclusive, unlike chanceMax: remainders 0 to 15 pass.
    if (h % 100u >= 16u)
        return false;
    // Only the starting point is random. i + g runs through 64 consecutive values, so each grid
    // point is tried exactly once. With g at 10 the first try is at offsets 30 on x and 19 on z.
    const int g = static_cast<int>((h >> 8) & 255u);
    // An overworld beach lies below this continentalness: most tries skip the
    // costly biome on it alone.
    const bool overworld = gen.mode() == GenMode::Overworld;
    for (int i = 0; i < 64; ++i) {
        const int x = a * kSiteCell + 8 + 11 * ((i + g) & 7);
        const int z = b * kSiteCell + 8 + 11 * (((i + g) / 8) & 7);
        if (overworld && !(gen.continentalnessAt(x, z) + 0.14f < 0.018f))
            continue;
        if (gen.biomeAt(x, z) != Biome::Beach)
            continue;
        const int height = gen.terrainHeightAt(x, z);
        if (height >= 62 && height <= 66) {
            outX = x;
            outZ = z;
            return true;
        }
    }
    return false;
}

// Answers for the one cell that evcoUniqueSite picked. The mode is tested first, so other worlds
// do not start that search from here.
bool evcoDealershipInfo(const WorldGen& gen, int a, int b, int& outX, int& outZ)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    const EvcoDealershipCell site = Structures::evcoUniqueSite(gen);
    if (site.cell != glm::ivec2{a, b})
        return false;
    outX = site.anchor.x;
    outZ = site.anchor.y;
    return true;
}

using CandidateFn = bool (*)(const WorldGen&, int, int, int&, int&);

struct SiteProbe {
    SK kind;
    CandidateFn info;
    // Half-width used by the conflict and window tests. The largest here is 20, and the bucket
    // search in acceptedSurfaceSitesUncached needs the sum of two radii plus 4 to stay within 128.
    int radius;
};

// The kinds that share the 96-block grid. The steel mill is handled apart, since its cells are 512
// blocks wide. The order of entries does not affect the accepted sites, because the candidates are
// fully sorted later.
const SiteProbe kSiteProbes[] = {
    {SK::BunPalace, bkInfo, 12},
    {SK::FryDepot, mcInfo, 12},
    {SK::MapleMug, timInfo, 12},
    {SK::IceCastle, iceCastleInfo, 16},
    {SK::FarmersMarket, farmersMarketInfo, 14},
    {SK::BiscuitBarn, biscuit_barnInfo, 12},
    {SK::DataCenter, dataCenterInfo, 16},
    {SK::EVCODealership, evcoDealershipInfo, 14},
    {SK::PellvarYacht, pellvarYachtInfo, 20},
    {SK::BordentownTruckStop, bordentownTruckStopInfo, 18},
};

struct DealershipMemo {
    uint64_t world = 0;
    // Kept apart from world, so a world number of 0 is not taken for a stored answer.
    bool valid = false;
    EvcoDealershipCell site;
};

// The lock-free answer of the last world this thread asked about.
thread_local DealershipMemo tDealershipMemo;

// Process-wide, so that the site is searched once per world rather than once
// per worker: a thread that finds the search running waits for its answer.
struct SharedDealership {
    uint64_t world;
    // False while some thread is still searching; site has no meaning until it turns true.
    bool ready;
    EvcoDealershipCell site;
};
// A soft limit: only finished entries are dropped, so the list can grow past it while many
// searches run.
constexpr size_t kSharedDealershipLimit = 16;
std::mutex gDealershipMutex;
std::condition_variable gDealershipReady;
std::vector<SharedDealership> gDealerships; // guarded by gDealershipMutex

// A lower value wins a conflict. The kind k enters both terms, so kinds sharing a cell draw
// different values.
uint32_t candidatePriority(uint32_t seed, int cx, int cz, int k)
{
    const uint32_t a = static_cast<uint32_t>(cx * 37 + k * 101) * 374761393u;
    const uint32_t b = static_cast<uint32_t>(cz * 53 - k * 71) * 668265263u;
    return Structures::structureMix(a ^ b ^ ((seed ^ 0x51FACEu) + 0x9E3779B9u));
}

// True when the site's square, widened by two blocks, touches the window, whose edges are
// included. With radius 12 and a centre at 100 it spans 86 to 114.
bool siteMeetsWindow(const SurfaceStructureSite& s, int minX, int maxX, int minZ, int maxZ)
{
    const int r = s.radius + 2;
    return s.center.x + r >= minX && s.center.x - r <= maxX && s.center.y + r >= minZ && s.center.y - r <= maxZ;
}

uint64_t siteBucketKey(int x, int z)
{
    // z is cast to 32 bits before it is joined, since a negative value would otherwise overwrite
    // the x half with ones.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x >> 7)) << 32) | static_cast<uint32_t>(z >> 7);
}

bool siteConflicts(const SurfaceStructureSite& c, const SurfaceStructureSite& a)
{
    // Squares must stay more than 4 blocks apart: radii 12 and 16 give a reach of 32, so centres
    // 32 apart on both axes clash, while 33 on either axis is enough.
    const int reach = c.radius + a.radius + 4;
    return std::abs(c.center.x - a.center.x) <= reach && std::abs(c.center.y - a.center.y) <= reach;
}

struct CacheKey {
    // Part of the key, so sites of several worlds can share the cache.
    uint64_t world;
    int32_t tileX;
    int32_t tileZ;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& k) const
    {
        uint64_t h = k.world;
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.tileX);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.tileZ);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The accepted sites of one tile.
using CacheEntry = std::vector<SurfaceStructureSite>;

// Process-wide; every entry is a fixed function of (world, tile), so which
// thread filled it does not matter.
std::mutex cacheMutex;
std::unordered_map<CacheKey, CacheEntry, CacheKeyHash> gSiteTileCache;
thread_local uint64_t tlsSiteTilesBuilt = 0;

// Returns a copy, because another thread may clear the cache once the lock is released.
std::vector<SurfaceStructureSite> tileSites(const WorldGen& gen, int tileX, int tileZ)
{
    const CacheKey key{gen.memoWorld(), tileX, tileZ};
    {
        std::lock_guard lock(cacheMutex);
        if (auto it = gSiteTileCache.find(key); it != gSiteTileCache.end())
            return it->second;
    }
    // Counts builds, including one whose result is thrown away because another thread stored the
    // tile first.
    ++tlsSiteTilesBuilt;
    // Runs without the lock, so a slow build does not hold up threads asking for other tiles. Two
    // threads may build the same tile, with equal results. Bounds are inclusive: tile 1 covers 128
    // to 255.
    std::vector<SurfaceStructureSite> sites = Structures::acceptedSurfaceSitesUncached(
        gen, tileX * kSiteTile, tileX * kSiteTile + kSiteTile - 1, tileZ * kSiteTile, tileZ * kSiteTile + kSiteTile - 1);
    std::lock_guard lock(cacheMutex);
    // Looks again, since another thread may have stored the tile during the build.
    if (auto it = gSiteTileCache.find(key); it != gSiteTileCache.end())
        return it->second;
    if (gSiteTileCache.size() >= kSiteCacheLimit)
        gSiteTileCache.clear();
    gSiteTileCache.emplace(key, sites);
    return sites;
}

// Must compare the same fields as sameSite: std::unique removes only neighbours, so equal sites
// have to be sorted next to each other.
bool siteOrder(const SurfaceStructureSite& a, const SurfaceStructureSite& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.cell.x != b.cell.x)
        return a.cell.x < b.cell.x;
    return a.cell.y < b.cell.y;
}

bool sameSite(const SurfaceStructureSite& a, const SurfaceStructureSite& b)
{
    return a.kind == b.kind && a.cell == b.cell;
}

} // namespace

uint64_t Structures::siteTilesBuiltOnThisThread()
{
    return tlsSiteTilesBuilt;
}

// Unsigned arithmetic wraps, so the result is the same on each platform. Changing a constant here
// or in the cell hashes moves the buildings of existing worlds.
uint32_t Structures::structureMix(uint32_t h)
{
    h ^= h >> 13;
    h *= 1274126177u;
    return h ^ (h >> 16);
}

// Stops before the last fold; cellHash adds it and so equals structureMix of the same starting
// value.
uint32_t Structures::cellHashMixed(uint32_t seed, int a, int b, uint32_t salt)
{
    uint32_t h = (static_cast<uint32_t>(a) * 374761393u) ^ (static_cast<uint32_t>(b) * 668265263u) ^
                 ((seed ^ salt) + 0x9E3779B9u);
    h ^= h >> 13;
    return h * 1274126177u;
}

uint32_t Structures::cellHash(uint32_t seed, int a, int b, uint32_t salt)
{
    const uint32_t m = cellHashMixed(seed, a, b, salt);
    return m ^ (m >> 16);
}

// Quarter turns: (3, 1) becomes (-1, 3), then (-3, -1), then (1, -3). The mask accepts any count,
// so 5 acts as 1 and -1 as 3.
glm::ivec2 Structures::rotateOffset(glm::ivec2 o, int turns)
{
    switch (turns & 3) {
    case 1: return {-o.y, o.x};
    case 2: return {-o.x, -o.y};
    case 3: return {o.y, -o.x};
    default: return o;
    }
}

// Asks the thread's memo, then the shared list, and searches only if no thread has begun. The
// search must not call back here for the same world, as it would wait for its own entry.
EvcoDealershipCell Structures::evcoUniqueSite(const WorldGen& gen)
{
    DealershipMemo& memo = tDealershipMemo;
    if (memo.valid && memo.world == gen.memoWorld())
        return memo.site;
    const auto sameWorld = [&gen](const SharedDealership& d) { return d.world == gen.memoWorld(); };
    {
        std::unique_lock lock(gDealershipMutex);
        // The lookup is repeated after each wait: the list may have changed, the wake-up may
        // concern another world, or a failed search may have removed the entry, in which case this
        // thread takes over.
        for (;;) {
            const auto it = std::find_if(gDealerships.begin(), gDealerships.end(), sameWorld);
            if (it == gDealerships.end())
                break;
            if (it->ready) {
                memo = {gen.memoWorld(), true, it->site};
                return memo.site;
            }
            gDealershipReady.wait(lock);
        }
        if (gDealerships.size() >= kSharedDealershipLimit) {
            // A pending entry must stay, as threads may be waiting for it and its searcher has yet
            // to fill it in.
            const auto done = std::find_if(gDealerships.begin(), gDealerships.end(),
                                           [](const SharedDealership& d) { return d.ready; });
            if (done != gDealerships.end())
                gDealerships.erase(done);
        }
        // Announces the search before the lock is released, so later askers wait instead of
        // starting their own.
        gDealerships.push_back({gen.memoWorld(), false, {}});
    }
    EvcoDealershipCell site;
    try {
        site = evcoUniqueSiteUncached(gen);
    } catch (...) {
        {
            std::lock_guard lock(gDealershipMutex);
            // Removes the pending entry, without which waiting threads would sleep on; once woken,
            // one of them searches in its turn.
            std::erase_if(gDealerships, [&](const SharedDealership& d) { return sameWorld(d) && !d.ready; });
        }
        gDealershipReady.notify_all();
        throw;
    }
    {
        std::lock_guard lock(gDealershipMutex);
        // Finds the entry anew, because the vector may have shifted or reallocated while the lock
        // was free.
        for (SharedDealership& d : gDealerships)
            if (sameWorld(d)) {
                d.ready = true;
                d.site = site;
            }
    }
    // One condition serves all worlds, so everyone is woken and checks for their own.
    gDealershipReady.notify_all();
    memo = {gen.memoWorld(), true, site};
    return site;
}

EvcoDealershipCell Structures::evcoUniqueSiteUncached(const WorldGen& gen)
{
    const uint32_t seed = gen.seed();
    const uint32_t s = (seed ^ 0xB0557A71u) + 0x9E3779B9u;
    const uint32_t u = structureMix(s ^ 0x6137FD1Eu);
    // The starting cell lies within 3 cells of the origin on each axis.
    const glm::ivec2 base{siteMod(u, 7) - 3, siteMod(u >> 8, 7) - 3};
    auto anchorOf = [&](int a, int b) {
        const uint32_t h = cellHash(seed, a, b, 0xB0557A71u);
        int x = a * kSiteCell + 18 + siteMod(h, 60);
        int z = b * kSiteCell + 18 + siteMod(h >> 8, 60);
        shiftDryAnchor(gen, x, z, 12);
        return glm::ivec2{x, z};
    };
    // The fallback if no cell in reach fits: the base cell with its own anchor, whatever its
    // biome, so there is always a site.
    EvcoDealershipCell site{base, anchorOf(base.x, base.y)};
    bool found = false;
    // Works outward ring by ring, up to 18 cells from the base, and stops at the first cell with a
    // fitting biome.
    for (int ring = 0; ring <= 18 && !found; ++ring)
        for (int dz = -ring; dz <= ring && !found; ++dz)
            for (int dx = -ring; dx <= ring && !found; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != ring)
                    continue;
                const glm::ivec2 cell = base + glm::ivec2{dx, dz};
                const glm::ivec2 anchor = anchorOf(cell.x, cell.y);
                if (biomeFootprint(gen, anchor.x, anchor.y, 12,
                                   {Biome::Plains, Biome::Forest, Biome::Desert, Biome::BirchForest, Biome::Savanna})) {
                    site = {cell, anchor};
                    found = true;
                }
            }
    return site;
}

// The unit of cellX and cellZ depends on the kind: 512 blocks for the steel mill, 96 for the
// others. A true result is only a candidate; a conflict may still rule it out.
bool Structures::surfaceCandidateOfCell(const WorldGen& gen, SurfaceStructureKind kind, int cellX, int cellZ, int& x,
                                        int& z)
{
    if (kind == SK::SteelMill)
        return gen.rudovovPatchCenter(cellX, cellZ, x, z);
    for (const SiteProbe& probe : kSiteProbes)
        if (probe.kind == kind)
            return probe.info(gen, cellX, cellZ, x, z);
    return false;
}

std::vector<SurfaceCandidate> Structures::collectSurfaceCandidates(const WorldGen& gen, int minX, int maxX, int minZ,
                                                                   int maxZ)
{
    std::vector<SurfaceCandidate> out;
    const uint32_t seed = gen.seed();
    // Each cell's probes sample the terrain, the costly part: the cells run in
    // bands on several threads and their finds are joined in cell order.
    const int cz0 = siteFloorDiv(minZ - 128, kSiteCell);
    // The margin of 128 covers a site up to 22 blocks from the window, a rival up to 44 further
    // on, and an anchor shifted up to 32 outside its cell: 98 together.
    const int cx0 = siteFloorDiv(minX - 128, kSiteCell);
    const int rows = siteFloorDiv(maxZ + 128, kSiteCell) - cz0 + 1;
    const int cols = siteFloorDiv(maxX + 128, kSiteCell) - cx0 + 1;
    // One slot per cell, so parallel tasks write to separate vectors and need no lock.
    std::vector<std::vector<SurfaceCandidate>> perCell(static_cast<size_t>(std::max(0, rows * cols)));
    forEachBand(static_cast<int>(perCell.size()), [&](int i) {
        // Row by row: with 5 columns, index 7 is the third cell of the second row.
        const int cx = cx0 + i % cols;
        const int cz = cz0 + i / cols;
        for (const SiteProbe& probe : kSiteProbes) {
            int x = 0;
            int z = 0;
            if (!probe.info(gen, cx, cz, x, z))
                continue;
            const int k = static_cast<int>(probe.kind);
            // 0 puts the dealership ahead of the other kinds probed here, whose lowest bit is
            // forced to 1 so that they cannot reach 0.
            const uint32_t priority =
                probe.kind == SK::EVCODealership ? 0u : (candidatePriority(seed, cx, cz, k) | 1u);
            perCell[static_cast<size_t>(i)].push_back({{probe.kind, {cx, cz}, {x, z}, probe.radius}, priority});
        }
    });
    for (const std::vector<SurfaceCandidate>& cell : perCell)
        out.insert(out.end(), cell.begin(), cell.end());
    // Mills have their own grid; the margin is one mill cell plus 32 blocks.
    for (int cz = siteFloorDiv(minZ - 544, kMillCell); cz <= siteFloorDiv(maxZ + 544, kMillCell); ++cz)
        for (int cx = siteFloorDiv(minX - 544, kMillCell); cx <= siteFloorDiv(maxX + 544, kMillCell); ++cx) {
            int x = 0;
            int z = 0;
            if (!gen.rudovovPatchCenter(cx, cz, x, z))
                continue;
            // The mix of candidatePriority, with fixed terms in place of those for the kind.
            const uint32_t a = static_cast<uint32_t>(cx * 37 + 997) * 374761393u;
            const uint32_t b = static_cast<uint32_t>(cz * 53 - 613) * 668265263u;
            const uint32_t priority = structureMix(a ^ b ^ ((seed ^ 0x51FACEu) + 0x9E3779B9u));
            out.push_back({{SK::SteelMill, {cx, cz}, {x, z}, 16}, priority});
        }
    return out;
}

std::vector<SurfaceStructureSite> Structures::acceptedSurfaceSitesUncached(const WorldGen& gen, int minX, int maxX,
                                                                           int minZ, int maxZ)
{
    if (gen.mode() != GenMode::Overworld)
        return {};
    std::vector<SurfaceCandidate> candidates = collectSurfaceCandidates(gen, minX, maxX, minZ, maxZ);
    // Kind and cell break ties, so the order is total and does not depend on how the candidates
    // were collected.
    std::sort(candidates.begin(), candidates.end(), [](const SurfaceCandidate& a, const SurfaceCandidate& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.site.kind != b.site.kind)
            return a.site.kind < b.site.kind;
        if (a.site.cell.x != b.site.cell.x)
            return a.site.cell.x < b.site.cell.x;
        return a.site.cell.y < b.site.cell.y;
    });
    std::vector<SurfaceStructureSite> accepted;
    std::unordered_map<uint64_t, std::vector<size_t>> buckets;
    for (const SurfaceCandidate& c : candidates) {
        bool clash = false;
        // Buckets are 128 blocks wide and two sites clash at 44 blocks at most, so the nine
        // buckets around a candidate hold each possible rival.
        for (int bx = -1; bx <= 1 && !clash; ++bx)
            for (int bz = -1; bz <= 1 && !clash; ++bz) {
                auto it = buckets.find(siteBucketKey(c.site.center.x + bx * kSiteTile, c.site.center.y + bz * kSiteTile));
                if (it == buckets.end())
                    continue;
                for (size_t i : it->second)
                    if (siteConflicts(c.site, accepted[i])) {
                        clash = true;
                        break;
                    }
            }
        if (clash)
            continue;
        // Stores an index, since a pointer would dangle when accepted grows.
        buckets[siteBucketKey(c.site.center.x, c.site.center.y)].push_back(accepted.size());
        accepted.push_back(c.site);
    }
    // Trimmed only now: sites outside the window had to take part in the conflicts. The stored
    // indexes are stale from here on.
    std::erase_if(accepted, [&](const SurfaceStructureSite& s) { return !siteMeetsWindow(s, minX, maxX, minZ, maxZ); });
    return accepted;
}

std::vector<SurfaceStructureSite> Structures::acceptedSurfaceSites(const WorldGen& gen, int minX, int maxX, int minZ,
                                                                   int maxZ, bool tiled)
{
    // Wide windows skip the cache unless tiled is set. This path returns sites in priority order,
    // the tile path by kind and cell, so callers should not rely on either.
    if (gen.mode() != GenMode::Overworld || (!tiled && (maxX - minX > 192 || maxZ - minZ > 192)))
        return acceptedSurfaceSitesUncached(gen, minX, maxX, minZ, maxZ);
    std::vector<SurfaceStructureSite> out;
    // The shift rounds down, so -1 falls in tile -1, which covers -128 to -1.
    for (int tz = minZ >> 7; tz <= maxZ >> 7; ++tz)
        for (int tx = minX >> 7; tx <= maxX >> 7; ++tx) {
            std::vector<SurfaceStructureSite> tile = tileSites(gen, tx, tz);
            out.insert(out.end(), tile.begin(), tile.end());
        }
    // A site near a tile edge is listed by each tile it touches; sorting brings the copies
    // together for removal.
    std::sort(out.begin(), out.end(), siteOrder);
    out.erase(std::unique(out.begin(), out.end(), sameSite), out.end());
    std::erase_if(out, [&](const SurfaceStructureSite& s) { return !siteMeetsWindow(s, minX, maxX, minZ, maxZ); });
    return out;
}

// Fills the shared cache ahead of use for the tiles around each column.
void Structures::warmSurfaceSiteTiles(const WorldGen& gen, const std::vector<std::pair<int, int>>& columns, int reach)
{
    if (gen.mode() != GenMode::Overworld)
        return;
    for (const auto& [x, z] : columns) {
        // Computed in 64 bits and clamped, since x - reach could overflow an int near the limits.
        const int64_t x0 = std::max<int64_t>(int64_t{x} - reach, INT32_MIN);
        const int64_t x1 = std::min<int64_t>(int64_t{x} + reach, INT32_MAX);
        const int64_t z0 = std::max<int64_t>(int64_t{z} - reach, INT32_MIN);
        const int64_t z1 = std::min<int64_t>(int64_t{z} + reach, INT32_MAX);
        for (int tz = static_cast<int>(z0) >> 7; tz <= static_cast<int>(z1) >> 7; ++tz)
            for (int tx = static_cast<int>(x0) >> 7; tx <= static_cast<int>(x1) >> 7; ++tx)
                (void)tileSites(gen, tx, tz);
    }
}

std::vector<SurfaceStructureSite> Structures::surfaceSitesNear(const WorldGen& gen, int minX, int maxX, int minZ,
                                                               int maxZ)
{
    return acceptedSurfaceSites(gen, minX, maxX, minZ, maxZ, false);
}

// Uses the tile cache however wide the window is, which pays off when the tiles are already warm.
std::vector<SurfaceStructureSite> Structures::surfaceSitesNearTiled(const WorldGen& gen, int minX, int maxX, int minZ,
                                                                    int maxZ)
{
    return acceptedSurfaceSites(gen, minX, maxX, minZ, maxZ, true);
}

} // namespace tevak2
