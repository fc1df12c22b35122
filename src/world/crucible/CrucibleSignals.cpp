/*
 * Works out the dotted lines that join buttons to their doors and platforms, the signs over timed
 * doors, and geometry tests for grills, bodies and moving platforms. For a line, buildLinks
 * gathers the target's cells, routeLink finds the cheapest path to them and placeDots lays dots on
 * the surfaces along it. The line, sign and grill tables are built on first use and then kept, so
 * they reflect the blocks and chamber records of that moment. Cell bounds include their upper
 * cell, hence the +1 wherever a box is compared with continuous positions.
 */
#include "world/crucible/CrucibleSignals.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_set>

namespace tevak2::crucible {
namespace {

constexpr uint16_t kSigSludge = 95;
constexpr uint16_t kSigDoor = 403;
// Far above the cost of a real route, so the first path to reach a cell replaces it, yet low
// enough that adding a step cost cannot overflow an int.
constexpr int kSigUnreached = 0x40000000;

bool sigSolidAt(const glm::ivec3& c)
{
    uint8_t state = 0;
    return BlockRegistry::get(blockAt(c.x, c.y, c.z, state)).solid;
}

uint16_t sigBlockAt(const glm::ivec3& c)
{
    uint8_t state = 0;
    return static_cast<uint16_t>(blockAt(c.x, c.y, c.z, state));
}

// Collisions are harmless because the set still compares whole cells. Negative coordinates wrap in
// the conversion to size_t, which is well defined.
struct CellKeyHash {
    size_t operator()(const glm::ivec3& c) const
    {
        return (static_cast<size_t>(c.x) * 73856093u) ^ (static_cast<size_t>(c.y) * 19349663u) ^
               (static_cast<size_t>(c.z) * 83492791u);
    }
};
using CellSet = std::unordered_set<glm::ivec3, CellKeyHash>;

// Both corners are included, so lo equal to hi adds one cell; a box with hi below lo on some axis
// adds nothing.
void addBoxCells(CellSet& set, const glm::ivec3& lo, const glm::ivec3& hi)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                set.insert({x, y, z});
}

bool inBox(const Chamber& c, const glm::ivec3& p)
{
    return p.x >= c.lo.x && p.y >= c.lo.y && p.z >= c.lo.z && p.x <= c.hi.x && p.y <= c.hi.y && p.z <= c.hi.z;
}

// A weighted shortest path over the chamber box from the button cell to a
// cell next to the target; empty when there is none.
std::vector<glm::ivec3> routeLink(const Chamber& c, const glm::ivec3& start, const CellSet& targets,
                                  const CellSet& avoid)
{
    // Besides giving an empty route, this keeps index(start) within the arrays below, which have
    // room for the chamber box and no more.
    if (!inBox(c, start))
        return {};
    const glm::ivec3 size = c.hi - c.lo + 1;
    // Numbers cells with x running fastest, then z, then y; cellOf is the exact inverse and both
    // must change together. With size (5, 4, 3), offset (2, 1, 1) becomes (1 * 3 + 1) * 5 + 2 =
    // 22, and back: 22 % 5 = 2, 22 / 5 % 3 = 1, 22 / 15 = 1.
    const auto index = [&](const glm::ivec3& p) { return ((p.y - c.lo.y) * size.z + (p.z - c.lo.z)) * size.x + (p.x - c.lo.x); };
    const auto cellOf = [&](int i) {
        const int x = i % size.x;
        const int z = (i / size.x) % size.z;
        const int y = i / (size.x * size.z);
        return glm::ivec3(c.lo.x + x, c.lo.y + y, c.lo.z + z);
    };
    const int count = size.x * size.y * size.z;
    std::vector<uint8_t> goal(count, 0);
    // Marks the cells around the target, diagonals included, as goals. Target cells themselves are
    // left out, so a line ends beside its door or platform and not inside it.
    for (const glm::ivec3& t : targets)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::ivec3 g = t + glm::ivec3(dx, dy, dz);
                    if (inBox(c, g) && !targets.count(g))
                        goal[index(g)] = 1;
                }
    std::vector<int> cost(count, kSigUnreached), parent(count, -1);
    using Entry = std::pair<int, int>;
    // std::greater turns the queue into a min-heap: the lowest cost comes out first, and equal
    // costs come out by lower cell number.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int s = index(start);
    cost[s] = 0;
    open.push({0, s});
    int found = -1;
    // The order the search tries the sides in settles ties between equal paths.
    static constexpr int kSearchFaces[] = {FACE_POS_X, FACE_NEG_X, FACE_POS_Z, FACE_NEG_Z, FACE_POS_Y, FACE_NEG_Y};
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        // A cell is pushed again when a cheaper way to it turns up, and its older entry stays
        // queued. That entry no longer matches cost and is dropped here.
        if (d != cost[i])
            continue;
        // The goal is tested on leaving the queue, not on entering it: step costs are positive, so
        // the cost is final by now, while a cell just pushed might still be reached more cheaply.
        if (goal[i]) {
            found = i;
            break;
        }
        const glm::ivec3 p = cellOf(i);
        for (const int face : kSearchFaces) {
            const glm::ivec3 n = p + faceStep(face);
            if (!inBox(c, n) || avoid.count(n))
                continue;
            const uint16_t b = sigBlockAt(n);
            if (b == kSigSludge)
                continue;
            const int ni = index(n);
            // The price depends on what the line can cling to: 2 over a floor, 5 beside a wall, 14
            // under a ceiling, and no passage through open air. A door cell costs 40, as much as
            // twenty floor cells, so a line goes through a door just when the way around is
            // dearer.
            int stepCost;
            if (b == kSigDoor) {
                stepCost = 40;
            } else if (BlockRegistry::get(static_cast<BlockId>(b)).solid) {
                if (ni != s)
                    continue;
                stepCost = 2;
            } else if (sigSolidAt(n - glm::ivec3(0, 1, 0))) {
                stepCost = 2;
            } else if (sigSolidAt(n + glm::ivec3(1, 0, 0)) || sigSolidAt(n - glm::ivec3(1, 0, 0)) ||
                       sigSolidAt(n + glm::ivec3(0, 0, 1)) || sigSolidAt(n - glm::ivec3(0, 0, 1))) {
                stepCost = 5;
            } else if (sigSolidAt(n + glm::ivec3(0, 1, 0))) {
                stepCost = 14;
            } else {
                continue;
            }
            if (d + stepCost < cost[ni]) {
                cost[ni] = d + stepCost;
                parent[ni] = i;
                open.push({cost[ni], ni});
            }
        }
    }
    std::vector<glm::ivec3> route;
    // Walks back from the goal to the start, whose parent stays -1 because no positive step can
    // beat its cost of 0. When nothing was found, i begins at -1 and the route stays empty.
    for (int i = found; i >= 0; i = parent[i])
        route.push_back(cellOf(i));
    std::reverse(route.begin(), route.end());
    return route;
}

