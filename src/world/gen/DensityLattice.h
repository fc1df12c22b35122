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
        lx0_ = x0 >> 2;
        lz0_ = z0 >> 2;
        ly0_ = y0 >> 3;
        nx_ = (x1 >> 2) - lx0_ + 2;
        nz_ = (z1 >> 2) - lz0_ + 2;
        ny_ = (y1 >> 3) - ly0_ + 2;
        if (nx_ <= 0 || nz_ <= 0 || ny_ <= 0 || nx_ * nz_ * ny_ > kMaxSamples)
            return false;
        for (int i = 0; i < ny_; ++i) {
            float y = 0.7f * static_cast<float>(8 * (ly0_ + i));
            for (int j = 0; j < nz_; ++j) {
                float z = static_cast<float>(int64_t{4} * (lz0_ + j));
                for (int k = 0; k < nx_; ++k)
                    samples_[k + nx_ * (j + nz_ * i)] = noise.sample(static_cast<float>(int64_t{4} * (lx0_ + k)), y, z);
            }
        }
        return true;
    }

    // Interpolated along x, then z, then y. The cell must lie inside the built range.
    float density(int x, int y, int z) const
    {
        int k = (x >> 2) - lx0_;
        int j = (z >> 2) - lz0_;
        int i = (y >> 3) - ly0_;
        float fx = static_cast<float>(x & 3) / 4.0f;
        float fy = static_cast<float>(y & 7) / 8.0f;
        float fz = static_cast<float>(z & 3) / 4.0f;
        auto at = [&](int ii, int jj, int kk) { return samples_[kk + nx_ * (jj + nz_ * ii)]; };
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
        Column(const DensityLattice& lattice, int x, int z) : ly0_(lattice.ly0_), ny_(lattice.ny_)
        {
            int k = (x >> 2) - lattice.lx0_;
            int j = (z >> 2) - lattice.lz0_;
            float fx = static_cast<float>(x & 3) / 4.0f;
            float fz = static_cast<float>(z & 3) / 4.0f;
            for (int i = 0; i < ny_; ++i) {
                auto at = [&](int jj, int kk) { return lattice.samples_[kk + lattice.nx_ * (jj + lattice.nz_ * i)]; };
                rows_[i] = lerp(lerp(at(j, k), at(j, k + 1), fx), lerp(at(j + 1, k), at(j + 1, k + 1), fx), fz);
            }
        }

        float density(int /*x*/, int y, int /*z*/) const
        {
            int i = (y >> 3) - ly0_;
            return lerp(rows_[i], rows_[i + 1], static_cast<float>(y & 7) / 8.0f);
        }

    private:
        static float lerp(float a, float b, float t) { return a + (b - a) * t; }

        int ly0_, ny_;
        float rows_[kMaxSamples / 4];
    };

private:
    int lx0_ = 0, lz0_ = 0, ly0_ = 0;
    int nx_ = 0, nz_ = 0, ny_ = 0;
    float samples_[kMaxSamples];
};

// The same field for a single column, sampled one lattice row at a time as
// the column scan reaches it: a column probe usually stops within a few rows
// of the top. Reads exactly the lattice points DensityLattice reads.
class ColumnLattice {
public:
    ColumnLattice(const NoiseLayer& noise, int x, int z, int y0, int y1)
        : noise_(noise), lx0_(x >> 2), lz0_(z >> 2), ly0_(y0 >> 3), ny_((y1 >> 3) - (y0 >> 3) + 2)
    {
    }

    float density(int x, int y, int z)
    {
        int k = (x >> 2) - lx0_;
        int j = (z >> 2) - lz0_;
        int i = (y >> 3) - ly0_;
        fill(i);
        fill(i + 1);
        float fx = static_cast<float>(x & 3) / 4.0f;
        float fy = static_cast<float>(y & 7) / 8.0f;
        float fz = static_cast<float>(z & 3) / 4.0f;
        auto at = [&](int ii, int jj, int kk) { return samples_[kk + 2 * (jj + 2 * ii)]; };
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
        if (i < 0 || i >= ny_ || i >= kMaxRows || (filled_ >> i) & 1u)
            return;
        float y = 0.7f * static_cast<float>(8 * (ly0_ + i));
        for (int j = 0; j < 2; ++j) {
            // 64-bit: the last lattice cell of the 32-bit world ends past 2^31.
            float z = static_cast<float>(int64_t{4} * (lz0_ + j));
            for (int k = 0; k < 2; ++k)
                samples_[k + 2 * (j + 2 * i)] = noise_.sample(static_cast<float>(int64_t{4} * (lx0_ + k)), y, z);
        }
        filled_ |= uint64_t(1) << i;
    }

    const NoiseLayer& noise_;
    int lx0_, lz0_, ly0_, ny_;
    uint64_t filled_ = 0;
    float samples_[4 * kMaxRows];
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
