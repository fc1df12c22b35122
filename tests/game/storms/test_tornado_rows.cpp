/*
 * Holds the tornado category table to a second, literal copy of its figures. The one test walks
 * the category numbers, takes each definition from tornadoCategoryDef and compares it with the
 * matching row, member by member. The floats are gathered into arrays first, so a failure names
 * the row and the position of the field.
 */
#include "world/dynamics/Tornado.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

// Every field of every category row, as hosts and clients both read them to
// size, drive and time a tornado; categories past the table read the last row.
TEST(TornadoModel, CategoryRowsHoldTheirFigures)
{
    struct Row {
        const char* name;
        float f[7];
        float terrainRate;
        int terrainBudget;
        float g[6];
    };
    const Row rows[6] = {
        {"EF0", {18, 58, 3.0f, 18, 14, 48, 36}, 2.2f, 6, {0.55f, 1.2f, 52, 72, 6.0f, 9.0f}},
        {"EF1", {25, 70, 3.1f, 28, 22, 62, 46}, 3.1f, 9, {1.25f, 2.2f, 58, 80, 5.5f, 8.5f}},
        {"EF2", {34, 86, 3.2f, 40, 32, 80, 58}, 4.2f, 13, {2.6f, 3.6f, 64, 88, 5.0f, 8.0f}},
        {"EF3", {46, 104, 3.3f, 55, 45, 100, 72}, 5.6f, 17, {4.6f, 5.4f, 72, 98, 4.5f, 7.5f}},
        {"EF4", {60, 126, 3.42f, 72, 58, 126, 86}, 7.2f, 21, {7.0f, 7.6f, 80, 108, 4.0f, 7.0f}},
        {"EF5", {76, 150, 3.55f, 92, 72, 158, 104}, 9.2f, 24, {12.0f, 10.0f, 90, 122, 3.5f, 6.5f}},
    };
    for (int cat = 0; cat < 8; ++cat) {
        // Categories 6 and 7 have no row of their own and must read as rows[5], EF5.
        const Row& r = rows[cat < 6 ? cat : 5];
        const TornadoCategoryDef& d = tornadoCategoryDef(static_cast<uint8_t>(cat));
        // The comparison goes by index alone, so this order must match f in the rows.
        const float got[7] = {d.baseRadius, d.height, d.reachMultiplier, d.inflowAccel,
                              d.tangentialAccel, d.updraftAccel, d.maxWindSpeed};
        const float rest[6] = {d.maxLiftHardness, d.contactDamage, d.durationMin, d.durationMax, d.translationMin,
                               d.translationMax};
        EXPECT_EQ(std::string(d.name), r.name) << cat;
        for (int i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(got[i], r.f[i]) << r.name << " field " << i;
        EXPECT_FLOAT_EQ(d.terrainRate, r.terrainRate) << r.name;
        EXPECT_EQ(d.terrainBudget, r.terrainBudget) << r.name;
        // g[0] is field 9: f takes 0 to 6, terrainRate and terrainBudget 7 and 8.
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(rest[i], r.g[i]) << r.name << " field " << 9 + i;
    }
}
