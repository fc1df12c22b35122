/*
 * Builds and draws coarse terrain tiles for distances beyond the fully rendered chunks. Each
 * update works out the tiles within range, drops the others, uploads finished meshes and queues
 * new builds, nearest first. Builds run on a pool against a private copy of the generator and
 * return through results_, the list guarded by resultsMutex_; GPU buffers are created only in the
 * collecting step. prepareFrame records the loaded chunks in a mask texture, which draw binds
 * together with its origin, so it should run before draw in a frame.
 */
#include "render/FarTerrain.h"

#include "block/BlockRegistry.h"
#include "render/AtlasBuilder.h"
#include "render/Culling.h"
#include "render/FarTerrainColors.h"
#include "settings/Settings.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {

namespace {

constexpr int kCells = 32;   // per tile side
constexpr int kCellSize = 4; // blocks
// One extra sample on each side, so that edge cells can see their neighbours in the next tile.
constexpr int kSamples = kCells + 2;
constexpr size_t kReserve = 12288;
constexpr uint16_t kWaterBlock = 15;
constexpr uint16_t kWaterTile = 18;
constexpr uint16_t kGrassTopTile = 2;
constexpr uint16_t kPlaceholderTile = 240;
constexpr size_t kMaskFloats = static_cast<size_t>(FarTerrain::kMaskSize) * FarTerrain::kMaskSize * 4;

using Column = WorldGen::DistantColumn;

// Appends triangles to a vertex list it does not own. X and Z are local to the tile, from 0 to
// 128; Y is the world height.
struct Builder {
    std::vector<FarTerrainVertex>& out;

    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& col)
    {
        // Two triangles share the diagonal from a to c, so a quad costs six vertices and its
        // corners must be given in order around the edge.
        for (const glm::vec3* p : {&a, &b, &c, &a, &c, &d})
            out.push_back({*p, col});
    }
    // Top at t, sides down to l, in the corner orders of the mesh format.
    void top(float x0, float x1, float z0, float z1, float t, const glm::vec3& c)
    {
        quad({x0, t, z0}, {x0, t, z1}, {x1, t, z1}, {x1, t, z0}, c);
    }
    // Runs the corners the opposite way round from top, so this face points down.
    void flat(float x0, float x1, float z0, float z1, float y, const glm::vec3& c)
    {
        quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, c);
    }
    void sideNegZ(float x0, float x1, float z0, float l, float t, const glm::vec3& c)
    {
        quad({x0, l, z0}, {x0, t, z0}, {x1, t, z0}, {x1, l, z0}, c);
    }
    void sidePosZ(float x0, float x1, float z1, float l, float t, const glm::vec3& c)
    {
        quad({x0, l, z1}, {x1, l, z1}, {x1, t, z1}, {x0, t, z1}, c);
    }
    void sideNegX(float x0, float z0, float z1, float l, float t, const glm::vec3& c)
    {
        quad({x0, l, z0}, {x0, l, z1}, {x0, t, z1}, {x0, t, z0}, c);
    }
    void sidePosX(float x1, float z0, float z1, float l, float t, const glm::vec3& c)
    {
        quad({x1, l, z0}, {x1, t, z0}, {x1, t, z1}, {x1, l, z1}, c);
    }
};

void skygridCell(Builder& b, float x0, float x1, float z0, float z1)
{
    const glm::vec3 top(0.45f, 0.52f, 0.40f);
    // Eight cubes, 4 blocks high, with bottoms at 16, 48 and so on up to 240.
    for (int h = 16; h <= 240; h += 32) {
        const float lo = static_cast<float>(h);
        const float hi = lo + 4.0f;
        b.top(x0, x1, z0, z1, hi, top);
        b.sideNegZ(x0, x1, z0, lo, hi, top * 0.72f);
        b.sidePosZ(x0, x1, z1, lo, hi, top * 0.72f);
        b.sideNegX(x0, z0, z1, lo, hi, top * 0.84f);
        b.sidePosX(x1, z0, z1, lo, hi, top * 0.84f);
        b.flat(x0, x1, z0, z1, lo, top * 0.55f);
    }
}

