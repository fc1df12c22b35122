#pragma once

// The voxel world around the camera as a list of boxes for hardware ray-traced
// shadows, reflections and light shafts. Solid full cubes of a column merge
// greedily into few boxes; a per-column cache rebuilds only the columns whose
// chunk changed, and the device scene is rebuilt only when the list may
// differ. Main thread; chunks are read under their reader locks.

#include "render/rhi/Rhi.h"
#include "world/ChunkPos.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class Chunk;
class World;

// One box in world block coordinates; max > min on every axis. Laid out as the
// device's box, so lists are handed over as they are.
struct RayAabb {
    float minx, miny, minz;
    float maxx, maxy, maxz;
};

constexpr int kRayMaxBoxes = 65536; // per column and per scene

// Greedy boxes of one column's qualifying blocks (solid full cubes that are no
// liquid), visiting y, then z, then x; returns how many were written.
int collectChunkAabbs(const Chunk& chunk, RayAabb* out, int capacity);
// Boxes of the loaded columns in rings around the centre (radius clamped to
// 8..512 blocks), each column under its reader lock; columns still generating
// are skipped. 0 for a missing buffer, no capacity or a bad centre or radius.
int collectSolidAabbs(const World& world, const glm::vec3& center, float radius, RayAabb* out, int capacity);

class RaySceneCache {
public:
    struct Entry {
        std::weak_ptr<const Chunk> chunk; // the object the boxes were built from
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
        std::vector<RayAabb> boxes;
    };

    // True when the combined list may differ from the previous one.
    bool update(const World& world, glm::vec3 center, float radius);
    void clear();
    const std::vector<RayAabb>& boxes() const { return boxes_; }
    uint64_t chunkBuilds() const { return builds_; }

private:
    const World* world_ = nullptr;
    std::unordered_map<ChunkPos, Entry, ChunkPosHash> entries_;
    std::vector<ChunkPos> order_; // columns of the last update, in visiting order
    std::vector<RayAabb> boxes_;
    uint64_t generation_ = 0;
    uint64_t builds_ = 0;
    std::vector<RayAabb> scratch_; // one column's boxes before they are kept
};

// Feeds the device's ray-traced shadow pass once per frame; does nothing on a
// device without ray tracing.
class HardwareRayShadows {
public:
    // Once per frame with the frame's sky values; range is the render distance in blocks.
    void apply(rhi::Device& device, const World& world, const glm::vec3& cameraPos, const glm::mat4& viewProj,
               const glm::vec3& sunDir, const glm::vec3& sunColor, float dayLight, const glm::vec3& zenith,
               const glm::vec3& horizon, rhi::RenderTargetHandle target, float range, float shadowStrength,
               float reflectionStrength, float shaftFactor, float aspect);

    // The key light's place on screen (the moon's while the sun is down) and
    // the strength of its light shafts.
    static void keyLight(const glm::vec3& cameraPos, const glm::mat4& viewProj, const glm::vec3& sunDir,
                         float shaftFactor, glm::vec2& sunScreen, float& shaftStrength);

    RaySceneCache cache;
};

} // namespace tevak2
