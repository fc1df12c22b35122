// How the numeric item ids of level files before T2MJ map to today's ids.

#include "level/LevelFile.h"

#include <iterator>

namespace tevak2::levelfile {

namespace {

// Converts an item id stored under an old file step into the current numbering, using tables fixed
// at compile time. General items take one lookup: stepIndex turns the file's magic into a row
// number, and the first range that holds the id gives the amount to add. Mob equipment instead
// passes through a list of cumulative steps, each seeing the result of the one before. Ids that no
// rule covers come back unchanged.
constexpr uint16_t kAbove = 0xFFFE; // a range that runs to the largest id

// Ids up to `kept` stay; each following range gets its amount added.
struct IdRow {
    // Rows are found by position, not by this tag, so the table has to stay in stepIndex order
    // without gaps.
    uint32_t step;
    uint16_t kept;
    // Bounds are inclusive and ascending, and the first match wins. Unused entries are zero and
    // cannot match, because an id that gets this far is already above `kept`.
    struct Range {
        uint16_t last;
        uint16_t add;
    } ranges[3];
};

// clang-format off
constexpr IdRow kIdRows[] = {
    {tag("T2L6"), 54, {{73, 25}, {74, 63}, {kAbove, 373}}},
    {tag("T2L7"), 55, {{74, 24}, {75, 62}, {kAbove, 372}}},
    {tag("T2L8"), 56, {{75, 23}, {76, 61}, {kAbove, 371}}},
    {tag("T2L9"), 57, {{76, 22}, {77, 60}, {kAbove, 370}}},
    {tag("T2LA"), 59, {{78, 20}, {79, 58}, {kAbove, 368}}},
    {tag("T2LB"), 64, {{83, 15}, {84, 53}, {kAbove, 363}}},
    {tag("T2LC"), 66, {{85, 13}, {86, 51}, {kAbove, 361}}},
    {tag("T2LD"), 67, {{86, 12}, {87, 50}, {kAbove, 360}}},
    {tag("T2LE"), 72, {{91, 7}, {92, 45}, {kAbove, 355}}},
    {tag("T2LF"), 73, {{92, 6}, {93, 44}, {kAbove, 354}}},
    {tag("T2LG"), 98, {{99, 38}, {kAbove, 348}}},
    {tag("T2LH"), 101, {{102, 35}, {kAbove, 345}}},
    {tag("T2LI"), 115, {{116, 21}, {kAbove, 331}}},
    {tag("T2LJ"), 118, {{119, 18}, {kAbove, 328}}},
    {tag("T2LK"), 131, {{132, 5}, {kAbove, 315}}},
    {tag("T2LL"), 133, {{134, 3}, {kAbove, 313}}},
    {tag("T2LM"), 134, {{135, 2}, {kAbove, 312}}},
    {tag("T2LN"), 135, {{136, 1}, {kAbove, 311}}},
    {tag("T2LO"), 137, {{kAbove, 310}}},
    {tag("T2LP"), 137, {{kAbove, 310}}},
    {tag("T2LQ"), 137, {{kAbove, 310}}},
    {tag("T2LR"), 140, {{kAbove, 307}}},
    {tag("T2LS"), 141, {{kAbove, 306}}},
    {tag("T2LT"), 143, {{kAbove, 304}}},
    {tag("T2LU"), 148, {{kAbove, 299}}},
    {tag("T2LV"), 168, {{kAbove, 279}}},
    {tag("T2LW"), 169, {{kAbove, 278}}},
    {tag("T2LX"), 170, {{kAbove, 277}}},
    {tag("T2LY"), 186, {{kAbove, 261}}},
    {tag("T2LZ"), 198, {{kAbove, 249}}},
    {tag("T2M0"), 200, {{kAbove, 247}}},
    {tag("T2M1"), 207, {{kAbove, 240}}},
    {tag("T2M2"), 218, {{kAbove, 229}}},
    {tag("T2M3"), 218, {{kAbove, 229}}},
    {tag("T2M4"), 218, {{kAbove, 229}}},
    {tag("T2M5"), 225, {{kAbove, 222}}},
    {tag("T2M6"), 229, {{kAbove, 218}}},
    {tag("T2M7"), 230, {{kAbove, 217}}},
    {tag("T2M8"), 230, {{kAbove, 217}}},
    {tag("T2M9"), 308, {{kAbove, 139}}},
    {tag("T2MA"), 310, {{kAbove, 137}}},
    {tag("T2MB"), 311, {{kAbove, 136}}},
    {tag("T2MC"), 312, {{kAbove, 135}}},
    {tag("T2MD"), 313, {{kAbove, 134}}},
    {tag("T2ME"), 335, {{kAbove, 112}}},
    {tag("T2MF"), 335, {{kAbove, 112}}},
    {tag("T2MG"), 345, {{kAbove, 102}}},
    {tag("T2MH"), 349, {{kAbove, 98}}},
    {tag("T2MI"), 350, {{kAbove, 97}}},
};
// clang-format on
static_assert(std::size(kIdRows) == 49, "one row per step with numeric item ids");

// The mob equipment's own renumbering: steps applied in order, each adding its
// amount to an id above its threshold in files of the steps it names.
struct EquipStep {
    uint32_t olderThan; // files of a step before this one; 0: see `only`
    uint32_t except1, except2;
    uint32_t only1, only2; // with olderThan 0: exactly these steps
    // Exclusive bound, compared with the id as the earlier steps left it.
    uint16_t above;
    uint16_t add;
};

// clang-format off
constexpr EquipStep kEquipSteps[] = {
    {tag("T2M0"), tag("T2LY"), tag("T2LZ"), 0, 0, 170, 16},
    {tag("T2M0"), tag("T2LZ"), 0, 0, 0, 186, 12},
    {tag("T2M0"), 0, 0, 0, 0, 198, 2},
    {tag("T2M3"), tag("T2M1"), tag("T2M2"), 0, 0, 200, 7},
    {tag("T2M3"), tag("T2M2"), 0, 0, 0, 207, 11},
    {tag("T2M5"), 0, 0, 0, 0, 218, 7},
    {tag("T2M6"), 0, 0, 0, 0, 225, 4},
    {tag("T2M7"), 0, 0, 0, 0, 229, 1},
    {tag("T2M9"), 0, 0, 0, 0, 230, 78},
    {0, 0, 0, tag("T2MA"), 0, 310, 137},
    {0, 0, 0, tag("T2MB"), 0, 311, 136},
    {0, 0, 0, tag("T2MC"), 0, 312, 135},
    {0, 0, 0, tag("T2MD"), 0, 313, 134},
    {tag("T2MA"), 0, 0, 0, 0, 308, 139},
    {0, 0, 0, tag("T2ME"), tag("T2MF"), 335, 112},
    {0, 0, 0, tag("T2MG"), 0, 345, 102},
    {0, 0, 0, tag("T2MH"), 0, 349, 98},
    {0, 0, 0, tag("T2MI"), 0, 350, 97},
};
// clang-format on
static_assert(std::size(kEquipSteps) == 18, "eighteen equipment steps");

// Comparing magics as numbers follows step order, since the first character sits in the highest
// byte and digits sort before letters. The check on only2 keeps an unused slot from matching a
// magic of zero.
bool applies(const EquipStep& s, uint32_t magic)
{
    if (s.olderThan != 0)
        return magic < s.olderThan && magic != s.except1 && magic != s.except2;
    return magic == s.only1 || (s.only2 != 0 && magic == s.only2);
}

} // namespace

// Numbers the steps without gaps from T2L6 as 0: T2LA is 4, T2LZ 29, T2M0 30 and T2MQ 56. Anything
// else gives -1. A new step has to extend the last letter range here.
int stepIndex(uint32_t magic)
{
    if ((magic >> 16) != ((static_cast<uint32_t>('T') << 8) | '2'))
        return -1;
    const char c3 = static_cast<char>((magic >> 8) & 0xFF);
    const char c4 = static_cast<char>(magic & 0xFF);
    if (c3 == 'L') {
        if (c4 >= '6' && c4 <= '9')
            return c4 - '6';
        if (c4 >= 'A' && c4 <= 'Z')
            return 4 + (c4 - 'A');
    } else if (c3 == 'M') {
        if (c4 >= '0' && c4 <= '9')
            return 30 + (c4 - '0');
        if (c4 >= 'A' && c4 <= 'Q')
            return 40 + (c4 - 'A');
    }
    return -1;
}

// For T2L6, id 54 stays, 60 becomes 85, 74 becomes 137 and 75 becomes 448. Steps from T2MJ on,
// index 49 and up, have no row and keep their ids.
uint16_t renumberItem(uint32_t magic, uint16_t id)
{
    // The marker for no item is not an id and must not be shifted into one.
    if (id == ITEM_NONE)
        return id;
    const int step = stepIndex(magic);
    if (step < 0 || step >= static_cast<int>(std::size(kIdRows)))
        return id;
    const IdRow& row = kIdRows[step];
    if (id <= row.kept)
        return id;
    for (const IdRow::Range& r : row.ranges)
        if (id <= r.last)
            return static_cast<uint16_t>(id + r.add);
    return id;
}

// Order matters because the id grows on the way. From T2LY, id 190 goes to 202, 204, 211, 222,
// 229, 233, 234, 312 and finally 451, the same result renumberItem gives with its single addition
// of 261.
uint16_t renumberEquipment(uint32_t magic, uint16_t id)
{
    if (id == ITEM_NONE)
        return id;
    for (const EquipStep& s : kEquipSteps)
        if (applies(s, magic) && id > s.above)
            id = static_cast<uint16_t>(id + s.add);
    return id;
}

} // namespace tevak2::levelfile
