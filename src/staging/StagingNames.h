#pragma once

// The pure parts of capture staging: the "--struct" name tests, the dimension a
// "--dim" name stages, the entry heights per dimension and the pocket options.

#include <cstdint>
#include <optional>
#include <string>

namespace tevak2 {

enum class DimId : uint8_t;
struct JorvBias;

bool isSecondSite(const std::string& structure);
bool isHairdryerSite(const std::string& structure);
bool isLavenderSite(const std::string& structure);
// True when the name is longer than the suffix and ends with it.
bool structEndsWith(const std::string& structure, const char* suffix);

// The dimension a staged capture enters: the scene name decides first, then the
// "--dim" name; nullopt keeps the overworld.
std::optional<DimId> stagedDimensionFor(const std::string& dim, const std::string& structure);

// Heights of the common dimension entry; the unknown-name case uses the overworld's.
struct DimensionEntryHeights {
    int spawn;         // the first pose's height
    int scanFrom;      // the floor scan's first y
    int fixedFloor;    // the floor when the scan finds none
};
DimensionEntryHeights dimensionEntryHeights(std::optional<DimId> d);

// A number in C notation (decimal, 0x hex, leading-0 octal); nullopt for text
// that is not one whole number that fits 32 bits.
std::optional<uint32_t> parseStagedAddress(const std::string& text);
// "--jorvbias": comma-separated source names, each optionally ":weight" (2 without).
void addStagedJorvBias(const std::string& text, JorvBias& bias);

// The chamber a "chamberNN..." name stages (C atoi rules, clamped 0..23); 0 otherwise.
int stagedChamberIndex(const std::string& structure);
// The school room a "school_roomN" name frames for a generator seed.
int stagedSchoolRoom(const std::string& structure, uint32_t generatorSeed);

} // namespace tevak2
