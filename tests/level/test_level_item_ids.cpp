// The numbers that item ids had in level files before items were stored by
// name: every step's table row at each of its boundaries, so an old world's
// chests and hotbar load as the same things they held when it was saved.

#include "block/ItemIds.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

namespace {

// Stands in for last, where a real id is never negative.
constexpr int kOpenIdRange = -1; // the range runs to the largest id

struct OldIdRange {
    // Both ends belong to the range, and add is the distance from the old id to today's: {55, 73,
    // 25} moves 55 to 80 and 73 to 98.
    int first, last, add;
};

struct OldIdRow {
    // Four letters and the terminating zero, kept as an array so that it can be handed to
    // levelfile::tag like a literal.
    char step[5];
    int kept; // 0 up to this id stay as they are
    // Rows with fewer than three ranges leave the rest zeroed, and the test takes an add of 0 as
    // the end of the list.
    OldIdRange ranges[3];
};

// clang-format off
constexpr OldIdRow kOldIdRows[] = {
    {"T2L6", 54, {{55, 73, 25}, {74, 74, 63}, {75, kOpenIdRange, 373}}},
    {"T2L7", 55, {{56, 74, 24}, {75, 75, 62}, {76, kOpenIdRange, 372}}},
    {"T2L8", 56, {{57, 75, 23}, {76, 76, 61}, {77, kOpenIdRange, 371}}},
    {"T2L9", 57, {{58, 76, 22}, {77, 77, 60}, {78, kOpenIdRange, 370}}},
    {"T2LA", 59, {{60, 78, 20}, {79, 79, 58}, {80, kOpenIdRange, 368}}},
    {"T2LB", 64, {{65, 83, 15}, {84, 84, 53}, {85, kOpenIdRange, 363}}},
    {"T2LC", 66, {{67, 85, 13}, {86, 86, 51}, {87, kOpenIdRange, 361}}},
    {"T2LD", 67, {{68, 86, 12}, {87, 87, 50}, {88, kOpenIdRange, 360}}},
    {"T2LE", 72, {{73, 91, 7}, {92, 92, 45}, {93, kOpenIdRange, 355}}},
    {"T2LF", 73, {{74, 92, 6}, {93, 93, 44}, {94, kOpenIdRange, 354}}},
    {"T2LG", 98, {{99, 99, 38}, {100, kOpenIdRange, 348}}},
    {"T2LH", 101, {{102, 102, 35}, {103, kOpenIdRange, 345}}},
    {"T2LI", 115, {{116, 116, 21}, {117, kOpenIdRange, 331}}},
    {"T2LJ", 118, {{119, 119, 18}, {120, kOpenIdRange, 328}}},
    {"T2LK", 131, {{132, 132, 5}, {133, kOpenIdRange, 315}}},
    {"T2LL", 133, {{134, 134, 3}, {135, kOpenIdRange, 313}}},
    {"T2LM", 134, {{135, 135, 2}, {136, kOpenIdRange, 312}}},
    {"T2LN", 135, {{136, 136, 1}, {137, kOpenIdRange, 311}}},
    {"T2LO", 137, {{138, kOpenIdRange, 310}}},
    {"T2LP", 137, {{138, kOpenIdRange, 310}}},
    {"T2LQ", 137, {{138, kOpenIdRange, 310}}},
    {"T2LR", 140, {{141, kOpenIdRange, 307}}},
    {"T2LS", 141, {{142, kOpenIdRange, 306}}},
    {"T2LT", 143, {{144, kOpenIdRange, 304}}},
    {"T2LU", 148, {{149, kOpenIdRange, 299}}},
    {"T2LV", 168, {{169, kOpenIdRange, 279}}},
    {"T2LW", 169, {{170, kOpenIdRange, 278}}},
    {"T2LX", 170, {{171, kOpenIdRange, 277}}},
    {"T2LY", 186, {{187, kOpenIdRange, 261}}},
    {"T2LZ", 198, {{199, kOpenIdRange, 249}}},
    {"T2M0", 200, {{201, kOpenIdRange, 247}}},
    {"T2M1", 207, {{208, kOpenIdRange, 240}}},
    {"T2M2", 218, {{219, kOpenIdRange, 229}}},
    {"T2M3", 218, {{219, kOpenIdRange, 229}}},
    {"T2M4", 218, {{219, kOpenIdRange, 229}}},
    {"T2M5", 225, {{226, kOpenIdRange, 222}}},
    {"T2M6", 229, {{230, kOpenIdRange, 218}}},
    {"T2M7", 230, {{231, kOpenIdRange, 217}}},
    {"T2M8", 230, {{231, kOpenIdRange, 217}}},
    {"T2M9", 308, {{309, kOpenIdRange, 139}}},
    {"T2MA", 310, {{311, kOpenIdRange, 137}}},
    {"T2MB", 311, {{312, kOpenIdRange, 136}}},
    {"T2MC", 312, {{313, kOpenIdRange, 135}}},
    {"T2MD", 313, {{314, kOpenIdRange, 134}}},
    {"T2ME", 335, {{336, kOpenIdRange, 112}}},
    {"T2MF", 335, {{336, kOpenIdRange, 112}}},
    {"T2MG", 345, {{346, kOpenIdRange, 102}}},
    {"T2MH", 349, {{350, kOpenIdRange, 98}}},
    {"T2MI", 350, {{351, kOpenIdRange, 97}}},
};
// clang-format on

uint16_t oldIdToday(const char (&step)[5], int id)
{
    // The array parameter admits four-letter literals only, and the id is narrowed to the 16 bits
    // renumberItem takes.
    return levelfile::renumberItem(levelfile::tag(step), static_cast<uint16_t>(id));
}

} // namespace

