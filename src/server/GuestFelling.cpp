#include "server/GuestFelling.h"

#include "block/ItemIds.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "server/GuestEdits.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace tevak2 {

namespace {

// The host takes at most this many edit requests of one guest a second.
constexpr double kHostEditsPerSecond = 30.0;
// Resends over a lossy path and the time the guest's game took to send.
constexpr double kFellingMargin = 3.0;
// A guest felling one tree after another keeps the rest of the earlier ones.
constexpr size_t kFellingsKept = 4;
// Tree searches a guest may cause a second: more than its game fells trees.
constexpr int kSearchesPerSecond = 4;

std::tuple<int32_t, int32_t, int32_t> key(const glm::ivec3& c)
{
    return {c.x, c.y, c.z};
}

float distance2(const glm::ivec3& cell, const glm::vec3& eye)
{
    const glm::vec3 off = glm::vec3(cell) + glm::vec3(0.5f) - eye;
    return glm::dot(off, off);
}

// The tree cell within ordinary reach that the guest most likely aimed at: the
// nearest one of the tree the requested cell belongs to.
bool aimedCell(const World& world, const glm::ivec3& cell, const glm::vec3& eye, float reach2, glm::ivec3& aimed)
{
    float best = std::numeric_limits<float>::max();
    for (const glm::ivec3& c : PlayerController::fellingCells(world, cell)) {
        const float d2 = distance2(c, eye);
        if (d2 <= reach2 && d2 < best) {
            best = d2;
            aimed = c;
        }
    }
    return best <= reach2;
}

} // namespace

double fellingSeconds(size_t cells)
{
    return std::ceil(static_cast<double>(cells) / kHostEditsPerSecond) + kFellingMargin;
}

bool felledCell(GuestFellings& fellings, const World& world, const net::ClientEdit& e, const glm::vec3& eye,
                float bodyScale, double now)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    if (e.block != 0 || e.heldItem != items::LeafAxe || !PlayerController::fellableCell(world, cell) ||
        !std::isfinite(eye.x + eye.y + eye.z))
        return false;
    GuestFells& fells = fellings[e.clientId];
    std::vector<GuestFelling>& mine = fells.recent;
    std::erase_if(mine, [&](const GuestFelling& f) { return now > f.until; });
    for (GuestFelling& f : mine)
        if (f.dimension == e.dimension && f.cells.erase(key(cell)) == 1)
            return true;
    if (now - fells.searchWindow >= 1.0) {
        fells.searchWindow = now;
        fells.searches = 0;
    }
    if (fells.searches >= kSearchesPerSecond)
        return false;
    ++fells.searches;
    const float reach2 = editReach2(bodyScale, false);
    glm::ivec3 aimed(0);
    if (!aimedCell(world, cell, eye, reach2, aimed))
        return false;
    const std::vector<glm::ivec3> fell = PlayerController::fellingCells(world, aimed);
    GuestFelling f;
    f.dimension = e.dimension;
    for (const glm::ivec3& c : fell)
        f.cells.insert(key(c));
    if (f.cells.erase(key(cell)) != 1)
        return false;
    f.until = now + fellingSeconds(fell.size());
    if (mine.size() >= kFellingsKept)
        mine.erase(mine.begin());
    mine.push_back(std::move(f));
    return true;
}

} // namespace tevak2
