#include "world/gen/RiverGraph.h"
#include "world/gen/RiverGraphImpl.h"

#include "world/PngFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

namespace tevak2 {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kOcean{18, 49, 82};
constexpr Rgb kOutlet{245, 190, 52};
constexpr Rgb kWaterfall{235, 245, 255};
constexpr Rgb kConfluence{244, 80, 186};
constexpr Rgb kSource{72, 238, 120};
constexpr Rgb kMainRiver{38, 117, 220};
constexpr Rgb kCreek{38, 145, 220};
constexpr Rgb kLake{35, 157, 205};

// The export holds at most this many basins: every cell of its square when
// they fit, else the row of cells being drawn, so a huge square neither keeps
// all its basins in memory nor rebuilds a cell for every pixel row. Rows
// wider than this are drawn from the ordinary caches; each of their cells
// then spans few pixel rows.
constexpr int64_t kMaxHeldCells = 256;

int64_t floorDiv64(int64_t v, int64_t d)
{
    int64_t q = v / d;
    return (v % d != 0 && v < 0) ? q - 1 : q;
}

int clampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

bool RiverGraph::exportMap(const std::string& path, int centerX, int centerZ, int radius, int size) const
{
    size = std::clamp(size, 128, 2048);
    const int64_t R = std::max(radius, 128);
    const int64_t left = static_cast<int64_t>(centerX) - R;
    const int64_t top = static_cast<int64_t>(centerZ) - R;

    // Keep the basins of the area alive while the rows are drawn, so the map
    // never rebuilds a cell that the recent list has let go.
    const int64_t cx0 = floorDiv64(floorDiv64(left, 64), 48);
    const int64_t cx1 = floorDiv64(floorDiv64(static_cast<int64_t>(centerX) + R, 64), 48);
    const int64_t cz0 = floorDiv64(floorDiv64(top, 64), 48);
    const int64_t cz1 = floorDiv64(floorDiv64(static_cast<int64_t>(centerZ) + R, 64), 48);
    std::vector<std::shared_ptr<const Basin>> held;
    auto holdRow = [&](int64_t cz) {
        for (int64_t cx = cx0; cx <= cx1; ++cx) {
            std::shared_ptr<const Basin> b = impl_->basinFor(clampToInt(3072 * cx + 32), clampToInt(3072 * cz + 32));
            if (b && std::find(held.begin(), held.end(), b) == held.end())
                held.push_back(std::move(b));
        }
    };
    const bool holdAll = (cx1 - cx0 + 1) * (cz1 - cz0 + 1) <= kMaxHeldCells;
    const bool holdBands = !holdAll && cx1 - cx0 + 1 <= kMaxHeldCells;
    if (holdAll) {
        for (int64_t cz = cz0; cz <= cz1; ++cz)
            holdRow(cz);
    }
    int64_t heldBand = INT64_MIN;

    const size_t n = static_cast<size_t>(size);
    std::vector<uint8_t> pixels(n * n * 3, 0);
    const double span = 2.0 * static_cast<double>(R);
    for (int r = 0; r < size; ++r) {
        const int z = clampToInt(top + static_cast<int64_t>(span * (r + 0.5) / size));
        const int64_t band = floorDiv64(floorDiv64(z, 64), 48);
        if (holdBands && band != heldBand) {
            held.clear();
            holdRow(band);
            heldBand = band;
        }
        for (int c = 0; c < size; ++c) {
            const int x = clampToInt(left + static_cast<int64_t>(span * (c + 0.5) / size));
            const RiverSample s = sample(x, z);
            Rgb px;
            if (impl_->continentFn(x, z) < -0.14f) {
                px = kOcean;
            } else {
                const int d = impl_->heightFn(x, z) - impl_->seaLevel;
                const int v = d < -4 ? 50 : std::min(2 * d, 87) + 58;
                px = {static_cast<uint8_t>(v), static_cast<uint8_t>(v + 24), static_cast<uint8_t>(v)};
            }
            if (s.valley > 0.0f) {
                px.r = static_cast<uint8_t>((1.0f - 0.35f * s.valley) * px.r);
                px.g = static_cast<uint8_t>((1.0f - 0.25f * s.valley) * px.g);
            }
            if (s.feature == 1) {
                if (s.outlet)
                    px = kOutlet;
                else if (s.waterfall)
                    px = kWaterfall;
                else if (s.confluence)
                    px = kConfluence;
                else if (s.source)
                    px = kSource;
                else
                    px = s.order >= 2 ? kMainRiver : kCreek;
            } else if (s.feature == 2) {
                px = kLake;
            }
            uint8_t* out = &pixels[(static_cast<size_t>(r) * n + static_cast<size_t>(c)) * 3];
            out[0] = px.r;
            out[1] = px.g;
            out[2] = px.b;
        }
    }

    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    return writePngFile(path, size, size, 3, pixels.data(), size * 3);
}

} // namespace tevak2
