#pragma once

// The world beyond the streamed chunks, drawn coarsely: tiles of 128 x 128 blocks,
// each a mesh of 4 x 4-block columns with flat tops and vertical sides, built on
// one worker from the generator's cheap column query, and a coverage mask that
// tells the shader which chunk columns real meshes already cover.
// Every member function runs on the main thread; the worker reads only its own
// generator copy, the tile colours (fixed after init) and the cancel flag, and
// writes only the results, under the results mutex.

#include "render/rhi/Rhi.h"
#include "util/ThreadPool.h"
#include "world/ChunkPos.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class WorldGen;
struct Frustum;

struct FarTerrainVertex {
    glm::vec3 pos{0.0f}; // tile-local x and z (0..128), absolute y
    glm::vec3 color{0.0f};
};
static_assert(sizeof(FarTerrainVertex) == 24, "the GPU vertex is 24 bytes");

// Every six vertices are the two triangles of one quad.
struct FarTerrainMesh {
    std::vector<FarTerrainVertex> vertices;
};

// One tile's mesh; empty when cancelled (checked before every sample row) or when
// the generator has no distant terrain. tileColors: kTileCount entries, or null.
FarTerrainMesh buildFarTerrain(const WorldGen& gen, ChunkPos tile, const std::atomic<bool>* cancel,
                               const glm::vec3* tileColors);

// Whether a generator mode has far terrain at all (Jade, skyblock, empty and dungeon have none).
bool farTerrainMode(uint8_t genMode);

class FarTerrain {
public:
    static constexpr int kTileSize = 128;
    static constexpr int kMaskSize = 136; // texels a side, one per chunk column

    struct MaskSlot {
        rhi::TextureHandle texture;
        uint64_t busyUntil = 0; // rewritable once completedFrameIndex reaches it
    };
    struct Tile {
        rhi::BufferHandle vertexBuffer; // 0 for an empty tile
        uint32_t vertexCount = 0;
    };
    struct Result {
        ChunkPos tile;
        std::vector<FarTerrainVertex> vertices;
        uint64_t generation = 0;
    };

    FarTerrain();
    ~FarTerrain();
    FarTerrain(const FarTerrain&) = delete;
    FarTerrain& operator=(const FarTerrain&) = delete;

    bool init(rhi::Device& device);
    void update(const WorldGen& gen, const glm::vec3& camera, int renderDistance);
    // At most once per device frame: every portal view of a frame shares the mask.
    void prepareFrame(const glm::vec3& camera, const std::vector<ChunkPos>& loaded);
    void draw(const glm::mat4& viewProj, const Frustum& frustum, const glm::vec3& origin, const glm::vec3& eye,
              const glm::vec3& fog, float fogStart, float fogEnd, float light);
    void clear();
    uint64_t coverageUploads() const { return coverageUploads_; }

    static std::shared_ptr<WorldGen> cloneGenerator(const WorldGen& source);
    static bool generatorMatches(const WorldGen& a, const WorldGen& b);

    size_t builtTiles() const { return tiles_.size(); }
    size_t wantedTiles() const { return wanted_.size(); }
    uint64_t gpuBytes() const { return gpuBytes_; }
    bool loading() const { return loading_; }
    const std::array<glm::vec3, 1069>& tileColors() const { return tileColors_; }

private:
    void collectResults();
    void startBuilds(std::vector<std::pair<int64_t, ChunkPos>>& candidates);

    rhi::Device* device_ = nullptr;
    rhi::PipelineHandle pipeline_;
    rhi::TextureHandle maskTexture_;
    std::vector<MaskSlot> maskSlots_;
    uint64_t currentSlot_ = 0;
    uint64_t coverageUploads_ = 0;
    int32_t detailOriginX_ = 0;
    int32_t detailOriginZ_ = 0;
    std::vector<float> mask_;    // kMaskSize^2 texels of four floats, row z major
    std::vector<float> scratch_; // the mask being built
    std::shared_ptr<WorldGen> generator_;
    const WorldGen* source_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::unordered_map<ChunkPos, Tile> tiles_;
    std::unordered_set<ChunkPos> pending_;
    std::unordered_set<ChunkPos> wanted_;
    std::mutex resultsMutex_; // guards results_
    std::vector<Result> results_;
    uint64_t generation_ = 0;
    uint64_t gpuBytes_ = 0;
    bool loading_ = false;
    std::array<glm::vec3, 1069> tileColors_{};
    ThreadPool pool_; // last: stops its worker before the members above go
};

} // namespace tevak2