// The colour of cell (i, j) for one face (3 top, 1 side) from the 3 x 3 samples around it.
glm::vec3 columnColor(const std::vector<Column>& s, int i, int j, int face, const glm::vec3* tileColors)
{
    static constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    glm::vec3 water(0.0f);
    glm::vec3 grass(0.0f);
    for (int dr = 0; dr < 3; ++dr) {
        for (int dc = 0; dc < 3; ++dc) {
            // Samples are offset by one from cells, so cell (i, j) sits at sample (i + 1, j + 1),
            // the centre of this 3 x 3 window. The weights add up to 16. Blending the biome tints
            // this way softens colour steps at biome borders.
            const FarBiomeColors bc = farBiomeColors(s[static_cast<size_t>((i + dr) * kSamples + j + dc)].biome);
            const float w = static_cast<float>(kWeights[dr][dc]) / 16.0f;
            water += bc.water * w;
            grass += bc.grass * w;
        }
    }
    const Column& c = s[static_cast<size_t>((i + 1) * kSamples + j + 1)];
    if (c.surface == kWaterBlock) {
        const glm::vec3 tile = tileColors != nullptr ? 0.3f * tileColors[kWaterTile] : glm::vec3(0.06f, 0.12f, 0.24f);
        return (water * glm::vec3(1.0384f, 1.0704f, 0.9616f) * 0.7f + tile) * 0.72f;
    }
    if (tileColors != nullptr) {
        const uint16_t t = BlockRegistry::get(static_cast<BlockId>(c.surface)).tiles[face];
        // Placeholder and out-of-range tiles have no usable average and fall through to the fixed
        // colour. Only the grass top takes the blended tint.
        if (t != kPlaceholderTile && t < kTileCount)
            return t == kGrassTopTile ? tileColors[t] * grass : tileColors[t];
    }
    return farFixedColor(c.surface, c.biome);
}

// Emits the top of one cell, walls only where the neighbouring land is lower, and undersides where
// the column has them. A negative top marks a column with no land, which leaves a gap.
void landCell(Builder& b, const std::vector<Column>& s, int i, int j, const glm::vec3* tileColors)
{
    const Column& c = s[static_cast<size_t>((i + 1) * kSamples + j + 1)];
    if (c.top < 0)
        return;
    const float x0 = static_cast<float>(kCellSize * j);
    const float x1 = x0 + kCellSize;
    const float z0 = static_cast<float>(kCellSize * i);
    const float z1 = z0 + kCellSize;
    const int t = c.top + 1;
    const int bottom = c.bottom;
    const glm::vec3 side = columnColor(s, i, j, 1, tileColors);
    b.top(x0, x1, z0, z1, static_cast<float>(t), columnColor(s, i, j, 3, tileColors));
    // Gives the height a wall must reach down to: the neighbour's surface, or this column's own
    // bottom where the neighbour is empty or lower still. With top 70, bottom 0 and a neighbour
    // top of 64, the wall runs from 65 to 71. If the neighbour is as high or higher, there is no
    // wall here, and the higher cell draws its own.
    auto low = [&](int r, int col) {
        const Column& n = s[static_cast<size_t>(r * kSamples + col)];
        return n.top < 0 ? bottom : std::max(bottom, n.top + 1);
    };
    const float tf = static_cast<float>(t);
    if (int l = low(i, j + 1); l < t)
        b.sideNegZ(x0, x1, z0, static_cast<float>(l), tf, side * 0.8f);
    if (int l = low(i + 2, j + 1); l < t)
        b.sidePosZ(x0, x1, z1, static_cast<float>(l), tf, side * 0.8f);
    if (int l = low(i + 1, j); l < t)
        b.sideNegX(x0, z0, z1, static_cast<float>(l), tf, side * 0.88f);
    if (int l = low(i + 1, j + 2); l < t)
        b.sidePosX(x1, z0, z1, static_cast<float>(l), tf, side * 0.88f);
    if (bottom >= 1)
        b.flat(x0, x1, z0, z1, static_cast<float>(bottom), side * 0.6f);
    if (c.extraUnderside >= 0)
        b.flat(x0, x1, z0, z1, static_cast<float>(c.extraUnderside), side * 0.6f);
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load();
}

} // namespace

bool farTerrainMode(uint8_t genMode)
{
    return genMode != 4 && genMode != 6 && genMode != 8 && genMode != 12;
}

