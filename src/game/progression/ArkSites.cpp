// The gate and forge sites: their block templates, the sockets, the spatial
// tests around the gate and the arena, the ring search and the compass line.

#include "game/progression/ArkProgression.h"

#include "world/DimId.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

// Spacing in blocks between neighbouring search candidates.
constexpr int kSiteCellBlocks = 32;

void placeAt(std::vector<ArkProgression::Placement>& out, const glm::ivec3& anchor, int dx, int dy, int dz,
             BlockId block)
{
    out.push_back({anchor + glm::ivec3(dx, dy, dz), block, 0});
}

// Cell (dx, dz) of position k on square ring r: the north edge, the west and
// east sides alternating from north to south, then the south edge.
glm::ivec2 ringCandidate(int r, int k)
{
    // Ring r has 8 * r cells: 2r + 1 on the north edge, 4r - 2 on the sides, 2r + 1 on the south
    // edge. In ring 1, k 0 to 2 run along z -1, k 3 is (-1, 0), k 4 is (1, 0), and k 5 to 7 run
    // along z 1.
    if (r == 0)
        return {0, 0};
    if (k <= 2 * r)
        return {k - r, -r};
    if (k < 6 * r - 1)
        return {(k % 2 != 0) ? -r : r, -r + 1 + (k - 2 * r - 1) / 2};
    return {k - 7 * r + 1, r};
}

} // namespace

