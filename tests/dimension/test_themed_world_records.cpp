/*
 * Turns the generators and rules of the themed worlds into text and hands each result to
 * expectMatchesRecord under its own name. Small helpers reduce a chunk to a checksum and a few
 * counts, and each test appends such rows to one string while it walks fixed seeds and ranges. The
 * string depends on the order of the loops, the number formats and the sample points, so changing
 * any of these alters the text even when the worlds stay the same. Results that arrive in no
 * promised order are gathered in sorted maps first. Block tables are set up at the start of the
 * tests that build chunks or a world.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/themed/GatewayFrames.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingCatch.h"
#include "world/themed/ScatlingContent.h"
#include "world/themed/SecondContent.h"
#include "world/themed/SecondPlacement.h"
#include "world/themed/TutorialWorld.h"

#include "../support/EntityTestWorld.h"
#include "../support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One FNV-1a style step on a whole 64-bit value instead of a byte: xor, then multiply, wrapping
// modulo 2 to the 64th. The order of calls matters, so folding 1 then 2 differs from 2 then 1.
uint64_t fold(uint64_t h, uint64_t v)
{
    return (h ^ v) * 0x100000001B3ull;
}

// Pads with zeros to sixteen digits so that checksums have one width. Sixteen characters and the
// terminator fit in the buffer.
std::string hex(uint64_t h)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Rounds to three decimals, so a smaller change in a float does not show: 0.12341 and 0.12344 both
// print as 0.123. snprintf cuts off text too long for the buffer and does not overrun it.
std::string f3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string cell(const glm::ivec3& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// A checksum of every cell and state, the count of non-air cells and the three
// commonest blocks.
std::string chunkRow(const Chunk& c)
{
    // Starts from a nonzero value because folding zeros into zero stays zero, which would hide how
    // many zero values came first.
    uint64_t h = 0xcbf29ce484222325ull;
    std::map<int, int> counts;
    int solid = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const BlockId b = c.getBlock(x, y, z);
                // Folds the block and then its state as two separate steps, so a changed state
                // shows in the checksum even where the counts of blocks stay the same.
                h = fold(fold(h, static_cast<uint16_t>(b)), c.getBlockState(x, y, z));
                ++counts[static_cast<int>(b)];
                solid += b != BlockId::Air;
            }
    std::vector<std::pair<int, int>> byCount(counts.begin(), counts.end());
    // The map lists ids in ascending order and the stable sort keeps that order among equal
    // counts. If blocks 3 and 7 both fill 10 cells, 3 is printed first on every run.
    std::stable_sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.second > b.second; });
    std::string row = hex(h) + " set " + std::to_string(solid) + " kinds " + std::to_string(counts.size());
    // Air is counted among the kinds and can be one of the three printed. A chunk of a single kind
    // prints just one pair, which is why the loop is bounded by the list's size.
    for (size_t i = 0; i < std::min<size_t>(3, byCount.size()); ++i)
        row += " " + std::to_string(byCount[i].first) + "x" + std::to_string(byCount[i].second);
    return row;
}

// Generates into a new chunk each time, so no cell from an earlier row can leak into this one.
std::string generatedRow(const WorldGen& gen, int cx, int cz)
{
    Chunk c(ChunkPos{cx, cz});
    gen.generateChunk(c);
    return "chunk " + std::to_string(cx) + "," + std::to_string(cz) + " " + chunkRow(c) + "\n";
}

} // namespace

// The whole campus written into blank chunks, every chunk it touches and one
// ring past it, then the course's rules over all their inputs.
TEST(ThemedWorldRecords, TutorialCampusAndCourse)
{
    BlockRegistry::init();
    const WorldGen gen(TutorialWorld::kSeed);
    std::string text;
    // Chunks -7 to 6 by -4 to 10 cover x -112 to 111 and z -64 to 175, which takes in the border
    // columns asked about further down.
    for (int cz = -4; cz <= 10; ++cz)
        for (int cx = -7; cx <= 6; ++cx) {
            Chunk c(ChunkPos{cx, cz});
            // A marker fill, so that the cells the campus clears show too.
            for (int y = 62; y <= 76; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c.setBlock(x, y, z, BlockId::Sponge);
            TutorialWorld::stamp(gen, c);
            // The marker fill is 15 layers of 256 cells, so a chunk the stamp leaves untouched
            // reads as 3840 set cells of sponge. Any other count or checksum shows that the stamp
            // wrote there.
            text += "stamp " + std::to_string(cx) + "," + std::to_string(cz) + " " + chunkRow(c) + "\n";
        }
    for (int stage = -1; stage <= 6; ++stage) {
        text += "stage " + std::to_string(stage) + " [" + TutorialWorld::stageTitle(stage) + "] [" +
                TutorialWorld::stageInstruction(stage) + "] next";
        // Counts through the sixteen combinations of the four booleans, one bit each: flags = 5
        // passes true, false, true, false. With four plank counts around 15, each stage yields 64
        // answers.
        for (int flags = 0; flags < 16; ++flags)
            for (int planks : {0, 14, 15, 16}) {
                const int next = TutorialWorld::nextStage(stage, flags & 1, flags & 2, flags & 4, flags & 8, planks);
                text += " " + std::to_string(next);
            }
        text += "\n";
    }
    for (int line = -1; line <= 4; ++line)
        text += "lesson " + std::to_string(line) + " " + TutorialWorld::finaleLessonLine(line) + "\n";
    text += "campus";
    // Each pair of neighbouring values straddles an edge, such as 96 and 97, so a border that
    // shifts by one block flips an answer.
    for (int x : {-97, -96, 96, 97})
        for (int z : {-49, -48, 150, 151})
            text += TutorialWorld::inCampus(x, z) ? " 1" : " 0";
    text += "\nbridge";
    for (int y : {65, 66, 67})
        for (int z : {14, 15, 17, 18})
            for (int x : {-3, -2, 2, 3})
                text += TutorialWorld::isBridgeBuildCell({x, y, z}) ? " 1" : " 0";
    text += "\nfinale";
    // Offsets are measured from (0.5, 56.5), the middle of the lesson area, with values just
    // inside and just outside 12 to pin down its reach.
    for (float dx : {-12.0f, -11.9f, 0.0f, 11.9f, 12.1f})
        for (float dz : {-12.1f, 0.0f, 11.9f})
            text += TutorialWorld::inFinaleLessonArea({0.5f + dx, 70.0f, 56.5f + dz}) ? " 1" : " 0";
    text += "\n";
    ContainerStore store;
    TutorialWorld::stockContainers(store);
    // Sorts the containers by their printed position, so the record does not depend on the order
    // in which the store visits them. The order is that of text, so "10,..." comes before "2,...".
    std::map<std::string, std::string> byCell;
    store.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        std::string row;
        // Empty slots are left out but the slot index is printed, so an item that moves to another
        // slot still changes the row. A container with no items keeps a line of its own.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].count != 0)
                row += " " + std::to_string(i) + ":" + std::to_string(slots[i].id) + "x" +
                       std::to_string(slots[i].count);
        byCell[cell(pos)] = row;
    });
    for (const auto& [at, row] : byCell)
        text += "container " + at + row + "\n";
    testsupport::expectMatchesRecord("tutorial_campus", text);
}

// The island map column by column on a coarse grid, its names and fixed
// places, the rooms and causeways, and the chunks around every place.
TEST(ThemedWorldRecords, LatteIslandsMapAndPlaces)
{
    BlockRegistry::init();
    std::string text;
    const latte::MapBounds b = latte::mapBounds();
    text += "bounds " + std::to_string(b.minX) + "," + std::to_string(b.minZ) + " " + std::to_string(b.maxX) + "," +
            std::to_string(b.maxZ) + "\n";
    for (uint32_t seed : {5u, 31337u}) {
        uint64_t columns = 0xcbf29ce484222325ull;
        int land = 0;
        std::map<char, int> letters;
        // Divides the map into about 97 by 61 samples. A width of 1000 gives 1000 / 97 = 10 blocks
        // per step, and the lower limit of 1 keeps a small map from giving a zero step that would
        // never end the loop.
        const int stepX = std::max(1, (b.maxX - b.minX) / 97);
        const int stepZ = std::max(1, (b.maxZ - b.minZ) / 61);
        // Starts and ends 8 blocks past the bounds, so what columnAt answers outside the map is
        // part of the checksum too.
        for (int z = b.minZ - 8; z < b.maxZ + 8; z += stepZ)
            for (int x = b.minX - 8; x < b.maxX + 8; x += stepX) {
                const latte::LatteColumn c = latte::columnAt(seed, x, z);
                // Packs the two blocks into one value, the surface in the upper 16 bits: surface 3
                // over subsurface 5 gives 3 * 65536 + 5 = 196613. The shore is folded in
                // thousandths, so finer changes go unseen.
                columns = fold(fold(fold(fold(fold(columns, c.land), static_cast<uint32_t>(c.height)), c.letter),
                                    static_cast<uint16_t>(c.surface) * 65536u + static_cast<uint16_t>(c.subsurface)),
                               static_cast<uint32_t>(c.shore * 1000.0f));
                land += c.land;
                ++letters[c.letter];
            }
        // One chunk where each letter of the map is first met, and one at its shore.
        std::map<std::string, bool> firstOf;
        for (int z = b.minZ; z < b.maxZ; z += 4 * stepZ)
            for (int x = b.minX; x < b.maxX; x += 4 * stepX) {
                const latte::LatteColumn c = latte::columnAt(seed, x, z);
                // A letter can give two entries, one plain and one with "shore" when the column's
                // shore value is above 0.5. Looking up a new key inserts false, so the first
                // meeting falls through and later ones are skipped.
                const std::string key = std::string(1, c.letter) + (c.shore > 0.5f ? "shore" : "");
                if (firstOf[key])
                    continue;
                firstOf[key] = true;
                Chunk chunk(ChunkPos{x >> 4, z >> 4});
                latte::generate(chunk, seed);
                text += "letter " + key + " at " + std::to_string(x) + "," + std::to_string(z) + " " + chunkRow(chunk) +
                        "\n";
            }
        text += "seed " + std::to_string(seed) + " columns " + hex(columns) + " land " + std::to_string(land);
        for (const auto& [l, n] : letters)
            text += " " + std::string(1, l) + std::to_string(n);
        text += "\n";
        // One map row across the middle, whole.
        const int midZ = (b.minZ + b.maxZ) / 2;
        text += "row";
        // Takes every fourth sample along the middle row and marks columns that are not land with
        // "~" after the height.
        for (int x = b.minX; x < b.maxX; x += 4 * stepX) {
            const latte::LatteColumn c = latte::columnAt(seed, x, midZ);
            text += " " + std::string(1, c.letter) + std::to_string(c.height) + (c.land ? "" : "~");
        }
        text += "\n";
        text += "arrival " + cell(latte::arrivalPoint(seed)) + " cage " + cell(latte::cageCenter(seed)) + " lock " +
                cell(latte::cageLockPos(seed)) + " lift " + cell(latte::crucibleLiftPos(seed)) + "\n";
        const glm::ivec3 cage = latte::cageCenter(seed);
        text += "inside cage";
        // Probes the cage along x, y and z, giving three digits for each offset. The y probe adds
        // 4, so it runs from 2 below the centre to 10 above, while the x and z probes run 6 to
        // either side.
        for (int d : {-6, -5, -4, 0, 4, 5, 6})
            text += std::string(latte::insideCage(seed, cage.x + d, cage.y + 1, cage.z) ? " 1" : " 0") +
                    (latte::insideCage(seed, cage.x, cage.y + d + 4, cage.z) ? "1" : "0") +
                    (latte::insideCage(seed, cage.x, cage.y + 1, cage.z + d) ? "1" : "0");
        text += "\n";
        for (int n : {0, 1}) {
            const latte::Causeway c = latte::causeway(seed, n);
            const latte::CausewayProfile& p = latte::causewayProfile(seed, n);
            text += std::string("causeway ") + c.name + " " + f3(c.startX) + "," + f3(c.startZ) + " to " +
                    f3(c.endX) + "," + f3(c.endZ) + " dir " + f3(p.dirX) + "," + f3(p.dirZ) + " length " +
                    f3(p.length) + " steps " + std::to_string(p.heights.size()) + " deck";
            for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
                text += " " + f3(latte::causewaySurface(seed, n, t));
            text += "\n";
            // Half the sum of the ends is the midpoint and a sixteenth of that is its chunk, hence
            // the division by 32: ends at 100 and 220 sum to 320, which is chunk 10, holding x
            // 160.
            Chunk chunk(ChunkPos{static_cast<int>(c.startX + c.endX) / 32, static_cast<int>(c.startZ + c.endZ) / 32});
            latte::generate(chunk, seed);
            text += "  middle " + chunkRow(chunk) + (latte::stampCauseways(chunk, seed, true) ? " restamped\n" : "\n");
        }
        int rooms = 0;
        for (int cz = -4; cz <= 4; ++cz)
            for (int cx = -4; cx <= 4; ++cx) {
                latte::Room r;
                // A false answer means this cell has no room, and r is read only after a true one.
                if (!latte::roomAt(seed, cx, cz, r))
                    continue;
                ++rooms;
                text += "room " + std::to_string(cx) + "," + std::to_string(cz) + " at " + std::to_string(r.x) + "," +
                        std::to_string(r.floorY) + "," + std::to_string(r.z) + " half " + std::to_string(r.halfX) +
                        "," + std::to_string(r.halfZ) + " height " + std::to_string(r.height) + " kind " +
                        std::to_string(r.kind);
                std::string chests;
                // Asks about each cell of the room's footprint from the floor to two blocks above
                // it, so a chest that moves within that space changes the list.
                for (int dz = -r.halfZ; dz <= r.halfZ; ++dz)
                    for (int dx = -r.halfX; dx <= r.halfX; ++dx)
                        for (int y = r.floorY; y <= r.floorY + 2; ++y)
                            if (latte::roomChestAt(seed, {r.x + dx, y, r.z + dz}))
                                chests += " " + cell({r.x + dx, y, r.z + dz});
                text += " chests" + chests + "\n";
                // Only the first three rooms met for a seed have their chunk generated. Later ones
                // are recorded by their measurements and chests alone.
                if (rooms <= 3) {
                    Chunk chunk(ChunkPos{r.x >> 4, r.z >> 4});
                    latte::generate(chunk, seed);
                    text += "  " + chunkRow(chunk) + "\n";
                }
            }
        int coffins = 0;
        uint64_t coffinHash = 0xcbf29ce484222325ull;
        // Looks at every third column in both directions, so the number counts coffins on this
        // grid and not in the whole map. The hash adds their positions, which tells a moved coffin
        // from an unchanged count.
        for (int z = b.minZ; z < b.maxZ; z += 3)
            for (int x = b.minX; x < b.maxX; x += 3)
                if (latte::coffinAt(seed, x, z)) {
                    ++coffins;
                    coffinHash = fold(fold(coffinHash, static_cast<uint32_t>(x)), static_cast<uint32_t>(z));
                }
        text += "coffins " + std::to_string(coffins) + " " + hex(coffinHash) + "\n";
        // The four chunks about the origin hold the arrival platform and its gateway.
        for (const glm::ivec3& place : {latte::arrivalPoint(seed), glm::ivec3(-1, 0, -1), glm::ivec3(-1, 0, 1),
                                        glm::ivec3(1, 0, -1), cage, latte::crucibleLiftPos(seed)}) {
            // The shift rounds down for negative coordinates: -1 >> 4 is -1 and 1 >> 4 is 0. The
            // three fixed places therefore select chunks (-1, -1), (-1, 0) and (0, -1).
            Chunk chunk(ChunkPos{place.x >> 4, place.z >> 4});
            latte::generate(chunk, seed);
            text += "place " + cell(place) + " " + chunkRow(chunk) + "\n";
        }
    }
    for (int i = -1; i <= latte::islandCount(); ++i) {
        // The loop runs from one before the first island to one past the last, where the name may
        // be null. It is replaced by "(none)" because a string must not be built from a null
        // pointer.
        const char* name = latte::islandName(i);
        text += "island " + std::to_string(i) + " " + (name ? name : "(none)");
        if (i >= 0 && i < latte::islandCount()) {
            const glm::ivec2 at = latte::islandLabelBlock(i);
            // Goes the whole way round: from index to label block, from that block back to a name,
            // and from the island's own name to its index. A mismatch between these lookups shows
            // up in one row.
            const char* there = latte::islandNameAt(at.x, at.y);
            text += " label " + std::to_string(at.x) + "," + std::to_string(at.y) + " named " +
                    (there ? there : "(none)") + " index " + std::to_string(latte::labelIndex(name ? name : ""));
        }
        text += "\n";
    }
    text += "unknown index " + std::to_string(latte::labelIndex("nowhere")) + "\n";
    // Which island every map cell is named for.
    {
        std::map<std::string, int> cells;
        uint64_t named = 0xcbf29ce484222325ull;
        for (int z = b.minZ; z < b.maxZ; z += 8)
            for (int x = b.minX; x < b.maxX; x += 8) {
                const char* name = latte::islandNameAt(x, z);
                ++cells[name ? name : "(sea)"];
                // Adds 1 to the index so that 0 is left for open sea. Without it, cells of island
                // 0 and cells with no name would fold the same value.
                named = fold(named, name ? static_cast<uint64_t>(latte::labelIndex(name)) + 1 : 0);
            }
        text += "named cells " + hex(named);
        for (const auto& [name, n] : cells)
            text += " " + name + "=" + std::to_string(n);
        text += "\n";
    }
    testsupport::expectMatchesRecord("latte_islands", text);
}

// Every feature and landmark kind of The Second generated where it stands,
// and the zone, hazard, bridge and loot answers over a grid.
TEST(ThemedWorldRecords, SecondFeaturesLandmarksAndHazards)
{
    BlockRegistry::init();
    const uint32_t seed = 8086u;
    const WorldGen gen(seed, GenMode::Second);
    std::string text;
    std::vector<bool> seen(SecondPlacement::kFeatureKinds, false);
    int found = 0;
    // Both loops also stop once each kind has been found. Up to then the first site of a kind in
    // this scan order is the one recorded, so changing the order or range can pick other sites.
    for (int cz = -12; cz <= 12 && found < SecondPlacement::kFeatureKinds; ++cz)
        for (int cx = -12; cx <= 12 && found < SecondPlacement::kFeatureKinds; ++cx) {
            const SecondPlacement::FeatureSite f = SecondPlacement::featureSite(seed, cx, cz);
            if (seen[f.kind])
                continue;
            seen[f.kind] = true;
            ++found;
            text += "feature " + std::to_string(f.kind) + " at " + std::to_string(f.x) + "," +
                    std::to_string(f.level) + "," + std::to_string(f.z) + " loot";
            for (int dy = 0; dy <= 2; ++dy)
                text += " " +
                        std::to_string(static_cast<int>(SecondContent::lootKindAt(seed, {f.x, f.level + dy, f.z})));
            text += " " + generatedRow(gen, f.x >> 4, f.z >> 4);
            // The hazards and bridges of the ground around the site, cell by cell.
            for (int dz = -13; dz <= 13; ++dz) {
                std::string row;
                bool any = false;
                for (int dx = -12; dx <= 12; ++dx) {
                    // Samples the middle of the cell, at a height of 64 whatever the level of the
                    // site.
                    const glm::vec3 p{f.x + dx + 0.5f, 64.0f, f.z + dz + 0.5f};
                    const SecondContent::HazardSample h = SecondContent::hazardAt(seed, p);
                    // Keeps only four of the flag bits, a mask of 226. Flags of 35 leave 34 and
                    // print as "22" in hex; the coarse grid further down prints the flags
                    // unmasked.
                    const int local = h.flags & (2 | 32 | 64 | 128);
                    const bool bridge = SecondContent::bridgeAt(seed, f.x + dx, f.z + dz);
                    any = any || local != 0 || bridge;
                    char c[4];
                    std::snprintf(c, sizeof c, "%02x", local);
                    row += std::string(bridge ? "B" : ".") + c;
                    // The pull centre is printed relative to the site, and only for cells where
                    // bit 2 is set.
                    if (h.flags & 2)
                        row += "(" + std::to_string(static_cast<int>(h.pullCenter.x - f.x)) + "," +
                               std::to_string(static_cast<int>(h.pullCenter.z - f.z)) + ")";
                }
                // Rows with neither a kept flag nor a bridge are dropped. Each printed row starts
                // with its dz, so the gaps can still be read.
                if (any)
                    text += "  " + std::to_string(dz) + " " + row + "\n";
            }
        }
    std::vector<bool> seenLandmark(SecondPlacement::kLandmarkKinds, false);
    // The counter is shared with the feature scan above and ends that scan's loops, so it has to
    // go back to zero before landmarks are counted.
    found = 0;
    for (int cz = -10; cz <= 10 && found < SecondPlacement::kLandmarkKinds; ++cz)
        for (int cx = -10; cx <= 10 && found < SecondPlacement::kLandmarkKinds; ++cx) {
            const SecondPlacement::LandmarkSite l = SecondPlacement::landmarkSite(seed, cx, cz);
            if (seenLandmark[l.kind])
                continue;
            seenLandmark[l.kind] = true;
            ++found;
            const SecondPlacement::LandmarkChests chests = SecondPlacement::landmarkChests(l.kind);
            text += "landmark " + std::to_string(l.kind) + " at " + std::to_string(l.x) + "," +
                    std::to_string(l.level) + "," + std::to_string(l.z) + " chests";
            // The offsets are relative to the landmark's own position and level, and only the
            // first chests.count of them are read.
            for (int i = 0; i < chests.count; ++i) {
                const glm::ivec3 c{l.x + chests.offsets[i][0], l.level + chests.offsets[i][1],
                                   l.z + chests.offsets[i][2]};
                text += " " + cell(c) + " loot " + std::to_string(static_cast<int>(SecondContent::lootKindAt(seed, c)));
            }
            text += " " + generatedRow(gen, l.x >> 4, l.z >> 4);
        }
    // A grid of 13 by 13 points, 150 blocks apart. Each prints its zone and full flags, followed
    // by "b" where there is a bridge and "s" where there is shelter.
    for (int z = -900; z <= 900; z += 150) {
        text += "z " + std::to_string(z) + ":";
        for (int x = -900; x <= 900; x += 150) {
            const SecondContent::HazardSample h = SecondContent::hazardAt(seed, {x + 0.5f, 64.0f, z + 0.5f});
            text += " " + std::to_string(SecondContent::zoneAt(seed, x, z)) + "/" + std::to_string(h.flags) +
                    (SecondContent::bridgeAt(seed, x, z) ? "b" : "") +
                    (SecondContent::shelterAt(seed, {x + 0.5f, 64.0f, z + 0.5f}) ? "s" : "");
        }
        text += "\n";
    }
    for (const char* name : {"observatory", "crater", "starfall_crater", "library", "vault", "second_grand_vault",
                             "anything"}) {
        // Both outputs are reset for each name and read only when the search succeeds, so a failed
        // search prints "none" and not the place found for the name before it.
        glm::ivec3 at{};
        int kind = -1;
        const bool ok = SecondContent::nearestLandmark(seed, 300, -200, name, at, &kind);
        text += std::string("nearest ") + name + (ok ? " " + cell(at) + " kind " + std::to_string(kind) : " none") +
                "\n";
    }
    for (int z = 0; z < 16; ++z)
        text += std::string("zone name ") + std::to_string(z) + " " +
                SecondContent::zoneName(static_cast<SecondContent::Zone>(z)) + "\n";
    for (int i = 0; i < SecondContent::thingCount(); ++i)
        text += std::string("thing ") + std::to_string(i) + " " + SecondContent::things()[i].name + " " +
                std::to_string(static_cast<int>(SecondContent::things()[i].category)) + "\n";
    testsupport::expectMatchesRecord("second_places", text);
}

// The sea's campaign over every shape of its record (pumps, the cup, each
// purifier choice) and every job in the chain, and its content rules over a
// grid of columns, the tide's whole cycle and every raft bit.
TEST(ThemedWorldRecords, ScatlingSeaCampaignAndContent)
{
    std::string text;
    for (int choice = 0; choice <= 2; ++choice)
        for (bool clog : {false, true})
            for (uint16_t pumps : {0, 1, 7, 8}) {
                // A new state for each of the 24 combinations, with only the three varied fields
                // set and the rest left at their defaults.
                ScatlingCampaignState s;
                s.purifierChoice = static_cast<uint8_t>(choice);
                s.greatClogDefeated = clog;
                s.pumpsRepaired = pumps;
                text += "campaign choice " + std::to_string(choice) + " clog " + std::to_string(clog) + " pumps " +
                        std::to_string(pumps) + " stage " + std::to_string(ScatlingCampaign::stage(s)) +
                        (ScatlingCampaign::purifierReady(s) ? " ready" : "") +
                        (ScatlingCampaign::started(s) ? " started" : "") + " current " +
                        f3(ScatlingCampaign::currentScale(s)) + " hostile " + f3(ScatlingCampaign::hostileScale(s)) +
                        "\n  " + ScatlingCampaign::stageTitle(s) + "\n  " + ScatlingCampaign::objective(s) + "\n  " +
                        ScatlingCampaign::hint(s) + "\n  dredge";
                std::map<int, int> hauls;
                // Draws 3000 rewards and counts them by item. The second argument falls from 40 to
                // -9 and the third climbs from 0 to 59: n = 2999 gives 40 - 49 = -9 and 59. The
                // casts come before the subtraction because in unsigned arithmetic it would wrap
                // instead of going negative.
                for (uint32_t n = 0; n < 3000; ++n)
                    ++hauls[ScatlingCampaign::dredgeReward(77u, 40 - static_cast<int>(n % 50), static_cast<int>(n / 50),
                                                           n, s)];
                for (const auto& [item, count] : hauls)
                    text += " " + std::to_string(item) + "x" + std::to_string(count);
                text += "\n";
            }
    {
        ScatlingCampaignState s;
        s.reputation = 900;
        for (int i = 0; i < 8; ++i) {
            // The job is looked up from the state, so all its fields go into the text before
            // countJobDone changes that state. The reputation after the arrow is the one reached
            // by finishing this job.
            const ScatlingJob& j = ScatlingCampaign::currentJob(s);
            text += "job " + std::to_string(s.jobsCompleted) + " " + j.title + " wants " + std::to_string(j.wanted) +
                    "x" + std::to_string(j.wantedCount) + " gives " + std::to_string(j.reward) + "x" +
                    std::to_string(j.rewardCount) + " rep " + std::to_string(j.reputation);
            ScatlingCampaign::countJobDone(s);
            text += " -> " + std::to_string(s.reputation) + "\n";
        }
    }
    // Includes values that are not a single bit, 0, 3 and 255, so the answers for no upgrade and
    // for several at once are recorded as well.
    for (int bit : {0, 1, 2, 3, 4, 8, 16, 32, 64, 255})
        text += "raft bit " + std::to_string(bit) + " kit " +
                std::to_string(ScatlingCampaign::raftKitForBit(static_cast<uint8_t>(bit))) + " " +
                ScatlingCampaign::raftUpgradeName(static_cast<uint8_t>(bit)) + "\n";
    for (uint32_t seed : {4u, 2024u}) {
        for (int z = -160; z <= 160; z += 32) {
            text += "sea " + std::to_string(seed) + " z " + std::to_string(z) + ":";
            for (int x = -160; x <= 160; x += 32) {
                // The time passed in shifts with x, from -127 at the left edge to 193 at the
                // right, so one row samples the current at eleven different moments.
                const glm::vec2 c = ScatlingContent::currentAt(seed, x, z, 33.0 + x);
                // Calls fishingReward in both its forms, with whole block coordinates and with a
                // point in the middle of the cell, and with a different last argument for each.
                text += " " + std::to_string(static_cast<int>(ScatlingContent::biomeAt(seed, x, z))) + "/" + f3(c.x) +
                        "," + f3(c.y) + "/" + std::to_string(ScatlingContent::fishingReward(seed, x, z, 3u)) + "/" +
                        std::to_string(ScatlingContent::fishingReward(seed, {x + 0.5f, 61.0f, z + 0.5f}, 1u));
            }
            text += "\n";
        }
    }
    text += "tide";
    // Takes 37 samples, from before time zero to 255. The step of 7.5 is exact in binary, so the
    // last sample falls on 255 itself and rounding cannot drop it.
    for (double t = -15.0; t <= 255.0; t += 7.5)
        text += " " + f3(ScatlingContent::tidePhase(t)) + "/" + std::to_string(ScatlingContent::tideOffset(t));
    text += "\nseptic";
    for (int n = -1; n <= 5; ++n)
        text += " " + std::to_string(ScatlingContent::septicArmorForOpenValves(n));
    text += "\n";
    testsupport::expectMatchesRecord("scatling_sea", text);
}

// Both gateway frames built at the smallest, largest and one-past sizes, along
// x and along z, filled with each thing an opening may hold or blocked, with a
// corner left out, and looked for from the middle and from a corner inside.
TEST(ThemedWorldRecords, GatewayFramesOfEverySize)
{
    testsupport::initBlockTables();
    World w;
    // Clears a space with room for the largest frames tried: with the origin at (1, 62, 1), a rim
    // reaches at most 23 across and 84 up.
    testsupport::fillCells(w, {-2, 60, -2}, {30, 90, 30}, BlockId::Air);
    std::string text;
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 3}, {2, 2}, {2, 3}, {21, 21}, {22, 4}, {4, 22}};
    for (BlockId frame : {BlockId::BlockOfLapisLazuli, BlockId::Lumenite}) {
        const BlockId portal = frame == BlockId::Lumenite ? BlockId::CirrusPortal : BlockId::ZodazedPortal;
        for (const glm::ivec3 across : {glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)})
            for (const Size& sz : sizes)
                for (int fill = 0; fill < 6; ++fill) {
                    // The other frame's rules are the same search: its fills only.
                    if (frame == BlockId::Lumenite && (fill == 3 || fill == 5 || sz.w == 1 || sz.h == 22))
                        continue;
                    const glm::ivec3 origin{1, 62, 1};
                    for (int col = -1; col <= sz.w; ++col)
                        for (int row = -1; row <= sz.h; ++row) {
                            // The origin is the lowest inner cell at the near side. Column and row
                            // -1 are the rim before it, and sz.w and sz.h the rim after the
                            // opening.
                            const glm::ivec3 c = origin + across * col + glm::ivec3(0, row, 0);
                            const bool rim = col < 0 || col == sz.w || row < 0 || row == sz.h;
                            const bool corner = (col < 0 || col == sz.w) && (row < 0 || row == sz.h);
                            // Fill 0 keeps the opening empty, 1 floods it and 2 fills it with the
                            // frame's own portal. Fill 3 puts stone in the far top cell, 4 puts
                            // the other frame's portal in the near bottom cell, and 5 leaves the
                            // near bottom corner out of the rim.
                            BlockId b = BlockId::Air;
                            if (rim)
                                b = fill == 5 && corner && col < 0 && row < 0 ? BlockId::Air : frame;
                            else if (fill == 1)
                                b = BlockId::Water;
                            else if (fill == 2)
                                b = portal;
                            else if (fill == 3 && col == sz.w - 1 && row == sz.h - 1)
                                b = BlockId::Stone;
                            else if (fill == 4 && col == 0 && row == 0)
                                b = frame == BlockId::Lumenite ? BlockId::ZodazedPortal : BlockId::CirrusPortal;
                            w.setBlock(c.x, c.y, c.z, b);
                        }
                    text += "frame " + std::to_string(static_cast<int>(frame)) + " along " + std::to_string(across.x) +
                            " size " + std::to_string(sz.w) + "x" + std::to_string(sz.h) + " fill " +
                            std::to_string(fill) + ":";
                    // Starts from the middle cell by integer division: a 21 by 21 opening starts
                    // at column 10, row 10, and one of width 1 at column 0. The empty opening is
                    // also searched from its corner.
                    std::vector<glm::ivec3> starts{origin + across * (sz.w / 2) + glm::ivec3(0, sz.h / 2, 0)};
                    if (fill == 0)
                        starts.push_back(origin);
                    for (const glm::ivec3& start : starts) {
                        const std::vector<glm::ivec3> cells = frame == BlockId::Lumenite
                                                                  ? cirrusPortalInterior(w, start)
                                                                  : zodazedPortalInterior(w, start);
                        text += " " + std::to_string(cells.size());
                        // Prints only the first and last cell, so the order in which the search
                        // returns them matters. Calling front or back on an empty vector is
                        // undefined, hence the check.
                        if (!cells.empty())
                            text += "[" + cell(cells.front()) + " " + cell(cells.back()) + "]";
                    }
                    text += "\n";
                    // Takes the frame down cell by cell, rim included. The next size is built on
                    // the same origin, and blocks left over from this one would stand in or beside
                    // its opening.
                    for (int col = -1; col <= sz.w; ++col)
                        for (int row = -1; row <= sz.h; ++row) {
                            const glm::ivec3 c = origin + across * col + glm::ivec3(0, row, 0);
                            w.setBlock(c.x, c.y, c.z, BlockId::Air);
                        }
                }
    }
    testsupport::expectMatchesRecord("gateway_frames", text);
}
