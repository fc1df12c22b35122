#pragma once

#include "world/Noise.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdint>

namespace tevak2::gen {

// The overhang density field sampled every 4 blocks in x and z and every 8 in
// y, read back by trilinear interpolation. Lives on the stack: one per column
// probe, one per generated chunk.
class DensityLattice {
public:
    // Room for a chunk's 16 x 16 columns and the tallest overhang range.
    static constexpr int kMaxSamples = 6 * 6 * 36;

    // Samples the lattice cells covering x0..x1, z0..z1, y0..y1 (inclusive).
    // False, with nothing sampled, when the range needs more than kMaxSamples.
    bool build(const NoiseLayer& noise, int x0, int x1, int z0, int z1, int y0, int y1)
    {
        m_lx0 = x0 >> 2;
        m_lz0 = z0 >> 2;
        m_ly0 = y0 >> 3;
        m_nx = (x1 >> 2) - m_lx0 + 2;
        m_nz = (z1 >> 2) - m_lz0 + 2;
        m_ny = (y1 >> 3) - m_ly0 + 2;
        if (m_nx <= 0 || m_nz <= 0 || m_ny <= 0 || m_nx * m_nz * m_ny > kMaxSamples)
            return false;
        for (int i = 0; i < m_ny; ++i) {
            float y = 0.7f * static_cast<float>(8 * (m_ly0 + i));
            for (int j = 0; j < m_nz; ++j) {
                float z = static_cast<float>(int64_t{4} * (m_lz0 + j));
                for (int k = 0; k < m_nx; ++k)
                    m_samples[k + m_nx * (j + m_nz * i)] = noise.sample(static_cast<float>(int64_t{4} * (m_lx0 + k)), y, z);
            }
        }
        return true;
    }

    // Interpolated along x, then z, then y. The cell must lie inside the built range.
    float density(int x, int y, int z) const
    {
        int k = (x >> 2) - m_lx0;
        int j = (z >> 2) - m_lz0;
        int i = (y >> 3) - m_ly0;
        float fx = static_cast<float>(x & 3) / 4.0f;
        float fy = static_cast<float>(y & 7) / 8.0f;
        float fz = static_cast<float>(z & 3) / 4.0f;
        auto at = [&](int ii, int jj, int kk) { return m_samples[kk + m_nx * (jj + m_nz * ii)]; };
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        float c00 = lerp(at(i, j, k), at(i, j, k + 1), fx);
        float c01 = lerp(at(i, j + 1, k), at(i, j + 1, k + 1), fx);
        float c10 = lerp(at(i + 1, j, k), at(i + 1, j, k + 1), fx);
        float c11 = lerp(at(i + 1, j + 1, k), at(i + 1, j + 1, k + 1), fx);
        return lerp(lerp(c00, c01, fz), lerp(c10, c11, fz), fy);
    }

    // One column of the field: the x-z interpolation of every lattice row
    // done once, so that each cell is one lerp along y. Gives exactly what
    // density gives for the column's cells.
    class Column {
    public:
        Column(const DensityLattice& lattice, int x, int z) : m_ly0(lattice.m_ly0), m_ny(lattice.m_ny)
        {
            int k = (x >> 2) - lattice.m_lx0;
            int j = (z >> 2) - lattice.m_lz0;
            float fx = static_cast<float>(x & 3) / 4.0f;
            float fz = static_cast<float>(z & 3) / 4.0f;
            for (int i = 0; i < m_ny; ++i) {
                auto at = [&](int jj, int kk) { return lattice.m_samples[kk + lattice.m_nx * (jj + lattice.m_nz * i)]; };
                m_rows[i] = lerp(lerp(at(j, k), at(j, k + 1), fx), lerp(at(j + 1, k), at(j + 1, k + 1), fx), fz);
            }
        }

        float density(int /*x*/, int y, int /*z*/) const
        {
            int i = (y >> 3) - m_ly0;
            return lerp(m_rows[i], m_rows[i + 1], static_cast<float>(y & 7) / 8.0f);
        }

    private:
        static float lerp(float a, float b, float t) { return a + (b - a) * t; }

