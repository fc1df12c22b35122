#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/SecondContent.h"
#include "world/themed/SecondPlacement.h"
#include "world/themed/TutorialWorld.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

// Count and digest of every cell of a chunk that is not air, with its state.
std::string themedChunkRow(const char* label, const Chunk& c)
{
    int cells = 0;
    uint64_t digest = 0xCBF29CE484222325ull;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const BlockId b = c.getBlock(x, y, z);
                const uint8_t s = c.getBlockState(x, y, z);
                if (b == BlockId::Air && s == 0)
                    continue;
                ++cells;
                for (const uint32_t v : {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z),
                                         static_cast<uint32_t>(b), static_cast<uint32_t>(s)}) {
                    digest ^= v;
                    digest *= 0x100000001B3ull;
                }
            }
    char text[160];
    std::snprintf(text, sizeof text, "%s chunk %d %d: %d cells, digest %016llx", label, c.pos().x, c.pos().z, cells,
                  static_cast<unsigned long long>(digest));
    return text;
}

int chunkOf(int v) { return static_cast<int>(std::floor(static_cast<float>(v) / 16.0f)); }

// One row for the generated chunks within `radius` chunks of a column.
std::string themedWindowRow(const std::string& label, const WorldGen& gen, int x, int z, int radius)
{
    std::string rows;
    for (int cz = chunkOf(z) - radius; cz <= chunkOf(z) + radius; ++cz)
        for (int cx = chunkOf(x) - radius; cx <= chunkOf(x) + radius; ++cx) {
            Chunk chunk({cx, cz});
            gen.generateChunk(chunk);
            rows += themedChunkRow(label.c_str(), chunk) + "\n";
        }
    return rows;
}

} // namespace

