#pragma once

// Small helpers shared by the terrain generator's sources.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tevak2::gen {

// Rounds toward minus infinity, so cell indices run on across zero.
inline int floorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Heights round to the nearest integer, halves away from zero.
inline int roundHalfAway(float v)
{
    return static_cast<int>(std::round(v));
}

inline float clampf(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline int clampi(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The first value's 32-bit pattern in the high half, the second's in the low half.
inline uint64_t pairKey(int a, int b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Special regions sit on 640-block cells with their centre 170 to 469 blocks
// into the cell on each axis. Squared distance from a point to the square of
// possible centres of a cell: no centre of that cell can lie nearer.
constexpr int kRegionCell = 640;
inline float regionCentreBoxDistance2(float px, float pz, int cellX, int cellZ)
{
    // 64-bit: the cells beside the last one begin past 2^31.
    const int64_t cx = int64_t{kRegionCell} * cellX, cz = int64_t{kRegionCell} * cellZ;
    float x0 = static_cast<float>(cx + 170), x1 = static_cast<float>(cx + 469);
    float z0 = static_cast<float>(cz + 170), z1 = static_cast<float>(cz + 469);
    float dx = px < x0 ? x0 - px : (px > x1 ? px - x1 : 0.0f);
    float dz = pz < z0 ? z0 - pz : (pz > z1 ? pz - z1 : 0.0f);
    return dx * dx + dz * dz;
}

// Memo slot: the top bits of a Fibonacci hash of the key.
template <int Bits>
inline uint32_t memoSlot(uint64_t key)
{
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
}

// A zeroed table of N entries owned by the calling thread: built on its first
// use and freed when the thread ends. Each memo has its own Entry type, so no
// two memos share a table.
template <class Entry, size_t N>
inline Entry* threadMemo()
{
    thread_local std::unique_ptr<Entry[]> table;
    Entry* t = table.get();
    if (!t) {
        table = std::make_unique<Entry[]>(N);
        t = table.get();
    }
    return t;
}

} // namespace tevak2::gen
