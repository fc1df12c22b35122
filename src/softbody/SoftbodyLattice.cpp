/*
 * Builds the particle lattice of a soft body and answers questions about its shape. reset and
 * resetShape choose grid cells and pass them to build, which makes particles, tets, edges and
 * outer triangles and ends with metrics. weights and deformPoint carry normalized rest points to
 * the current particles through nodeIndex. Centre, mean velocity and rotation are cached by
 * metrics, so code that moves particles one by one must call it again before relying on them. The
 * process-wide tune, mesh profile and ball registry live here too.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "softbody/SoftbodyLattice.h"

#include "block/FaceSteps.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace tevak2 {

namespace {

// Gives std::set an order for cells, which glm vectors lack. Particle numbering follows this
// order, not the order in which the caller listed the cells.
struct CellLess {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const
    {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

// The six tetrahedra of a cell, all through corners 0 and 7.
constexpr int kCellTets[6][4] = {{0, 1, 3, 7}, {0, 3, 2, 7}, {0, 2, 6, 7}, {0, 6, 4, 7}, {0, 4, 5, 7}, {0, 5, 1, 7}};

// Outside faces in the order +x, -x, +y, -y, +z, -z: the neighbour step and the corner quad.
constexpr int kFaceQuad[6][4] = {{1, 3, 7, 5}, {4, 6, 2, 0}, {2, 6, 7, 3}, {4, 0, 1, 5}, {5, 7, 6, 4}, {0, 2, 3, 1}};

// Block offsets as column and row, rows counting towards +y. A shape kind of 1 to 7 reads entry
// kind - 1.
constexpr int kTetromino[7][4][2] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, // I
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, // O
    {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, // T
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, // S
    {{1, 0}, {2, 0}, {0, 1}, {1, 1}}, // Z
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, // J
    {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, // L
};

// Bit 0 of the corner number is x, bit 1 is y and bit 2 is z, so corner 5 is (1, 0, 1). The tet
// and face tables depend on this numbering.
glm::ivec3 cornerOffset(int c) { return {c & 1, (c >> 1) & 1, (c >> 2) & 1}; }

// Maps a cube onto a ball by scaling q with its largest component over its length: (0.5, 0.5, 0.5)
// shrinks by 0.577 to about 0.289 per axis, which has length 0.5. Points near the origin stay, as
// the division would fail there.
glm::vec3 spherify(glm::vec3 q)
{
    const float len = glm::length(q);
    if (len > 1e-6f)
        q *= std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)}) / len;
    return q;
}

float tetVolume(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
{
    return glm::dot(b - a, glm::cross(c - a, d - a)) / 6.0f;
}

glm::quat normalizedOrIdentity(const glm::quat& q)
{
    const float len = glm::length(q);
    return len > 0.0f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

SoftbodyTune& softbodyTune()
{
    static SoftbodyTune tune;
    return tune;
}

SoftbodyMeshProfile& softbodyMeshProfile()
{
    static SoftbodyMeshProfile profile;
    return profile;
}

glm::vec3 SoftbodyLattice::normalizedRest(glm::vec3 q) const { return shape == 0 ? spherify(q) : q; }

glm::vec3 SoftbodyLattice::physicalRest(glm::vec3 q) const { return normalizedRest(q) * extents; }

// The vectors and the rotation are taken by value because the body first resets the whole object,
// which would wipe arguments that refer to its own members. The reset also sets placePending
// again.
void SoftbodyLattice::build(glm::vec3 center, glm::vec3 size, glm::quat rot, glm::ivec3 gridDims,
                            const std::vector<glm::ivec3>& cells, int32_t shapeKind)
{
    *this = SoftbodyLattice{};
    // Two nodes per axis is the least that holds a cell and keeps the later division by span
    // defined.
    dims = glm::max(gridDims, glm::ivec3(2));
    shape = shapeKind;
    extents = glm::max(size, glm::vec3(0.08f));
    rotation = normalizedOrIdentity(rot);
    // Grid nodes that no cell touches keep -1, as happens in the gaps of a tetromino.
    nodeIndex.assign(static_cast<size_t>(dims.x) * static_cast<size_t>(dims.y) * static_cast<size_t>(dims.z), -1);

    std::set<glm::ivec3, CellLess> cellSet;
    for (const glm::ivec3& c : cells)
        if (glm::all(glm::greaterThanEqual(c, glm::ivec3(0))) && glm::all(glm::lessThan(c, dims - 1)))
            cellSet.insert(c);

    const glm::vec3 span = glm::vec3(dims - 1);
    const auto node = [&](const glm::ivec3& n) -> int32_t& {
        return nodeIndex[static_cast<size_t>(n.x + dims.x * (n.y + n.z * dims.y))];
    };
    std::set<std::pair<int32_t, int32_t>> edgeSet;
    for (const glm::ivec3& cell : cellSet) {
        int32_t corner[8];
        for (int c = 0; c < 8; ++c) {
            const glm::ivec3 n = cell + cornerOffset(c);
            int32_t& idx = node(n);
            // Neighbouring cells share the particle of a common corner, which is what holds the
            // body together; only the first cell to reach it creates it.
            if (idx < 0) {
                idx = static_cast<int32_t>(rest.size());
                const glm::vec3 r = physicalRest(glm::vec3(n) / span - 0.5f);
                rest.push_back(r);
                positions.push_back(center + rotation * r);
            }
            corner[c] = idx;
        }
        for (const auto& t : kCellTets) {
            LatticeTet tet{corner[t[0]], corner[t[1]], corner[t[2]], corner[t[3]], 0.0f, 0.0f};
            float v = tetVolume(rest[static_cast<size_t>(tet.a)], rest[static_cast<size_t>(tet.b)],
                                rest[static_cast<size_t>(tet.c)], rest[static_cast<size_t>(tet.d)]);
            // Swapping two corners flips the sign of the volume. solve compares signed volumes
            // with restVolume, so that must be positive.
            if (v < 0.0f) {
                std::swap(tet.b, tet.c);
                v = -v;
            }
            tet.restVolume = v;
            tets.push_back(tet);
            const int32_t ids[4] = {tet.a, tet.b, tet.c, tet.d};
            // Pairs are stored lower index first, so an edge shared by several tets yields one
            // constraint and does not count as several times stiffer.
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j)
                    edgeSet.insert({std::min(ids[i], ids[j]), std::max(ids[i], ids[j])});
        }
        for (int f = 0; f < 6; ++f) {
            const glm::ivec3 next = cell + kNeighbourSteps[f];
            // A face shared with another filled cell is interior and gets no triangles.
            if (cellSet.count(next))
                continue;
            const int* q = kFaceQuad[f];
            const int tri[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (const auto& t : tri) {
                // surfaceRest gains three points for each triangle pushed here, in the same corner
                // order, so triangle t owns entries 3t to 3t + 2.
                surfaceTriangles.push_back({corner[t[0]], corner[t[1]], corner[t[2]]});
                for (int k = 0; k < 3; ++k)
                    surfaceRest.push_back(normalizedRest(glm::vec3(cell + cornerOffset(t[k])) / span - 0.5f));
            }
        }
    }
    edges.reserve(edgeSet.size());
    for (const auto& [a, b] : edgeSet)
        edges.push_back({a, b, glm::length(rest[static_cast<size_t>(b)] - rest[static_cast<size_t>(a)]), 0.0f});
    prevPositions = positions;
    velocities.assign(positions.size(), glm::vec3(0.0f));
    contactNormals.assign(positions.size(), glm::vec3(0.0f));
    restCenter = glm::vec3(0.0f);
    // The particle average of a lopsided tetromino is not the middle of its box, so metrics needs
    // this offset to compare like with like.
    for (const glm::vec3& r : rest)
        restCenter += r;
    if (!rest.empty())
        restCenter /= static_cast<float>(rest.size());
    // The contact radius is 0.12 of the smallest node spacing within limits: a ball of size 0.6
    // has spacing 0.2 and gets 0.024, while one of size 1 would get 0.04 and is cut to 0.035.
    radius = std::clamp(0.12f * std::min({extents.x / span.x, extents.y / span.y, extents.z / span.z}), 0.005f,
                        0.035f);
    readyFlag = true;
    metrics();
}

void SoftbodyLattice::reset(const glm::vec3& center, const glm::vec3& size, const glm::quat& rot, int32_t resolution)
{
    const int32_t n = std::clamp(resolution, 2, 4);
    std::vector<glm::ivec3> cells;
    for (int z = 0; z < n - 1; ++z)
        for (int y = 0; y < n - 1; ++y)
            for (int x = 0; x < n - 1; ++x)
                cells.push_back({x, y, z});
    build(center, size, rot, glm::ivec3(n), cells, -1);
}

void SoftbodyLattice::resetShape(const glm::vec3& center, const glm::vec3& size, const glm::quat& rot,
                                 int32_t shapeKind)
{
    std::vector<glm::ivec3> cells;
    if (shapeKind <= 0) {
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    cells.push_back({x, y, z});
        build(center, size, rot, glm::ivec3(4), cells, 0);
        return;
    }
    const int32_t s = std::min(shapeKind, 7);
    const auto& blocks = kTetromino[s - 1];
    int maxX = 0;
    int maxY = 0;
    for (const auto& b : blocks) {
        maxX = std::max(maxX, b[0]);
        maxY = std::max(maxY, b[1]);
        // Each block becomes 2 x 2 x 2 cells, so block (2, 1) fills x cells 4 and 5 and y cells 2
        // and 3.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k)
                    cells.push_back({2 * b[0] + i, 2 * b[1] + j, k});
    }
    // The box spans all columns and rows: T has cx = 3 and cy = 2, hence a 7 x 5 x 3 node grid and
    // a size of three by two blocks.
    const int cx = maxX + 1;
    const int cy = maxY + 1;
    build(center, glm::vec3(size.x * static_cast<float>(cx), size.y * static_cast<float>(cy), size.z), rot,
          glm::ivec3(2 * cx + 1, 2 * cy + 1, 3), cells, s);
}

void SoftbodyLattice::weights(glm::vec3 q, std::array<int32_t, 8>& indices, std::array<float, 8>& w) const
{
    indices.fill(-1);
    w.fill(0.0f);
    if (nodeIndex.empty())
        return;
    // Undoes spherify, so that a point on the ball's surface finds the grid cell it came from.
    if (shape == 0) {
        const float m = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
        if (m > 1e-6f)
            q *= glm::length(q) / m;
    }
    glm::ivec3 cell;
    glm::vec3 f;
    for (int a = 0; a < 3; ++a) {
        const float u = std::clamp(q[a] + 0.5f, 0.0f, 1.0f) * static_cast<float>(dims[a] - 1);
        // At the far side u equals dims - 1, which has no cell of its own; the last cell is used
        // with a fraction of 1. With 4 nodes, q = 0.5 gives u = 3, cell 2, f = 1.
        cell[a] = std::clamp(static_cast<int>(std::floor(u)), 0, dims[a] - 2);
        f[a] = u - static_cast<float>(cell[a]);
    }
    float sum = 0.0f;
    for (int c = 0; c < 8; ++c) {
        const glm::ivec3 o = cornerOffset(c);
        const glm::ivec3 n = cell + o;
        const int32_t idx = nodeIndex[static_cast<size_t>(n.x + dims.x * (n.y + n.z * dims.y))];
        if (idx < 0)
            continue;
        const float wc = (o.x ? f.x : 1.0f - f.x) * (o.y ? f.y : 1.0f - f.y) * (o.z ? f.z : 1.0f - f.z);
        indices[static_cast<size_t>(c)] = idx;
        w[static_cast<size_t>(c)] = wc;
        sum += wc;
    }
    // Where corners lack a particle the remaining weights are scaled back to a sum of 1; otherwise
    // the point would be drawn towards the world origin.
    if (sum > 1e-7f)
        for (float& x : w)
            x /= sum;
}

glm::vec3 SoftbodyLattice::deformPoint(const glm::vec3& q) const
{
    if (!readyFlag)
        return centerPos + q * extents;
    std::array<int32_t, 8> idx;
    std::array<float, 8> w;
    weights(q, idx, w);
    glm::vec3 p(0.0f);
    bool any = false;
    for (size_t c = 0; c < 8; ++c) {
        if (w[c] > 0.0f && idx[c] >= 0) {
            p += w[c] * positions[static_cast<size_t>(idx[c])];
            any = true;
        }
    }
    // A point whose cell has no weighted particle falls back to the body's centre.
    return any ? p : centerPos;
}

void SoftbodyLattice::metrics()
{
    const size_t n = positions.size();
    if (n == 0)
        return;
    glm::vec3 c(0.0f);
    glm::vec3 v(0.0f);
    for (size_t i = 0; i < n; ++i) {
        c += positions[i];
        v += velocities[i];
    }
    centerPos = c / static_cast<float>(n);
    meanVelocity = v / static_cast<float>(n);

    // Accumulates the least-squares linear map from rest offsets to current offsets; apq times the
    // inverse of aqq is that map.
    glm::mat3 apq(0.0f);
    glm::mat3 aqq(0.0f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = positions[i] - centerPos;
        const glm::vec3 q = rest[i] - restCenter;
        apq += glm::outerProduct(p, q);
        aqq += glm::outerProduct(q, q);
    }
    const float detQ = glm::determinant(aqq);
    const glm::mat3 a = std::fabs(detQ) > 1e-18f ? apq * glm::inverse(aqq) : glm::mat3(1.0f);
    // Dividing by the longest column keeps the determinant tests below from depending on the
    // body's overall scale.
    const float largest = std::max({glm::length(a[0]), glm::length(a[1]), glm::length(a[2]), 1e-6f});
    glm::mat3 r = a / largest;
    bool degenerate = false;
    // Averaging a matrix with its inverse transpose converges to its rotation part: a stretch of
    // 0.5 goes to 1.25, 1.025 and then 1.0003. A crushed or mirrored body has a determinant near
    // or below zero and falls back to the identity.
    for (int it = 0; it < 12; ++it) {
        if (glm::determinant(r) < 1e-9f) {
            degenerate = true;
            break;
        }
        r = (r + glm::inverse(glm::transpose(r))) * 0.5f;
    }
    if (degenerate || glm::determinant(r) < 1e-9f)
        r = glm::mat3(1.0f);
    rotation = normalizedOrIdentity(glm::quat_cast(r));
    // Taking the rotation out of the unscaled map leaves the pure stretch in rest axes.
    stretch = glm::transpose(r) * a;
}

void SoftbodyLattice::kick(const glm::vec3& dv)
{
    for (glm::vec3& v : velocities)
        v += dv;
    // beginStep damps towards the mean, so the mean has to take the kick too or part of it would
    // be damped away.
    meanVelocity += dv;
}

// Offsets from the centre sum to zero, so the spin leaves the mean velocity alone as long as
// centerPos is current.
void SoftbodyLattice::spin(const glm::vec3& w)
{
    for (size_t i = 0; i < positions.size(); ++i)
        velocities[i] += glm::cross(w, positions[i] - centerPos);
}

// The previous positions move too; endStep takes velocity from the difference and would otherwise
// read the shift as speed.
void SoftbodyLattice::translate(const glm::vec3& d)
{
    for (glm::vec3& p : positions)
        p += d;
    for (glm::vec3& p : prevPositions)
        p += d;
    centerPos += d;
}

// Volumes are signed, so a tet turned inside out lowers the ratio. A lattice without tets reports
// 1.
float SoftbodyLattice::volumeRatio() const
{
    float now = 0.0f;
    float restSum = 0.0f;
    for (const LatticeTet& t : tets) {
        now += tetVolume(positions[static_cast<size_t>(t.a)], positions[static_cast<size_t>(t.b)],
                         positions[static_cast<size_t>(t.c)], positions[static_cast<size_t>(t.d)]);
        restSum += t.restVolume;
    }
    return tets.empty() || restSum <= 0.0f ? 1.0f : now / restSum;
}

// Measures against the cached centre and rotation, so metrics must have run since the particles
// last moved.
float SoftbodyLattice::maxDisplacement() const
{
    float worst = 0.0f;
    for (size_t i = 0; i < positions.size(); ++i)
        worst = std::max(worst, glm::length(positions[i] - (centerPos + rotation * (rest[i] - restCenter))));
    return worst;
}

namespace {

// Process-wide and unlocked: the entity physics, ball collisions and the mob
// renderer touch it on the main thread only.
std::unordered_map<uint32_t, SoftbodyLattice>& ballLattices()
{
    static std::unordered_map<uint32_t, SoftbodyLattice> map = [] {
        std::unordered_map<uint32_t, SoftbodyLattice> m;
        m.max_load_factor(1.0f);
        return m;
    }();
    return map;
}

} // namespace

// An unknown id gets an empty lattice that is not ready; the caller has to build it.
SoftbodyLattice& softbodyBallLattice(uint32_t id) { return ballLattices()[id]; }

SoftbodyLattice* findSoftbodyBallLattice(uint32_t id)
{
    auto& map = ballLattices();
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// Destroys the lattice, so pointers and references obtained for this id dangle afterwards.
size_t releaseSoftbodyBallLattice(uint32_t id) { return ballLattices().erase(id); }

} // namespace tevak2
