/*
 * Turns a 32-bit address and a bias into a world genome, with no random state kept between calls.
 * jorvGenomeRoll passes one JorvGenome through a chain of roll functions, from weirdness and
 * source worlds to terrain, transforms, shape, blocks, life, sky, climate and fauna, and derives
 * the biome last. Later steps read what earlier ones stored, so the order of the calls is part of
 * the result. RollDraws supplies the numbers by hashing the address with a tag, while the style
 * rows and the tables by weirdness set odds and ranges.
 */
#include "world/gen/JorvGenome.h"

#include "block/EntityType.h"
#include "util/Numeric.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <vector>

namespace tevak2 {
// Its own namespace: the short table aliases below must not meet a neighbour's in a unity batch.
namespace jorvroll {
namespace {

using B = BlockId;
using T = JorvTerrain;
using Tr = JorvTree;
using E = EntityType;

// Narrows an entity type to the byte in which the genome stores fauna; a value above 255 would
// lose its high bits.
constexpr uint8_t mob(E e)
{
    return static_cast<uint8_t>(e);
}

// Builds the one-bit mask of a transform. rollTransforms turns it back into a bit number with
// countr_zero, so fx(8) adds weight to entry 8.
constexpr uint32_t fx(int bit)
{
    return 1u << bit;
}

// The look a pocket borrows from one source world. Repeated entries weigh a pick.
struct SourceStyle {
    std::vector<BlockId> surface, soil, rock, accent;
    std::vector<JorvTerrain> terrains;
    std::vector<JorvTree> trees;
    // Air as a fluid leaves the pocket without a sea. An empty list is allowed, as in the plants
    // of some rows: pick then returns the caller's fallback.
    std::vector<BlockId> fluids, plants;
    std::vector<uint8_t> mobs;
    float colour[3];
    // These are centre values, not results: rollLife scales the tree density by 0.4 to 1.6,
    // rollClimate moves temperature and humidity by up to 0.35 either way, and rollAtmosphere
    // scales daylight by 0.75 to 1.15.
    float treeDensity, temperature, humidity, daylight;
    // An entry must hold exactly one bit below jorvfx::kCount, because its bit number indexes the
    // weight array in rollTransforms.
    std::vector<uint32_t> preferred;
};

// Looks up a row by the enum value of the source, so the rows must stay in the order of
// JorvSource. The table is built on the first call and lives until the program ends, which keeps
// returned references valid. Picks take a hash modulo the list length, so adding, removing or
// moving an entry changes what existing addresses roll.
const SourceStyle& style(JorvSource source)
{
    static const SourceStyle kStyles[kJorvSourceCount] = {
        {{B::Grass, B::Grass, B::Grass, B::Sand, B::Snow}, {B::Dirt}, {B::Stone, B::Stone, B::Cobblestone},
         {B::Gravel, B::Sand, B::CoalOre}, {T::Continents, T::Hills, T::Ridges, T::Terraces}, {Tr::Oak, Tr::Oak, Tr::Palm},
         {B::Water}, {B::TallGrass, B::TallGrass, B::Flower, B::Corn},
         {mob(E::Cow), mob(E::Pig), mob(E::Sheep), mob(E::Chicken), mob(E::Bird), mob(E::Rabbit), mob(E::Zombie),
          mob(E::Skeleton), mob(E::Spider), mob(E::Blastling)},
         {0.32f, 0.52f, 0.92f}, 0.35f, 0.2f, 0.1f, 1.0f,
         {fx(8), fx(12), fx(5), fx(10)}},
        {{B::CaramelSand, B::LatteWhippedCream, B::MatchaFoam, B::LatteStrawberryFoam, B::TaroFoam, B::HoneyFoam},
         {B::CoffeeGrounds}, {B::EspressoStone}, {B::MintFoam, B::BlueberryFoam, B::PistachioFoam},
         {T::Archipelago, T::Archipelago, T::Islands, T::Shards}, {Tr::Biscotti}, {B::Water}, {B::Flower},
         {mob(E::Vezava), mob(E::CoffinRabbit), mob(E::VantoshFurry), mob(E::VantoshObject), mob(E::Bird)},
         {0.86f, 0.74f, 0.6f}, 0.2f, 0.3f, 0.2f, 1.05f,
         {fx(3), fx(4), fx(1)}},
        {{B::ZodazedTurf}, {B::ZodazedSoil}, {B::ZodazedStone}, {B::ZodazedGlowcap},
         {T::CanopyFloor, T::CanopyFloor, T::Hills}, {Tr::Zodazed, Tr::Zodazed, Tr::Glowcap}, {B::Water}, {B::TallGrass},
         {mob(E::Feep), mob(E::Fig), mob(E::Fow), mob(E::Fowl), mob(E::Numeral)},
         {0.04f, 0.07f, 0.16f}, 0.62f, -0.1f, 0.5f, 0.35f,
         {fx(13), fx(10), fx(3)}},
        {{B::SakuraGrass, B::LightLavenderGravel, B::LavenderMarble}, {B::SakuraDirt},
         {B::LavenderMarble, B::SoftLavenderMarble}, {B::JadeCrystal, B::DarkLavenderGravel},
         {T::Mesas, T::Mesas, T::Terraces, T::Strata}, {Tr::Sakura, Tr::Sakura, Tr::Crystal}, {B::Water},
         {B::Flower, B::TallGrass},
         {mob(E::Kith39), mob(E::Kith48), mob(E::Kith71), mob(E::Kith65), mob(E::Kith64), mob(E::Kith61)},
         {0.62f, 0.52f, 0.8f}, 0.3f, 0.25f, 0.3f, 1.0f,
         {fx(8), fx(12), fx(16)}},
        {{B::SolGrass, B::SolGrass, B::StarGrass, B::SolSoil}, {B::SolSoil}, {B::Schist},
         {B::JorvOre, B::StarCrystalOre}, {T::Badlands, T::Badlands, T::Spires, T::Hills}, {Tr::Vein},
         {B::Water, B::Sludge}, {B::TallGrass},
         {mob(E::Jorv), mob(E::Dilby), mob(E::TallAlien), mob(E::MiniSleepyStar)},
         {0.55f, 0.3f, 0.22f}, 0.3f, 0.45f, -0.2f, 0.9f,
         {fx(11), fx(9), fx(5)}},
        {{B::Ashrock, B::AshSand, B::Magma}, {B::Ashrock}, {B::Ashrock, B::Obsidian},
         {B::Lumenite, B::InfernoQuartzOre}, {T::Caverns, T::Caverns, T::Spires, T::Abyss}, {Tr::Glowcap, Tr::None},
         {B::Lava}, {},
         {mob(E::Emberkin), mob(E::Wailer), mob(E::Zombie), mob(E::Skeleton)},
         {0.3f, 0.06f, 0.04f}, 0.08f, 0.95f, -0.9f, 0.55f,
         {fx(14), fx(15), fx(16)}},
        {{B::SecondStone, B::SecondStone, B::PurpleIce, B::Secondcloud}, {B::SecondStone},
         {B::SecondStone, B::Obsidian}, {B::Obsidian, B::PurpleIce}, {T::Shards, T::Islands, T::Abyss},
         {Tr::Crystal, Tr::None}, {B::Air}, {},
         {mob(E::Secondman), mob(E::VoidCow), mob(E::PearlWraith), mob(E::GlassWatcher), mob(E::NullMite)},
         {0.08f, 0.04f, 0.12f}, 0.06f, -0.4f, -0.5f, 0.6f,
         {fx(6), fx(7), fx(3)}},
        {{B::Manure, B::FluffyManure}, {B::Manure}, {B::SepticBrick, B::Schist}, {B::FluffyManure, B::Gravel},
         {T::Hills, T::Archipelago}, {Tr::Cactus, Tr::None}, {B::WateryStool}, {B::Corn},
         {mob(E::Dungworm), mob(E::StoolCrab), mob(E::MethaneFirefly), mob(E::Donkey), mob(E::Scavenger)},
         {0.4f, 0.3f, 0.15f}, 0.08f, 0.5f, 0.7f, 0.85f,
         {fx(4), fx(7)}},
        {{B::WeedGrass, B::LimelightTurf, B::RedreelTurf, B::SummitTurf, B::PlumageTurf, B::CastlePlusTurf,
          B::SportsnetTurf},
         {B::Dirt}, {B::Stone}, {B::CursedMemeBlock, B::Lumenite}, {T::Hills, T::Ridges, T::Terraces}, {Tr::Oak},
         {B::Water}, {B::TallGrass, B::Flower},
         {mob(E::WeedGoblin), mob(E::Rabbit), mob(E::Bird), mob(E::Pig)},
         {0.42f, 0.58f, 0.32f}, 0.3f, 0.4f, 0.2f, 1.0f,
         {fx(0), fx(11), fx(10)}},
        {{B::Sand, B::Grass, B::Planks}, {B::Sand}, {B::Stone}, {B::Planks, B::Gravel},
         {T::Archipelago, T::Islands, T::Hills}, {Tr::Palm, Tr::Oak}, {B::Water}, {B::TallGrass},
         {mob(E::Cow), mob(E::Pig), mob(E::Sheep), mob(E::Chicken), mob(E::Walrus), mob(E::Buffalo)},
         {0.4f, 0.45f, 0.52f}, 0.2f, 0.15f, 0.8f, 0.8f,
         {fx(4), fx(1)}},
        {{B::CrucibleMetal, B::CruciblePanel}, {B::CrucibleMetal}, {B::Stone}, {B::CrucibleGlass, B::CrucibleLight},
         {T::Strata, T::Terraces, T::Strata}, {Tr::None}, {B::Water}, {},
         {mob(E::Chicken), mob(E::Rabbit), mob(E::Bird)},
         {0.8f, 0.84f, 0.86f}, 0.0f, 0.1f, 0.1f, 1.1f,
         {fx(8), fx(16), fx(7)}},
        {{B::Obsidian, B::Paleslate, B::Ice}, {B::Stone}, {B::Obsidian, B::Stone}, {B::Lumenite, B::Ice},
         {T::Shards, T::Abyss, T::Inverted}, {Tr::Mistwood, Tr::None}, {B::Air}, {},
         {mob(E::Bird), mob(E::Slime), mob(E::Secondman)},
         {0.02f, 0.02f, 0.04f}, 0.1f, -0.2f, -0.4f, 0.5f,
         {fx(6), fx(7), fx(16)}},
    };
    // A source number past the table gets the last row instead of an out-of-range read.
    return kStyles[std::min(static_cast<size_t>(source), static_cast<size_t>(kJorvSourceCount - 1))];
}

// The length is the divisor of a wild pick, so growing or reordering this palette gives existing
// addresses other blocks. The assert below stops the build when the length changes.
constexpr BlockId kWildPalette[] = {
    B::Grass, B::Sand, B::PurpleIce, B::Paleslate, B::CirrusGrass, B::Ashrock, B::Snow,
    B::Stone, B::Obsidian, B::Magma, B::Dirt, B::Ice, B::SolGrass, B::ZodazedTurf,
    B::LavenderMarble, B::CaramelSand, B::LatteStrawberryFoam, B::Manure, B::WeedGrass, B::SecondStone, B::Schist,
    B::OhioGrass, B::Wool, B::HayBale, B::Lumenite, B::JadeCrystal, B::SakuraGrass, B::CornBricks,
    B::YarnBlock, B::BlockOfGold, B::CoralSand, B::Bookshelf, B::Secondcloud, B::StarGrass, B::CrucibleMetal,
};
static_assert(std::size(kWildPalette) == 35);

constexpr uint8_t kWildMobs[] = {
    mob(E::Cow), mob(E::Pig), mob(E::Sheep), mob(E::Chicken), mob(E::Bird), mob(E::Jorv), mob(E::Dilby),
    mob(E::TallAlien), mob(E::Zombie), mob(E::Skeleton), mob(E::Spider), mob(E::Slime), mob(E::Secondman),
    mob(E::Feep), mob(E::Vezava), mob(E::Walrus), mob(E::ToskoCube), mob(E::Kith39), mob(E::StoolCrab),
    mob(E::VoidCow), mob(E::Gubby), mob(E::ArcticFox), mob(E::Rabbit), mob(E::Buffalo), mob(E::TumbleBean),
};
static_assert(std::size(kWildMobs) == 25);

// Blocks that cannot be ground: a palette pick of one becomes stone.
constexpr BlockId kNotGround[] = {
    B::Air, B::Water, B::Lava, B::Torch, B::Cactus, B::Sugarcane, B::Flower, B::TallGrass, B::Cobweb,
    B::TorchLit, B::Corn, B::Sludge, B::Kelp, B::Coral, B::SulfuricWater, B::WateryStool, B::Fire,
};
static_assert(std::size(kNotGround) == 17);

// Tables by weirdness 0..4.
constexpr float kWildChance[5] = {0.0f, 0.1f, 0.25f, 0.45f, 0.7f};
// The draw must be strictly below the chance, so the 0 at level 0 rules a blend out.
constexpr float kBlendChance[5] = {0.0f, 0.3f, 0.6f, 0.85f, 1.0f};
// Fewest and most are both inclusive: level 4 asks for 5 to 8 transforms.
constexpr int kFewestTransforms[5] = {0, 1, 2, 3, 5};
constexpr int kMostTransforms[5] = {1, 2, 3, 5, 8};
constexpr float kSkyRandomness[5] = {0.05f, 0.15f, 0.3f, 0.6f, 0.9f};
constexpr float kLowestGravity[5] = {26.0f, 20.0f, 12.0f, 6.0f, 5.0f};
constexpr float kHighestGravity[5] = {34.0f, 40.0f, 45.0f, 48.0f, 48.0f};
constexpr float kSmallestScale[5] = {1.0f, 0.85f, 0.6f, 0.45f, 0.45f};
constexpr float kLargestScale[5] = {1.0f, 1.2f, 1.5f, 1.75f, 1.75f};

// Spaces out the tags of numbered slots: the slot or loop index times this constant, wrapping at
// 32 bits, is added to a decision's tag.
constexpr uint32_t kGolden = 0x9E3779B1u;

// Every decision is its own draw: a hash of the address and a fixed tag, so no
// decision depends on how many came before it. The hash is the pocket address hash.
struct RollDraws {
    uint32_t a;

