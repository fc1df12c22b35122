// The staged QA checks of the test chambers: a portal pair either side of a
// grill walked through with a cube, a scripted walk over adhesion gel, and
// timed doors started part-way. They report on standard error.

#include "server/ChamberDevices.h"
#include "server/ChamberQa.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/portalguns/PortalPlacement.h"
#include "inventory/Inventory.h"
#include "server/ActiveWorld.h"
#include "server/DimensionTable.h"
#include "util/Log.h"
#include "world/crucible/CrucibleChambers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tevak2 {

namespace {

constexpr int kQaForward = 0, kQaBack = 1, kQaRight = 2, kQaJump = 3;
constexpr uint16_t kQaPanel = 399;
constexpr int kQaWing = static_cast<int>(DimId::Crucible);

uint16_t qaBlock(const glm::ivec3& c)
{
    uint8_t state = 0;
    return static_cast<uint16_t>(crucible::blockAt(c.x, c.y, c.z, state));
}

// The front cell is air and something stands below it, down to height 64.
bool qaFrontStands(const glm::ivec3& front, int panelY)
{
    if (qaBlock(front) != 0)
        return false;
    // The search down starts one below the panel: for a panel at 67 it tries 66, 65 and 64. A
    // panel at 64 or lower has nothing to try and fails.
    for (int y = panelY - 1; y >= 64; --y)
        if (qaBlock({front.x, y, front.z}) != 0)
            return true;
    return false;
}

struct QaPanel {
    bool found = false;
    glm::ivec3 cell{0}, normal{0};
};

// Scans the chamber's box by x, then y, then z. Without variantB, blue lies up to the plane and
// orange beyond it, and the first match of each is kept; with variantB both lie beyond it. Either
// may come back with found unset, which the caller has to test.
void qaFindPanels(const crucible::Chamber& c, int chamber, bool variantB, float plane, QaPanel& blue, QaPanel& orange)
{
    const int secondX = c.grills.size() >= 2 ? c.grills[1].lo.x : 0;
    for (int x = c.lo.x; x <= c.hi.x; ++x)
        for (int y = 65; c.hi.y > 64 && y <= c.hi.y; ++y)
            for (int z = c.lo.z; z <= c.hi.z; ++z) {
                const glm::ivec3 cell(x, y, z);
                if (qaBlock(cell) != kQaPanel)
                    continue;
                // The plane runs through the middle of the grill's first column and the test is
                // strict: with the grill at x 10 the plane is 10.5, so a panel at 10 is near and
                // one at 11 is far.
                const bool far = x + 0.5f > plane;
                const bool above = qaBlock(cell + glm::ivec3(0, 1, 0)) == kQaPanel;
                if (!variantB) {
                    if (!above)
                        continue;
                    if (!far && (y != 65 || blue.found))
                        continue;
                    if (far && (orange.found || (c.grills.size() >= 2 && x > secondX)))
                        continue;
                    const glm::ivec3 fronts[3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}};
                    for (int i = 0; i < (far ? 3 : 2); ++i)
                        if (qaFrontStands(cell + fronts[i], y)) {
                            QaPanel& p = far ? orange : blue;
                            p = {true, cell, fronts[i]};
                            break;
                        }
                    continue;
                }
                if (!far)
                    continue;
                if (!blue.found && y == 65)
                    for (const glm::ivec3 n : {glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)}) {
                        const glm::ivec3 f = cell + n;
                        if (crucible::chamberAt(glm::vec3(f) + 0.5f) == chamber && qaBlock(f) == 0 &&
                            qaBlock(f - glm::ivec3(0, 1, 0)) != 0) {
                            blue = {true, cell, n};
                            break;
                        }
                    }
                const glm::ivec3 west = cell + glm::ivec3(-1, 0, 0);
                // Here a later match replaces an earlier one of the same height or lower, so
                // orange ends on the highest west-facing panel: after one at y 70, a later one at
                // 68 is refused and another at 70 takes over.
                if (above && qaBlock(west) == 0 && crucible::chamberAt(glm::vec3(west) + 0.5f) == chamber &&
                    (!orange.found || y >= orange.cell.y))
                    orange = {true, cell, {-1, 0, 0}};
            }
}