        int m_ly0, m_ny;
        float m_rows[kMaxSamples / 4];
    };

private:
    int m_lx0 = 0, m_lz0 = 0, m_ly0 = 0;
    int m_nx = 0, m_nz = 0, m_ny = 0;
    float m_samples[kMaxSamples];
};

// The same field for a single column, sampled one lattice row at a time as
// the column scan reaches it: a column probe usually stops within a few rows
// of the top. Reads exactly the lattice points DensityLattice reads.
class ColumnLattice {
public:
    ColumnLattice(const NoiseLayer& noise, int x, int z, int y0, int y1)
        : m_noise(noise), m_lx0(x >> 2), m_lz0(z >> 2), m_ly0(y0 >> 3), m_ny((y1 >> 3) - (y0 >> 3) + 2)
    {
    }

    float density(int x, int y, int z)
    {
        int k = (x >> 2) - m_lx0;
        int j = (z >> 2) - m_lz0;
        int i = (y >> 3) - m_ly0;
        fill(i);
        fill(i + 1);
        float fx = static_cast<float>(x & 3) / 4.0f;
        float fy = static_cast<float>(y & 7) / 8.0f;
        float fz = static_cast<float>(z & 3) / 4.0f;
        auto at = [&](int ii, int jj, int kk) { return m_samples[kk + 2 * (jj + 2 * ii)]; };
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        float c00 = lerp(at(i, j, k), at(i, j, k + 1), fx);
        float c01 = lerp(at(i, j + 1, k), at(i, j + 1, k + 1), fx);
        float c10 = lerp(at(i + 1, j, k), at(i + 1, j, k + 1), fx);
        float c11 = lerp(at(i + 1, j + 1, k), at(i + 1, j + 1, k + 1), fx);
        return lerp(lerp(c00, c01, fz), lerp(c10, c11, fz), fy);
    }

private:
    static constexpr int kMaxRows = 40;

    void fill(int i)
    {
        if (i < 0 || i >= m_ny || i >= kMaxRows || (m_filled >> i) & 1u)
            return;
        float y = 0.7f * static_cast<float>(8 * (m_ly0 + i));
        for (int j = 0; j < 2; ++j) {
            // 64-bit: the last lattice cell of the 32-bit world ends past 2^31.
            float z = static_cast<float>(int64_t{4} * (m_lz0 + j));
            for (int k = 0; k < 2; ++k)
                m_samples[k + 2 * (j + 2 * i)] = m_noise.sample(static_cast<float>(int64_t{4} * (m_lx0 + k)), y, z);
        }
        m_filled |= uint64_t(1) << i;
    }

    const NoiseLayer& m_noise;
    int m_lx0, m_lz0, m_ly0, m_ny;
    uint64_t m_filled = 0;
    float m_samples[4 * kMaxRows];
};

// Overhang range of a column whose river-carved surface is s.
inline int overhangTop(int s) { return std::min(s, 222) + 26; }
inline int overhangBottom(int s) { return std::max(s, 23) - 22; }

// A cell is solid when this is above 0: solid ground deep down, open air high
// up, and the density field shaping the band in between.
template <class Lattice>
inline float overhangValue(Lattice& lattice, int x, int y, int z, int s, float amp)
{
    int dy = y - s;
    int depth = s - y;
    return static_cast<float>(depth) * (dy > 0 ? 0.34f : 0.2f)
         + amp * lattice.density(x, y, z) * (1.0f - WorldGen::smoothstep(static_cast<float>(dy - 6) / 20.0f))
               * (1.0f - WorldGen::smoothstep(static_cast<float>(depth - 6) / 16.0f));
}

// The topmost solid cell of an overhang column: always solid more than 21
// below s, never more than 25 above it; bottom - 1 when nothing qualifies.
template <class Lattice>
inline int overhangColumnHeight(Lattice& lattice, int x, int z, int s, float amp)
{
    int top = overhangTop(s);
    int bottom = overhangBottom(s);
    for (int y = top; y >= bottom; --y) {
        int dy = y - s;
        if (dy < -21)
            return y;
        if (dy > 25)
            continue;
        if (overhangValue(lattice, x, y, z, s, amp) > 0.0f)
            return y;
    }
    return bottom - 1;
}

} // namespace tevak2::gen
