/*
 * Answers position queries for The Second, such as hazards, bridges, the nearest landmark and
 * chest loot, without reading a block. Each query maps the position to grid cells, recomputes the
 * sites of the cells around it from the seed and tests the position against them. No state is kept
 * here between calls, so queries may come in any order. Feature and landmark kinds are separate
 * numberings, so kind 14 of one is unrelated to kind 14 of the other.
 */
#include "world/themed/SecondContent.h"

#include "util/Numeric.h"
#include "world/structures/LootKind.h"
#include "world/themed/SecondPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

using namespace SecondPlacement;

// -1 selects every kind.
int landmarkFilter(std::string_view name)
{
    if (name == "observatory" || name == "second_observatory")
        return 0;
    if (name == "crater" || name == "second_crater" || name == "starfall_crater")
        return 14;
    if (name == "library" || name == "second_library")
        return 18;
    if (name == "vault" || name == "second_vault" || name == "second_grand_vault")
        return 19;
    // Unknown names end up here too, so a misspelling finds some landmark instead of failing.
    return -1;
}

} // namespace

// The zone sets at most one flag and each feature in range adds its own: GlassDuneFlats within 6
// blocks of a kind 24 site gives 16 | 32 = 48. Height plays no part in the tests. pullCenter is
// set only together with flag 2.
SecondContent::HazardSample SecondContent::hazardAt(uint32_t seed, const glm::vec3& p)
{
    HazardSample out;
    const int bx = floorToInt(p.x);
    const int bz = floorToInt(p.z);
    switch (zoneAt(seed, bx, bz)) {
    case GlassDuneFlats: out.flags |= 16; break;
    case LumeniteStarfallPatches: out.flags |= 8; break;
    case LevitationShoals: out.flags |= 4; break;
    case VoidFogBasins: out.flags |= 1; break;
    case SilentWaterOases: out.flags |= 128; break;
    default: break;
    }
    const int hx = floorDivSecond(bx, kFeatureGrid);
    const int hz = floorDivSecond(bz, kFeatureGrid);
    // A site lies 8 to 39 blocks into its 48-block cell and the widest radius is 10, so a circle
    // can cross the cell border by 1.5 blocks. Cells two away are out of reach.
    for (int cz = hz - 1; cz <= hz + 1; ++cz)
        for (int cx = hx - 1; cx <= hx + 1; ++cx) {
            const FeatureSite f = featureSite(seed, cx, cz);
            const float dx = p.x - static_cast<float>(f.x) - 0.5f;
            const float dz = p.z - static_cast<float>(f.z) - 0.5f;
            const float d2 = dx * dx + dz * dz;
            if (f.kind == 11 && d2 < 100.0f) {
                out.flags |= 2;
                out.pullCenter = {static_cast<float>(f.x) + 0.5f, p.y, static_cast<float>(f.z) + 0.5f};
            } else if (f.kind == 12 && d2 < 30.0f)
                out.flags |= 64;
            else if (f.kind == 23 && d2 < 42.0f)
                out.flags |= 128;
            else if (f.kind == 24 && d2 < 42.0f)
                out.flags |= 32;
        }
    return out;
}

bool SecondContent::shelterAt(uint32_t seed, const glm::vec3& position)
{
    return (hazardAt(seed, position).flags & 32) != 0;
}

// A bridge is 3 blocks wide in x and 23 long in z, centred on a kind 12 site. A centre at offset
// 39 reaches offset 50, 3 blocks into the next cell, hence the 3 by 3 scan.
bool SecondContent::bridgeAt(uint32_t seed, int x, int z)
{
    const int hx = floorDivSecond(x, kFeatureGrid);
    const int hz = floorDivSecond(z, kFeatureGrid);
    for (int cz = hz - 1; cz <= hz + 1; ++cz)
        for (int cx = hx - 1; cx <= hx + 1; ++cx) {
            const FeatureSite f = featureSite(seed, cx, cz);
            if (f.kind == 12 && std::abs(x - f.x) <= 1 && std::abs(z - f.z) <= 11)
                return true;
        }
    return false;
}

// Searches square rings of cells outward, up to 28 rings or 5376 blocks. On failure position and
// kind keep their old values; kind may be null.
bool SecondContent::nearestLandmark(uint32_t seed, int x, int z, std::string_view name, glm::ivec3& position,
                                    int* kind)
{
    const int filter = landmarkFilter(name);
    const int hx = floorDivSecond(x, kLandmarkGrid);
    const int hz = floorDivSecond(z, kLandmarkGrid);
    bool found = false;
    int64_t best = 0;
    LandmarkSite pick{};
    for (int ring = 0; ring <= 28; ++ring) {
        for (int cz = hz - ring; cz <= hz + ring; ++cz)
            for (int cx = hx - ring; cx <= hx + ring; ++cx) {
                if (std::max(std::abs(cx - hx), std::abs(cz - hz)) != ring)
                    continue;
                const LandmarkSite l = landmarkSite(seed, cx, cz);
                if (filter >= 0 && l.kind != filter)
                    continue;
                const int64_t dx = static_cast<int64_t>(l.x) - x;
                const int64_t dz = static_cast<int64_t>(l.z) - z;
                const int64_t d2 = dx * dx + dz * dz;
                if (!found || d2 < best) {
                    found = true;
                    best = d2;
                    pick = l;
                }
            }
        // The first hit need not be the nearest: from x 191, a site at 36 in the same cell is 155
        // away, but one at 228 in the next cell only 37. Rings 0 to 2 are therefore searched in
        // full.
        if (ring >= 2 && found)
            break;
    }
    if (!found)
        return false;
    position = {pick.x, pick.level + 2, pick.z};
    if (kind != nullptr)
        *kind = pick.kind;
    return true;
}

// A chest is recognised by its exact block, y included, so one block off gives None. Features are
// tested first and win if a landmark chest shares the block.
LootKind SecondContent::lootKindAt(uint32_t seed, const glm::ivec3& c)
{
    for (int cz = floorDivSecond(c.z - 96, kFeatureGrid); cz <= floorDivSecond(c.z + 96, kFeatureGrid); ++cz)
        for (int cx = floorDivSecond(c.x - 96, kFeatureGrid); cx <= floorDivSecond(c.x + 96, kFeatureGrid); ++cx) {
            const FeatureSite f = featureSite(seed, cx, cz);
            if ((f.kind == 14 || f.kind == 22 || f.kind == 23) && c == glm::ivec3{f.x, f.level + 1, f.z})
                return LootKind::SecondCacheChest;
        }
    // Landmark chests stand away from the centre, so the search reaches 220 blocks each way; a
    // larger x or z offset could be missed.
    for (int cz = floorDivSecond(c.z - 220, kLandmarkGrid); cz <= floorDivSecond(c.z + 220, kLandmarkGrid); ++cz)
        for (int cx = floorDivSecond(c.x - 220, kLandmarkGrid); cx <= floorDivSecond(c.x + 220, kLandmarkGrid);
             ++cx) {
            const LandmarkSite l = landmarkSite(seed, cx, cz);
            const LandmarkChests chests = landmarkChests(l.kind);
            for (int i = 0; i < chests.count; ++i) {
                const glm::ivec3 at{l.x + chests.offsets[i][0], l.level + chests.offsets[i][1],
                                    l.z + chests.offsets[i][2]};
                if (at != c)
                    continue;
                if (l.kind == 19)
                    return LootKind::SecondVaultChest;
                return (l.kind == 12 || l.kind == 14) ? LootKind::SecondReliquaryChest : LootKind::SecondCacheChest;
            }
        }
    return LootKind::None;
}

} // namespace tevak2