// Runs on a worker, so it touches only its arguments. An unsupported mode and a cancelled build
// both return an empty mesh; a caller that needs to tell them apart must check the flag itself.
FarTerrainMesh buildFarTerrain(const WorldGen& gen, ChunkPos tile, const std::atomic<bool>* cancel,
                               const glm::vec3* tileColors)
{
    FarTerrainMesh mesh;
    const auto mode = static_cast<uint8_t>(gen.mode());
    if (!farTerrainMode(mode))
        return mesh;
    const int bx = tile.x * FarTerrain::kTileSize;
    const int bz = tile.z * FarTerrain::kTileSize;
    const bool skygrid = mode == 10;
    std::vector<Column> samples(static_cast<size_t>(kSamples * kSamples));
    for (int r = 0; r < kSamples; ++r) {
        // The flag is polled once per row of samples. Once sampling is over, meshing runs to its
        // end.
        if (cancelled(cancel))
            return {};
        if (skygrid)
            continue;
        // Sample c = j + 1 lands at bx + 4j + 2, the middle of cell j. The outer samples fall at
        // -2 and 130, on the same columns the adjoining tiles use for their edge cells, so walls
        // agree across the seam.
        for (int c = 0; c < kSamples; ++c)
            samples[static_cast<size_t>(r * kSamples + c)] = gen.distantColumnAt(bx + 4 * c - 2, bz + 4 * r - 2);
    }
    mesh.vertices.reserve(kReserve);
    Builder b{mesh.vertices};
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            if (skygrid) {
                // One cell in eight each way gives cubes 32 blocks apart, 16 stacks to a tile. The
                // samples are not used in this mode.
                if (i % 8 == 0 && j % 8 == 0)
                    skygridCell(b, static_cast<float>(4 * j), static_cast<float>(4 * j + 4),
                                static_cast<float>(4 * i), static_cast<float>(4 * i + 4));
                continue;
            }
            landCell(b, samples, i, j, tileColors);
        }
    }
    return mesh;
}

FarTerrain::FarTerrain() : mask_(kMaskFloats, 0.0f), pool_(1) {}

// maskTexture_ is only an alias for one of the slot textures, so freeing the slots covers it. The
// device must still be alive here.
FarTerrain::~FarTerrain()
{
    clear();
    if (device_ != nullptr) {
        for (const MaskSlot& slot : maskSlots_)
            device_->destroyTexture(slot.texture);
        device_->destroyPipeline(pipeline_);
    }
}

// Fills tileColors_ before the pipeline exists. Workers read that table without a lock, and update
// starts no build until the pipeline is there, so the table must not change afterwards.
bool FarTerrain::init(rhi::Device& device)
{
    device_ = &device;
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> pixels = AtlasBuilder::buildPixels(tileSize, layers);
    const size_t layerBytes = static_cast<size_t>(tileSize) * static_cast<size_t>(tileSize) * 4;
    for (int l = 0; l < std::min(layers, kTileCount); ++l) {
        if (layerBytes == 0 || (static_cast<size_t>(l) + 1) * layerBytes > pixels.size()) {
            tileColors_[static_cast<size_t>(l)] = glm::vec3(0.3f);
            continue;
        }
        const uint8_t* p = pixels.data() + static_cast<size_t>(l) * layerBytes;
        glm::vec3 sum(0.0f);
        float weight = 0.0f;
        for (size_t i = 0; i < layerBytes; i += 4) {
            const float a = p[i + 3] / 255.0f;
            // Weighting by alpha keeps see-through pixels out of the average: one opaque red pixel
            // among clear ones still gives full red. A fully clear layer falls back to grey.
            sum += a * glm::vec3(p[i], p[i + 1], p[i + 2]) / 255.0f;
            weight += a;
        }
        tileColors_[static_cast<size_t>(l)] = weight > 0.0f ? sum / weight : glm::vec3(0.3f);
    }

    rhi::PipelineDesc d;
    d.name = "distantterrain";
    d.stride = sizeof(FarTerrainVertex);
    // Position at byte 0 and colour at byte 12, three floats each; FarTerrainVertex has to keep
    // that layout.
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}, {1, 3, rhi::AttribFormat::Float, 12, false}};
    d.primitive = rhi::Primitive::Triangles;
    d.blend = rhi::BlendMode::Opaque;
    d.depth = rhi::DepthMode::TestWrite;
    d.cull = rhi::CullMode::None;
    pipeline_ = device.createPipeline(d);

    rhi::TextureDesc t;
    t.kind = rhi::TextureKind::Texture2D;
    t.format = rhi::TextureFormat::RGBA32F;
    t.width = kMaskSize;
    t.height = kMaskSize;
    t.filter = rhi::Filter::Nearest;
    t.wrap = rhi::Wrap::ClampToEdge;
    t.mipmaps = false;
    t.data = mask_.data();
    maskTexture_ = device.createTexture(t);
    if (maskTexture_.id != 0)
        maskSlots_.push_back({maskTexture_, 0});
    return pipeline_.id != 0 && maskTexture_.id != 0;
}