// Placement callback whose context must be the World that qaRouteStart puts in the surface.
// Conversion gel does not count here, unlike in wingHoldsPortal of the chamber run.
bool qaHolds(const void* context, const glm::ivec3& cell)
{
    const World& w = *static_cast<const World*>(context);
    return w.getBlock(cell.x, cell.y, cell.z) == BlockId::CruciblePanel;
}

bool qaClear(const void* context, const glm::ivec3& cell)
{
    const World& w = *static_cast<const World*>(context);
    return !w.isSolid(cell.x, cell.y, cell.z);
}

void qaKey(ActiveWorldRefs& r, int move, bool down)
{
    if (r.qaKey)
        r.qaKey(move, down);
}

// Sets up the whole check in one call: finds the panels, opens the pair by gun or directly, then
// puts the player before blue and holds forward. The chamber must have a grill, which
// chamberQaStaging tests, because front and back are taken unchecked.
void qaRouteStart(ActiveWorldRefs& r, const crucible::Chamber& c, int chamber, double now)
{
    ChamberQaStaging& qa = r.state.qa;
    const crucible::Region& grill = qa.variantB ? c.grills.back() : c.grills.front();
    const float plane = grill.lo.x + 0.5f;
    QaPanel blue, orange;
    qaFindPanels(c, chamber, qa.variantB, plane, blue, orange);
    // Pair 0 is used below, and a pair goes with the hotbar slot of the same number, so the gun
    // has to sit in slot 0 and be selected. What the slot held is overwritten.
    r.inventory.slot(0) = ItemStack(items::PortalGun, 1);
    r.inventory.selected = 0;
    // Zero means not started, so the clock is kept at 0.001 or more even when now is 0. It is set
    // before the failure return, so a failed start is not repeated on the next frame.
    qa.routeClock = std::max(now, 0.001);
    Dimension* d = currentDimension(r.dims);
    if (!blue.found || !orange.found || d == nullptr || r.pairs == nullptr) {
        logError("crucible route QA %d: no panel pair either side of the grill", chamber);
        return;
    }
    PortalPair& pair = (*r.pairs)[0];
    pair.clear();
    // The opening's centre lies on the top edge of the panel cell, half a block out from its
    // middle: cell (10,65,4) with normal (0,0,1) gives (10.5, 66, 5).
    const auto faceCentre = [](const QaPanel& p) {
        return glm::vec3(p.cell) + glm::vec3(0.5f, 1.0f, 0.5f) + 0.5f * glm::vec3(p.normal);
    };
    if (qa.shoot && r.firePortal) {
        r.player.pos = c.start;
        r.player.vel = glm::vec3(0.0f);
        r.player.syncCamera();
        r.player.camera.lookAt(glm::vec3(grill.lo + grill.hi + 1) * 0.5f + glm::vec3(8.0f, 0.0f, 0.0f));
        logInfo("crucible shoot QA %d: fired orange straight through the grill: open=%d (must be 0)", chamber,
                r.firePortal(1) ? 1 : 0);
        for (const int colour : {1, 0}) {
            const glm::vec3 at = faceCentre(colour == 0 ? blue : orange);
            const glm::vec3 eye = r.player.eyePos();
            r.player.camera.lookAt(at);
            const bool open = r.firePortal(colour);
            logInfo("crucible shoot QA %d: fired %s at (%.1f,%.1f,%.1f) from (%.1f,%.1f,%.1f): open=%d", chamber,
                    colour == 0 ? "blue" : "orange", at.x, at.y, at.z, eye.x, eye.y, eye.z, open ? 1 : 0);
        }
    } else {
        const PortalSurface surface{qaHolds, qaClear, &d->world};
        for (int i = 0; i < 2; ++i) {
            const QaPanel& p = i == 0 ? blue : orange;
            const glm::vec3 n(p.normal);
            r.layout.placePortal(pair.p[i], kQaWing, p.cell, p.normal, faceCentre(p), -n, surface,
                                 glm::vec3(0.0f, 1.0f, 0.0f), PortalPlacementMode::BlockSnap);
        }
    }
    if (r.updateHoles)
        r.updateHoles();
    const glm::vec3 at(blue.cell.x + 0.5f + 3.0f * blue.normal.x, 65.0f, blue.cell.z + 0.5f + 3.0f * blue.normal.z);
    r.player.pos = at;
    r.player.vel = glm::vec3(0.0f);
    r.player.syncCamera();
    r.player.camera.lookAt(glm::vec3(blue.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
    r.state.run.lastPlayerPos = at;
    // The cube has to be marked on both sides: heldByPlayer on the entity and its netId in
    // carriedPropId. Variant B walks without one.
    if (!qa.variantB && d->entities) {
        Entity& cube = d->entities->spawn(EntityType::CrucibleCube, r.player.eyePos());
        cube.heldByPlayer = true;
        r.state.carriedPropId = cube.netId;
    }
    qaKey(r, kQaForward, true);
    logInfo("crucible route QA %d: blue (%d,%d,%d) linked=%d, orange (%d,%d,%d), walking in with a cube", chamber,
            blue.cell.x, blue.cell.y, blue.cell.z, pair.linked() ? 1 : 0, orange.cell.x, orange.cell.y, orange.cell.z);
}

void qaRouteReport(ActiveWorldRefs& r, const crucible::Chamber& c, int chamber, double now)
{
    ChamberQaStaging& qa = r.state.qa;
    if (now < qa.routeClock)
        return;
    // The forward key is let go further down, behind this gate, so the release can come up to a
    // quarter second after its condition is met.
    qa.routeClock = now + 0.25;
    const bool linked = r.pairs != nullptr && (*r.pairs)[0].linked();
    const glm::vec3 p = r.player.pos;
    if (qa.variantB) {
        logInfo("crucible route QA %d (B): subject at (%.2f,%.2f,%.2f) height %.1f over the floor, onGround=%d, pair "
                "linked=%d",
                chamber, p.x, p.y, p.z, p.y - 65.0f, r.player.onGround ? 1 : 0, linked ? 1 : 0);
        // More than two blocks above the floor at 65 and standing there ends the walk; passing
        // that height in the air does not.
        if (r.player.onGround && p.y > 67.0f)
            qaKey(r, kQaForward, false);
        return;
    }
    const float plane = c.grills.front().lo.x + 0.5f;
    const char* cube = "GONE";
    if (const Dimension* d = currentDimension(r.dims); d != nullptr && d->entities)
        for (const Entity& e : d->entities->entities())
            if (e.alive && e.type == EntityType::CrucibleCube && r.layout.chamberAt(e.pos) == chamber)
                cube = e.heldByPlayer ? "held" : "loose";
    logInfo("crucible route QA %d: subject %s of the grill at (%.2f,%.2f,%.2f), pair linked=%d, cube %s", chamber,
            p.x > plane ? "PAST" : "before", p.x, p.y, p.z, linked ? 1 : 0, cube);
    if (p.x > plane)
        qaKey(r, kQaForward, false);
}

// Drives the walk through phases 0 to 8. A case adds its condition as 0 or 1, so a call moves on
// by one phase at most, and no case goes back. The key is chosen after the switch, so it belongs
// to the new phase.
void qaAdhesionWalk(ActiveWorldRefs& r, double now)
{
    ChamberQaStaging& qa = r.state.qa;
    const Player& p = r.player;
    const float lx = p.pos.x - 1824.0f;
    const int before = qa.adhesionPhase;
    switch (qa.adhesionPhase) {
    case 0: qa.adhesionPhase += p.gelWalking && p.gelUp.z > 0.5f; break;
    case 1: qa.adhesionPhase += lx >= 20.0f; break;
    case 2: qa.adhesionPhase += p.gelWalking && p.gelUp.y < -0.5f; break;
    case 3: qa.adhesionPhase += lx >= 34.0f; break;
    case 4: qa.adhesionPhase += p.gelWalking && p.gelUp.z > 0.5f; break;
    case 5: qa.adhesionPhase += lx >= 51.0f; break;
    // The jump lasts one call: the call that reaches phase 6 presses the key, and the next moves
    // on to phase 7, whose entry is -1, and lets it go.
    case 6: qa.adhesionPhase = 7; break;
    case 7: qa.adhesionPhase += p.onGround && !p.gelWalking; break;
    default: break;
    }
    static constexpr int kPhaseKey[8] = {kQaForward, kQaRight, kQaForward, kQaRight, kQaBack, kQaRight, kQaJump, -1};
    const int held = qa.adhesionPhase < 8 ? kPhaseKey[qa.adhesionPhase] : -1;
    for (int move : {kQaForward, kQaBack, kQaRight, kQaJump})
        qaKey(r, move, move == held);
    if (qa.adhesionPhase != before || now >= qa.adhesionClock) {
        qa.adhesionClock = now + 0.5;
        const glm::ivec3 cell(glm::floor(p.pos));
        uint8_t state = 0;
        const BlockId gel = crucible::blockAt(cell.x, cell.y, cell.z, state);
        logInfo("crucible adhesion QA: phase %d at local (%.2f,%.2f,%.2f) up (%.0f,%.0f,%.0f) gel %d alive %d",
                qa.adhesionPhase, lx, p.pos.y - 64.0f, p.pos.z, p.gelUp.x, p.gelUp.y, p.gelUp.z,
                gel == BlockId::AdhesionGel ? 1 : 0, p.health > 0.0f ? 1 : 0);
    }
}

} // namespace

// For "chamber7_routeB" atoi reads 7, "_route" does not match because of the B, and "_routeB"
// does, which gives routeChamber 7 with variantB set. When the answer is false, qa has not been
// changed.
bool stageChamberQa(ChamberQaStaging& qa, const std::string& name)
{
    if (name.rfind("chamber", 0) != 0)
        return false;
    const int chamber = std::clamp(std::atoi(name.c_str() + 7), 0, crucible::kChambers - 1);
    // An ending counts only when the name is longer than it.
    auto endsWith = [&name](const std::string& ending) {
        return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    };
    // Has to come before the endings, since this name also ends in "_route" and would otherwise
    // stage the portal check in chamber 19.
    if (name == "chamber19_route") {
        qa.adhesionPhase = 0;
        return true;
    }
    if (endsWith("_route") || endsWith("_routeB") || endsWith("_shoot")) {
        qa.routeChamber = chamber;
        qa.variantB = endsWith("_routeB");
        qa.shoot = endsWith("_shoot");
        return true;
    }
    // The chamber number is not kept for this one: the timer start falls to whichever chamber
    // chamberQaStaging is next called for.
    if (endsWith("_timer")) {
        qa.timerStart = true;
        return true;
    }
    return false;
}

void chamberQaStaging(ActiveWorldRefs& r, int c, double now)
{
    ChamberQaStaging& qa = r.state.qa;
    const crucible::Chamber& ch = r.layout.chamber(c);
    if (qa.routeChamber == c && !ch.grills.empty()) {
        if (qa.routeClock == 0.0)
            qaRouteStart(r, ch, c, now);
        else
            qaRouteReport(r, ch, c, now);
    }
    if (c == 19 && qa.adhesionPhase >= 0)
        qaAdhesionWalk(r, now);
    // Cleared before the loop, so it is spent on the first chamber even if that has no timed door.
    // With a door of 10 seconds and a chamber clock of 3, the door stays open until 3 + 6 = 9.
    if (qa.timerStart) {
        qa.timerStart = false;
        for (size_t k = 0; k < ch.doors.size() && k < 8; ++k)
            if (ch.doors[k].mode == crucible::DoorMode::Timed)
                r.state.run.doorOpenUntil[k] = r.state.run.chamberClock + 0.6 * ch.doors[k].seconds;
    }
}

} // namespace tevak2
