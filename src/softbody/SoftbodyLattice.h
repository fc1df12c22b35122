#pragma once

// The deformable body of the game: point particles on a small grid laid over
// a box, a ball or a tetromino, tied by distance and volume constraints, so
// that a prop or a body part squashes, wobbles and springs back. Stepped by
// an extended position-based solver (compliant constraints, substeps) with
// contacts against the world's blocks; renderers read the deformation back
// through deformPoint. World units (blocks); rotations are unit quaternions.
// A lattice is a movable value that owns its arrays; building allocates,
// stepping and querying do not. Main thread only.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class World;

struct LatticeEdge {
    int32_t a = 0;
    int32_t b = 0;
    float restLength = 0.0f;
    float lambda = 0.0f; // accumulated multiplier, zeroed every substep
};

struct LatticeTet {
    int32_t a = 0; // ordered so that the rest volume is positive
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    float restVolume = 0.0f;
    float lambda = 0.0f;
};

// The solver's settings; each number is clamped to 0..1 where it is used.
struct SoftbodyTune {
    float stiffness = 0.55f; // edges
    float damping = 0.28f;   // motion relative to the body's mean motion
    float volume = 0.8f;     // tets
    float jiggle = 0.7f;     // bounce of particles that hit the world
    bool fuzzy = false;      // read by the renderers only
};

// The one process-wide tune; the game refreshes it from the settings.
SoftbodyTune& softbodyTune();

// The live mesh profile of the soft bodies: three axis scales (0.5..2.0) and a
// revision bumped on every change, so that lattices built on an older one are
// rebuilt. Process-wide; main thread only.
struct SoftbodyMeshProfile {
    glm::vec3 scale{1.0f};
    uint32_t revision = 0;
};
SoftbodyMeshProfile& softbodyMeshProfile();

class SoftbodyLattice {
public:
    static constexpr int32_t kMaxParticles = 256;

    SoftbodyLattice() = default;
    SoftbodyLattice(SoftbodyLattice&&) noexcept = default;
    SoftbodyLattice& operator=(SoftbodyLattice&&) noexcept = default;
    SoftbodyLattice(const SoftbodyLattice&) = delete;
    SoftbodyLattice& operator=(const SoftbodyLattice&) = delete;

    // Builds from grid cells of a dims grid; shape -1 box, 0 ball, 1..7 the
    // tetrominoes I, O, T, S, Z, J, L. Cells outside the grid are ignored.
    void build(glm::vec3 center, glm::vec3 size, glm::quat rotation, glm::ivec3 dims,
               const std::vector<glm::ivec3>& cells, int32_t shape);
    // A solid box of clamp(resolution, 2, 4) nodes per axis.
    void reset(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation, int32_t resolution);
    // shape <= 0 the ball; 1..7 (larger values count as 7) a tetromino whose
    // blocks are size each.
    void resetShape(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation, int32_t shape);

    bool ready() const { return readyFlag; }
    int32_t count() const { return static_cast<int32_t>(positions.size()); }
    glm::vec3 center() const { return centerPos; }
    const std::vector<glm::vec3>& surface() const { return surfaceRest; }

    // Rest position of a normalized point q (components in -0.5..0.5).
    glm::vec3 physicalRest(glm::vec3 q) const;
    // Trilinear weights of q over the particles of its cell; -1 and 0 for
    // corners without a particle.
    void weights(glm::vec3 q, std::array<int32_t, 8>& indices, std::array<float, 8>& w) const;
    // Where normalized rest point q is now.
    glm::vec3 deformPoint(const glm::vec3& q) const;
    // Centre, mean velocity, best-fit rotation and stretch from the particles.
    void metrics();
    void kick(const glm::vec3& dv);
    void spin(const glm::vec3& w);
    void translate(const glm::vec3& d);
    float volumeRatio() const;
    // Largest distance of a particle from where the rigid motion of the rest shape puts it.
    float maxDisplacement() const;

    // One substep: predict, then solve and collide a few times, then end.
    void beginStep(float dt, float gravity, const SoftbodyTune& tune);
    void solve(float dt, const SoftbodyTune& tune);
    void collide(const World& world);
    void endStep(float dt, const SoftbodyTune& tune);
    // No particle, moved by offset, overlaps a solid block.
    bool canPlace(const World& world, const glm::vec3& offset) const;
    // Lifts a newly built lattice clear of the world, at most 8 blocks, once.
    bool placeClear(const World& world);
    // Pins normalized point a of this lattice to normalized point b of other.
    void join(SoftbodyLattice& other, glm::vec3 a, glm::vec3 b);
    // Pushes out particles of either lattice that lie inside the other.
    bool separate(SoftbodyLattice& other);
    // A whole frame of a free body whose position (bottom centre), velocity,
    // size and squash live elsewhere; nothing for a dt that is not positive
    // and finite.
    void stepFree(const World& world, float dt, float gravity, const SoftbodyTune& tune, glm::vec3& pos,
                  glm::vec3& vel, glm::vec3& size, float& squash);
    void syncFree(glm::vec3& pos, glm::vec3& vel, glm::vec3& size, float& squash);

    bool readyFlag = false;
    bool placePending = true;
    int32_t shape = -1;
    glm::ivec3 dims{4, 4, 4};
    std::vector<int32_t> nodeIndex;
    std::vector<glm::vec3> rest;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> prevPositions;
    std::vector<glm::vec3> velocities;
    std::vector<glm::vec3> contactNormals;
    std::vector<glm::vec3> surfaceRest;
    std::vector<LatticeEdge> edges;
    std::vector<std::array<int32_t, 3>> surfaceTriangles;
    std::vector<LatticeTet> tets;
    glm::vec3 centerPos{0.0f};
    glm::vec3 extents{1.0f};
    glm::vec3 restCenter{0.0f};
    glm::vec3 meanVelocity{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 stretch{1.0f};
    float radius = 0.015f;

private:
    glm::vec3 normalizedRest(glm::vec3 q) const;
    bool pushInto(SoftbodyLattice& b);
};

// Soft-body ball props keep their lattices here, keyed by the entity's
// netId, from their first physics step until they are released. Main thread
// only; no lock. References stay valid until that id is released.
SoftbodyLattice& softbodyBallLattice(uint32_t id);
// Never inserts; null for an id without a lattice.
SoftbodyLattice* findSoftbodyBallLattice(uint32_t id);
// The count of removed entries, 0 or 1.
size_t releaseSoftbodyBallLattice(uint32_t id);

} // namespace tevak2
