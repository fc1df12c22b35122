#pragma once

// The test chambers' solvability checker: an abstract grid built from a
// chamber's geometry, searched with whole-cell movement rules, never the
// game's physics. Only the self-checks call it.

#include "world/crucible/CrucibleChambers.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tevak2 {

enum class BlockId : uint16_t;

struct CrucibleSolveRules {
    bool oldGrillRule = false;   // a cube may not travel by portal into another grill zone
    bool adhesionAsPaint = false; // no walking on coated walls and ceilings
};

struct CrucibleSolveReport {
    bool solvable = false;
    bool deviceUsed = false;
    int32_t cells = 0; // reached by the player's search in the last round
    std::string reason;
    std::vector<std::string> notes;
};

// A chamber's block at a world cell, its state written to the second argument.
using CrucibleBlockSource = std::function<uint16_t(const glm::ivec3&, uint8_t&)>;

// Solves chamber k (clamped to 0..23) on its generated geometry.
CrucibleSolveReport solveCrucibleChamber(int chamber, bool haveDevice, const CrucibleSolveRules& rules);
// The same on any chamber record and geometry.
CrucibleSolveReport solveCrucibleRecord(const crucible::Chamber& chamber, const CrucibleBlockSource& blocks,
                                        bool haveDevice, const CrucibleSolveRules& rules);

namespace crucible {

// A panel face a portal could open on; normal points into the open cell.
struct PanelFace {
    glm::ivec3 cell{0};
    glm::ivec3 normal{0};
};

using ReachedCells = std::vector<uint8_t>;

class Solver {
public:
    Solver(const Chamber& chamber, const CrucibleBlockSource& source, bool haveDevice, const CrucibleSolveRules& rules);
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    [[gnu::always_inline]] bool inside(const glm::ivec3& c) const
    {
        return c.x >= lo.x && c.y >= lo.y && c.z >= lo.z && c.x <= hi.x && c.y <= hi.y && c.z <= hi.z;
    }
    [[gnu::always_inline]] int index(const glm::ivec3& c) const
    {
        return ((c.y - lo.y) * size.z + (c.z - lo.z)) * size.x + (c.x - lo.x);
    }
    BlockId blockOf(const glm::ivec3& c) const;
    bool inGrill(const glm::ivec3& c) const;
    // The first door whose box holds c, or -1.
    int doorOf(const glm::ivec3& c) const;

    // The searches ask these millions of times: the table lookups stay inline.
    [[gnu::always_inline]] bool solid(const glm::ivec3& c) const
    {
        if (!inside(c))
            return true;
        const auto i = static_cast<size_t>(index(c));
        return searching ? (cellNow[i] & kNowSolid) != 0 : solidAt(i);
    }
    [[gnu::always_inline]] bool passable(const glm::ivec3& c, bool carry) const
    {
        if (!searching)
            return passableAt(c, carry);
        const uint8_t stops = carry ? kNowSolid | kNowSludge | kNowGrill : kNowSolid | kNowSludge;
        return inside(c) && (cellNow[static_cast<size_t>(index(c))] & stops) == 0;
    }
    [[gnu::always_inline]] bool standable(const glm::ivec3& c, bool carry) const
    {
        return inside(c) && passable(c, carry) && passable(c + glm::ivec3(0, 1, 0), carry) &&
               solid(c - glm::ivec3(0, 1, 0));
    }
    int32_t zoneOf(const glm::ivec3& c) const;
    bool wallPortalFits(const PanelFace& face, int lowerY) const;
    bool seen(const PanelFace& face, const ReachedCells& zoneCells) const;
    void note(const std::string& text);

    ReachedCells reach(const std::vector<glm::ivec3>& starts, bool carry);
    std::vector<glm::ivec3> adhesionLandings(const ReachedCells& reached, bool carry) const;

    const Chamber& chamber;
    glm::ivec3 lo, hi, size;
    std::vector<BlockId> blocks;
    std::vector<uint8_t> gel;
    std::vector<uint8_t> adhesionFacing;
    bool hasAdhesion = false;
    std::vector<uint8_t> doorOpen;
    std::vector<uint8_t> platformRunning;
    std::vector<uint8_t> blocked;
    bool haveDevice = false;
    bool deviceUsed = false;
    CrucibleSolveRules rules;
    std::vector<PanelFace> faces;
    std::map<int32_t, std::vector<uint8_t>> seenCache;
    std::vector<std::string> notes;

private:
    struct Search;
    struct Zone;
    // Where a face's portal would sit and the plane the sight lines fan out in.
    struct Aim {
        glm::vec3 target{0.0f}, a{0.0f}, b{0.0f}, n{0.0f};
    };
    // Why each of a zone's cells could not see each face it has not seen:
    // for good (1) or behind a shut door d (2 + d). Valid while no door shuts
    // and no platform cell frees, each face's row while its aim holds.
    struct SeenProgress {
        bool ready = false;
        std::vector<uint8_t> doorOpen, blocked;
        int32_t rows = 0;
        std::vector<int32_t> row;      // box cell -> row of verdicts, -1 none
        std::vector<uint8_t> verdicts; // row * faces + face; 0 not tried
        std::vector<float> aimY;       // per face: the aim height its verdicts are for
        std::vector<uint8_t> aimed;
        std::vector<int32_t> unsettled;    // per face: rows not tried or behind a door since opened
        std::vector<int32_t> doorVerdicts; // face * doors + door: rows that door stops
    };
    static constexpr uint8_t kNowSolid = 1, kNowSludge = 2, kNowGrill = 4;
    bool solidAt(size_t i) const;
    bool passableAt(const glm::ivec3& c, bool carry) const;
    bool aimAt(const PanelFace& face, Aim& aim) const;
    // 0 when every sight line from e reaches the face, else the verdict.
    uint8_t sightBlock(const PanelFace& face, const Aim& aim, const glm::ivec3& e) const;
    void updateSeen(int32_t key, const std::vector<glm::ivec3>& cells, std::vector<uint8_t>& cache);
    void horizontalMoves(Search& s, const glm::ivec3& c, const glm::ivec3& d) const;
    void repulsionBounce(Search& s, const glm::ivec3& c) const;
    void propulsionJump(Search& s, const glm::ivec3& c) const;
    bool platformRides(Search& s) const;
    bool portalMoves(Search& s);
    float entrySpeed(const PanelFace& e, const ReachedCells& zone, bool carry) const;
    void exitLandings(const PanelFace& x, float v, bool carry, std::vector<glm::ivec3>& out) const;

    // Facts of the box's fixed blocks, read once: kind 0 open, 1 solid, 2 a
    // door block; the door whose box holds the cell or -1; inside a grill.
    std::vector<uint8_t> cellKind;
    std::vector<int16_t> cellDoor;
    std::vector<uint8_t> cellGrill;
    // During a search doors and platforms hold still, so each cell's solid,
    // sludge and grill bits are read from one table built as it starts.
    std::vector<uint8_t> cellNow;
    bool searching = false;
    std::map<int32_t, SeenProgress> seenProgress;
};

} // namespace crucible
} // namespace tevak2
