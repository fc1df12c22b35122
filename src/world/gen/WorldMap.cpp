/*
 * Renders a square of the world as a top-down PNG and prints a short terrain report to stdout.
 * Worker threads first sample surface height and biome once per pixel into two shared arrays.
 * After they are joined, one thread reads those arrays to find the steepest step, tally biome
 * shares and shade the pixels. Shading looks at neighbouring heights, so sampling must be complete
 * before it starts.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/GenMath.h"

#include "world/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

struct MapColor {
    Biome biome;
    float r, g, b;
};

// Biomes without a row are drawn in the loud magenta of kUnmapped.
constexpr MapColor kBiomeMapColors[] = {
    {Biome::Ocean, 0.16f, 0.36f, 0.66f},
    {Biome::Beach, 0.90f, 0.84f, 0.58f},
    {Biome::Plains, 0.52f, 0.72f, 0.32f},
    {Biome::Forest, 0.20f, 0.48f, 0.18f},
    {Biome::Desert, 0.94f, 0.70f, 0.30f},
    {Biome::Mountains, 0.56f, 0.54f, 0.52f},
    {Biome::Ohio, 0.62f, 0.26f, 0.58f},
    {Biome::BlankRoom, 1.00f, 1.00f, 1.00f},
    {Biome::Snowy, 0.90f, 0.94f, 0.98f},
    {Biome::Jungle, 0.10f, 0.56f, 0.10f},
    {Biome::PurpleIce, 0.66f, 0.52f, 0.92f},
    {Biome::RudovovTrashHeap, 0.40f, 0.42f, 0.10f},
    {Biome::TevakCreek, 0.30f, 0.62f, 0.46f},
    {Biome::DeepOcean, 0.06f, 0.16f, 0.42f},
    {Biome::KelpForest, 0.08f, 0.34f, 0.36f},
    {Biome::CoralReef, 0.22f, 0.66f, 0.74f},
    {Biome::River, 0.20f, 0.52f, 0.90f},
    {Biome::SulfurSea, 0.46f, 0.66f, 0.22f},
    {Biome::Taiwan, 0.44f, 0.80f, 0.60f},
    {Biome::RedCap, 0.80f, 0.12f, 0.14f},
    {Biome::SakuraForest, 0.94f, 0.62f, 0.78f},
    {Biome::Lake, 0.18f, 0.58f, 0.82f},
    {Biome::Dodivuv, 0.86f, 0.80f, 0.20f},
    {Biome::AshfallMoor, 0.50f, 0.48f, 0.44f},
    {Biome::Taiga, 0.18f, 0.38f, 0.30f},
    {Biome::BirchForest, 0.42f, 0.62f, 0.26f},
    {Biome::Savanna, 0.74f, 0.70f, 0.34f},
    {Biome::Swamp, 0.24f, 0.36f, 0.22f},
    {Biome::Meadow, 0.60f, 0.80f, 0.42f},
    {Biome::Volcanic, 0.36f, 0.20f, 0.16f},
};
// Pins the row count: adding or dropping a row fails the build until this number is changed too.
static_assert(std::size(kBiomeMapColors) == 30);
constexpr MapColor kUnmapped{Biome::COUNT, 0.9f, 0.1f, 0.9f};

// Linear scan run once per pixel; the returned reference points at a constant with static
// lifetime, so callers may hold it.
const MapColor& mapColor(uint8_t biome)
{
    for (const MapColor& c : kBiomeMapColors) {
        if (static_cast<uint8_t>(c.biome) == biome)
            return c;
    }
    return kUnmapped;
}

// Truncates, then clamps: 0.5 gives 127, and a channel brightened past 1.0 saturates at 255
// instead of wrapping.
uint8_t channelByte(float v)
{
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255.0f), 0, 255));
}

// Column of the world a pixel stands for.
int pixelToBlock(int center, int radius, int index, double bpp)
{
    // Samples the middle of the pixel, hence the 0.5. With centre 0, radius 64 and 2 blocks per
    // pixel, index 0 lands on -63 and index 63 on 63. The 64-bit sum keeps centre minus radius
    // from overflowing an int.
    return static_cast<int>(static_cast<int64_t>(center) - radius
                            + static_cast<int64_t>(std::floor((index + 0.5) * bpp)));
}

} // namespace

// Covers radius blocks either side of the centre, x growing to the right and z downward. The
// report is printed before the file is written, so it appears even when the result is false.
bool WorldGen::exportWorldMap(const std::string& path, int centerX, int centerZ, int radius, int size) const
{
    size = std::clamp(size, 64, 4096);
    radius = std::max(radius, 64);
    // Blocks per pixel: radius 1024 at size 512 gives 4. Below 1, neighbouring pixels share a
    // column.
    const double bpp = 2.0 * radius / size;
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);

    // Builds the centre's river cell before the workers ask for it all at once.
    (void)riverSampleAt(centerX, centerZ);

    std::vector<int32_t> heights(count, 0);
    std::vector<uint8_t> biomes(count, 0);
    unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp still leaves one
    // worker.
    const int workers = static_cast<int>(std::clamp(hw, 1u, 16u));
    // Each call writes only the elements of its own rows, so the bands need no lock.
    auto fillRows = [&](int row0, int row1) {
        for (int r = row0; r < row1; ++r) {
            int z = pixelToBlock(centerZ, radius, r, bpp);
            for (int c = 0; c < size; ++c) {
                int x = pixelToBlock(centerX, radius, c, bpp);
                size_t at = static_cast<size_t>(r) * size + c;
                heights[at] = surfaceHeight(x, z);
                biomes[at] = static_cast<uint8_t>(biomeAt(x, z));
            }
        }
    };
    {
        std::vector<std::thread> threads;
        // With the capacity reserved, emplace_back never reallocates, so a throw comes from
        // starting the thread and leaves the earlier ones intact for the join.
        threads.reserve(static_cast<size_t>(workers));
        for (int i = 0; i < workers; ++i) {
            // Multiplying before dividing makes bands meet exactly: size 100 with 16 workers gives
            // 0-6, 6-12, 12-18, 18-25 and so on up to 100.
            int row0 = i * size / workers;
            int row1 = (i + 1) * size / workers;
            try {
                threads.emplace_back(fillRows, row0, row1);
            } catch (const std::system_error&) {
                // No thread to be had: this band is drawn here instead.
                fillRows(row0, row1);
            }
        }
        for (std::thread& t : threads)
            t.join();
    }
    auto heightAt = [&](int r, int c) { return heights[static_cast<size_t>(r) * size + c]; };

    int best = 0;
    int sx = 0, sz = 0;
    for (int r = 1; r < size; ++r) {
        for (int c = 1; c < size; ++c) {
            int h = heightAt(r, c);
            // Compares with the left and upper pixels only, which still covers every adjacent pair
            // once apart from those within the first row or column. The step spans one pixel, so
            // it must be read against the printed blocks per pixel.
            int step = std::max(std::abs(h - heightAt(r, c - 1)), std::abs(h - heightAt(r - 1, c)));
            if (step > best) {
                best = step;
                sx = pixelToBlock(centerX, radius, c, bpp);
                sz = pixelToBlock(centerZ, radius, r, bpp);
            }
        }
    }
    RiverSample steepRiver = riverSampleAt(sx, sz);
    std::printf("  steepest step %d blocks at (%d,%d) in %s%s, %.2f blocks/pixel\n", best, sx, sz,
                biomeStats(biomeAt(sx, sz)).name,
                (steepRiver.valley > 0.0f || steepRiver.waterfall) ? " (river valley)" : "", bpp);

    constexpr int kBiomes = static_cast<int>(Biome::COUNT);
    int64_t shares[kBiomes] = {};
    for (uint8_t b : biomes) {
        if (b < kBiomes)
            ++shares[b];
    }
    for (int b = 0; b < kBiomes; ++b) {
        if (shares[b] > 0)
            std::printf("  %-22s %5.1f%%\n", biomeStats(static_cast<Biome>(b)).name,
                        static_cast<double>(shares[b]) * 100.0 / static_cast<double>(count));
    }

    std::vector<uint8_t> pixels(count * 3, 0);
    const float fbpp = static_cast<float>(bpp);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            size_t at = static_cast<size_t>(r) * size + c;
            const MapColor& base = mapColor(biomes[at]);
            int h = heights[at];
            float rgb[3] = {base.r, base.g, base.b};
            bool aquatic = biomes[at] < kBiomes && biomeStats(static_cast<Biome>(biomes[at])).aquatic;
            // The factor runs from 1.15 at height 62 or above down to 0.60 at 12 or below.
            if (aquatic) {
                // Deeper water is darker.
                float f = 1.15f - 0.55f * gen::clampf(static_cast<float>(62 - h) / 50.0f, 0.0f, 1.0f);
                for (float& v : rgb)
                    v *= f;
            } else {
                // High ground fades toward pale rock; slopes facing the light are brighter.
                float F = gen::clampf(static_cast<float>(h - 62) / 120.0f, 0.0f, 1.0f);
                // Squaring keeps low hills nearly untouched: height 122 mixes in about 11% of the
                // pale tone, 182 and above the full 45%.
                F = F * F * 0.45f;
                // In the first column or row the pixel is its own neighbour, so that direction
                // adds no slope.
                int hLeft = heightAt(r, std::max(c - 1, 0));
                int hUp = heightAt(std::max(r - 1, 0), c);
                // Dividing by blocks per pixel turns rises into slopes, so shading doesn't depend
                // on zoom. At 4 blocks per pixel, a rise of 2 from the left alone gives 1.45, the
                // upper limit.
                float shade = gen::clampf(
                    1.0f + 0.9f * (static_cast<float>(h - hLeft) / fbpp + static_cast<float>(h - hUp) / fbpp), 0.45f,
                    1.45f);
                for (float& v : rgb)
                    v = (0.92f * F + v * (1.0f - F)) * shade;
                // Darkens contour heights 78, 94, 110 and so on; the lower bound keeps 62 itself,
                // where the remainder is also 0, from being marked.
                if (h >= 71 && (h - 62) % 16 == 0) {
                    for (float& v : rgb)
                        v *= 0.86f;
                }
            }
            pixels[at * 3 + 0] = channelByte(rgb[0]);
            pixels[at * 3 + 1] = channelByte(rgb[1]);
            pixels[at * 3 + 2] = channelByte(rgb[2]);
        }
    }

    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code overload doesn't throw on a
    // filesystem error, and ec is not examined; the result comes from writePngFile alone.
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    return writePngFile(path, size, size, 3, pixels.data(), size * 3);
}

} // namespace tevak2
