/*
 * Stands in for the graphics backend in renderer tests and keeps calls as plain data to compare.
 * RecordingDevice hands out its one RecordingEncoder for every pass, so the draws and uniforms of
 * all passes land in one log in call order. Buffer, texture and pipeline ids count up from 1. A
 * test sets the public switches before the renderer runs, reads the public fields afterwards, and
 * calls clear() on the encoder to look at the next stretch alone; the device's own lists keep
 * growing.
 */
#pragma once

// A device without a GPU that records what renderers ask of it: pipeline
// descriptions, buffer writes, uniforms in the order they were set, binds and draws.

#include "render/rhi/Rhi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tevak2::rendertest {

// Filled by position in the encoder's draw calls, so the order of the fields matters.
struct RecordedDraw {
    enum Kind { Plain, Indexed, IndexedBaseVertex, IndexedRanges } kind = Plain;
    uint32_t count = 0; // IndexedRanges: the sum of the ranges
    uint32_t first = 0; // IndexedRanges: that of the first range
    int32_t baseVertex = 0;
    uint32_t pipeline = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges; // IndexedRanges: (first, count) each
};

class RecordingEncoder final : public rhi::CommandEncoder {
public:
    void bindPipeline(rhi::PipelineHandle p) override
    {
        // Binding a handle with id 0 leaves the earlier pipeline in place, and later draws are
        // recorded under that one.
        if (p.id != 0)
            pipeline = p.id;
    }
    void bindVertexBuffer(rhi::BufferHandle b) override { vertexBinds.push_back(b.id); }
    void bindIndexBuffer(rhi::BufferHandle b, rhi::IndexType) override { indexBinds.push_back(b.id); }
    // Holds just the latest texture of a slot, unlike the buffer binds, which are logged one after
    // another with repeats.
    void bindTexture(uint32_t slot, rhi::TextureHandle t, rhi::SamplerHandle) override { textures[slot] = t.id; }
    void setUniformInt(const char* n, int32_t v) override { note(n, ints, v); }
    void setUniformFloat(const char* n, float v) override { note(n, floats, v); }
    // Only the name is logged for this type; there is no map to look its value up in.
    void setUniformVec2(const char* n, const glm::vec2& v) override { order.push_back(n); }
    void setUniformVec3(const char* n, const glm::vec3& v) override { note(n, vec3s, v); }
    void setUniformVec4(const char* n, const glm::vec4& v) override { note(n, vec4s, v); }
    void setUniformMat4(const char* n, const glm::mat4& v) override { note(n, mat4s, v); }
    void draw(uint32_t count, uint32_t first) override
    {
        draws.push_back({RecordedDraw::Plain, count, first, 0, pipeline, {}});
        // Copies the matrix now, because the next object usually overwrites the same uniform.
        // Identity stands in when it has not been set since the last clear().
        const auto model = mat4s.find("uModel");
        drawModels.push_back(model != mat4s.end() ? model->second : glm::mat4(1.0f));
    }
    void drawIndexed(uint32_t count, uint32_t first) override
    {
        // Adds no entry to drawModels, so once indexed and plain draws mix, the two lists no
        // longer share indices.
        draws.push_back({RecordedDraw::Indexed, count, first, 0, pipeline, {}});
    }
    void drawIndexedBaseVertex(uint32_t count, uint32_t first, int32_t base) override
    {
        draws.push_back({RecordedDraw::IndexedBaseVertex, count, first, base, pipeline, {}});
    }
    void drawIndexedRanges(const uint32_t* counts, const uint32_t* firsts, uint32_t n, int32_t base) override
    {
        // With n = 0 the firsts array is not read, and the call is still recorded with a count of
        // 0.
        RecordedDraw d{RecordedDraw::IndexedRanges, 0, n > 0 ? firsts[0] : 0, base, pipeline, {}};
        // Counts {6, 12} with firsts {0, 30} give count 18, first 0 and the ranges (0, 6) and (30,
        // 12); note that the pair puts first before count.
        for (uint32_t i = 0; i < n; ++i) {
            d.count += counts[i];
            d.ranges.emplace_back(firsts[i], counts[i]);
        }
        draws.push_back(std::move(d));
    }

    // The bound pipeline and the texture slots stay, as bindings carry over, while uniform values
    // go: a plain draw after this needs uModel set again to record it.
    void clear()
    {
        order.clear();
        ints.clear();
        floats.clear();
        vec3s.clear();
        vec4s.clear();
        mat4s.clear();
        draws.clear();
        drawModels.clear();
        vertexBinds.clear();
        indexBinds.clear();
    }

