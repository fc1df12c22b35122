/*
 * Turns a block or the surroundings of a position into a JorvSample, keeps a bounded list of
 * samples and condenses the tuned ones into a JorvBias. Samples enter the list through
 * addJorvSample with weight 0 and gain influence through cycleJorvTuning; jorvTuningBias and
 * describeJorvTuning skip those still at 0. Blocks are classified by numeric id ranges, so the
 * tables depend on the BlockId numbering. The caller owns the list, and indexes into it can go
 * stale when a sample is evicted or cleared.
 */
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvSample.h"

#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tevak2 {

namespace {

struct SampleSpan {
    uint16_t lo, hi;
};

bool inSpans(uint16_t id, std::initializer_list<SampleSpan> spans)
{
    for (const SampleSpan& s : spans)
        if (id >= s.lo && id <= s.hi)
            return true;
    return false;
}

// No id here is also in isBuilt, so a block is never tallied as both plant and building.
bool isFlora(BlockId block)
{
    const auto id = static_cast<uint16_t>(block);
    return inSpans(id, {{8, 13}, {34, 37}, {56, 56}, {75, 79}, {96, 97}, {100, 101}, {103, 104}, {125, 126},
                        {142, 142}, {235, 236}, {318, 319}, {341, 343}, {389, 390}});
}

bool isBuilt(BlockId block)
{
    const auto id = static_cast<uint16_t>(block);
    return inSpans(id, {{4, 5}, {14, 14}, {29, 29}, {41, 41}, {57, 57}, {138, 139}, {144, 144}, {187, 187},
                        {205, 205}, {231, 231}, {311, 311}, {320, 320}, {327, 329}, {346, 347}, {359, 359},
                        {391, 392}, {395, 395}, {399, 400}});
}

// The cases are raw EntityType values; renumbering that enum would silently change which mobs a
// sample leaves out.
bool isBossKind(EntityType t)
{
    switch (static_cast<int>(t)) {
    case 37: case 83: case 84: case 96: case 108: case 109: case 115: case 122: case 123: case 124: case 146:
        return true;
    default:
        return false;
    }
}

// Registry names shown upper-case with spaces for underscores.
std::string shoutedName(const char* name)
{
    // Building a std::string from null is undefined, so null becomes empty. The unsigned char cast
    // below is needed because toupper does not accept negative char values.
    std::string s = name != nullptr ? name : "";
    for (char& ch : s)
        ch = ch == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string blockShout(uint16_t block)
{
    return shoutedName(BlockRegistry::get(static_cast<BlockId>(block)).name);
}

// The ids of a tally, most counted first, ties to the lower id.
std::vector<uint16_t> rankedIds(const std::map<uint16_t, int>& tally)
{
    // The map yields ids in ascending order and the stable sort keeps that order among equal
    // counts; a plain sort would leave ties open.
    std::vector<std::pair<uint16_t, int>> v(tally.begin(), tally.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<uint16_t> ids;
    for (const auto& e : v)
        ids.push_back(e.first);
    return ids;
}

// Probes 49 columns, every fourth block out to 12 each way, and takes the first non-air block from
// 24 above p down to 40 below as the surface. Relief is the highest surface minus the lowest: 70
// and 50 give 20, which means Ridges unless hollow ground, liquid or the dimension decides
// otherwise.
uint8_t surveyTerrain(const World& world, DimId dim, const glm::ivec3& p)
{
    int found = 0, liquid = 0, lowest = 0, highest = 0;
    for (int dx = -12; dx <= 12; dx += 4)
        for (int dz = -12; dz <= 12; dz += 4) {
            const int top = std::min(p.y + 24, 255), bottom = std::max(p.y - 40, 0);
            for (int y = top; y >= bottom; --y) {
                const BlockId b = world.getBlock(p.x + dx, y, p.z + dz);
                if (b == BlockId::Air)
                    continue;
                // The first surface seeds both extremes; otherwise the initial 0 would count as a
                // surface height.
                if (found == 0)
                    lowest = highest = y;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                ++found;
                const auto id = static_cast<uint16_t>(b);
                if (id == 15 || id == 16 || id == 137)
                    ++liquid;
                break;
            }
        }
    const int relief = found > 0 ? highest - lowest : 0;
    // Counts air in the 16 blocks straight below p, going no lower than height 0.
    int hollow = 0;
    for (int y = p.y - 1; y >= std::max(p.y - 16, 0); --y)
        if (world.getBlock(p.x, y, p.z) == BlockId::Air)
            ++hollow;
    // The first match wins, so 12 liquid columns outrank any relief. Relief of 3 to 13 stays
    // Hills, and a place with no surface at all has relief 0.
    auto terrain = JorvTerrain::Hills;
    if (p.y > 0 && hollow >= 8)
        terrain = JorvTerrain::Shards;
    else if (liquid > 11)
        terrain = JorvTerrain::Archipelago;
    else if (relief > 27)
        terrain = JorvTerrain::Spires;
    else if (relief > 13)
        terrain = JorvTerrain::Ridges;
    else if (relief < 3)
        terrain = JorvTerrain::Terraces;
    // Comes after the general tests to override them, even Shards; Jade keeps their result up to a
    // relief of 9.
    switch (dim) {
    case DimId::Inferno: terrain = JorvTerrain::Caverns; break;
    case DimId::Zodazed: terrain = relief > 13 ? JorvTerrain::Ridges : JorvTerrain::CanopyFloor; break;
    case DimId::Jade:
        if (relief > 9)
            terrain = JorvTerrain::Mesas;
        break;
    case DimId::Latte: terrain = JorvTerrain::Archipelago; break;
    default: break;
    }
    return static_cast<uint8_t>(terrain);
}

// Keeps first-come order and skips 0, which marks an empty flora or built place.
void pushUnique(std::vector<BlockId>& list, uint16_t id)
{
    if (id == 0)
        return;
    const auto b = static_cast<BlockId>(id);
    if (std::find(list.begin(), list.end(), b) == list.end())
        list.push_back(b);
}

} // namespace

JorvSource jorvSourceForDimension(DimId dim)
{
    using S = JorvSource;
    // Indexed by the numeric DimId, so the entries must stay in that enum's order.
    static constexpr JorvSource kByDim[kDimCount] = {
        S::Overworld, S::Inferno, S::Second, S::RevavAri, S::Jade, S::Weed, S::Void, S::NoahsArk,
        S::Void, S::Scatling, S::Jade, S::Latte, S::Zodazed, S::Overworld, S::Crucible,
    };
    const auto i = static_cast<size_t>(dim);
    return i < static_cast<size_t>(kDimCount) ? kByDim[i] : S::Overworld;
}

JorvSource jorvSourceForBlock(BlockId block, JorvSource fallback)
{
    // The spans of different sources do not overlap, so the order of the tests does not affect the
    // result. An id in none of them, such as 0, gets the fallback.
    const auto id = static_cast<uint16_t>(block);
    if (inSpans(id, {{1, 4}, {6, 8}, {11, 11}, {32, 33}}))
        return JorvSource::Overworld;
    if (inSpans(id, {{375, 398}}))
        return JorvSource::Latte;
    if (inSpans(id, {{337, 358}}))
        return JorvSource::Zodazed;
    if (inSpans(id, {{119, 122}, {124, 126}, {138, 139}, {231, 231}, {238, 240}, {257, 257}, {312, 312}}))
        return JorvSource::Jade;
    if (inSpans(id, {{61, 61}, {83, 83}, {93, 93}, {98, 101}, {113, 115}}))
        return JorvSource::RevavAri;
    if (inSpans(id, {{38, 43}, {47, 47}, {59, 59}, {183, 184}}))
        return JorvSource::Inferno;
    if (inSpans(id, {{24, 24}, {44, 46}, {81, 81}, {189, 189}}))
        return JorvSource::Second;
    if (inSpans(id, {{69, 69}, {137, 137}, {147, 147}, {201, 201}, {203, 205}, {212, 212}}))
        return JorvSource::Scatling;
    if (inSpans(id, {{54, 54}, {129, 130}, {219, 225}, {230, 230}}))
        return JorvSource::Weed;
    if (inSpans(id, {{359, 374}}))
        return JorvSource::NoahsArk;
    if (inSpans(id, {{399, 413}}))
        return JorvSource::Crucible;
    if (inSpans(id, {{131, 131}, {314, 336}}))
        return JorvSource::Void;
    return fallback;
}

JorvSample sampleFromBlock(BlockId block)
{
    const auto id = static_cast<uint16_t>(block);
    JorvSample s;
    s.block = id;
    s.source = static_cast<uint8_t>(jorvSourceForBlock(block, JorvSource::Overworld));
    // Makes jorvTuningBias ignore the default dimension and temperature, and clearJorvTuning drop
    // the sample.
    s.fromInventory = 1;
    if (isFlora(block))
        s.flora[0] = id;
    if (isBuilt(block))
        s.built = id;
    return s;
}

JorvSample sampleJorvEnvironment(const World& world, const WorldGen* gen, DimId dim, const glm::ivec3& pos,
                                 const std::vector<Entity>* entities)
{
    JorvSample s;
    const BlockId block = world.getBlock(pos.x, pos.y, pos.z);
    s.block = static_cast<uint16_t>(block);
    s.dimension = static_cast<uint8_t>(dim);
    // The block's own source outranks the dimension: a Latte block found in Inferno gives Latte.
    s.source = static_cast<uint8_t>(jorvSourceForBlock(block, jorvSourceForDimension(dim)));
    if (gen != nullptr) {
        s.biome = static_cast<uint8_t>(gen->biomeAt(pos.x, pos.z));
        // Rounded because the cast truncates, and clamped to fit int8_t: 0.456 becomes 46 and 1.3
        // becomes 100.
        const float t = std::round(gen->climateAt(pos.x, pos.z).temperature * 100.0f);
        s.temperature = static_cast<int8_t>(std::clamp(t, -100.0f, 100.0f));
    }
    s.terrain = surveyTerrain(world, dim, pos);

    std::map<uint16_t, int> plants, builds;
    // Visits every second block, 9 x 9 x 9 = 729 positions, to limit the number of world reads.
    for (int dy = -6; dy <= 10; dy += 2)
        for (int dz = -8; dz <= 8; dz += 2)
            for (int dx = -8; dx <= 8; dx += 2) {
                const BlockId block = world.getBlock(pos.x + dx, pos.y + dy, pos.z + dz);
                const auto id = static_cast<uint16_t>(block);
                if (isFlora(block))
                    ++plants[id];
                if (isBuilt(block))
                    ++builds[id];
            }
    const std::vector<uint16_t> flora = rankedIds(plants), built = rankedIds(builds);
    for (size_t i = 0; i < s.flora.size() && i < flora.size(); ++i)
        s.flora[i] = flora[i];
    s.built = built.empty() ? 0 : built.front();

    if (entities != nullptr) {
        std::vector<std::pair<float, EntityType>> near;
        const glm::vec3 at(pos);
        for (const Entity& e : *entities) {
            const EntityType kind = canonicalEntityType(e.type);
            if (!e.alive || !isMobType(kind) || kind == EntityType::Villager || isBossKind(kind))
                continue;
            const glm::vec3 d = e.pos - at;
            const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
            // The distance is squared, so the limit is 32 blocks.
            if (d2 < 1024.0f)
                near.emplace_back(d2, e.type);
        }
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t n = 0;
        // Takes the first three distinct types, nearest first, comparing only the n places already
        // filled. Adding 1 keeps 0 free to mean none.
        for (const auto& e : near) {
            const auto code = static_cast<uint8_t>(static_cast<int>(e.second) + 1);
            if (std::find(s.mobs.begin(), s.mobs.begin() + n, code) != s.mobs.begin() + n)
                continue;
            s.mobs[n++] = code;
            if (n == s.mobs.size())
                break;
        }
    }
    return s;
}

int addJorvSample(std::vector<JorvSample>& samples, const JorvSample& sample)
{
    // Equality ignores weight, so sampling the same place again returns the existing entry with
    // its tuning intact.
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] == sample)
            return static_cast<int>(i);
    if (samples.size() >= static_cast<size_t>(kJorvMaxSamples)) {
        // New samples go to the back, so this finds the oldest untuned one; if all are tuned, the
        // oldest goes. Samples behind it move down one index.
        auto victim = std::find_if(samples.begin(), samples.end(), [](const JorvSample& s) { return s.weight == 0; });
        samples.erase(victim != samples.end() ? victim : samples.begin());
    }
    JorvSample fresh = sample;
    // A weight carried over from the argument would get round the limit that cycleJorvTuning
    // keeps.
    fresh.weight = 0;
    samples.push_back(fresh);
    return static_cast<int>(samples.size()) - 1;
}

