/*
 * Derives a pocket's profile from its address by salted hashing, wraps that profile as a version 1
 * genome, and turns enum values and transform bits into display names. It also brings bias weights
 * and id lists into their allowed ranges. The profile is a pure function of the address and is
 * recomputed on demand, by the name lookup as well as by the legacy genome. Salts, table order and
 * draw ranges therefore act as a stored format: changing one changes what existing addresses
 * produce.
 */
#include "world/gen/JorvGenome.h"

#include "util/Numeric.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace tevak2 {
namespace {

// Draws pick an entry by hash modulo 12, so adding, removing or reordering blocks gives existing
// addresses other ground. The assert below ties the length to the literal 12 in the draws.
constexpr BlockId kProfilePalette[] = {
    BlockId::Grass,
    BlockId::Sand,
    BlockId::PurpleIce,
    BlockId::Paleslate,
    BlockId::CirrusGrass,
    BlockId::Ashrock,
    BlockId::Snow,
    BlockId::Stone,
    BlockId::Obsidian,
    BlockId::Magma,
    BlockId::Dirt,
    BlockId::Ice,
};
static_assert(std::size(kProfilePalette) == 12);

constexpr BlockId kProfileFluids[] = {
    BlockId::Air,
    BlockId::Water,
    BlockId::Lava,
    BlockId::WateryStool,
};
static_assert(std::size(kProfileFluids) == 4);

// Creature kinds by their entity numbers; the bird is listed twice on purpose.
constexpr uint8_t kProfileFauna[] = {0, 1, 2, 3, 111, 111, 14, 15, 10, 16, 18, 20, 21, 22};
static_assert(std::size(kProfileFauna) == 14);

// Each field draws from its own salt, so no field depends on another.
struct ProfileDraw {
    uint32_t address;
    // The salt is mixed into the address before hashing, which lets draws run in any order or be
    // added without shifting the others.
    uint32_t h(uint32_t salt) const { return lowbias32(address ^ salt); }
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24 - 1, so both 0 and 1
    // can come out.
    float u(uint32_t salt) const { return static_cast<float>(h(salt) >> 8) / 16777215.0f; }
};

constexpr const char* kJorvSourceNames[] = {
    "Overworld", "Liminal Latte", "Zodazed", "Jade", "Revav Ari", "Inferno",
    "The Second", "Scatling Sea", "Vadez Uzed", "Noah's Ark", "Crucible", "Void",
};
static_assert(std::size(kJorvSourceNames) == kJorvSourceCount);

// An entry's position is its JorvTerrain value. The assert checks the count but not the order, so
// two swapped names would still compile and mislabel terrains.
constexpr const char* kJorvTerrainNames[] = {
    "Hills", "Islands", "Terraces", "Spires", "Continents", "Archipelago", "Canopy Floor", "Mesas",
    "Badlands", "Caverns", "Shards", "Inverted", "Sponge", "Ridges", "Abyss", "Strata",
};
static_assert(std::size(kJorvTerrainNames) == kJorvTerrainCount);

// The index is the bit number in jorvfx: kChasms is 1u << 5, so "chasms" sits at index 5.
constexpr const char* kJorvTransformNames[] = {
    "warped", "stretched", "inverted", "floating islands", "floating oceans", "chasms",
    "void regions", "fragmented", "terraced", "folded", "megaflora", "spikes",
    "arches", "updrafts", "magma crust", "giant caves", "sky pillars",
};
static_assert(std::size(kJorvTransformNames) == jorvfx::kCount);

constexpr const char* kProfiles[] = {"Rolling Wilds", "Cloud Archipelago", "Terraced Expanse", "Spire Realm"};

// JorvGenomeFile.cpp keeps its own copies of these three limits for decoding, so both sets have to
// change together.
constexpr size_t kBiasListMax = 8;
constexpr int kBiasLastBlock = 447;
constexpr int kBiasLastMob = 156;

// With a limit of 4, a weight of 9 becomes 4, while infinity becomes 0 rather than 4. The finite
// test has to come first because std::min would hand a NaN back.
float clampBiasWeight(float w, float hi)
{
    if (!std::isfinite(w) || w < 0.0f)
        return 0.0f;
    return std::min(w, hi);
}

} // namespace

const char* jorvSourceName(JorvSource source)
{
    const auto i = static_cast<size_t>(source);
    // A number past the table gets the last name, so callers may cast a raw byte to the enum
    // without reading out of bounds.
    return i < std::size(kJorvSourceNames) ? kJorvSourceNames[i] : "Void";
}

const char* jorvTerrainName(JorvTerrain terrain)
{
    const auto i = static_cast<size_t>(terrain);
    return i < std::size(kJorvTerrainNames) ? kJorvTerrainNames[i] : "Strata";
}

const char* jorvTransformName(int bit)
{
    return bit >= 0 && bit < jorvfx::kCount ? kJorvTransformNames[bit] : "?";
}