// Turns a route into dots and normals, pushed in pairs so that both lists keep the same length.
// Each cell prefers its floor, then the wall the previous dot used, then the first solid side;
// holding on to the same wall keeps the line from jumping across a narrow passage.
void placeDots(SignalLink& link, const std::vector<glm::ivec3>& route)
{
    static const glm::ivec3 kSides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    bool havePrev = false;
    glm::ivec3 prevSurface(0);
    // Starts at 1 because route[0] is the button's own cell. An empty route or one of a single
    // cell yields no dots.
    for (size_t i = 1; i < route.size(); ++i) {
        const glm::ivec3 c = route[i];
        if (sigBlockAt(c) == kSigDoor) {
            // Door cells get no dot, and forgetting the previous one stops a half-way dot from
            // being placed across the gap.
            havePrev = false;
            continue;
        }
        // Up is the fallback: routeLink admits a cell with neither floor nor wall just when there
        // is a ceiling above it.
        glm::ivec3 s(0, 1, 0);
        bool chosen = false;
        if (sigSolidAt(c - glm::ivec3(0, 1, 0))) {
            s = {0, -1, 0};
            chosen = true;
        } else if (havePrev && prevSurface.y == 0 && sigSolidAt(c + prevSurface)) {
            s = prevSurface;
            chosen = true;
        }
        for (int k = 0; !chosen && k < 4; ++k)
            if (sigSolidAt(c + kSides[k])) {
                s = kSides[k];
                chosen = true;
            }
        // Moves from the cell's centre half a block towards the surface. A dot for cell (4, 10, 7)
        // on its floor lands at (4.5, 10, 7.5), with the normal pointing up, back into the cell.
        const glm::vec3 dot = glm::vec3(c) + 0.5f + 0.5f * glm::vec3(s);
        const glm::vec3 normal = -glm::vec3(s);
        // Neighbouring dots on one surface are a block apart, so a dot midway gives a spacing of
        // half a block. Where the line turns onto another surface the normals differ and none is
        // added, as the midpoint would lie off both. The 1.01 leaves room for rounding.
        if (havePrev && !link.dots.empty() && link.normals.back() == normal &&
            glm::length(link.dots.back() - dot) < 1.01f) {
            link.dots.push_back(0.5f * (link.dots.back() + dot));
            link.normals.push_back(normal);
        }
        link.dots.push_back(dot);
        link.normals.push_back(normal);
        havePrev = true;
        prevSurface = s;
    }
}

