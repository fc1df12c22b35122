// Where a new player may be put down: a column is safe only when no cave
// opens in its top three cells and no ravine crosses it, over the whole
// square the caller asks for.

#include "world/gen/GenMode.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace tevak2;

namespace {

constexpr uint32_t kSeed = 424242u;

// Which of the cells from the surface down is carved: [0] is the surface cell.
std::array<bool, 4> carvedFromTop(const WorldGen& g, int x, int z)
{
    const int h = g.terrainHeightAt(x, z);
    const bool ohio = g.biomeAt(x, z) == Biome::Ohio;
    std::array<bool, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = g.caveCarved(x, h - i, z, h, ohio);
    return out;
}

enum class Kind { MouthAtSurface, MouthOneDown, MouthTwoDown, CaveThreeDown, Ravine, Clean };

std::optional<Kind> kindOf(const WorldGen& g, int x, int z)
{
    const bool ravine = g.ravineColumn(x, z);
    const std::array<bool, 4> c = carvedFromTop(g, x, z);
    if (ravine)
        return c[0] || c[1] || c[2] ? std::nullopt : std::optional(Kind::Ravine);
    if (c[0] && !c[1] && !c[2])
        return Kind::MouthAtSurface;
    if (!c[0] && c[1] && !c[2])
        return Kind::MouthOneDown;
    if (!c[0] && !c[1] && c[2])
        return Kind::MouthTwoDown;
    if (!c[0] && !c[1] && !c[2])
        return c[3] ? Kind::CaveThreeDown : Kind::Clean;
    return std::nullopt;
}

// One column on its own: no ravine and nothing carved in its top three cells.
bool columnClear(const WorldGen& g, int x, int z)
{
    const std::array<bool, 4> c = carvedFromTop(g, x, z);
    return !g.ravineColumn(x, z) && !c[0] && !c[1] && !c[2];
}

bool squareClear(const WorldGen& g, int x, int z, int r)
{
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx)
            if (!columnClear(g, x + dx, z + dz))
                return false;
    return true;
}

struct Found {
    int x = 0, z = 0;
    bool seen = false;
};

TEST(SafeSpawnColumn, EachKindOfColumnByItsTopCells)
{
    WorldGen g(kSeed);
    std::array<Found, 6> found{};
    // Cave mouths open on higher ground only: a bounded scan over a wide patch.
    int missing = static_cast<int>(found.size());
    for (int z = -1536; z < 1536 && missing > 0; z += 3)
        for (int x = -1536; x < 1536 && missing > 0; x += 3) {
            const std::optional<Kind> k = kindOf(g, x, z);
            Found* f = k ? &found[static_cast<int>(*k)] : nullptr;
            if (f == nullptr || f->seen)
                continue;
            *f = {x, z, true};
            --missing;
        }

    struct Row {
        Kind kind;
        bool safe;
        const char* what;
    };
    const Row rows[] = {
        {Kind::MouthAtSurface, false, "a cave opening in the surface cell"},
        {Kind::MouthOneDown, false, "a cave one cell under the surface"},
        {Kind::MouthTwoDown, false, "a cave two cells under the surface"},
        {Kind::CaveThreeDown, true, "a cave only three cells down"},
        {Kind::Ravine, false, "a ravine column"},
        {Kind::Clean, true, "solid ground"},
    };
    WorldGen flat(kSeed, GenMode::Superflat);
    for (const Row& row : rows) {
        const Found& f = found[static_cast<int>(row.kind)];
        ASSERT_TRUE(f.seen) << row.what;
        EXPECT_EQ(g.safeOverworldSpawnColumn(f.x, f.z, 0), row.safe) << row.what << " at " << f.x << "," << f.z;
        // A negative reach is the column alone.
        EXPECT_EQ(g.safeOverworldSpawnColumn(f.x, f.z, -3), row.safe) << row.what;
        // Only the overworld has caves to fall down.
        EXPECT_TRUE(flat.safeOverworldSpawnColumn(f.x, f.z, 2)) << row.what;
    }

    // Around each unsafe column, on every side and corner, the square of each
    // reach is safe exactly when every column in it is clear.
    for (const Row& row : rows) {
        if (row.safe)
            continue;
        const Found& f = found[static_cast<int>(row.kind)];
        for (int dz = -3; dz <= 3; ++dz)
            for (int dx = -3; dx <= 3; ++dx)
                for (int r = 0; r <= 2; ++r)
                    EXPECT_EQ(g.safeOverworldSpawnColumn(f.x + dx, f.z + dz, r), squareClear(g, f.x + dx, f.z + dz, r))
                        << row.what << " offset " << dx << "," << dz << " reach " << r;
    }
}

} // namespace