std::vector<ArkProgression::Placement> ArkProgression::gateway(const Site& site, uint8_t deposited, bool open)
{
    std::vector<Placement> out;
    if (!site.valid)
        return out;
    // 143 columns of 8 blocks, 36 for the pillars, 27 for the lintel, 30 for the opening and 6
    // sockets.
    out.reserve(1243);
    const glm::ivec3 a = site.pos;
    // Lays the floor and clears the space above it first; the parts below then overwrite cells of
    // that air.
    for (int dz = -5; dz <= 5; ++dz)
        for (int dx = -6; dx <= 6; ++dx) {
            placeAt(out, a, dx, 0, dz, dx == 0 && dz == 0 ? BlockId::ArkFrame : BlockId::StoneBricks);
            for (int dy = 1; dy <= 7; ++dy)
                placeAt(out, a, dx, dy, dz, BlockId::Air);
        }
    for (int dy = 1; dy <= 6; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
            placeAt(out, a, -4, dy, dz, BlockId::ArkFrame);
            placeAt(out, a, 4, dy, dz, BlockId::ArkFrame);
        }
    for (int dx = -4; dx <= 4; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            placeAt(out, a, dx, 7, dz, BlockId::ArkFrame);
    // open shows the passage even when sockets are still empty; their blocks keep following the
    // mask.
    const bool passage = open || deposited == 63;
    for (int dy = 1; dy <= 6; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            placeAt(out, a, dx, dy, 0, passage ? BlockId::ArkPassage : BlockId::ArkSeal);
    for (int n = 0; n < 6; ++n) {
        // Relies on the six empty and the six filled socket blocks each having consecutive ids in
        // socket order. With deposited 5, socket 2 is filled and gets the first filled id plus 2.
        // Sockets come last because they replace pillar blocks.
        const int base = ((deposited >> n) & 1) != 0 ? static_cast<int>(BlockId::ArkSocketOverworldFilled)
                                                     : static_cast<int>(BlockId::ArkSocketOverworld);
        out.push_back({socketPosition(site, n), static_cast<BlockId>(base + n), 0});
    }
    return out;
}

std::vector<ArkProgression::Placement> ArkProgression::forge(const Site& site)
{
    std::vector<Placement> out;
    if (!site.valid)
        return out;
    // 1560 for floor and cleared air, 100 for the north and south walls, 88 for the sides, 18 for
    // the stack and 7 single blocks.
    out.reserve(1773);
    const glm::ivec3 a = site.pos;
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -7; dx <= 7; ++dx) {
            placeAt(out, a, dx, 0, dz, BlockId::InfernoBrick);
            for (int dy = 1; dy <= 7; ++dy)
                placeAt(out, a, dx, dy, dz, BlockId::Air);
        }
    for (int dy = 1; dy <= 4; ++dy)
        for (int dx = -7; dx <= 7; ++dx) {
            placeAt(out, a, dx, dy, -6, BlockId::InfernoBrick);
            // Leaves a doorway five blocks wide, dx -2 to 2, in the south wall.
            if (std::abs(dx) >= 3)
                placeAt(out, a, dx, dy, 6, BlockId::InfernoBrick);
        }
    for (int dz = -6; dz <= 6; ++dz) {
        // Every third column is one block taller, which gives the side walls an uneven top.
        const int top = dz % 3 == 0 ? 4 : 3;
        for (int dy = 1; dy <= top; ++dy) {
            placeAt(out, a, -7, dy, dz, BlockId::InfernoBrick);
            placeAt(out, a, 7, dy, dz, BlockId::InfernoBrick);
        }
    }
    // The stack rises two blocks above the cleared space, so those top cells replace whatever
    // stood there.
    for (int dy = 1; dy <= 9; ++dy) {
        placeAt(out, a, -6, dy, -5, BlockId::InfernoBrick);
        placeAt(out, a, -5, dy, -5, BlockId::InfernoBrick);
    }
    placeAt(out, a, -4, 1, -3, BlockId::BrokenInfernoForge);
    placeAt(out, a, -2, 1, -3, BlockId::CraftingTable);
    placeAt(out, a, 0, 1, -3, BlockId::Furnace);
    placeAt(out, a, 3, 1, -3, BlockId::Chest);
    // Replaces a brick of the north wall, so it has to follow the wall loop.
    placeAt(out, a, 0, 2, -6, BlockId::ForgeInscription);
    placeAt(out, a, -5, 4, 4, BlockId::Lumenite);
    placeAt(out, a, 5, 4, 4, BlockId::Lumenite);
    return out;
}

// Sockets 0 to 2 climb the west pillar and 3 to 5 the east one, at heights 1, 3 and 5. Socket 4
// gives side 4 and level 1, so its offset is (4, 3, 1). gateway and socketAt both use this, which
// keeps the built blocks and the lookup in step.
glm::ivec3 ArkProgression::socketPosition(const Site& site, int n)
{
    const int side = n < 3 ? -4 : 4;
    const int level = ((n % 3) + 3) % 3;
    return site.pos + glm::ivec3(side, 1 + 2 * level, 1);
}

int ArkProgression::socketAt(const Site& site, const glm::ivec3& block)
{
    if (!site.valid)
        return -1;
    for (int n = 0; n < 6; ++n)
        if (socketPosition(site, n) == block)
            return n;
    return -1;
}

bool ArkProgression::nearGate(const Site& site, const glm::vec3& p, float radius)
{
    if (!site.valid)
        return false;
    // Squared lengths are compared, so no root is needed; a point exactly at the radius counts as
    // near.
    const glm::vec3 d = p - glm::vec3(site.pos.x, site.pos.y + 1, site.pos.z);
    return d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius;
}

bool ArkProgression::inArena(const glm::vec3& p)
{
    return std::fabs(p.x) <= 70.0f && p.y >= 40.0f && p.y <= 115.0f && std::fabs(p.z) <= 30.0f;
}

// An invalid result means either that the budget ran out or that the rings are exhausted;
// cursor.ring is above lastRing only in the second case. On a hit the cursor stays on the accepted
// cell, so another call tests that cell again first.
ArkProgression::Site ArkProgression::findSite(glm::ivec2 start, SiteSearch& cursor, int lastRing, int budget,
                                              const SitePredicate& accept)
{
    for (int tries = 0; tries < budget; ++tries) {
        if (cursor.ring > lastRing)
            return {};
        const glm::ivec2 cell = ringCandidate(cursor.ring, cursor.offset);
        // 64-bit on the way: the outermost rings reach past 32-bit block coordinates.
        const long long cx = static_cast<long long>(start.x) + static_cast<long long>(kSiteCellBlocks) * cell.x;
        // start.y holds the z coordinate of the column.
        const long long cz = static_cast<long long>(start.y) + static_cast<long long>(kSiteCellBlocks) * cell.y;
        if (cx >= INT_MIN && cx <= INT_MAX && cz >= INT_MIN && cz <= INT_MAX) {
            glm::ivec3 anchor{0};
            if (accept({static_cast<int>(cx), static_cast<int>(cz)}, anchor))
                return {true, anchor};
        }
        // A cell whose coordinates do not fit also uses up a try and is passed over.
        ++cursor.offset;
        if (cursor.offset >= (cursor.ring == 0 ? 1 : 8 * cursor.ring)) {
            ++cursor.ring;
            cursor.offset = 0;
        }
    }
    return {};
}

// Runs in one call until a site is accepted or lastRing is done, so the cost of accept counts in
// full. A negative firstRing starts at 0.
ArkProgression::Site ArkProgression::findSite(glm::ivec2 start, int firstRing, int lastRing,
                                              const SitePredicate& accept)
{
    SiteSearch cursor{std::max(firstRing, 0), 0};
    return findSite(start, cursor, lastRing, INT_MAX, accept);
}

std::string ArkProgression::compassLine(Target target, int32_t targetDim, const glm::ivec3& block, int32_t playerDim,
                                        const glm::vec3& player)
{
    if (target == Target::None)
        return {};
    const std::string name = targetName(target);
    if (targetDim != playerDim)
        return name + " / " + (targetDim == static_cast<int32_t>(DimId::Inferno) ? "INFERNO" : "OVERWORLD");
    // Negative z is north and positive x is east. An axis within 2 blocks adds no letter: dx 3 and
    // dz -4 give "NE" and 5 m, while dx 1 and dz 1 give "HERE" and 1 m. Height is ignored.
    const float dz = static_cast<float>(block.z) - player.z;
    const float dx = static_cast<float>(block.x) - player.x;
    std::string dir;
    if (dz < -2.0f)
        dir = "N";
    else if (dz > 2.0f)
        dir = "S";
    if (dx < -2.0f)
        dir += "W";
    else if (dx > 2.0f)
        dir += "E";
    if (dir.empty())
        dir = "HERE";
    const long distance = std::lround(std::sqrt(dx * dx + dz * dz));
    return name + " / " + dir + " / " + std::to_string(distance) + " m";
}

} // namespace tevak2
