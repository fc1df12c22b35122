/*
 * Turns the text of staging options into values: a dimension, entry heights, a number, source
 * weights or a room index. The functions keep no state and touch no world, so the same text gives
 * the same answer each time. Names are compared whole and with their case, except where a prefix,
 * a suffix or a part of a name is tested. Text that fits nothing yields nullopt, false or a
 * default.
 */
#include "staging/StagingNames.h"

#include "world/DimId.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tevak2 {
namespace {

bool stagedNameIsOneOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (text == n)
            return true;
    return false;
}

struct StagedDimName {
    const char* name;
    DimId id;
};

// Compared in this order; the first match wins.
const StagedDimName kStagedDimNames[] = {
    {"inferno", DimId::Inferno},       {"end", DimId::Second},         {"second", DimId::Second},
    {"the_second", DimId::Second},     {"happy_bob", DimId::RevavAri}, {"revavari", DimId::RevavAri},
    {"bob", DimId::RevavAri},          {"jade", DimId::Jade},          {"weed", DimId::Weed},
    {"noahsark", DimId::NoahsArk},     {"ark", DimId::NoahsArk},       {"fractal", DimId::Fractal},
    {"fractal_world", DimId::Fractal}, {"poop", DimId::Poop},          {"poop_dimension", DimId::Poop},
    {"dungeon", DimId::Dungeon},       {"dungeon_gate", DimId::Dungeon}, {"latte", DimId::Latte},
    {"liminal_latte", DimId::Latte},   {"chicken_stars", DimId::Latte}, {"cirrus", DimId::Latte},
    {"crucible", DimId::Crucible},     {"crucible_labs", DimId::Crucible}, {"zodazed", DimId::Zodazed},
    {"the_zodazed", DimId::Zodazed},   {"jorv", DimId::JorvPocket},    {"jorv_pocket", DimId::JorvPocket},
};

std::string stagedLower(std::string s)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool isSecondSite(const std::string& s)
{
    return stagedNameIsOneOf(s, {"library", "observatory", "second_vault", "second_library", "second_observatory",
                                 "second_grand_vault", "vault", "second_crater", "starfall_crater", "crater"});
}

bool isHairdryerSite(const std::string& s)
{
    return stagedNameIsOneOf(s, {"hairdryer_fields", "hairdryer"});
}

bool isLavenderSite(const std::string& s)
{
    return stagedNameIsOneOf(s, {"lavender_cliffs", "lavender"});
}

bool structEndsWith(const std::string& s, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    // The length test comes first, since size() - n would wrap round for a name shorter than the
    // suffix.
    return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

std::optional<DimId> stagedDimensionFor(const std::string& dim, const std::string& structure)
{
    if (isSecondSite(structure))
        return DimId::Second;
    if (isHairdryerSite(structure))
        return DimId::Inferno;
    if (isLavenderSite(structure))
        return DimId::Jade;
    // Reached when the structure name decided nothing, so structure "vault" with dim "jade" gives
    // DimId::Second, not Jade.
    for (const StagedDimName& row : kStagedDimNames)
        if (dim == row.name)
            return row.id;
    return std::nullopt;
}

DimensionEntryHeights dimensionEntryHeights(std::optional<DimId> d)
{
    // An absent dimension counts as the overworld, which has no case of its own and shares the
    // default row with the other unlisted dimensions. The three numbers are spawn, scanFrom and
    // fixedFloor, in that order.
    switch (d.value_or(DimId::Overworld)) {
    case DimId::Inferno: return {78, 110, 40};
    case DimId::RevavAri:
    case DimId::Jade:
    case DimId::Weed: return {86, 120, 70};
    case DimId::Fractal: return {32, 80, 32};
    case DimId::Poop: return {70, 82, 65};
    case DimId::Latte: return {112, 125, 104};
    case DimId::JorvPocket: return {116, 145, 116};
    default: return {74, 80, 60};
    }
}

std::optional<uint32_t> parseStagedAddress(const std::string& text)
{
    // strtoull itself would skip leading blanks and accept a minus sign by wrapping the value
    // round, so both are refused here.
    if (text.empty() || text[0] == '-' || std::isspace(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    // strtoull reports overflow through errno and leaves it alone on success, so an older error
    // must be cleared first.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // The parse must end at the terminator: "0x1F" gives 31 and "017" gives 15, while "12ab" stops
    // at the 'a' and is refused.
    if (errno != 0 || end == nullptr || *end != '\0' || v > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

void addStagedJorvBias(const std::string& text, JorvBias& bias)
{
    size_t at = 0;
    // The last item ends at size(), which moves at to size() + 1 and ends the loop; empty text
    // makes one pass with an empty item.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        if (item.empty())
            continue;
        const size_t colon = item.find(':');
        const std::string name = item.substr(0, colon);
        const float weight = colon == std::string::npos ? 2.0f : std::strtof(item.c_str() + colon + 1, nullptr);
        for (int i = 0; i < kJorvSourceCount; ++i) {
            // Part of a source name is enough, and the first source in index order takes the
            // weight. Only the source's name is lowered, so the typed one has to be in lower case.
            // Repeated items add up: the same name twice without a weight adds 4.
            if (stagedLower(jorvSourceName(static_cast<JorvSource>(i))).find(name) != std::string::npos) {
                bias.source[i] += weight;
                break;
            }
        }
    }
}

int stagedChamberIndex(const std::string& structure)
{
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (structure.rfind("chamber", 0) != 0)
        return 0;
    // "chamber07_x" gives 7, "chamber99" is held to 23, and a name with no digits after the prefix
    // gives 0.
    return std::clamp(std::atoi(structure.c_str() + 7), 0, 23);
}

int stagedSchoolRoom(const std::string& structure, uint32_t generatorSeed)
{
    const char last = structure.empty() ? '\0' : structure.back();
    const int n = last >= '0' && last <= '7' ? last - '0' : 0;
    // Adding 8 keeps the remainder from going negative. Room digit 5 with seed 10 gives (5 - 2 +
    // 8) % 8 = 3, and digit 0 with seed 7 gives 1.
    return (n - static_cast<int>(generatorSeed % 8u) + 8) % 8;
}

} // namespace tevak2