    uint32_t H(uint32_t s) const { return lowbias32(a ^ 0xC137B00Bu ^ (s * 0x9E3779B9u)); }
    // Keeps the top 24 bits, which a float holds exactly, and divides by the largest such value.
    // Both 0 and 1 can come out, so callers must cope with either end.
    float U(uint32_t s) const { return static_cast<float>(H(s) >> 8) / 16777215.0f; }
    // Spreads the draw evenly over ratios instead of differences: between 0.25 and 4.0 a draw of
    // 0.5 gives 0.25 * 16^0.5 = 1.0. Needs lo above zero.
    float logUniform(float lo, float hi, uint32_t s) const { return lo * std::pow(hi / lo, U(s)); }

    // The empty test also keeps the modulo from dividing by zero. V is deduced from both the list
    // and the fallback, so their types must match.
    template <class V>
    V pick(const std::vector<V>& list, uint32_t s, V fallback) const
    {
        return list.empty() ? fallback : list[H(s) % list.size()];
    }

    // Picks an index in proportion to its weight by using up a random share of the total. With
    // weights 1, 3, 4 and a draw of 0.4, r starts at 3.2, falls to 2.2, then to -0.8, and index 1
    // is returned. Negative weights count as zero, and n must be at least 1.
    int weighted(const float* w, int n, uint32_t s) const
    {
        float total = 0.0f;
        for (int i = 0; i < n; ++i)
            total += std::max(w[i], 0.0f);
        // With no positive weight left the choice is even over the n entries, so the index
        // returned here has no weight itself.
        if (total <= 0.0f)
            return static_cast<int>(H(s) % static_cast<uint32_t>(n));
        float r = total * U(s);
        for (int i = 0; i < n; ++i) {
            r -= std::max(w[i], 0.0f);
            // A draw of exactly 0 stops at index 0 even if that entry weighs nothing.
            if (r <= 0.0f)
                return i;
        }
        // Rounding can leave a tiny positive rest after the last subtraction; it goes to the last
        // entry.
        return n - 1;
    }
};

// Subtracts the shares in turn until the draw is used up: 0.6 becomes 0.35, then 0.10, then -0.12,
// which is level 2. The four shares add up to 0.89, leaving about 0.11 for level 4. The result
// indexes the five-entry tables above.
uint8_t rollWeirdness(const RollDraws& d)
{
    float u = d.U(0x9E3799D7u);
    constexpr float kShares[4] = {0.25f, 0.25f, 0.22f, 0.17f};
    for (uint8_t level = 0; level < 4; ++level) {
        u -= kShares[level];
        if (u <= 0.0f)
            return level;
    }
    return 4;
}

// Picks in three layers, a later one overwriting an earlier one: the source's list, the wild
// palette, then the bias blocks. The slot gives a call its own tags, so two layers with the same
// list still roll apart. The result may be unfit as ground, which rollPalette repairs afterwards.
BlockId chooseBlock(const RollDraws& d, const JorvBias& bias, int slot, const std::vector<BlockId>& list,
                    BlockId fallback, float wildChance)
{
    const uint32_t K = static_cast<uint32_t>(slot) * kGolden;
    BlockId b = d.pick(list, K + 0x2026u, fallback);
    if (d.U(K + 0x08B37B8Eu) < wildChance)
        b = kWildPalette[d.H(K + 0x1166D6F6u) % std::size(kWildPalette)];
    const size_t m = bias.blocks.size();
    // One bias block takes over with a chance of 0.25, two with 0.5, three or more with the cap of
    // 0.6.
    if (m > 0 && d.U(K + 0x1A1A325Eu) < std::min(0.25f * static_cast<float>(m), 0.6f))
        b = bias.blocks[d.H(K + 0x22CD8DC6u) % m];
    return b;
}

void repairGround(BlockId& b)
{
    if (std::find(std::begin(kNotGround), std::end(kNotGround), b) != std::end(kNotGround))
        b = BlockId::Stone;
}

// With a bias of zero a source weighs 1; at level 0 the Overworld rises to 7 and the Void falls to
// 0.3. Both picks use the same weights under different tags, so the second can still land on the
// first.
void rollSources(JorvGenome& g, const RollDraws& d)
{
    float ws[kJorvSourceCount];
    for (int s = 0; s < kJorvSourceCount; ++s)
        ws[s] = 6.0f * g.bias.source[s] + 1.0f;
    constexpr int kOverworld = static_cast<int>(JorvSource::Overworld);
    constexpr int kVoid = static_cast<int>(JorvSource::Void);
    if (g.weirdness == 0)
        ws[kOverworld] += 6.0f;
    if (g.weirdness <= 1)
        ws[kVoid] *= 0.3f;
    g.primary = static_cast<uint8_t>(d.weighted(ws, kJorvSourceCount, 0x3C6F1388u));
    if (g.weirdness == 0 || d.U(0x78DE06EAu) < 0.25f)
        g.secondary = g.primary;
    else
        g.secondary = static_cast<uint8_t>(d.weighted(ws, kJorvSourceCount, 0xDAA68D39u));
}

void rollTerrain(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    const SourceStyle& S = style(JorvSource(g.secondary));
    const float c = g.weirdness < 3 ? 0.78f : 0.45f;
    if (d.U(0x1715809Bu) >= c)
        g.terrainA = static_cast<uint8_t>(d.H(0x538473FDu) % 16u);
    else
        g.terrainA = static_cast<uint8_t>(d.pick(P.terrains, 0xB54CFA4Cu, JorvTerrain::Hills));
    float terrainSum = 0.0f;
    for (float w : g.bias.terrain)
        terrainSum += w;
    // The bias acts on terrain A alone. A sum of 1 replaces it with a chance of 0.3, and from a
    // sum of 2.5 the chance stays at 0.75.
    if (terrainSum > 0.0f && d.U(0x45404185u) < std::min(0.3f * terrainSum, 0.75f))
        g.terrainA = static_cast<uint8_t>(d.weighted(g.bias.terrain, kJorvTerrainCount, 0xE377BB36u));
    if (d.U(0xF1BBEDAEu) >= 0.7f)
        g.terrainB = static_cast<uint8_t>(d.H(0x2E2AE110u) % 16u);
    else
        g.terrainB = static_cast<uint8_t>(d.pick(S.terrains, 0x8FF3675Fu, JorvTerrain::Hills));
    // Must follow the bias step, which could otherwise bring one of these four terrains back at
    // level 0.
    if (g.weirdness == 0) {
        const auto a = static_cast<JorvTerrain>(g.terrainA);
        if (a == T::Shards || a == T::Inverted || a == T::Sponge || a == T::Abyss)
            g.terrainA = static_cast<uint8_t>(T::Hills);
    }
    if (d.U(0xCC625AC1u) < kBlendChance[g.weirdness] && g.terrainB != g.terrainA) {
        const float w = static_cast<float>(g.weirdness);
        // Modes 3 and 4 gain weight with weirdness, from 0.8 and 0.6 at level 1 to 1.7 and 1.2 at
        // level 4.
        const float weights[5] = {0.0f, 1.0f, 1.0f, 0.5f + 0.3f * w, 0.4f + 0.2f * w};
        const int b = d.weighted(weights, 5, 0x6A99D472u);
        // Index 0 can come back from a draw of exactly 0. It is mapped to mode 2, because
        // JorvGenerator takes a blend of 0 as no blend.
        g.blend = static_cast<uint8_t>(b == 0 ? 2 : b);
    }
    g.blendScale = d.logUniform(0.5f, 2.5f, 0x08D14E23u);
}

// Draws up to n different transforms. An entry starts at weight 1 and gains 2.5 if the primary
// source prefers it and 1.2 if the secondary does, so 4.7 if both do. rollShape and rollLife test
// the resulting bits and have to run later.
void rollTransforms(JorvGenome& g, const RollDraws& d)
{
    const int fewest = kFewestTransforms[g.weirdness];
    const int most = kMostTransforms[g.weirdness];
    const int n = fewest + static_cast<int>(d.H(0xA708C7D4u) % static_cast<uint32_t>(most - fewest + 1));
    float w[jorvfx::kCount];
    std::fill(std::begin(w), std::end(w), 1.0f);
    auto prefer = [&](const SourceStyle& st, float add) {
        for (uint32_t mask : st.preferred)
            w[std::countr_zero(mask)] += add;
    };
    prefer(style(JorvSource(g.primary)), 2.5f);
    prefer(style(JorvSource(g.secondary)), 1.2f);
    // Zeroing has to come after the preferences, which would otherwise lift the barred entries
    // above zero again.
    if (g.weirdness == 0) {
        for (int bit : {0, 1, 2, 3, 4, 6, 7, 9, 13, 14, 15, 16})
            w[bit] = 0.0f;
    } else if (g.weirdness == 1) {
        w[6] *= 0.25f;
    }
    for (int k = 0; k < n; ++k) {
        const int i = d.weighted(w, jorvfx::kCount, 0x5C55A1FAu + static_cast<uint32_t>(k) * kGolden);
        // An entry without weight comes back when none is left or the draw is exactly 0. Stopping
        // here means that fewer than n transforms may be set.
        if (!(w[i] > 0.0f))
            break;
        g.transforms |= 1u << i;
        w[i] = 0.0f;
    }
}

// The two branches of a range can share a tag because just one of them runs: from level 3 the same
// draw is spread over a wider range.
void rollShape(JorvGenome& g, const RollDraws& d)
{
    const bool wild = g.weirdness >= 3;
    g.horizontalScale = wild ? d.logUniform(0.2f, 3.0f, 0xB8AB23CEu) : d.logUniform(0.45f, 1.7f, 0xB8AB23CEu);
    g.amplitude = 10.0f + d.U(0x56E29D7Fu) * (wild ? 80.0f : 48.0f);
    if (g.weirdness == 0)
        g.verticalScale = 1.0f;
    else if (!wild)
        g.verticalScale = 0.6f + d.U(0xF51A1730u);
    else
        g.verticalScale = d.logUniform(0.3f, 3.5f, 0xF51A1730u);
    g.baseHeight = 58 + static_cast<int32_t>(d.H(0x935190E1u) % 43u);
    if (g.transforms & jorvfx::kStretched) {
        g.stretchX = d.logUniform(0.25f, 4.0f, 0x31890A92u);
        g.stretchZ = d.logUniform(0.25f, 4.0f, 0xCFC08443u);
    }
    if (g.transforms & jorvfx::kWarped)
        g.warpStrength = 15.0f + 65.0f * d.U(0x6DF7FDF4u);
    // columnAt drops the ground where its noise is below this value, so a higher threshold means
    // more void. Rolled values run from -0.15 to 0.30.
    g.voidThreshold = (g.transforms & jorvfx::kVoidRegions) ? -0.15f + 0.45f * d.U(0x0C2F77A5u) : -2.0f;
    // Builds on baseHeight, which must be set first: a base of 70 gives 120 to 165.
    g.floatHeight = std::min(g.baseHeight + 50 + static_cast<int32_t>(d.H(0xAA66F156u) % 46u), 215);
    g.islandDensity = 0.15f + 0.3f * d.U(0x489E6B07u);
    g.chasmDensity = 0.04f + 0.08f * d.U(0xE6D5E4B8u);
    g.terraceSteps = 3 + static_cast<int32_t>(d.H(0x850D5E69u) % 7u);

    const bool giant = (g.transforms & jorvfx::kGiantCaves) != 0;
    // Without giant caves, styles 0 to 3 get shares of 0.12, 0.38, 0.38 and 0.12. A draw of 0.6
    // gives 0.48, then 0.10, then -0.28, so style 2. Giant caves end in style 3 whatever the draw.
    float r = (giant ? 3.88f : 1.0f) * d.U(0x2344D81Au) - 0.12f;
    uint8_t styleNo = 3;
    if (r <= 0.0f)
        styleNo = 0;
    else if ((r -= 0.38f) <= 0.0f)
        styleNo = 1;
    else if ((r -= 0.38f) <= 0.0f)
        styleNo = 2;
    g.caveStyle = giant ? 3 : styleNo;
    g.caveOpenness = 0.52f + 0.22f * d.U(0xC17C51CBu);
}

// The numbers 60 to 66 are slots that keep the seven block draws apart; changing one rerolls that
// layer for existing addresses.
void rollPalette(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    const SourceStyle& S = style(JorvSource(g.secondary));
    const float wild = kWildChance[g.weirdness];
    g.surface = chooseBlock(d, g.bias, 60, P.surface, B::Grass, wild);
    g.soil = chooseBlock(d, g.bias, 61, P.soil, B::Dirt, wild);
    g.rock = chooseBlock(d, g.bias, 62, P.rock, B::Stone, wild);
    g.accent = chooseBlock(d, g.bias, 63, P.accent, B::Gravel, wild);
    g.surfaceB = chooseBlock(d, g.bias, 64, S.surface, B::Grass, wild);
    g.soilB = chooseBlock(d, g.bias, 65, S.soil, B::Dirt, wild);
    g.rockB = chooseBlock(d, g.bias, 66, S.rock, B::Stone, wild);
    g.stranger = d.U(0x6884F979u) >= 0.5f ? kWildPalette[d.H(0x06BC732Au) % std::size(kWildPalette)] : g.rock;
    // Runs after stranger may have copied rock, so an unfit block becomes stone in both places.
    for (BlockId* b : {&g.surface, &g.soil, &g.rock, &g.accent, &g.surfaceB, &g.soilB, &g.rockB, &g.stranger})
        repairGround(*b);

    std::vector<BlockId> fluids = P.fluids;
    if (g.weirdness >= 2)
        fluids.insert(fluids.end(), {B::Water, B::Lava, B::WateryStool, B::Air});
    g.fluid = d.pick(fluids, 0x432B668Cu, B::Water);
    if (d.U(0xE162E03Du) < 0.7f || fluids.empty()) {
        g.fluidB = B::Water;
    } else {
        g.fluidB = d.pick(fluids, 0x7F9A59EEu, B::Water);
        if (g.fluidB == B::Air)
            g.fluidB = B::Water;
    }
    // Puts the sea between 30 below and 4 above the base height, so 40 to 74 for a base of 70.
    g.seaLevel = g.fluid != B::Air ? g.baseHeight + 4 - static_cast<int32_t>(d.H(0x1DD1D39Fu) % 35u) : 0;
}

void rollLife(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    const SourceStyle& S = style(JorvSource(g.secondary));
    g.treeA = static_cast<uint8_t>(d.pick(P.trees, 0x71562776u, Tr::None));
    g.treeB = static_cast<uint8_t>(d.pick(S.trees, 0x0F8DA127u, Tr::None));
    if (d.U(0xADC51AD8u) < kWildChance[g.weirdness])
        g.treeA = static_cast<uint8_t>(d.H(0x4BFC9489u) % 11u);
    // The upper clamp matters for dense sources: 0.62 times 1.6 would be 0.992 and is held at
    // 0.85. A source density of 0 stays 0.
    g.treeDensity = std::clamp(P.treeDensity * (0.4f + 1.2f * d.U(0xEA340E3Au)), 0.0f, 0.85f);
    g.treeScale = (g.transforms & jorvfx::kMegaflora) ? 1.8f + 1.4f * d.U(0x886B87EBu)
                                                       : 0.8f + 0.45f * d.U(0x886B87EBu);
    g.plant = d.pick(P.plants, 0x26A3019Cu, B::Air);
    g.plantDensity = 0.02f + 0.2f * d.U(0xC4DA7B4Du);
    // A plant among the bias blocks beats the rolled one, and the first match in the list wins.
    for (BlockId b : g.bias.blocks) {
        if (b == B::Flower || b == B::TallGrass || b == B::Corn) {
            g.plant = b;
            break;
        }
    }
    g.landmarkShape = static_cast<uint8_t>(1u + d.H(0x9F80E860u) % 9u);
    g.landmarkChance = static_cast<uint8_t>(d.H(0x3DB86211u) % 4u);
}

// Builds the colours as a chain: the base from the sources, the zenith from the base, the horizon
// from the zenith, and the fog from the horizon unless an odd fog is rolled. A change to an early
// colour therefore shifts the later ones.
void rollAtmosphere(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    const SourceStyle& S = style(JorvSource(g.secondary));
    float base[3] = {P.colour[0], P.colour[1], P.colour[2]};
    if (g.secondary != g.primary) {
        const float t = 0.1f + 0.35f * d.U(0xCDABA94Au);
        for (int c = 0; c < 3; ++c)
            base[c] = base[c] * (1.0f - t) + S.colour[c] * t;
    }
    const float k = kSkyRandomness[g.weirdness];
    constexpr uint32_t kZenithTags[3] = {0x6BE322FBu, 0x0A1A9CACu, 0xA852165Du};
    for (int c = 0; c < 3; ++c)
        g.zenithColor[c] = k * d.U(kZenithTags[c]) + (1.0f - k) * base[c];

    const bool wild = g.weirdness >= 3;
    constexpr uint32_t kHorizonTags[3] = {0x4689900Eu, 0xE4C109BFu, 0x82F88370u};
    const float m = 0.2f + 0.35f * d.U(0x212FFD21u);
    for (int c = 0; c < 3; ++c) {
        const float target = wild ? d.U(kHorizonTags[c]) : 0.75f;
        g.horizonColor[c] = m * target + (1.0f - m) * g.zenithColor[c];
    }
    constexpr uint32_t kFogTags[3] = {0x5D9EF083u, 0xFBD66A34u, 0x9A0DE3E5u};
    const bool oddFog = d.U(0xBF6776D2u) < (wild ? 0.5f : 0.1f);
    for (int c = 0; c < 3; ++c)
        g.fogColor[c] = oddFog ? 0.8f * d.U(kFogTags[c]) : g.horizonColor[c];

    // Mixes a warm white with random channels. At level 4 ks is 0.63, so red runs from 0.559 to
    // 1.189: the sum is not clamped and can pass 1.
    const float ks = 0.7f * k;
    g.sunColor[0] = (1.0f - ks) + (d.U(0x38455D96u) + 0.3f) * ks;
    g.sunColor[1] = 0.96f * (1.0f - ks) + (d.U(0xD67CD747u) + 0.3f) * ks;
    g.sunColor[2] = 0.88f * (1.0f - ks) + (d.U(0x74B450F8u) + 0.3f) * ks;
    g.fogThickness = wild ? d.logUniform(0.6f, 4.0f, 0x12EBCAA9u) : 0.8f + 0.6f * d.U(0x12EBCAA9u);
    g.ambientLight = 0.08f + 0.16f * d.U(0xB123445Au) + (wild ? 0.06f : 0.0f);
    g.daylight = std::clamp(P.daylight * (0.75f + 0.4f * d.U(0x4F5ABE0Bu)), 0.3f, 1.15f);
    g.starAlpha = g.primary == static_cast<uint8_t>(JorvSource::Zodazed) ? 0.0f : 0.1f + 0.8f * d.U(0xED9237BCu);
    g.cloudCover = 0.5f * d.U(0x8BC9B16Du);
    for (int c = 0; c < 3; ++c)
        g.env.sky[c] = g.zenithColor[c];
}

// Besides the climate this may change the surface block, so it must run after rollPalette and
// before biomeOf, which looks for snow.
void rollClimate(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    float t = std::clamp(P.temperature + 0.7f * d.U(0x2A012B1Eu) - 0.35f, -1.0f, 1.0f);
    // The bias draws the temperature towards its own value. A pull of 1 gives a share of 0.3, so
    // 0.2 with a bias of 1.0 becomes 0.3 + 0.14 = 0.44.
    if (g.bias.temperaturePull > 0.0f) {
        const float pull = std::min(0.3f * g.bias.temperaturePull, 0.7f);
        t = pull * g.bias.temperature + (1.0f - pull) * t;
    }
    g.env.temperature = t;
    g.env.humidity = std::clamp(P.humidity + 0.7f * d.U(0xC838A4CFu) - 0.35f, -1.0f, 1.0f);
    const float lo = kLowestGravity[g.weirdness];
    const float hi = kHighestGravity[g.weirdness];
    g.env.gravity = lo + d.U(0x66701E80u) * (hi - lo);
    const float smallest = kSmallestScale[g.weirdness];
    const float largest = kLargestScale[g.weirdness];
    g.env.playerScale = smallest + d.U(0x04A79831u) * (largest - smallest);
    g.env.storm = static_cast<uint8_t>(d.H(0xA2DF11E2u) % 4u);
    // The cap lands exactly on -0.6, which is not below it: a storm alone keeps the grass.
    if (g.env.storm == 3)
        g.env.temperature = std::min(g.env.temperature, -0.6f);
    // A share of 0.7 towards -1.0 takes 0.2 to -0.64, cold enough to turn Overworld grass into
    // snow.
    if (g.env.temperature < -0.6f && g.primary == static_cast<uint8_t>(JorvSource::Overworld)
        && g.surface == B::Grass)
        g.surface = B::Snow;
}

// Fills the third and sixth slot from the secondary source and the other four from the primary. A
// wild mob may replace the pick and a bias mob may replace either. The same kind can fill several
// slots.
void rollFauna(JorvGenome& g, const RollDraws& d)
{
    const SourceStyle& P = style(JorvSource(g.primary));
    const SourceStyle& S = style(JorvSource(g.secondary));
    const float wild = kWildChance[g.weirdness];
    const size_t m = g.bias.mobs.size();
    for (uint32_t i = 0; i < 6; ++i) {
        // Unsigned arithmetic wraps, so the tags below that subtract from K are well defined for
        // slot 0 too.
        const uint32_t K = i * kGolden;
        const std::vector<uint8_t>& list = (i == 2 || i == 5) ? S.mobs : P.mobs;
        uint8_t kind = d.pick(list, K + 0x582BEC08u, mob(E::Chicken));
        if (d.U(K + 0x25D7752Cu) < wild)
            kind = kWildMobs[d.H(K - 0x0C7D01B0u) % std::size(kWildMobs)];
        if (m > 0 && d.U(K - 0x3ED1788Cu) < 0.5f)
            kind = g.bias.mobs[d.H(K - 0x7125EF68u) % m];
        g.fauna[i] = kind;
        if (i < 4)
            g.env.fauna[i] = kind;
    }
}

// Needs the finished genome. For the Overworld the first match wins: snow or cold outranks sand,
// and sand outranks height. An amplitude of 58 at a vertical scale of 1.0 is above 46 and gives
// biome 5 if neither snow nor sand applies.
uint8_t biomeOf(const JorvGenome& g)
{
    switch (static_cast<JorvSource>(g.primary)) {
    case JorvSource::Overworld:
        if (g.surface == B::Snow || g.env.temperature < -0.45f)
            return 8;
        if (g.surface == B::Sand)
            return 4;
        if (g.amplitude * g.verticalScale > 46.0f)
            return 5;
        return g.treeDensity > 0.3f ? 3 : 2;
    case JorvSource::Latte: return 58;
    case JorvSource::Zodazed: return 3;
    case JorvSource::Jade: return g.terrainA == static_cast<uint8_t>(T::Mesas) ? 32 : 23;
    case JorvSource::RevavAri: return 20;
    case JorvSource::Inferno: return 34;
    case JorvSource::Second: return 50;
    case JorvSource::Scatling: return 29;
    case JorvSource::Weed: return 24;
    case JorvSource::NoahsArk: return 26;
    case JorvSource::Crucible: return 59;
    case JorvSource::Void: return 25;
    }
    return 2;
}

} // namespace
} // namespace jorvroll

JorvGenome jorvGenomeRoll(uint32_t address, const JorvBias& bias)
{
    using namespace jorvroll;
    JorvGenome g;
    g.version = 2;
    g.address = address;
    g.bias = bias;
    // Clamped before the first roll, because the bias values feed weights and chances.
    g.bias.clamp();
    // Fetched before the rolls, which then overwrite its sky, climate, gravity, player scale,
    // storm and fauna; the other fields stay as this call set them.
    g.env = jorvDimensionProfile(address);
    const RollDraws d{address ^ 0x5EEDB00Bu};

    g.weirdness = rollWeirdness(d);
    rollSources(g, d);
    rollTerrain(g, d);
    rollTransforms(g, d);
    rollShape(g, d);
    rollPalette(g, d);
    rollLife(g, d);
    rollAtmosphere(g, d);
    rollClimate(g, d);
    rollFauna(g, d);
    g.biome = biomeOf(g);
    return g;
}

} // namespace tevak2