std::vector<SignalLink> buildLinks(const Chamber& c)
{
    std::vector<SignalLink> links;
    // The platforms' recorded cells are closed to routes, so no line is drawn through the space a
    // platform occupies there.
    CellSet avoid;
    for (const Platform& p : c.platforms)
        addBoxCells(avoid, p.lo, p.hi);
    const auto route = [&](int button, int door, int platform, const CellSet& targets) {
        SignalLink link;
        link.button = button;
        link.door = door;
        link.platform = platform;
        // The door >= 0 test must come first: platform links pass -1, which must not index doors.
        link.timed = door >= 0 && c.doors[door].mode == DoorMode::Timed;
        placeDots(link, routeLink(c, c.buttons[button].pos, targets, avoid));
        // The link is stored even when no route was found; it then has no dots, so readers must
        // accept empty lists.
        links.push_back(std::move(link));
    };
    for (size_t i = 0; i < c.doors.size(); ++i) {
        CellSet targets;
        addBoxCells(targets, c.doors[i].lo, c.doors[i].hi);
        // The door's mask is read for bits 0 to 7, one per button: a mask of 5 gives links from
        // buttons 0 and 2.
        for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
            if (c.doors[i].buttons & (1u << b))
                route(static_cast<int>(b), static_cast<int>(i), -1, targets);
    }
    for (size_t i = 0; i < c.platforms.size(); ++i) {
        const Platform& p = c.platforms[i];
        if (p.button < 0 || p.button >= static_cast<int>(c.buttons.size()))
            continue;
        // Platforms with the same button, travel and period move as one, so just the first of them
        // gets a line. Three such slabs side by side give one link, carrying the lowest platform
        // index.
        bool grouped = false;
        for (size_t j = 0; j < i && !grouped; ++j) {
            const Platform& q = c.platforms[j];
            grouped = q.button == p.button && q.travel == p.travel && q.period == p.period;
        }
        if (grouped)
            continue;
        CellSet targets;
        addBoxCells(targets, p.lo, p.hi);
        route(p.button, -1, static_cast<int>(i), targets);
    }
    return links;
}

std::vector<TimerSign> buildSigns(const Chamber& c)
{
    std::vector<TimerSign> signs;
    for (size_t j = 0; j < c.doors.size(); ++j) {
        const Door& d = c.doors[j];
        if (d.mode != DoorMode::Timed)
            continue;
        float bx = 0.0f, bz = 0.0f;
        // The lowest-numbered button in the mask decides which side of the door the sign faces.
        for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
            if (d.buttons & (1u << b)) {
                bx = c.buttons[b].pos.x + 0.5f;
                bz = c.buttons[b].pos.z + 0.5f;
                break;
            }
        // The +1 brings in the far edge of the upper cell: a door over x cells 4 and 5 spans 4 to
        // 6 and is centred at 5.
        const float cx = (d.lo.x + d.hi.x + 1) * 0.5f, cz = (d.lo.z + d.hi.z + 1) * 0.5f;
        TimerSign sign;
        sign.door = static_cast<int32_t>(j);
        const float y = static_cast<float>(d.hi.y + 2);
        // Solid blocks at both x ends mean the doorway runs along x and is passed along z, so the
        // sign goes on a z face. Otherwise it goes on an x face. Either way it lies in the plane
        // of the face nearer the button, one block above the door's top.
        if (sigSolidAt({d.lo.x - 1, d.lo.y, d.lo.z}) && sigSolidAt({d.hi.x + 1, d.hi.y, d.hi.z})) {
            const bool north = bz >= cz;
            sign.center = {cx, y, north ? static_cast<float>(d.hi.z + 1) : static_cast<float>(d.lo.z)};
            sign.normal = {0.0f, 0.0f, north ? 1.0f : -1.0f};
        } else {
            const bool east = bx >= cx;
            sign.center = {east ? static_cast<float>(d.hi.x + 1) : static_cast<float>(d.lo.x), y, cz};
            sign.normal = {east ? 1.0f : -1.0f, 0.0f, 0.0f};
        }
        signs.push_back(sign);
    }
    return signs;
}

