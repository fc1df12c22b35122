/*
 * Gives decoration passes clipped access to one chunk, plus a leaf layer and a smooth noise built
 * on hashed lattice corners. Callers work in world coordinates; Stamper tests the range first and
 * only then subtracts the chunk's origin, so a feature crossing a border can be replayed in each
 * chunk it touches.
 */
#include "world/gen/DecorFrame.h"

#include "world/Chunk.h"
#include "world/gen/GenMath.h"

namespace tevak2::decor {
namespace {

// The fraction inside a cell is already in [0, 1).
float smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

Stamper::Stamper(Chunk& target) : chunk(target), x0(target.pos().x * 16), z0(target.pos().z * 16) {}

BlockId Stamper::block(int x, int y, int z) const
{
    return contains(x, y, z) ? chunk.getBlock(x - x0, y, z - z0) : BlockId::Air;
}

// Outside the chunk this is false although block reports Air there, so putIfAir and putTree need
// no range test of their own.
bool Stamper::isAir(int x, int y, int z) const
{
    // An empty section reads as air through getBlock as well.
    return contains(x, y, z) && chunk.getBlock(x - x0, y, z - z0) == BlockId::Air;
}

void Stamper::put(int x, int y, int z, BlockId id)
{
    if (contains(x, y, z))
        chunk.setBlock(x - x0, y, z - z0, id);
}

void Stamper::putIfAir(int x, int y, int z, BlockId id)
{
    if (isAir(x, y, z))
        chunk.setBlock(x - x0, y, z - z0, id);
}

void Stamper::putState(int x, int y, int z, uint8_t state)
{
    if (contains(x, y, z))
        chunk.setBlockState(x - x0, y, z - z0, state);
}

void Stamper::putTree(int x, int y, int z, BlockId id, bool)
{
    // Leaving early also protects the state byte, so a block already standing there is never
    // marked as natural wood.
    if (!isAir(x, y, z))
        return;
    chunk.setBlock(x - x0, y, z - z0, id);
    chunk.setBlockState(x - x0, y, z - z0, naturalTreeMark);
}

void leafRing(Stamper& st, int x, int y, int z, int r, BlockId id)
{
    if (r < 0 || y > 255)
        return;
    for (int dz = -r; dz <= r; ++dz) {
        for (int dx = -r; dx <= r; ++dx) {
            // Radius 2 places at most 21 cells instead of 25, while radius 1 keeps its full square
            // of 9.
            if (r >= 2 && (dx == r || dx == -r) && (dz == r || dz == -r))
                continue;
            st.putTree(x + dx, y, z + dz, id);
        }
    }
}

float cellValueNoise(uint32_t key, int cellSize, int x, int z)
{
    const int ix = gen::floorDiv(x, cellSize);
    const int iz = gen::floorDiv(z, cellSize);
    const float size = static_cast<float>(cellSize);
    // The second modulo brings negative remainders into range: x = -3 with size 16 gives 13,
    // matching cell -1 from floorDiv.
    const float fx = smooth(static_cast<float>(((x % cellSize) + cellSize) % cellSize) / size);
    const float fz = smooth(static_cast<float>(((z % cellSize) + cellSize) % cellSize) / size);
    auto corner = [&](int i, int j) { return static_cast<float>(cellHash(key, i, j) & 0xFFFFu) / 65535.0f; };
    const float a = corner(ix, iz) + (corner(ix + 1, iz) - corner(ix, iz)) * fx;
    const float b = corner(ix, iz + 1) + (corner(ix + 1, iz + 1) - corner(ix, iz + 1)) * fx;
    return a + (b - a) * fz;
}

} // namespace tevak2::decor