// Workers get their own copy so that a build never depends on the lifetime of the caller's
// generator. A pocket source must already have its genome, as it is dereferenced here.
std::shared_ptr<WorldGen> FarTerrain::cloneGenerator(const WorldGen& source)
{
    auto copy = std::make_shared<WorldGen>(source.seed(), source.mode(), source.superflatConfig());
    copy->dodivuvTerrain.store(source.dodivuvEnabled(), std::memory_order_release);
    // A pocket's land is its genome's; the seed alone gives the legacy pocket.
    if (source.mode() == GenMode::JorvPocket)
        copy->setJorvGenome(*source.jorvGenome());
    return copy;
}

bool FarTerrain::generatorMatches(const WorldGen& a, const WorldGen& b)
{
    if (a.seed() != b.seed() || a.mode() != b.mode() || a.dodivuvEnabled() != b.dodivuvEnabled())
        return false;
    // Genomes are compared by their serialized inputs, and only for pockets whose cheaper fields
    // already match.
    return a.mode() != GenMode::JorvPocket ||
           serializeJorvGenomeInputs(*a.jorvGenome()) == serializeJorvGenomeInputs(*b.jorvGenome());
}

// Forgets the tiles and outstanding builds but keeps the pipeline and mask textures, so update can
// start again at once. Builds in progress hold their own references to the generator and flag, so
// resetting the members here does not pull them away.
void FarTerrain::clear()
{
    if (cancel_)
        cancel_->store(true);
    // A worker may have passed its last cancel check already and still add a result after the list
    // is emptied. The new generation number makes collectResults discard it.
    ++generation_;
    if (device_ != nullptr)
        for (auto& [pos, tile] : tiles_)
            if (tile.vertexBuffer.id != 0)
                device_->destroyBuffer(tile.vertexBuffer);
    tiles_.clear();
    pending_.clear();
    wanted_.clear();
    gpuBytes_ = 0;
    loading_ = false;
    generator_.reset();
    source_ = nullptr;
    std::lock_guard<std::mutex> lock(resultsMutex_);
    results_.clear();
}

void FarTerrain::update(const WorldGen& gen, const glm::vec3& camera, int renderDistance)
{
    if (device_ == nullptr || pipeline_.id == 0)
        return;
    const int rd = std::clamp(renderDistance, 3, Settings::maxRenderDistance());
    // Far terrain is pointless when full chunks already reach the render distance. clear runs only
    // while a generator is held, so staying in this state costs nothing.
    if (Settings::fullRenderCap() >= rd || !farTerrainMode(static_cast<uint8_t>(gen.mode()))) {
        if (generator_)
            clear();
        return;
    }
    // The address alone is not enough, since the same object may have changed its settings, so the
    // contents are compared with the copy as well.
    if (&gen != source_ || !generator_ || !generatorMatches(*generator_, gen)) {
        clear();
        source_ = &gen;
        generator_ = cloneGenerator(gen);
        // A fresh flag for each generator; setting the old one back to false would revive builds
        // that were told to stop.
        cancel_ = std::make_shared<std::atomic<bool>>(false);
    }

    const int64_t h = static_cast<int64_t>(rd) * 16;
    const int n = static_cast<int>((h + kTileSize - 1) / kTileSize);
    const int cx = static_cast<int>(std::floor(camera.x / kTileSize));
    const int cz = static_cast<int>(std::floor(camera.z / kTileSize));
    wanted_.clear();
    std::vector<std::pair<int64_t, ChunkPos>> candidates;
    for (int dz = -n - 1; dz <= n; ++dz) {
        for (int dx = -n - 1; dx <= n; ++dx) {
            const ChunkPos t{cx + dx, cz + dz};
            const double minX = static_cast<double>(t.x) * kTileSize;
            const double minZ = static_cast<double>(t.z) * kTileSize;
            // Distance from the camera to the nearest edge of the tile, zero when the camera is
            // within its span. For a tile from 0 to 128 and a camera at 300 it is 172. Measuring
            // to the edge keeps tiles that are only partly in range.
            const double ex = std::max({0.0, minX - camera.x, camera.x - (minX + kTileSize)});
            const double ez = std::max({0.0, minZ - camera.z, camera.z - (minZ + kTileSize)});
            const double d2 = ex * ex + ez * ez;
            if (d2 <= static_cast<double>(h * h)) {
                wanted_.insert(t);
                candidates.push_back({static_cast<int64_t>(d2), t});
            }
        }
    }
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (wanted_.count(it->first) != 0) {
            ++it;
            continue;
        }
        gpuBytes_ -= static_cast<uint64_t>(it->second.vertexCount) * sizeof(FarTerrainVertex);
        if (it->second.vertexBuffer.id != 0)
            device_->destroyBuffer(it->second.vertexBuffer);
        // Unwanted tiles that are still being built are left alone; their results are dropped on
        // arrival.
        it = tiles_.erase(it);
    }
    // Collecting comes after wanted_ is rebuilt, because it filters by it, and before new builds,
    // because finished tiles free places in pending_.
    collectResults();
    startBuilds(candidates);
    loading_ = tiles_.size() < wanted_.size() || !pending_.empty();
}

