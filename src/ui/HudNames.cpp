/*
 * Turns ids, counts and times into the words and colours the HUD shows. The functions are
 * independent lookups or formatters that draw nothing and hold only constant tables. Ids without
 * an entry get a fallback instead of an error: "UNKNOWN" for names, a pale tint for ore labels and
 * a computed colour for block thumbnails.
 */
#include "ui/HudNames.h"

#include "block/BlockRegistry.h"
#include "ui/InventoryPalette.h"

#include <cstdio>

namespace tevak2 {

glm::vec4 oreLabelColor(BlockId block)
{
    switch (block) {
    case BlockId::SiliconOre:
    case BlockId::SiliconCrystal: return {0.28f, 0.78f, 1.0f, 0.96f};
    case BlockId::JadeCrystal: return {0.16f, 1.0f, 0.62f, 0.96f};
    case BlockId::VibraphoneOre: return {0.64f, 0.82f, 1.0f, 0.96f};
    case BlockId::DenseRoseFlint: return {1.0f, 0.28f, 0.62f, 0.96f};
    case BlockId::ConductiveOre: return {1.0f, 0.82f, 0.16f, 0.96f};
    case BlockId::KineticOre: return {0.82f, 0.44f, 1.0f, 0.96f};
    case BlockId::FireGeodeOre: return {1.0f, 0.2f, 0.08f, 0.96f};
    case BlockId::WaterGeodeOre: return {0.1f, 0.48f, 1.0f, 0.96f};
    case BlockId::ThunderGeodeOre: return {1.0f, 0.92f, 0.12f, 0.96f};
    case BlockId::LeafGeodeOre: return {0.16f, 0.84f, 0.28f, 0.96f};
    case BlockId::MoonGeodeOre: return {0.54f, 0.42f, 0.92f, 0.96f};
    case BlockId::SunGeodeOre: return {1.0f, 0.56f, 0.14f, 0.96f};
    case BlockId::ShinyGeodeOre: return {0.72f, 0.94f, 1.0f, 0.96f};
    case BlockId::DuskGeodeOre: return {0.28f, 0.12f, 0.48f, 0.96f};
    case BlockId::DawnGeodeOre: return {1.0f, 0.48f, 0.68f, 0.96f};
    case BlockId::IceGeodeOre: return {0.4f, 0.86f, 1.0f, 0.96f};
    // Blocks without a case of their own share this pale tint, so a new ore shows up at once but
    // looks like the others until it is listed.
    default: return {0.82f, 0.9f, 0.92f, 0.96f};
    }
}

std::string fmtPlaytime(float seconds)
{
    // Truncated, and capped where an int would overflow.
    const double whole = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    const int s = whole < 2.0e9 ? static_cast<int>(whole) : 2000000000;
    char buf[32];
    // 3725 seconds gives 1 hour, 62 - 60 = 2 minutes and 5 seconds, "01:02:05". Hours are not
    // wrapped and may take more than two digits: the cap prints 555555:33:20, well inside the
    // buffer.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 - 60 * (s / 3600), s % 60);
    return buf;
}

namespace {

// The position is the biome id, so entries must not be moved or removed. The null entries hold ids
// 52 to 56 open and keep "LATTE SEA" at 57.
const char* const kHudBiomeNames[60] = {
    "OCEAN", "BEACH", "PLAINS", "FOREST", "DESERT", "MOUNTAINS", "OHIO", "BLANK ROOM", "SNOWY", "JUNGLE",
    "PURPLE ICE", "RUDOVOV TRASH HEAP", "TEVAK CREEK", "DEEP OCEAN", "KELP FOREST", "CORAL REEF", "RIVER",
    "SULFUR SEA", "TAIWAN", "REDCAP HAT", "REVAV ARI FOREST", "SLEEPY STAR GROVE", "REVAV ARI WASTES",
    "SAKURA FOREST", "WEEDLANDS", "SKYBLOCK VOID", "NOAH'S ARK", "LAKE", "AVELDRA", "POOP SEA", "JADE CITY",
    "SKYGRID", "LAVENDER CLIFFS", "HAIRDRYER FIELDS", "INFERNO WASTES", "SEWAGE DELTA", "METHANE MARSH",
    "CORN REEF", "LIMELIGHT", "REDREEL", "SUMMIT", "PLUMAGE", "CASTLE+", "SPORTSNET", "NEWS NET", "HOMEROOM",
    "LAVENDER GRAVEL DUNES", "NYLON HILLS", "CHICKEN STARS HIGHLANDS", "GOLDEN GROVE", "CRYSTAL ISLES",
    "ENDLESS SCHOOL", nullptr, nullptr, nullptr, nullptr, nullptr, "LATTE SEA", "LIMINAL LATTE ISLANDS",
    "CRUCIBLE LABS"};

// Names for ids 100 to 107, stored from position 0.
const char* const kHudOuterBiomeNames[8] = {"INFERNO WASTES", "THE SECOND", "REVAV ARI",    "SAKURA FOREST",
                                            "WEEDLANDS",      "SKYBLOCK VOID", "AVELDRA",     "SCATLING SEA"};

} // namespace

std::string biomeName(int biome)
{
    // Stays null for ids from 60 to 99, for those outside both tables and for the empty slots, so
    // one test at the end covers them all. Id 103 reads entry 3 of the second table.
    const char* name = nullptr;
    if (biome >= 0 && biome < 60)
        name = kHudBiomeNames[biome];
    else if (biome >= 100 && biome <= 107)
        name = kHudOuterBiomeNames[biome - 100];
    return name != nullptr ? name : "UNKNOWN";
}

std::string dimensionDisplayName(uint8_t dim)
{
    static const char* const names[15] = {"OVERWORLD", "INFERNO", "THE SECOND", "REVAV ARI", "JADE",
                                          "VADEZ UZED", "SKYBLOCK", "NOAH'S ARK", "AVELDRA", "SCATLING",
                                          nullptr, "LIMINAL LATTE ISLANDS", nullptr, nullptr, "CRUCIBLE LABS"};
    // The bound is tested before the table is read; ids 10, 12 and 13 lie inside it but have no
    // name.
    return dim < 15 && names[dim] != nullptr ? names[dim] : "UNKNOWN";
}

std::string skinCellText(const std::array<uint8_t, 16>& hash, bool slim)
{
    char buf[16];
    // Only the first four of the 16 bytes are shown, so two skins can share a text. Bytes 0A FF 00
    // 3C with slim set give "SLIM 0AFF003C".
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", hash[0], hash[1], hash[2], hash[3]);
    return std::string(slim ? "SLIM " : "CLASSIC ") + buf;
}

std::string formatBlockCounts(const std::vector<std::pair<BlockId, int>>& counts)
{
    if (counts.empty())
        return "none";
    std::string out;
    // Pairs are printed in the order given, without merging repeated blocks or leaving out zero
    // counts.
    for (const auto& [block, n] : counts) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(n) + "x " + prettyName(BlockRegistry::get(block).name);
    }
    return out;
}

glm::vec4 blockThumbColor(BlockId block)
{
    switch (block) {
    case BlockId::Stone: return {0.46f, 0.48f, 0.52f, 1.0f};
    case BlockId::Grass: return {0.3f, 0.62f, 0.3f, 1.0f};
    case BlockId::Dirt: return {0.47f, 0.33f, 0.2f, 1.0f};
    case BlockId::Sand: return {0.83f, 0.76f, 0.55f, 1.0f};
    case BlockId::Bedrock: return {0.17f, 0.18f, 0.21f, 1.0f};
    default: break;
    }
    // Mixes the id so that neighbouring blocks tend to get unlike colours; the products wrap at 32
    // bits. The result depends on the number alone, so renumbering a block changes its thumbnail.
    uint32_t h = static_cast<uint32_t>(block) * 0x9E3779B1u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Each channel takes its own six bits, 0 to 63, which gives 0.25 to 0.70: never near black or
    // white.
    return {static_cast<float>(h & 63u) / 140.0f + 0.25f, static_cast<float>((h >> 6) & 63u) / 140.0f + 0.25f,
            static_cast<float>((h >> 12) & 63u) / 140.0f + 0.25f, 1.0f};
}

} // namespace tevak2
