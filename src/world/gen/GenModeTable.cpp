#include "world/gen/GenModeInfo.h"

#include "world/gen/WorldGen.h"

#include <cstddef>

namespace tevak2 {

namespace {

// clang-format off
constexpr GenModeInfo kGenModeTable[kGenModeCount] = {
    {GenMode::Overworld,    ClimateSource::Overworld, true},
    {GenMode::Inferno,      ClimateSource::BiomeStats, false},
    {GenMode::Second,       ClimateSource::PlainNoise, true},
    {GenMode::RevavAri,     ClimateSource::BiomeStats, false},
    {GenMode::Jade,         ClimateSource::BiomeStats, false},
    {GenMode::Weed,         ClimateSource::BiomeStats, false},
    {GenMode::Skyblock,     ClimateSource::BiomeStats, false},
    {GenMode::NoahsArk,     ClimateSource::BiomeStats, false},
    {GenMode::Fractal,      ClimateSource::BiomeStats, false},
    {GenMode::Poop,         ClimateSource::BiomeStats, false},
    {GenMode::Skygrid,      ClimateSource::BiomeStats, false},
    {GenMode::Superflat,    ClimateSource::BiomeStats, false},
    {GenMode::Dungeon,      ClimateSource::BiomeStats, false},
    {GenMode::Cirrus,       ClimateSource::BiomeStats, false},
    {GenMode::Zodazed,      ClimateSource::BiomeStats, true},
    {GenMode::JorvPocket,   ClimateSource::JorvGenome, false},
    {GenMode::Crucible,     ClimateSource::BiomeStats, false},
};
// clang-format on
static_assert(sizeof kGenModeTable / sizeof kGenModeTable[0] == kGenModeCount);
static_assert(static_cast<int>(GenMode::Crucible) + 1 == kGenModeCount);

// Mode values past the table decide their biome with the overworld tree,
// which asks for the climate; they take the plain noise climate so as not to
// loop back into the biome.
constexpr GenModeInfo kPlainMode = {GenMode::Overworld, ClimateSource::PlainNoise, true};

constexpr bool rowsInModeOrder()
{
    for (int i = 0; i < kGenModeCount; ++i)
        if (static_cast<int>(kGenModeTable[i].mode) != i)
            return false;
    return true;
}
static_assert(rowsInModeOrder());

} // namespace

const GenModeInfo& genModeInfo(GenMode mode)
{
    const auto i = static_cast<size_t>(mode);
    return i < static_cast<size_t>(kGenModeCount) ? kGenModeTable[i] : kPlainMode;
}

} // namespace tevak2