void FarTerrain::collectResults()
{
    std::vector<Result> done;
    {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        // Swapping the list out keeps the lock short, so workers don't wait on buffer creation.
        done.swap(results_);
    }
    for (Result& r : done) {
        // pending_ is not touched for an old generation: clear has emptied it, and the same tile
        // may since have been queued again for the new one.
        if (r.generation != generation_)
            continue;
        pending_.erase(r.tile);
        if (wanted_.count(r.tile) == 0)
            continue;
        Tile tile;
        tile.vertexCount = static_cast<uint32_t>(r.vertices.size());
        if (tile.vertexCount > 0) {
            const size_t bytes = r.vertices.size() * sizeof(FarTerrainVertex);
            tile.vertexBuffer =
                device_->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, bytes, r.vertices.data());
            gpuBytes_ += bytes;
        }
        // A mesh with no vertices is stored too, without a buffer. Otherwise the tile would count
        // as missing, be rebuilt again and again, and keep loading_ true.
        tiles_[r.tile] = tile;
    }
}

void FarTerrain::startBuilds(std::vector<std::pair<int64_t, ChunkPos>>& candidates)
{
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d2, tile] : candidates) {
        // At most two builds are outstanding. Candidates are sorted again on each update, so a
        // moving camera soon gets the tiles nearest to it instead of working off a long queue.
        if (pending_.size() > 1)
            break;
        if (tiles_.count(tile) != 0 || pending_.count(tile) != 0)
            continue;
        pending_.insert(tile);
        std::shared_ptr<WorldGen> gen = generator_;
        std::shared_ptr<std::atomic<bool>> cancel = cancel_;
        const uint64_t generation = generation_;
        const ChunkPos t = tile;
        // The shared pointers are captured by value so that clear can drop the members mid-build.
        // this is captured raw, for tileColors_ and the results.
        pool_.enqueue([this, gen, cancel, generation, t] {
            FarTerrainMesh mesh = buildFarTerrain(*gen, t, cancel.get(), tileColors_.data());
            // The empty mesh of a cancelled build looks just like a finished tile without land, so
            // the flag is checked before publishing.
            if (cancel->load())
                return;
            std::lock_guard<std::mutex> lock(resultsMutex_);
            results_.push_back({t, std::move(mesh.vertices), generation});
        });
    }
}

