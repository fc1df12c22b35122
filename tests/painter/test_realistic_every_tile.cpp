// The realistic pack's picture of every tile of the classic atlas. The family rules
// branch on what each source holds (its greens, its alpha, its chroma), so the first
// tile of a family is not enough: every tile is written as a row of band hashes.

#include "painter/RealisticTextures.h"
#include "painter/TilePainter.h"
#include "render/AtlasBuilder.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::realistic_every_tile {

TEST(RealisticEveryTile, EveryTileOfTheAtlasMakesItsRecordedPicture)
{
    const std::vector<std::string> names = AtlasBuilder::blockTileNames();
    std::vector<uint8_t> classic(static_cast<size_t>(kTileCount) * 1024, 0);
    for (int t = 0; t < kTileCount; ++t)
        paintTile(classic, static_cast<Tile>(t));
    const std::vector<uint8_t> real = synthesizeRealisticAtlas(classic, names, kTileCount, 1);
    const size_t layerBytes = static_cast<size_t>(kRealisticPixels) * 4;
    ASSERT_EQ(real.size(), static_cast<size_t>(kTileCount) * layerBytes);
    std::ostringstream out;
    uint64_t unnamed = testsupport::kRecordHashStart;
    for (int t = 0; t < kTileCount; ++t) {
        const uint8_t* layer = real.data() + static_cast<size_t>(t) * layerBytes;
        const bool named = t < static_cast<int>(names.size()) && !names[t].empty();
        if (!named) {
            unnamed = testsupport::recordHash(layer, layerBytes, unnamed);
            continue;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4d %-28s", t, names[t].c_str());
        out << buf;
        // Four bands of 32 rows: a change names the part of the picture it moved.
        for (int band = 0; band < 4; ++band) {
            const uint64_t h = testsupport::recordHash(layer + band * layerBytes / 4, layerBytes / 4);
            std::snprintf(buf, sizeof buf, " %08x", static_cast<unsigned>(h & 0xffffffffu));
            out << buf;
        }
        out << "\n";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "unnamed layers %016llx\n", static_cast<unsigned long long>(unnamed));
    out << buf;
    testsupport::expectMatchesRecord("realistic_every_tile", out.str());
}

} // namespace tevak2::realistic_every_tile