void JorvBias::clamp()
{
    for (float& w : source)
        w = clampBiasWeight(w, 4.0f);
    for (float& w : terrain)
        w = clampBiasWeight(w, 4.0f);
    // Unlike the weights, a temperature may be negative; a non-finite one falls back to the
    // neutral 0.
    temperature = std::isfinite(temperature) ? std::clamp(temperature, -1.0f, 1.0f) : 0.0f;
    temperaturePull = clampBiasWeight(temperaturePull, 4.0f);
    // Trimmed before filtering, so a long list of bad ids ends up empty.
    if (blocks.size() > kBiasListMax)
        blocks.resize(kBiasListMax);
    std::erase_if(blocks, [](BlockId b) { return b == BlockId::Air || static_cast<int>(b) > kBiasLastBlock; });
    if (mobs.size() > kBiasListMax)
        mobs.resize(kBiasListMax);
    std::erase_if(mobs, [](uint8_t m) { return m > kBiasLastMob; });
}

// Negative weights count as zero here, so they cannot cancel positive ones. The temperature itself
// is not looked at, since without a pull it has no weight.
bool JorvBias::empty() const
{
    float terrainSum = 0.0f;
    for (float w : terrain)
        terrainSum += std::max(w, 0.0f);
    return total() <= 0.0f && terrainSum <= 0.0f && blocks.empty() && mobs.empty() && temperaturePull <= 0.0f;
}

float JorvBias::total() const
{
    float sum = 0.0f;
    for (float w : source)
        sum += std::max(w, 0.0f);
    return sum;
}

int JorvGenome::transformCount() const
{
    // The mask keeps the low 17 bits, so stray higher bits are not counted: 0x20003 gives 2.
    return std::popcount(transforms & ((1u << jorvfx::kCount) - 1u));
}

const char* jorvPocketProfileName(uint32_t address)
{
    return kProfiles[jorvDimensionProfile(address).kind & 3u];
}

// Fills the profile with one salted draw per value; jumpStrength is not drawn and keeps its
// default of 1. Real ranges include both ends, as with gravity from 5 to 48. Integer ranges stop
// one short of the modulus: baseHeight runs from 62 to 62 + 47 = 109.
JorvDimensionProfile jorvDimensionProfile(uint32_t address)
{
    const ProfileDraw d{address};
    JorvDimensionProfile p;
    p.gravity = 5.0f + 43.0f * d.u(0x5F00C9B2u);
    p.playerScale = 0.45f + 1.3f * d.u(0xFD594379u);
    p.temperature = -1.0f + 2.0f * d.u(0x1B91DD20u);
    p.humidity = -1.0f + 2.0f * d.u(0xB9EA56EFu);
    p.terrainScale = 0.25f + 1.5f * d.u(0xD622D096u);
    p.terrainAmplitude = 8.0f + 48.0f * d.u(0x747B6A5Du);
    p.caveThreshold = 0.3f + 0.45f * d.u(0x92B3E404u);
    p.baseHeight = 62 + static_cast<int32_t>(d.h(0x308C7DC3u) % 48u);
    p.fluidLevel = 48 + static_cast<int32_t>(d.h(0x4EC4F78Au) % 42u);
    p.kind = static_cast<uint8_t>(d.h(0xEF1D7131u) & 3u);
    p.storm = static_cast<uint8_t>(d.h(0x0D558AF8u) & 3u);
    p.landmark = static_cast<uint8_t>(d.h(0xABAE04A7u) & 3u);
    p.surface = kProfilePalette[d.h(0xC9E69E6Eu) % 12u];
    p.filler = kProfilePalette[d.h(0x663F1815u) % 12u];
    p.rock = kProfilePalette[d.h(0x847791DCu) % 12u];
    // Masking with 3 fits only because the table has four entries. One of them is Air, which gives
    // a pocket without a sea.
    p.fluid = kProfileFluids[d.h(0x4098A542u) & 3u];
    p.landmarkBlock = kProfilePalette[d.h(0x22402B9Bu) % 12u];
    constexpr uint32_t kFaunaSalts[] = {0x4BB7F3A5u, 0xE9800D6Cu, 0x07D8872Bu, 0xA41100D2u};
    static_assert(std::size(kFaunaSalts) == 4);
    // The four slots draw independently, so the same creature can fill more than one.
    for (int i = 0; i < 4; ++i)
        p.fauna[i] = kProfileFauna[d.h(kFaunaSalts[i]) % 14u];
    p.sky[0] = 0.18f + 0.45f * d.u(0x799CB4E3u);
    p.sky[1] = 0.22f + 0.45f * d.u(0x97D5CEAAu);
    p.sky[2] = 0.25f + 0.5f * d.u(0x342E4851u);
    // Snow storms force the cold.
    if (p.storm == 3)
        p.temperature = -0.85f;
    return p;
}

// Sets only what comes from the profile, plus version, address and arrival height. The other
// fields keep their struct defaults and the bias stays empty.
JorvGenome jorvGenomeLegacy(uint32_t address)
{
    JorvGenome g;
    g.version = 1;
    g.address = address;
    g.env = jorvDimensionProfile(address);
    for (int c = 0; c < 3; ++c) {
        g.zenithColor[c] = g.env.sky[c];
        // Pulls each channel toward 0.7, which makes the horizon paler than most skies: 0.3
        // becomes 0.42, while 0.7 stays as it is.
        g.horizonColor[c] = 0.7f * g.env.sky[c] + 0.21f;
        g.fogColor[c] = g.horizonColor[c];
    }
    for (int i = 0; i < 4; ++i)
        g.fauna[i] = g.env.fauna[i];
    // Six slots are filled from four draws, so the first two creatures appear twice.
    g.fauna[4] = g.env.fauna[0];
    g.fauna[5] = g.env.fauna[1];
    g.arrivalY = 112;
    return g;
}

} // namespace tevak2