TEST(LevelItemIds, EveryOlderStepMovesEachRangeByItsOwnAmount)
{
    for (const OldIdRow& row : kOldIdRows) {
        // A copy of the step's name for the failure messages, so a broken row can be found among
        // the many in the loop.
        const std::string step = row.step;
        const uint32_t magic = levelfile::tag(row.step);
        auto at = [&](int id) { return levelfile::renumberItem(magic, static_cast<uint16_t>(id)); };
        EXPECT_EQ(at(0), 0) << step;
        EXPECT_EQ(at(row.kept), row.kept) << step;
        // The marker for no item must pass through unchanged, although as a number it could fall
        // into the open range.
        EXPECT_EQ(at(ITEM_NONE), ITEM_NONE) << step;
        // The first id not yet covered. Each range has to begin exactly here, which proves that
        // the table has no gap or overlap between the kept ids and the open range.
        int next = row.kept + 1;
        for (const OldIdRange& r : row.ranges) {
            if (r.add == 0)
                break;
            // Stops the test at once, since a gap would be a mistake in this table and the checks
            // after it would mean little.
            ASSERT_EQ(r.first, next) << step;
            EXPECT_EQ(at(r.first), r.first + r.add) << step << " id " << r.first;
            // However many blocks a step had, its first non-block item lands on 448: 75 + 373 for
            // T2L6, 351 + 97 for T2MI.
            if (r.last == kOpenIdRange) {
                // The open range starts the items that are not blocks.
                EXPECT_EQ(r.first + r.add, 448) << step;
                // A probe well inside the open range, which has no upper end to test: for T2L6, id
                // 225 must become 598.
                EXPECT_EQ(at(r.first + 150), r.first + 150 + r.add) << step;
                break;
            }
            // The last id still moves by this range's amount; the next one belongs to the
            // following range.
            EXPECT_EQ(at(r.last), r.last + r.add) << step << " id " << r.last;
            next = r.last + 1;
        }
    }
}

TEST(LevelItemIds, StepsFromNamedItemsOnAndOtherValuesKeepTheirIds)
{
    // 351 is the telling value: it is the first id that T2MI moves, so a step wrongly treated like
    // T2MI would be caught.
    for (int id : {0, 200, 351, 700}) {
        EXPECT_EQ(oldIdToday("T2MJ", id), id);
        EXPECT_EQ(oldIdToday("T2MO", id), id);
        EXPECT_EQ(oldIdToday("T2MP", id), id) << "not a step";
    }
    // The counterpart to the loop: one step earlier the same id does move, by 97, which pins the
    // border between T2MI and T2MJ.
    EXPECT_EQ(oldIdToday("T2MI", 351), 448);
}