bool cycleJorvTuning(std::vector<JorvSample>& samples, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= samples.size())
        return false;
    JorvSample& s = samples[static_cast<size_t>(index)];
    // The limit applies only on leaving weight 0: with four tuned, a fifth is refused, but those
    // four can still step on, and 3 -> 0 frees a place.
    if (s.weight == 0 && jorvTunedCount(samples) >= kJorvMaxTuned)
        return false;
    s.weight = static_cast<uint8_t>((s.weight + 1) % 4);
    return true;
}

void clearJorvTuning(std::vector<JorvSample>& samples)
{
    for (JorvSample& s : samples)
        s.weight = 0;
    samples.erase(std::remove_if(samples.begin(), samples.end(), [](const JorvSample& s) { return s.fromInventory; }),
                  samples.end());
}

int jorvTunedCount(const std::vector<JorvSample>& samples)
{
    return static_cast<int>(std::count_if(samples.begin(), samples.end(), [](const JorvSample& s) { return s.weight; }));
}

// Adds up the tuned samples, each scaled by its weight. A weight 2 sample of a Latte block taken
// in Inferno adds 0.9 to Latte, 0.4 to Inferno and 1.0 to its terrain.
JorvBias jorvTuningBias(const std::vector<JorvSample>& samples)
{
    JorvBias b;
    float sum = 0.0f, total = 0.0f;
    for (const JorvSample& s : samples) {
        if (s.weight == 0)
            continue;
        const float w = static_cast<float>(std::min<int>(s.weight, 3));
        if (s.source < kJorvSourceCount)
            b.source[s.source] += 0.45f * w;
        const auto home = static_cast<uint8_t>(jorvSourceForDimension(static_cast<DimId>(s.dimension)));
        // An item sample's dimension is just the default 0, so it must not count as a home.
        if (!s.fromInventory && home != s.source)
            b.source[home] += 0.2f * w;
        if (s.terrain < kJorvTerrainCount)
            b.terrain[s.terrain] += 0.5f * w;
        pushUnique(b.blocks, s.block);
        // From weight 2 on, the surroundings join the sampled block in the list.
        if (s.weight >= 2) {
            pushUnique(b.blocks, s.built);
            for (uint16_t f : s.flora)
                pushUnique(b.blocks, f);
        }
        for (uint8_t m : s.mobs) {
            if (m == 0)
                continue;
            const auto kind = static_cast<uint8_t>(m - 1);
            if (std::find(b.mobs.begin(), b.mobs.end(), kind) == b.mobs.end())
                b.mobs.push_back(kind);
        }
        if (!s.fromInventory) {
            sum += static_cast<float>(s.temperature) / 100.0f * w;
            total += w;
        }
    }
    // A weighted mean over environment samples: 50 at weight 1 and -100 at weight 3 give (0.5 - 3)
    // / 4 = -0.625, with a pull of 2 before clamping. With item samples alone total is 0, and the
    // test avoids dividing by it.
    if (total > 0.0f) {
        b.temperature = sum / total;
        b.temperaturePull = total * 0.5f;
    }
    b.clamp();
    return b;
}

std::string describeJorvSample(const JorvSample& s)
{
    std::string text = blockShout(s.block) + " - " +
                       shoutedName(jorvSourceName(static_cast<JorvSource>(std::min<int>(s.source, 11))));
    if (s.terrain < kJorvTerrainCount)
        text += " (" + shoutedName(jorvTerrainName(static_cast<JorvTerrain>(s.terrain))) + ")";
    return text;
}

std::string describeJorvTuning(const std::vector<JorvSample>& samples)
{
    std::string text;
    for (const JorvSample& s : samples) {
        if (s.weight == 0)
            continue;
        if (!text.empty())
            text += " + ";
        text += blockShout(s.block);
        // Weight 1 has no suffix: red_sand at weight 2 and dirt at 1 would read "RED SAND x2 +
        // DIRT".
        if (s.weight >= 2)
            text += " x" + std::to_string(s.weight);
    }
    return text.empty() ? "UNTUNED (ANY DIMENSION)" : text;
}

} // namespace tevak2