struct SignalTables {
    std::vector<SignalLink> links[kChambers];
    std::vector<TimerSign> signs[kChambers];
};

const SignalTables& signalTables()
{
    // Initialisation of a local static runs once, even with several threads calling, and the
    // references handed out stay valid until the program ends.
    static const SignalTables s_tables = [] {
        SignalTables t;
        for (int k = 0; k < kChambers; ++k) {
            t.links[k] = buildLinks(chamber(k));
            t.signs[k] = buildSigns(chamber(k));
        }
        return t;
    }();
    return s_tables;
}

struct GrillEntry {
    int chamber;
    int grill;
};

// Flattens the grills into one numbering, chamber by chamber, up to 256 rows. If chamber 0 has two
// grills and chamber 1 has three, row 3 is grill 1 of chamber 1. The order must stay fixed, since
// grillByIndex and grillIndex translate through it in opposite directions.
const std::vector<GrillEntry>& grillTable()
{
    static const std::vector<GrillEntry> s_table = [] {
        std::vector<GrillEntry> t;
        for (int k = 0; k < kChambers; ++k)
            for (size_t g = 0; g < chamber(k).grills.size() && t.size() < 256; ++g)
                t.push_back({k, static_cast<int>(g)});
        return t;
    }();
    return s_table;
}

// The entry parameter of the segment a -> b into the closed field box, or a
// negative value when it misses.
float grillEntry(const Region& g, const glm::vec3& a, const glm::vec3& b)
{
    // Starts with the whole segment and cuts it down axis by axis to the part inside the box. From
    // x = 0 to x = 10 through a field one cell thick at x = 4, the part left is 0.4 to 0.5 and 0.4
    // is returned; a start inside returns 0.
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = static_cast<float>(g.lo[axis]), hi = static_cast<float>(g.hi[axis] + 1);
        const float d = b[axis] - a[axis];
        // A segment with almost no movement on this axis would divide by nearly zero. It either
        // lies between the two planes all along or misses.
        if (std::fabs(d) < 1e-6f) {
            if (a[axis] < lo || a[axis] > hi)
                return -1.0f;
            continue;
        }
        float ta = (lo - a[axis]) / d, tb = (hi - a[axis]) / d;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return -1.0f;
    }
    return t0;
}

} // namespace

const std::vector<SignalLink>& signalLinks(int k)
{
    return signalTables().links[std::clamp(k, 0, kChambers - 1)];
}

const std::vector<TimerSign>& timerSigns(int k)
{
    return signalTables().signs[std::clamp(k, 0, kChambers - 1)];
}

int grillCount()
{
    return static_cast<int>(grillTable().size());
}

const Region& grillByIndex(int index)
{
    const auto& t = grillTable();
    const GrillEntry& e = t[std::clamp(index, 0, static_cast<int>(t.size()) - 1)];
    return chamber(e.chamber).grills[e.grill];
}

int grillIndex(int chamberIndex, int grill)
{
    const auto& t = grillTable();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].chamber == chamberIndex && t[i].grill == grill)
            return static_cast<int>(i);
    return -1;
}