void FarTerrain::prepareFrame(const glm::vec3& camera, const std::vector<ChunkPos>& loaded)
{
    if (device_ == nullptr || maskTexture_.id == 0)
        return;
    // Floor then shift rounds toward negative infinity: x = -5 belongs to chunk -1, not 0. Half
    // the mask size is subtracted so the camera's chunk sits at the middle.
    const int32_t ox = (static_cast<int32_t>(std::floor(camera.x)) >> 4) - kMaskSize / 2;
    const int32_t oz = (static_cast<int32_t>(std::floor(camera.z)) >> 4) - kMaskSize / 2;
    scratch_.assign(kMaskFloats, 0.0f);
    for (const ChunkPos& p : loaded) {
        const int64_t dx = static_cast<int64_t>(p.x) - ox;
        const int64_t dz = static_cast<int64_t>(p.z) - oz;
        // Chunks outside the mask window are ignored. Only the first of a texel's four floats is
        // set.
        if (dx >= 0 && dx < kMaskSize && dz >= 0 && dz < kMaskSize)
            scratch_[static_cast<size_t>(dz * kMaskSize + dx) * 4] = 1.0f;
    }
    // Only the contents are compared. If the camera moves but the pattern relative to it is the
    // same, the texture is kept and only the origin below changes.
    if (scratch_ != mask_) {
        const uint64_t completed = device_->completedFrameIndex();
        size_t slot = maskSlots_.size();
        for (size_t i = 0; i < maskSlots_.size(); ++i) {
            // A slot can be rewritten once the GPU has completed the last frame that used it;
            // overwriting it sooner would change the mask under a frame still being drawn. If all
            // slots are busy, another is added, so the list grows only as far as frames overlap.
            if (maskSlots_[i].busyUntil <= completed) {
                slot = i;
                break;
            }
        }
        if (slot == maskSlots_.size()) {
            rhi::TextureDesc t;
            t.kind = rhi::TextureKind::Texture2D;
            t.format = rhi::TextureFormat::RGBA32F;
            t.width = kMaskSize;
            t.height = kMaskSize;
            t.filter = rhi::Filter::Nearest;
            t.wrap = rhi::Wrap::ClampToEdge;
            t.data = scratch_.data();
            const rhi::TextureHandle tex = device_->createTexture(t);
            // Leaving before the origin is stored keeps the previous mask paired with the previous
            // origin.
            if (tex.id == 0)
                return;
            maskSlots_.push_back({tex, 0});
        } else {
            device_->updateTexture(maskSlots_[slot].texture, scratch_.data(), 0, 0, kMaskSize, kMaskSize, 0);
        }
        currentSlot_ = slot;
        maskTexture_ = maskSlots_[slot].texture;
        mask_.swap(scratch_);
        ++coverageUploads_;
    }
    detailOriginX_ = ox;
    detailOriginZ_ = oz;
    // Renewed even when the mask did not change, because this frame is going to read the slot
    // again.
    maskSlots_[currentSlot_].busyUntil = device_->frameIndex() + 1;
}

// Positions are sent relative to origin, which keeps the numbers small far from the world centre.
// viewProj and frustum must therefore be relative to the same origin.
void FarTerrain::draw(const glm::mat4& viewProj, const Frustum& frustum, const glm::vec3& origin,
                      const glm::vec3& eye, const glm::vec3& fog, float fogStart, float fogEnd, float light)
{
    if (tiles_.empty() || device_ == nullptr)
        return;
    rhi::CommandEncoder& enc = device_->currentEncoder();
    enc.bindPipeline(pipeline_);
    enc.bindTexture(0, maskTexture_, {});
    enc.setUniformInt("uDetailMask", 0);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uCamera", eye - origin);
    // The mask origin is held in chunks: chunk 100 with origin.x 1500 gives 1600 - 1500 = 100.
    enc.setUniformVec2("uDetailOrigin", glm::vec2(static_cast<float>(detailOriginX_) * 16.0f - origin.x,
                                                  static_cast<float>(detailOriginZ_) * 16.0f - origin.z));
    enc.setUniformVec3("uFog", fog);
    enc.setUniformFloat("uFogStart", fogStart);
    enc.setUniformFloat("uDetailSize", static_cast<float>(kMaskSize));
    enc.setUniformFloat("uFogEnd", fogEnd);
    enc.setUniformFloat("uLight", std::clamp(light, 0.08f, 1.0f));
    for (const auto& [pos, tile] : tiles_) {
        if (tile.vertexBuffer.id == 0 || tile.vertexCount == 0)
            continue;
        // This corner serves both as the culling box minimum and as the offset that places the
        // tile-local vertices. The box spans heights 0 to 256 whatever the tile's real top is.
        const glm::vec3 mn(static_cast<float>(pos.x) * kTileSize - origin.x, -origin.y,
                           static_cast<float>(pos.z) * kTileSize - origin.z);
        const glm::vec3 mx = mn + glm::vec3(kTileSize, 256.0f, kTileSize);
        if (!frustum.aabbVisible(mn, mx))
            continue;
        enc.setUniformVec3("uTileOrigin", mn);
        enc.bindVertexBuffer(tile.vertexBuffer);
        enc.draw(tile.vertexCount, 0);
    }
}

} // namespace tevak2