// The campus layout over every chunk it reaches, stamped into bare chunks so
// only the campus itself is held. A change detector over the recorded chunks.
TEST(BuiltLayoutThemed, TutorialCampusChunksRecord)
{
    BlockRegistry::init();
    const WorldGen gen(TutorialWorld::kSeed, GenMode::Overworld);
    std::ostringstream out;
    for (int cz = -5; cz <= 10; ++cz)
        for (int cx = -7; cx <= 6; ++cx) {
            // Full of sponge, which the campus never uses, so the air it carves shows.
            Chunk chunk({cx, cz});
            for (int y = 1; y < 256; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        chunk.setBlock(x, y, z, BlockId::Sponge);
            TutorialWorld::stamp(gen, chunk);
            out << themedChunkRow("campus", chunk) << "\n";
        }
    testsupport::expectMatchesRecord("themed_tutorial_campus", out.str());
}

// The island map on a coarse grid, and the chunks of the fixed places, each
// causeway's ends and middle, and the first rooms. A change detector over the
// recorded map and chunks.
TEST(BuiltLayoutThemed, LatteIslandsMapAndPlacesRecord)
{
    BlockRegistry::init();
    constexpr uint32_t seed = 0x1A77E5u;
    std::ostringstream out;
    const latte::MapBounds b = latte::mapBounds();
    out << "bounds " << b.minX << " " << b.minZ << " " << b.maxX << " " << b.maxZ << "\n";
    for (int z = b.minZ - 40; z <= b.maxZ + 40; z += 48) {
        out << "z " << z << ":";
        for (int x = b.minX - 40; x <= b.maxX + 40; x += 48) {
            const latte::LatteColumn c = latte::columnAt(seed, x, z);
            out << " " << c.letter << (c.land ? c.height : -c.height) << "/" << static_cast<int>(c.surface) << "/"
                << static_cast<int>(c.subsurface);
        }
        out << "\n";
    }
    for (int i = 0; i < latte::islandCount(); ++i) {
        const glm::ivec2 l = latte::islandLabelBlock(i);
        out << "island " << i << " " << latte::islandName(i) << " label " << l.x << " " << l.y << "\n";
        Chunk chunk({chunkOf(l.x), chunkOf(l.y)});
        latte::generate(chunk, seed);
        out << themedChunkRow(latte::islandName(i), chunk) << "\n";
    }
    struct Place {
        const char* name;
        glm::ivec3 at;
    };
    std::vector<Place> places = {{"arrival", latte::arrivalPoint(seed)},
                                 {"cage", latte::cageCenter(seed)},
                                 {"cage lock", latte::cageLockPos(seed)},
                                 {"crucible lift", latte::crucibleLiftPos(seed)}};
    for (const int n : {0, 1}) {
        const latte::Causeway c = latte::causeway(seed, n);
        out << "causeway " << n << " " << c.name << " " << c.startX << " " << c.startZ << " " << c.endX << " "
            << c.endZ << "\n";
        for (const float t : {0.0f, 0.5f, 1.0f}) {
            const int x = static_cast<int>(c.startX + (c.endX - c.startX) * t);
            const int z = static_cast<int>(c.startZ + (c.endZ - c.startZ) * t);
            places.push_back({"causeway", {x, 0, z}});
        }
    }
    int rooms = 0;
    for (int cz = -3; cz <= 3 && rooms < 4; ++cz)
        for (int cx = -3; cx <= 3 && rooms < 4; ++cx) {
            latte::Room r;
            if (!latte::roomAt(seed, cx, cz, r))
                continue;
            out << "room " << cx << " " << cz << ": " << r.x << " " << r.z << " " << r.halfX << " " << r.halfZ << " "
                << r.floorY << " " << r.height << " " << r.kind << "\n";
            places.push_back({"room", {r.x, r.floorY, r.z}});
            ++rooms;
        }
    // Rooms far out on both sides, seen from the chunks of their lower edges,
    // where a room reaches in from the cell beyond the chunk's own.
    for (const int cz : {-12, -11, 4})
        for (int cx = -14; cx <= 13; ++cx) {
            latte::Room r;
            if (!latte::roomAt(seed, cx, cz, r))
                continue;
            places.push_back({"far room x edge", {r.x - r.halfX, r.floorY, r.z}});
            places.push_back({"far room z edge", {r.x, r.floorY, r.z - r.halfZ}});
        }
    for (const Place& p : places) {
        out << p.name << " at " << p.at.x << " " << p.at.y << " " << p.at.z << "\n";
        Chunk chunk({chunkOf(p.at.x), chunkOf(p.at.z)});
        latte::generate(chunk, seed);
        out << themedChunkRow(p.name, chunk) << "\n";
    }
    testsupport::expectMatchesRecord("themed_latte_islands", out.str());
}

// The Second's zones, hazards and bridges on a grid crossing the origin, and
// the generated chunks of the nearest landmark of each kind from both sides.
// A change detector over the recorded grid and chunks.
TEST(BuiltLayoutThemed, SecondZonesAndLandmarksRecord)
{
    BlockRegistry::init();
    constexpr uint32_t seed = 4242u;
    std::ostringstream out;
    for (int z = -600; z <= 600; z += 40) {
        out << "z " << z << ":";
        for (int x = -600; x <= 600; x += 40) {
            const SecondContent::HazardSample h =
                SecondContent::hazardAt(seed, {static_cast<float>(x) + 0.5f, 70.0f, static_cast<float>(z) + 0.5f});
            out << " " << static_cast<int>(SecondContent::zoneAt(seed, x, z)) << "/" << static_cast<int>(h.flags)
                << (SecondContent::bridgeAt(seed, x, z) ? "b" : "");
        }
        out << "\n";
    }
    const WorldGen gen(seed, GenMode::Second);
    for (const char* kind : {"observatory", "crater", "library", "vault", "any"})
        for (const glm::ivec2 s : {glm::ivec2{0, 0}, glm::ivec2{-900, -700}}) {
            glm::ivec3 at{0};
            int k = -1;
            if (!SecondContent::nearestLandmark(seed, s.x, s.y, kind, at, &k)) {
                out << kind << " from " << s.x << " " << s.y << ": none\n";
                continue;
            }
            out << kind << " from " << s.x << " " << s.y << ": kind " << k << " at " << at.x << " " << at.y << " "
                << at.z << "\n";
            Chunk chunk({chunkOf(at.x), chunkOf(at.z)});
            gen.generateChunk(chunk);
            out << themedChunkRow(kind, chunk) << "\n";
        }
    for (int cz = -3; cz <= 2; ++cz)
        for (int cx = -3; cx <= 2; ++cx) {
            Chunk chunk({cx, cz});
            gen.generateChunk(chunk);
            out << themedChunkRow("ground", chunk) << "\n";
        }
    testsupport::expectMatchesRecord("themed_second_landmarks", out.str());
}

// Every terrain feature kind and every landmark kind of The Second, at the
// first cells of each kind found round the origin (negative cells first), with
// the generated chunks about them: several of each, since a feature can stand
// over open sky. A change detector over the recorded sites and chunks.
TEST(BuiltLayoutThemed, SecondFeatureAndLandmarkKindsRecord)
{
    BlockRegistry::init();
    constexpr uint32_t seed = 4242u;
    const WorldGen gen(seed, GenMode::Second);
    std::ostringstream out;
    for (int kind = 0; kind < SecondPlacement::kFeatureKinds; ++kind) {
        int found = 0;
        for (int cz = -12; cz <= 12 && found < 4; ++cz)
            for (int cx = -12; cx <= 12 && found < 4; ++cx) {
                const SecondPlacement::FeatureSite f = SecondPlacement::featureSite(seed, cx, cz);
                if (f.kind != kind)
                    continue;
                ++found;
                out << "feature " << kind << " at " << f.x << " " << f.z << " level " << f.level << "\n";
                out << themedWindowRow("feature " + std::to_string(kind), gen, f.x, f.z, 0);
            }
        EXPECT_EQ(found, 4) << "feature " << kind;
        // And the first site whose floating ground reaches just under its level,
        // where what the feature digs or lays meets the ground.
        bool grounded = false;
        for (int cz = -30; cz <= 30 && !grounded; ++cz)
            for (int cx = -30; cx <= 30 && !grounded; ++cx) {
                const SecondPlacement::FeatureSite f = SecondPlacement::featureSite(seed, cx, cz);
                if (f.kind != kind)
                    continue;
                Chunk chunk({chunkOf(f.x), chunkOf(f.z)});
                gen.generateChunk(chunk);
                const int lx = f.x - chunkOf(f.x) * 16;
                const int lz = f.z - chunkOf(f.z) * 16;
                if (chunk.getBlock(lx, f.level - 1, lz) == BlockId::Air &&
                    chunk.getBlock(lx, f.level - 2, lz) == BlockId::Air)
                    continue;
                grounded = true;
                out << "grounded feature " << kind << " at " << f.x << " " << f.z << " level " << f.level << "\n";
                out << themedChunkRow("grounded", chunk) << "\n";
            }
        out << "grounded feature " << kind << " found " << grounded << "\n";
    }
    for (int kind = 0; kind < SecondPlacement::kLandmarkKinds; ++kind) {
        int found = 0;
        for (int cz = -8; cz <= 8 && found < 2; ++cz)
            for (int cx = -8; cx <= 8 && found < 2; ++cx) {
                const SecondPlacement::LandmarkSite l = SecondPlacement::landmarkSite(seed, cx, cz);
                if (l.kind != kind)
                    continue;
                ++found;
                out << "landmark " << kind << " at " << l.x << " " << l.z << " level " << l.level << "\n";
                out << themedWindowRow("landmark " + std::to_string(kind), gen, l.x, l.z, 1);
            }
        EXPECT_EQ(found, 2) << "landmark " << kind;
    }
    testsupport::expectMatchesRecord("themed_second_kinds", out.str());
}