// The comparisons are strict, so mere contact does not count: a field at cell 4 spans 4 to 5, and
// a box starting at exactly 5 does not touch it. grillSwept, by contrast, counts a segment that
// grazes a face.
bool grillTouches(const Region& g, const glm::vec3& min, const glm::vec3& max)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(max[axis] > g.lo[axis] && min[axis] < g.hi[axis] + 1))
            return false;
    return true;
}

bool grillSwept(const Region& g, const glm::vec3& from, const glm::vec3& to)
{
    return grillEntry(g, from, to) >= 0.0f;
}

int grillStopsShot(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit)
{
    // Just the grills of the chamber that holds the starting point are tested, even if the shot
    // ends elsewhere.
    const int k = chamberAt(from);
    if (k < 0)
        return -1;
    const Chamber& c = chamber(k);
    int best = -1;
    // Above the largest parameter grillEntry can return, so the first hit is accepted; later ones
    // must be strictly nearer.
    float bestT = 2.0f;
    for (size_t i = 0; i < c.grills.size(); ++i) {
        const float t = grillEntry(c.grills[i], from, to);
        if (t >= 0.0f && t < bestT) {
            bestT = t;
            best = static_cast<int>(i);
        }
    }
    // The result counts within the chamber, and grillIndex converts it to the overall numbering.
    // On a miss, hit is left unwritten.
    if (best >= 0 && hit)
        *hit = from + (to - from) * bestT;
    return best;
}

bool boxInside(const Chamber& c, const glm::vec3& min, const glm::vec3& max)
{
    for (int axis = 0; axis < 3; ++axis)
        if (min[axis] < c.lo[axis] || max[axis] > c.hi[axis] + 1)
            return false;
    return true;
}

bool bodyContained(const World& world, const glm::vec3& feet, const glm::vec3& size, bool ignoreBlocks)
{
    const int k = chamberAt(feet);
    if (k < 0)
        return false;
    // The position is the middle of the body's underside, so the width is halved to each side
    // while the height goes upward.
    const glm::vec3 min(feet.x - size.x * 0.5f, feet.y, feet.z - size.z * 0.5f);
    const glm::vec3 max(feet.x + size.x * 0.5f, feet.y + size.y, feet.z + size.z * 0.5f);
    if (!boxInside(chamber(k), min, max))
        return false;
    if (ignoreBlocks)
        return true;
    // Solid cells count whole: every solid block of the wing is a full cube.
    const glm::ivec3 lo(glm::floor(min)), hi(glm::ceil(max) - 1.0f);
    // Taking ceil minus one leaves out a cell the body merely touches: a top at 5.0 ends with cell
    // 4, a top at 5.2 includes cell 5.
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (BlockRegistry::get(world.getBlock(x, y, z)).solid)
                    return false;
    return true;
}

glm::vec3 platformTravel(const Platform& p, double worldTime, double runTime)
{
    // At least 1, so that neither fmod nor the division below can meet a zero period.
    const double period = std::max(static_cast<double>(p.period), 1.0);
    double t = std::fmod(p.button < 0 ? worldTime : runTime, period);
    if (t < 0.0)
        t += period;
    // The cap of 0.4 of the period keeps the divisor below at a tenth of the period or more.
    const double dock = std::min(std::max(static_cast<double>(p.dockSeconds), 0.0), 0.4 * period);
    // Folding t about half the period makes the way back mirror the way out. With period 10 and
    // dock 2, the platform rests until t = 1, is half way at (2.5 - 1) / 3 = 0.5, waits at the far
    // end from 4 to 6 and is home again at 9.
    const double s = std::clamp((std::min(t, period - t) - dock / 2.0) / (period / 2.0 - dock), 0.0, 1.0);
    return glm::vec3(static_cast<float>(s * p.travel.x), static_cast<float>(s * p.travel.y),
                     static_cast<float>(s * p.travel.z));
}

glm::ivec3 platformOffset(const Platform& p, double worldTime, double runTime)
{
    const glm::vec3 v = platformTravel(p, worldTime, runTime);
    // Rounds to the nearest cell with halves away from zero, so the offset changes when the smooth
    // motion is half way between cells.
    return {static_cast<int>(std::round(v.x)), static_cast<int>(std::round(v.y)), static_cast<int>(std::round(v.z))};
}

} // namespace tevak2::crucible
