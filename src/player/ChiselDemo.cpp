/*
 * Fills 16 by 16 by 16 grids of palette indices and hands them to the world as carved cells. Each
 * shape function passes a filler to stampChiselCell, which owns the volume and its palette, so a
 * shape only has to choose an index per sub-cell. stampChiselShowroom clears its pad before it
 * places anything, because clearing later would wipe the shapes. The sphere is the one shape that
 * spans several cells.
 */
#include "player/ChiselDemo.h"

#include "world/Chisel.h"
#include "world/World.h"
#include "world/dynamics/ChiselCarving.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr BlockId kStampPalette[] = {BlockId::Air, BlockId::Stone, BlockId::BlockOfGold, BlockId::Planks,
                                     BlockId::Obsidian};

} // namespace

void stampChiselCell(World& world, const glm::ivec3& cell, const ChiselFiller& filler)
{
    BitVolume v;
    v.palette.assign(std::begin(kStampPalette), std::end(kStampPalette));
    // Every index starts at 0, air, so a filler may write just the filled sub-cells, as the stairs
    // do.
    v.bits.assign(BitVolume::kBits, 0);
    filler(v.bits);
    v.rebuild();
    world.setChisel(cell.x, cell.y, cell.z, std::move(v), 1);
}

void chiselDemoSphere(World& world, const glm::ivec3& cell, const glm::vec3& centre)
{
    stampChiselCell(world, cell, [&](std::vector<uint8_t>& bits) {
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    // The half offset samples the middle of the sub-cell: x = 0 lies at cell.x +
                    // 0.03125 and x = 15 at cell.x + 0.96875. Working in world units lets
                    // neighbouring cells meet on one sphere without a seam.
                    const glm::vec3 sub = glm::vec3(cell) + (glm::vec3(x, y, z) + 0.5f) / 16.0f;
                    const glm::vec3 d = sub - centre;
                    const float r = glm::length(d);
                    uint8_t i = 1;
                    // The cut is tested before the core, so it slices through the gold too. Past
                    // it, gold fills radii below 0.6 and stone the rest up to 1.45.
                    if ((d.z < -0.15f && d.x < 0.15f) || r > 1.45f)
                        i = 0;
                    else if (r < 0.6f)
                        i = 2;
                    bits[static_cast<size_t>(BitVolume::index(x, y, z))] = i;
                }
    });
}

void chiselDemoStairs(World& world, const glm::ivec3& cell)
{
    stampChiselCell(world, cell, [](std::vector<uint8_t>& bits) {
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z) {
                // Four steps, 16, 12, 8 and 4 sub-cells tall, descending towards +z.
                const int height = 16 - 4 * (z / 4);
                // At z = 5 the height is 12, so y from 0 to 11 is filled and the rest stays air.
                if (y >= height)
                    continue;
                for (int x = 0; x < 16; ++x)
                    bits[static_cast<size_t>(BitVolume::index(x, y, z))] = 1;
            }
    });
}

void chiselDemoCheckerboard(World& world, const glm::ivec3& cell)
{
    stampChiselCell(world, cell, [](std::vector<uint8_t>& bits) {
        // Checks are 4 sub-cells wide: (0, 0, 0) sums to 0 and becomes obsidian, (4, 0, 0) sums to
        // 1 and becomes planks.
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    bits[static_cast<size_t>(BitVolume::index(x, y, z))] =
                        (x / 4 + y / 4 + z / 4) % 2 == 0 ? 4 : 3;
    });
}

void stampChiselShowroom(World& world, int cx, int by, int cz)
{
    for (int x = cx - 10; x <= cx + 10; ++x)
        for (int z = cz - 10; z <= cz + 10; ++z) {
            for (int y = by + 1; y <= by + 8; ++y)
                world.setBlock(x, y, z, BlockId::Air);
            world.setBlock(x, by, z, BlockId::Grass);
            world.setBlock(x, by - 1, z, BlockId::Dirt);
        }
    // The half offsets put the centre in the middle of a cell, so the radius of 1.45 fits the 1.5
    // that three cells give each way. The lowest layer is then by + 1, resting on the grass.
    const glm::vec3 centre{static_cast<float>(cx) + 0.5f, static_cast<float>(by) + 2.5f, static_cast<float>(cz) + 4.5f};
    const glm::ivec3 core{static_cast<int>(std::floor(centre.x)), static_cast<int>(std::floor(centre.y)),
                          static_cast<int>(std::floor(centre.z))};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                chiselDemoSphere(world, core + glm::ivec3(dx, dy, dz), centre);
    chiselDemoStairs(world, {cx - 3, by + 1, cz + 1});
    chiselDemoCheckerboard(world, {cx + 3, by + 1, cz + 1});
    const glm::ivec3 grooved{cx, by + 1, cz - 2};
    world.setBlock(grooved.x, grooved.y, grooved.z, BlockId::Grass);
    // Strokes at gx 0, 4, 8 and 12 cut the block set just above, so it has to be in place first.
    for (int gx = 0; gx < 16; gx += 4)
        Chisel::stroke(world, {grooved, {gx, 12, 4}, 4}, BlockId::Air, false);
}

} // namespace tevak2