    uint32_t pipeline = 0;
    std::vector<std::string> order; // uniform names as set
    std::map<std::string, int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec3> vec3s;
    std::map<std::string, glm::vec4> vec4s;
    std::map<std::string, glm::mat4> mat4s;
    std::vector<RecordedDraw> draws;
    std::vector<glm::mat4> drawModels; // "uModel" as it stood at each plain draw
    std::vector<uint32_t> vertexBinds;
    std::vector<uint32_t> indexBinds;
    std::map<uint32_t, uint32_t> textures;

private:
    // Each set adds to order, even of the same name, while the map holds only the last value. The
    // name is copied into strings, so the caller's pointer need not outlive the call.
    template <typename Map, typename V>
    void note(const char* name, Map& map, const V& v)
    {
        order.push_back(name);
        map[name] = v;
    }
};

class RecordingDevice final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind kind, rhi::BufferUsage usage, size_t size, const void*) override
    {
        bufferSizes.push_back(size);
        bufferUsages.push_back(usage);
        // The id is the list size after the push, so buffer b has its size and usage at index b.id
        // - 1. Entries are not removed on destroy, which keeps ids from being used twice.
        return {static_cast<uint32_t>(bufferSizes.size())};
    }
    void updateBuffer(rhi::BufferHandle b, const void* data, size_t size) override
    {
        // Copies the bytes, and only of the latest full update; an earlier one is overwritten.
        // Range writes are logged below by place and size, without their bytes.
        lastUpdate.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        lastUpdatedBuffer = b.id;
    }
    void updateBufferRange(rhi::BufferHandle b, const void* data, size_t offset, size_t size) override
    {
        rangeWrites.push_back({b.id, offset, size});
    }
    void destroyBuffer(rhi::BufferHandle b) override
    {
        // Id 0 is left out, so destroying an empty handle leaves no trace. Being a set, it shows a
        // buffer destroyed twice only once.
        if (b.id != 0)
            destroyed.insert(b.id);
    }
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++textures}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc& desc) override
    {
        // Logged before the failure check, so a failed pipeline can be inspected too and takes up
        // a number: if the first creation fails, the second returns id 2, and id - 1 still finds
        // its description.
        pipelines.push_back(desc);
        if (failing.count(desc.name) != 0)
            return {};
        return {static_cast<uint32_t>(pipelines.size())};
    }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    // Target, clear flags and colour are not recorded, so the log does not tell which pass a draw
    // belonged to.
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return encoder; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return encoder; }
    void endFrame() override { ++frame; }
    uint64_t frameIndex() const override { return frame; }
    // Does not follow endFrame: a test moves completed itself to play a GPU that lags behind or
    // catches up.
    uint64_t completedFrameIndex() const override { return completed; }
    void readbackBackbuffer(int32_t w, int32_t h, uint8_t* out) override
    {
        // Three bytes per pixel, so 4 by 2 fills 24 bytes; out must have room for them.
        std::fill(out, out + static_cast<size_t>(w) * static_cast<size_t>(h) * 3, readbackValue);
    }
    const char* backendName() const override { return "recording"; }
    bool supportsBaseVertex() const override { return baseVertex; }
    bool supportsRayTracing() const override { return rayTracing; }
    // The offset lets a test tell which target the depth came from: target 3 gives texture 103. It
    // stays apart from createTexture's ids while fewer than 100 textures exist.
    rhi::TextureHandle renderTargetDepth(rhi::RenderTargetHandle target) override { return {target.id + 100}; }
    void rebuildRayScene(const RayAabb* boxes, uint32_t count) override
    {
        // Replaces the boxes of the previous rebuild with a copy; the counter shows how often it
        // happened, even when the boxes are the same.
        sceneBoxes.assign(boxes, boxes + count);
        ++sceneRebuilds;
    }
    void drawRayShadows(const RayShadowParams& p) override { shadowPasses.push_back(p); }

    struct RangeWrite {
        uint32_t buffer;
        size_t offset;
        size_t size;
    };

    RecordingEncoder encoder;
    std::vector<rhi::PipelineDesc> pipelines;
    // Matched against the description's name at creation, so fill it before the renderer builds
    // its pipelines.
    std::set<std::string> failing; // pipeline names whose creation fails
    std::vector<size_t> bufferSizes;
    std::vector<rhi::BufferUsage> bufferUsages;
    std::vector<uint8_t> lastUpdate;
    uint32_t lastUpdatedBuffer = 0;
    std::vector<RangeWrite> rangeWrites;
    std::set<uint32_t> destroyed;
    uint32_t textures = 0;
    uint64_t frame = 0;
    uint8_t readbackValue = 0; // every byte the back buffer reads back
    uint64_t completed = 0;
    bool baseVertex = true;
    bool rayTracing = false;
    std::vector<RayAabb> sceneBoxes;
    int sceneRebuilds = 0;
    std::vector<RayShadowParams> shadowPasses;
};

} // namespace tevak2::rendertest
