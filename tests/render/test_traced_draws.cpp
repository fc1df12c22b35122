// Whole draw streams of the entity, held-item and particle renderers on a device
// that keeps every buffer's bytes and every uniform, written one row per scene
// and held against their records: a change to any box, colour, tone or vertex
// of a model shows as the rows of the scenes that moved.

#include "support/RecordedText.h"
#include "support/RecordingDevice.h"
#include "support/InstallMirror.h"
#include "support/TempDir.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/BloodPools.h"
#include "game/sidemodes/MushroomTrip.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "player/ViewBob.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "render/DecalRenderer.h"
#include "render/DynamicLights.h"
#include "render/FarTerrain.h"
#include "render/Culling.h"
#include "render/HudRenderer.h"
#include "render/ItemMeshes.h"
#include "block/TileTables.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSkinRenderer.h"
#include "render/TextRenderer.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "world/World.h"
#include "world/machines/VoroRadeveve.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/GenMode.h"
#include "world/gen/WorldGen.h"
#include "world/dynamics/Tornado.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace traceddraws {
namespace {

using testsupport::kRecordHashStart;
using testsupport::recordHash;

// The second parameter is the running hash: a caller that passes the previous result back in folds
// many strings into one value, which then depends on their order as well as their content. Left
// out, the hash starts afresh.
uint64_t fnvText(const std::string& s, uint64_t h = kRecordHashStart)
{
    return recordHash(s.data(), s.size(), h);
}

// Four decimals: the same build reproduces them exactly, and no constant of a
// model is finer than that.
std::string q(float v)
{
    // Infinities and NaN share one spelling, so a row tells that a value went bad but not which
    // way.
    if (!std::isfinite(v))
        return "nan";
    // Thirty-one characters hold up to 26 digits before the point with the four decimals; snprintf
    // cuts a longer number rather than writing past the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v) + 0.0);
    // Adding 0.0 turns an exact minus zero into plus zero, but a small negative such as -0.00003
    // still prints as "-0.0000". Mapping that text to "0.0000" keeps the sign of a rounding
    // remainder out of the rows.
    return std::strcmp(buf, "-0.0000") == 0 ? "0.0000" : buf;
}

// Zero-padded to sixteen digits, so the callers that keep just the first 8 or 12 characters cut
// the same leading bits whatever the value.
std::string hex(uint64_t h)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The encoder refers to the device and the device holds an encoder by value, so the encoder is
// defined first against this declaration. Its note(), which calls into the device, has to wait
// until the device is complete.
class TraceDevice;

// Each draw becomes one line: pipeline, counts, the bound buffers' bytes and
// every uniform then in force.
class TraceEncoder final : public rhi::CommandEncoder {
public:
    // Stores the reference and nothing more: the device passes itself in while its own members are
    // still being built, and its buffers and names come after the encoder, so they must not be
    // touched here.
    explicit TraceEncoder(TraceDevice& d) : dev(d) {}
    // The bindings and uniforms are plain state that the next draw reads. take() clears the rows
    // but not this state, so a uniform set in one scene, or under another pipeline, is still
    // listed in later draws until it is set again.
    void bindPipeline(rhi::PipelineHandle p) override { pipeline = p.id; }
    void bindVertexBuffer(rhi::BufferHandle b) override { vertexBuffer = b.id; }
    void bindIndexBuffer(rhi::BufferHandle b, rhi::IndexType) override { indexBuffer = b.id; }
    void bindTexture(uint32_t slot, rhi::TextureHandle t, rhi::SamplerHandle) override
    {
        // Just whether a texture is bound is kept, not its number, so creating one more texture
        // earlier on does not change the rows. The sampler is ignored.
        uniforms["tex" + std::to_string(slot)] = t.id != 0 ? "set" : "none";
    }
    // All the setters share one map keyed by name, so the last value set under a name wins
    // whatever its type. Integers are written without decimals, floats through q().
    void setUniformInt(const char* n, int32_t v) override { uniforms[n] = std::to_string(v); }
    void setUniformFloat(const char* n, float v) override { uniforms[n] = q(v); }
    void setUniformVec2(const char* n, const glm::vec2& v) override { uniforms[n] = q(v.x) + "," + q(v.y); }
    void setUniformVec3(const char* n, const glm::vec3& v) override
    {
        uniforms[n] = q(v.x) + "," + q(v.y) + "," + q(v.z);
    }
    void setUniformVec4(const char* n, const glm::vec4& v) override
    {
        uniforms[n] = q(v.x) + "," + q(v.y) + "," + q(v.z) + "," + q(v.w);
    }
    void setUniformMat4(const char* n, const glm::mat4& m) override
    {
        std::string s;
        // Column by column, as glm stores it: the translation ends up in values 13 to 15 of the
        // sixteen.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                s += q(m[c][r]) + ",";
        uniforms[n] = s;
    }
    void draw(uint32_t count, uint32_t first) override { note("draw", count, first, 0); }
    void drawIndexed(uint32_t count, uint32_t first) override { note("indexed", count, first, 0); }
    void drawIndexedBaseVertex(uint32_t count, uint32_t first, int32_t base) override
    {
        note("based", count, first, base);
    }

    void note(const char* kind, uint32_t count, uint32_t first, int32_t base);

    TraceDevice& dev;
    uint32_t pipeline = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    // An ordered map, so a row lists the uniforms by name: setting the same values in another
    // order gives the same row.
    std::map<std::string, std::string> uniforms;
    // Grows with each draw until take() or a direct clear empties it. Scenes that should not
    // count, such as a warm-up frame, are dropped by clearing it.
    std::vector<std::string> rows;
    // The procedural guns and the liquid blobs move with the process's own
    // clock: for them only the pipelines and counts, or all but that uniform.
    bool coarse = false;
    std::string unpinned;
};

// A device that draws nothing. Buffer, texture and pipeline ids count up from 1, with 0 for the
// null handle, and are never reused; a buffer's id minus one is its index in the store. The passes
// share one encoder, so draws to different targets land in the same list of rows.
class TraceDevice final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t size, const void* data) override
    {
        // Filled with zeros first, so a buffer made without data and drawn before it is written
        // still hashes the same on each run.
        buffers.emplace_back(size, 0);
        if (data != nullptr)
            std::memcpy(buffers.back().data(), data, size);
        made.push_back("buffer " + std::to_string(size) + " " + (data != nullptr ? hex(recordHash(data, size)) : "empty"));
        // The size after the append is the new id: the first buffer gets 1 and sits at index 0.
        return {static_cast<uint32_t>(buffers.size())};
    }
    void updateBuffer(rhi::BufferHandle b, const void* data, size_t size) override
    {
        // An update to the null handle or an unknown id is dropped without a row.
        if (b.id == 0 || b.id > buffers.size())
            return;
        // The upload replaces the whole content and its length. After 64 bytes are written to a
        // 1024-byte buffer it holds 64 bytes, so a draw's hash covers no remains of an older,
        // longer upload.
        buffers[b.id - 1].assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    }
    void updateBufferRange(rhi::BufferHandle b, const void* data, size_t offset, size_t size) override
    {
        if (b.id == 0 || b.id > buffers.size())
            return;
        std::vector<uint8_t>& buf = buffers[b.id - 1];
        // A range past the end grows the buffer, and a gap reads as zeros. Writing 20 bytes at
        // offset 100 into a 96-byte buffer leaves 120 bytes, with 96 to 99 zero.
        if (buf.size() < offset + size)
            buf.resize(offset + size);
        std::memcpy(buf.data() + offset, data, size);
    }
    // The bytes stay, and with them the numbering of the buffers after it. Unlike the destruction
    // of a texture, this leaves no row.
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc& d) override
    {
        // Bytes per texel for the hash below. A format not listed counts as 0, so the hash then
        // covers no bytes and two such textures of the same shape and settings give the same row
        // whatever their pixels.
        const size_t texel = d.format == rhi::TextureFormat::RGBA8     ? 4
                             : d.format == rhi::TextureFormat::RGB8    ? 3
                             : d.format == rhi::TextureFormat::RGBA32F ? 16
                                                                       : 0;
        // A layer count of 0 is taken as one layer, and a negative side as none: 16 x 16 RGBA8
        // with 0 layers is 16 * 16 * 1 * 4 = 1024 bytes to hash. The caller's data must be at
        // least that long.
        const size_t bytes = static_cast<size_t>(std::max(d.width, 0)) * static_cast<size_t>(std::max(d.height, 0)) *
                             static_cast<size_t>(std::max(d.layers, 1)) * texel;
        // The enumerators are written as numbers, so reordering one of these enums changes the
        // records even where nothing drawn does.
        made.push_back("texture " + std::to_string(static_cast<int>(d.kind)) + " " +
                       std::to_string(static_cast<int>(d.format)) + " " + std::to_string(d.width) + "x" +
                       std::to_string(d.height) + "x" + std::to_string(d.layers) + " " +
                       std::to_string(static_cast<int>(d.filter)) + std::to_string(static_cast<int>(d.wrap)) +
                       std::to_string(d.mipmaps) + " " + (d.data != nullptr ? hex(recordHash(d.data, bytes)) : "empty"));
        // Textures are only counted. Their pixels live on in the hash of the row above, not in the
        // device.
        return {++textures};
    }
    // The size of an update is not known here; callers that care give it.
    void updateTexture(rhi::TextureHandle t, const void* data, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t layer) override
    {
        // Logged by texture id, place and size. The pixels are hashed when updateTexel is set;
        // otherwise a dash stands in, and a change of the pixels alone does not show.
        made.push_back("update texture " + std::to_string(t.id) + " at " + std::to_string(x) + "," + std::to_string(y) +
                       " " + std::to_string(w) + "x" + std::to_string(h) + " layer " + std::to_string(layer) + " " +
                       (data != nullptr && updateTexel > 0
                            ? hex(recordHash(data, static_cast<size_t>(w) * static_cast<size_t>(h) * updateTexel))
                            : "-"));
    }
    void destroyTexture(rhi::TextureHandle t) override { made.push_back("destroy texture " + std::to_string(t.id)); }
    // Every sampler is the same handle and none is recorded.
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {1}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc& d) override
    {
        pipelineNames.push_back(d.name);
        // Each part of the pipeline's description goes into the row, so a changed stride, blend
        // mode, attribute offset or define shows in the records that include the created
        // resources.
        std::string row = "pipeline " + d.name + " " + std::to_string(d.stride) + " " +
                          std::to_string(static_cast<int>(d.primitive)) + std::to_string(static_cast<int>(d.blend)) +
                          std::to_string(static_cast<int>(d.depth)) + std::to_string(static_cast<int>(d.cull)) +
                          std::to_string(d.depthBias) + " " + q(d.depthBiasFactor) + " " + q(d.depthBiasUnits) +
                          " tag " + std::to_string(d.tag);
        for (const rhi::VertexAttrib& a : d.attributes)
            row += " a" + std::to_string(a.location) + ":" + std::to_string(a.components) + "/" +
                   std::to_string(static_cast<int>(a.format)) + "@" + std::to_string(a.offset) +
                   (a.normalized ? "n" : "");
        for (const std::string& def : d.defines)
            row += " #" + def;
        made.push_back(row);
        return {static_cast<uint32_t>(pipelineNames.size())};
    }
    void destroyPipeline(rhi::PipelineHandle) override {}
    // Render targets are null handles, and beginPass below takes any target, so code that renders
    // off screen still runs and its draws are recorded like the rest.
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return enc; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return enc; }
    void endFrame() override {}
    // The frame counters are fields a test sets by hand, which lets it play a device that finishes
    // frames late.
    uint64_t frameIndex() const override { return frame; }
    uint64_t completedFrameIndex() const override { return completed; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "trace"; }

    // Hashes the bytes as they are at the moment of the draw, so a buffer rewritten between two
    // draws gives two different rows. An unbound or unknown buffer gives 0, printed as sixteen
    // zeros.
    uint64_t bufferHash(uint32_t id) const
    {
        if (id == 0 || id > buffers.size())
            return 0;
        const std::vector<uint8_t>& b = buffers[id - 1];
        return recordHash(b.data(), b.size());
    }
    std::string pipelineName(uint32_t id) const
    {
        return id == 0 || id > pipelineNames.size() ? "-" : pipelineNames[id - 1];
    }

    // The draws since the last call, as one row: how many and a hash of them all.
    std::string take(bool sorted = false)
    {
        // Sorting is for draws whose order is not fixed, as with tiles finished by a worker. It
        // gives up noticing a change of order, so the other scenes leave it off.
        if (sorted)
            std::sort(enc.rows.begin(), enc.rows.end());
        uint64_t h = kRecordHashStart;
        // The line break keeps neighbouring rows apart in the hash: "ab" then "c" does not read as
        // "a" then "bc".
        for (const std::string& r : enc.rows)
            h = fnvText(r + "\n", h);
        std::string out = std::to_string(enc.rows.size()) + " " + hex(h);
        // Clearing here makes each call cover just the draws since the previous one, so a test
        // must call it after each scene it wants in a row of its own.
        enc.rows.clear();
        return out;
    }

    TraceEncoder enc{*this};
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<std::string> pipelineNames;
    std::vector<std::string> made; // every buffer, texture and pipeline created, in order
    uint32_t textures = 0;
    size_t updateTexel = 0; // bytes per texel of texture updates
    uint64_t frame = 0;
    uint64_t completed = 0;
};

std::string madeText(const TraceDevice& d)
{
    std::string s;
    for (const std::string& r : d.made)
        s += r + "\n";
    return s;
}

// Takes the pipeline, buffers and uniforms from the state left by the bind and set calls before
// it. Plain draws list the last bound index buffer too, and their base is written as 0.
void TraceEncoder::note(const char* kind, uint32_t count, uint32_t first, int32_t base)
{
    std::string row = std::string(kind) + " " + dev.pipelineName(pipeline) + " " + std::to_string(count);
    // The coarse form stops at kind, pipeline name and count. A moved vertex does not show in it,
    // but an added or missing draw does.
    if (!coarse) {
        row += " " + std::to_string(first) + " " + std::to_string(base) + " v" + hex(dev.bufferHash(vertexBuffer)) +
               " i" + hex(dev.bufferHash(indexBuffer));
        for (const auto& [name, value] : uniforms)
            if (name != unpinned)
                row += " " + name + "=" + value;
    }
    rows.push_back(row);
}

// A synthetic item atlas: every layer a different pattern with holes, so that
// each sprite extrudes to its own shape.
std::vector<uint8_t> itemAtlasPixels()
{
    // Tightly packed RGBA, one 16 x 16 layer per item with layer 0 for item 0, so a layer takes
    // 1024 bytes.
    std::vector<uint8_t> px(static_cast<size_t>(items::Count) * 16 * 16 * 4);
    for (int item = 0; item < items::Count; ++item)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Layer, then row, then texel, four bytes each: item 2 at x 3, y 1 starts at ((2 *
                // 16 + 1) * 16 + 3) * 4 = 2124, which is two layers of 1024, one row of 64 and
                // three texels of 4.
                uint8_t* p = &px[((static_cast<size_t>(item) * 16 + y) * 16 + x) * 4];
                // The casts wrap at 256, which is welcome here: the colours only need to differ
                // between texels and items, not to mean anything.
                p[0] = static_cast<uint8_t>(x * 16 + item);
                p[1] = static_cast<uint8_t>(y * 16);
                p[2] = static_cast<uint8_t>(item * 7);
                // The solid rectangle depends on the item: item 0 fills x 2 to 13 and y 1 to 14,
                // item 5 x 4 to 12 and y 2 to 14.
                const bool inside = x >= 2 + item % 3 && x <= 13 - item % 4 && y >= 1 + item % 2 && y <= 14;
                // Inside the rectangle a slanting pattern of holes is cut: for item 0 the texel at
                // x 3, y 1 gives 9 + 5 = 14, a multiple of 7, and is clear. With the rectangle's
                // periods of 3, 4 and 2 the shapes repeat after 84 items.
                p[3] = inside && (x * 3 + y * 5 + item) % 7 != 0 ? 255 : 0;
            }
    return px;
}

// The scene that the mob tests share. The device is the first member, so it is destroyed last,
// after the renderer and the textures made on it. The renderer is given pointers to itemTex and
// pixels, which live in the same object and must not be moved away.
struct TraceRig {
    TraceDevice device;
    MobRenderer renderer;
    Texture blocks;
    Texture itemTex;
    std::vector<uint8_t> pixels = itemAtlasPixels();
    World world;
    DynamicLightSet lights;

    TraceRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot
        // be used in a constructor. A failed init is reported and the rig goes on.
        EXPECT_TRUE(renderer.init(device));
        // Both textures are made without pixels, since the device records just whether one is
        // bound. The item pixels reach the renderer separately, as the array it builds sprites
        // from.
        blocks.create2D(device, 16, 16, nullptr, true);
        itemTex.create2D(device, 16, 16, nullptr, true);
        renderer.setItemAtlas(&itemTex, &pixels, 16);
        // begin() sets the point lights are ranked from and comes before add(). The one light is
        // about 3.3 blocks from that point, well within reach, so its uniforms take part in the
        // recorded draws.
        lights.begin(glm::vec3(0.0f, 65.0f, -3.0f));
        lights.add(glm::vec3(1.0f, 66.0f, 0.0f), 6.0f, glm::vec3(1.0f, 0.6f, 0.3f), 1.0f, 0.0f);
        // Forgets any draw made while setting up. The list of created resources stays, and some
        // tests open their record with it.
        device.enc.rows.clear();
    }

    // Two frames a quarter second apart, the mob having walked half a block:
    // the second frame's draws, with its gait derived from that motion.
    std::string walk(Entity e)
    {
        // The eye is fixed from the starting position and does not follow the half block of
        // walking. The entity is a copy, so the caller's is left as it was.
        const glm::vec3 eye = e.pos + glm::vec3(0.3f, 1.6f, -4.0f);
        const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.05f, 300.0f) *
                             glm::lookAt(eye, e.pos, glm::vec3(0, 1, 0));
        std::vector<Entity> list{e};
        // The first frame gives the renderer a position and a time to compare with, and its own
        // rows are dropped. Half a block in the next 0.25 seconds is then a walk at 2 blocks per
        // second.
        renderer.render(list, vp, world, 0.8f, 1.0, blocks, lights, false, eye, 0, nullptr);
        device.enc.rows.clear();
        list[0].pos.x += 0.5f;
        renderer.render(list, vp, world, 0.8f, 1.25, blocks, lights, false, eye, 0, nullptr);
        return device.take();
    }
};

// The procedural models animate with the process clock.
bool clockDriven(int item)
{
    // Tells the tests which items to record in the coarse form. The setting stays on the encoder,
    // so a loop over items sets it anew for each one.
    return MobRenderer::itemGeometry(static_cast<uint16_t>(item)) == MobRenderer::ItemGeometry::Model;
}

// One standard mob: its size comes from the kind's table, and the yaw, place and health are the
// same for each. Rows of two kinds therefore differ through the kind and not through the setting.
Entity mobAt(EntityType type, uint8_t variant, uint32_t netId)
{
    Entity e;
    e.type = type;
    e.variant = variant;
    e.netId = netId;
    e.size = mobDef(type).size;
    e.yaw = 30.0f;
    e.pos = {0.5f, 64.0f, 0.5f};
    e.health = 7.0f;
    return e;
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, EveryEntityKindAndVariantWalkingRecord)
{
    TraceRig rig;
    std::ostringstream out;
    out << madeText(rig.device);
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        for (uint8_t variant : {0, 1, 2, 3, 0x85}) {
            // The net ids step by eight per kind. Variant 0x85 is 133 and 133 % 8 = 5, so the five
            // variants use offsets 0, 1, 2, 3 and 5 and do not run into the next kind's block.
            Entity e = mobAt(static_cast<EntityType>(t), variant, static_cast<uint32_t>(1000 + t * 8 + variant % 8));
            out << t << " v" << int(variant) << " " << rig.walk(e) << "\n";
        }
        // A seventh of the way is not enough to test scale: the young one has 0.6 of the size and
        // a negative age, and kinds with an odd number are also marked as grandparents.
        Entity young = mobAt(static_cast<EntityType>(t), 0, static_cast<uint32_t>(3000 + t));
        young.size *= 0.6f;
        young.age = -200.0f;
        young.grandparent = t % 2 == 1;
        out << t << " young " << rig.walk(young) << "\n";
    }
    testsupport::expectMatchesRecord("traced_entities", out.str());
}

// Each item in a zombie's hand, as a dropped item and as a primed charge: the
// held tool models, block cubes and extruded sprites of every item.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, EveryItemHeldByAMobAndLyingLooseRecord)
{
    TraceRig rig;
    std::ostringstream out;
    for (int item = 1; item < items::Count; ++item) {
        // Set before both walks of this item, so that the held and the loose rows are equally
        // coarse.
        rig.device.enc.coarse = clockDriven(item);
        Entity holder = mobAt(EntityType::Zombie, 0, 7);
        holder.equipMain = static_cast<uint16_t>(item);
        // Each fifth item is also worn, in a slot that moves along: item 5 in slot 1, 10 in slot
        // 2, 15 in slot 3, 20 in slot 0.
        if (item % 5 == 0)
            holder.equipArmor[item % 4] = static_cast<uint16_t>(item);
        out << item << " " << ItemRegistry::get(static_cast<ItemId>(item)).name << " held " << rig.walk(holder);
        Entity loose = mobAt(EntityType::Item, 0, 9);
        loose.itemId = static_cast<uint16_t>(item);
        out << " loose " << rig.walk(loose) << "\n";
    }
    // Back to full rows: the last item may have left the coarse form on, and the ids below are to
    // be recorded in detail.
    rig.device.enc.coarse = false;
    // Ids with no entry in the table: 0, the first two past the end, and the largest a 16-bit id
    // can hold. Each must get through a whole frame without reading past the tables.
    for (int item : {0, items::Count, items::Count + 1, 0xFFFF}) {
        Entity loose = mobAt(EntityType::Item, 0, 9);
        loose.itemId = static_cast<uint16_t>(item);
        out << "no such item " << item << " loose " << rig.walk(loose) << "\n";
    }
    // Without the atlas's pixels a sprite item is held as its flat icon.
    rig.renderer.setItemAtlas(&rig.itemTex, nullptr, 16);
    // Counts the sprite items found, and the loop ends at six. Cubes and models are passed over,
    // as they are not built from the atlas's pixels.
    int flat = 0;
    for (int item = 1; item < items::Count && flat < 6; ++item) {
        if (MobRenderer::itemGeometry(static_cast<uint16_t>(item)) != MobRenderer::ItemGeometry::Sprite)
            continue;
        ++flat;
        Entity holder = mobAt(EntityType::Villager, 0, 8);
        holder.equipMain = static_cast<uint16_t>(item);
        out << "flat " << item << " held " << rig.walk(holder) << "\n";
    }
    // Gives the pixels back before the extrusion checks. What is passed is the address of the
    // vector, which stays valid when the resize below moves its bytes.
    rig.renderer.setItemAtlas(&rig.itemTex, &rig.pixels, 16);
    // An atlas with spare layers past the last item still extrudes no item past the table.
    rig.pixels.resize(static_cast<size_t>(items::Count + 3) * 16 * 16 * 4, 255);
    // The last real item must still extrude. That shows the null results below come from the end
    // of the table and not from a missing atlas.
    EXPECT_NE(rig.renderer.extrudedItem(static_cast<uint16_t>(items::Count - 1)), nullptr);
    for (int item : {items::Count, items::Count + 1})
        EXPECT_EQ(rig.renderer.extrudedItem(static_cast<uint16_t>(item)), nullptr) << item;
    testsupport::expectMatchesRecord("traced_mob_items", out.str());
}

// The first-person view of every item, right hand mid-swing and left hand at rest.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, EveryItemInTheFirstPersonHandRecord)
{
    TraceRig rig;
    std::ostringstream out;
    HandPose swing;
    swing.swing = 0.3f;
    swing.pitchDeg = 12.0f;
    swing.yawDeg = -7.0f;
    swing.heldDirection = 2;
    HandPose left;
    left.mirrored = true;
    left.offset = glm::vec3(0.02f, -0.01f, 0.03f);
    left.weaponPulse = 0.5f;
    // Starts at item 0, which the sweep of held items leaves out. Both poses are fixed, so one
    // item's rows differ from another's through the item alone.
    for (int item = 0; item < items::Count; ++item) {
        rig.device.enc.coarse = clockDriven(item);
        rig.renderer.renderHeld(1.6f, static_cast<uint16_t>(item), swing, rig.blocks);
        out << item << " right " << rig.device.take();
        rig.renderer.renderHeld(1.25f, static_cast<uint16_t>(item), left, rig.blocks);
        out << " left " << rig.device.take() << "\n";
    }
    // The second matrix is derived from the first, so a change to the first moves both. They are
    // written out as numbers instead of a hash, so a failing record shows which element moved.
    for (PlayerSkin::Model model : {PlayerSkin::Model::Classic, PlayerSkin::Model::Slim}) {
        for (const HandPose& pose : {HandPose{}, swing, left}) {
            const glm::mat4 a = PlayerSkinRenderer::firstPersonArmMatrix(model, pose);
            const glm::mat4 b = PlayerSkinRenderer::firstPersonArmAtMatrix(model, a);
            out << "arm " << static_cast<int>(model);
            for (const glm::mat4* m : {&a, &b})
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        out << " " << q((*m)[c][r]);
            out << "\n";
        }
    }
    testsupport::expectMatchesRecord("traced_first_person_items", out.str());
}

// Per item: its icon, geometry, tint and the cube, sprite and isometric meshes
// made of it; per entity kind: its model's metrics and what it shows.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, ItemAndModelTablesRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    const std::vector<uint8_t> pixels = itemAtlasPixels();
    // Runs one past the last item, so the tables' answers for an unknown id are recorded too. The
    // sprite part below stops earlier, because the pixels have no layer for that id.
    for (int item = 0; item <= items::Count; ++item) {
        const auto id = static_cast<uint16_t>(item);
        const glm::vec3 tint = MobRenderer::armorTint(id);
        out << "item " << item << " icon " << ownItemIcon(static_cast<ItemId>(item)) << " geometry "
            << static_cast<int>(MobRenderer::itemGeometry(id)) << " tile " << MobRenderer::itemIconTile(id) << " box "
            << MobRenderer::blockItemIsBox(id) << " armour " << MobRenderer::armorTintIndex(id) << " " << q(tint.r)
            << "," << q(tint.g) << "," << q(tint.b);
        if (item < items::Count && item % 3 == 0) {
            const std::vector<itemmodel::Vertex> sprite =
                itemmodel::extrudeSprite(pixels.data() + static_cast<size_t>(item) * 1024, 16, 1.0f / 16.0f);
            // The numbers are joined without separators, but each finite one has exactly four
            // decimals, so the text can be split in one way only.
            std::string rows;
            for (const itemmodel::Vertex& v : sprite)
                rows += q(v.x) + q(v.y) + q(v.z) + q(v.uv.x) + q(v.uv.y) + q(v.shade);
            out << " sprite " << sprite.size() << " " << hex(fnvText(rows)).substr(0, 8);
        }
        out << "\n";
    }
    for (int id = 0; id < BlockRegistry::count(); ++id) {
        out << "block " << id;
        for (bool front : {false, true}) {
            // Room for the six faces of a cube. The loops stop at six even if the returned count
            // is higher, and the count itself is still printed.
            itemmodel::FaceRun runs[6];
            const int n = itemmodel::blockCubeRuns(static_cast<BlockId>(id), front, runs);
            out << " runs" << front << " " << n << ":";
            for (int k = 0; k < n && k < 6; ++k)
                out << " " << runs[k].first << "+" << runs[k].count << "@" << runs[k].layer;
        }
        itemmodel::IsoQuad quads[6];
        const int n = itemmodel::isoBlockIcon(static_cast<BlockId>(id), quads);
        std::string rows;
        for (int k = 0; k < n && k < 6; ++k) {
            for (int c = 0; c < 4; ++c)
                rows += q(quads[k].pos[c].x) + q(quads[k].pos[c].y) + q(quads[k].uv[c].x) + q(quads[k].uv[c].y);
            rows += std::to_string(quads[k].layer) + q(quads[k].shade);
        }
        out << " iso " << n << " " << hex(fnvText(rows)).substr(0, 8) << "\n";
    }
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        const auto type = static_cast<EntityType>(t);
        const MobRenderer::ModelMetrics m = MobRenderer::modelMetrics(type);
        Entity e = mobAt(type, 0, 3);
        out << "kind " << t << " procedural " << MobRenderer::hasProceduralModel(type) << " equipment "
            << MobRenderer::showsEquipment(type) << " derived " << MobRenderer::usesDerivedAnimation(e) << " parts "
            << m.parts << " eyes " << m.eyes << " feet " << m.feet << " arms " << m.arms << " head " << m.headParts
            << " finite " << m.finite << " extent " << q(m.extent.x) << " " << q(m.extent.y) << " " << q(m.extent.z)
            << "\n";
    }
    testsupport::expectMatchesRecord("item_and_model_tables", out.str());
}

std::string matText(const glm::mat4& m)
{
    std::string s;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            s += " " + q(m[c][r]);
    return s;
}

// The pose every kind derives from a fixed walk: a start, a run, a stop, a
// turn, a hop and a swim; then the species' own motions at three times.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, DerivedPosesAndSpeciesMotionsOfEveryKindRecord)
{
    BlockRegistry::init();
    std::ostringstream out;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        // One animation state per kind, carried through its 30 frames and started afresh for the
        // next, so no kind inherits the gait of the one before.
        MobRenderer::MobAnim anim;
        Entity e = mobAt(static_cast<EntityType>(t), 0, 11);
        uint64_t h = kRecordHashStart;
        std::string last;
        for (int frame = 0; frame < 30; ++frame) {
            const float f = static_cast<float>(frame);
            // Frames 0 to 9 speed up, frame 9 adding 0.18, for 0.9 blocks in all. Frames 10 to 15
            // run 0.3 a frame, which at 0.05 seconds is 6 blocks per second. Then it stands until
            // the 0.6 hop at frame 20, and from frame 23 it drifts back.
            if (frame < 10)
                e.pos.x += 0.02f * f;
            else if (frame < 16)
                e.pos.z += 0.3f;
            else if (frame == 20)
                e.pos.y += 0.6f;
            else if (frame > 22)
                e.pos += glm::vec3(-0.1f, 0.0f, 0.05f);
            // The yaw holds at 30 through frame 11, is 26 at frame 12 and then falls by 12 degrees
            // a frame to -178 at frame 29. That is 240 degrees per second, so the body turns both
            // while running and while standing.
            e.yaw = frame < 12 ? 30.0f : 170.0f - 12.0f * f;
            // Off the ground for the one frame of the hop. The height is not taken back, so the
            // mob stands 0.6 higher from there on.
            e.onGround = frame != 20;
            const MobRenderer::MobPose p =
                MobRenderer::animateMob(anim, e, 2.0 + 0.05 * frame, 0.4f + 0.01f * (t % 7), frame > 24);
            // Overwritten each frame, so the record ends up with the last pose in plain numbers
            // next to the hash of all thirty.
            last = q(p.yaw) + " " + q(p.swing) + " " + q(p.bob) + " " + q(p.hop) + " " + q(p.sway) + " " +
                   q(p.headYaw) + " " + q(p.headPitch);
            // The inner state is hashed along with the pose, so a drift in speed or phase shows
            // even in a frame where the pose has not changed yet.
            h = fnvText(last + "|" + q(anim.speed) + q(anim.gait) + q(anim.phase) + q(anim.graze), h);
        }
        out << "kind " << t << " " << hex(h).substr(0, 12) << " last " << last << "\n";
        for (float time : {0.0f, 0.7f, 3.1f}) {
            // A fresh entity for each time, so the species' motion is read from the time alone and
            // not from the walk above.
            Entity s = mobAt(static_cast<EntityType>(t), static_cast<uint8_t>(t % 3), 21);
            const glm::mat4 m = MobRenderer::speciesMotion(s, time);
            const std::string text = matText(m);
            // Compared exactly with the identity and written as a word, which sets the kinds
            // without a motion apart from those with one.
            out << "  at " << q(time) << " swing " << q(MobRenderer::speciesSwing(s, time, 0.4f)) << " motion "
                << (m == glm::mat4(1.0f) ? std::string("identity") : hex(fnvText(text)).substr(0, 12)) << "\n";
        }
    }
    // Blob 0 drifts slowly and blob 2 also falls. For blob 3 the eye is about 0.09 blocks from the
    // centre, inside its radius of 0.5, where the direction from blob to eye is hardly defined.
    for (size_t k = 0; k < 4; ++k) {
        MobRenderer::LiquidBlobVisual blob;
        blob.position = glm::vec3(1.0f + k, 65.0f, -2.0f);
        blob.velocity = glm::vec3(3.0f * k, k == 2 ? -4.0f : 0.0f, 0.5f);
        blob.radius = 0.2f + 0.1f * k;
        blob.kind = static_cast<int>(k % 3);
        const glm::vec3 eye = k == 3 ? blob.position + glm::vec3(0.05f) : glm::vec3(0.0f, 66.0f, 5.0f);
        out << "blob " << k << matText(MobRenderer::liquidBlobMatrix(blob, k, 1.5f + k, eye)) << "\n";
    }
    for (float phase : {0.0f, 0.9f, 2.5f})
        for (bool squirming : {false, true}) {
            const DislocatorLook l = MobRenderer::heldDislocatorLook(phase, squirming);
            out << "dislocator " << q(phase) << " " << squirming << " " << q(l.earLeft) << " " << q(l.earRight) << " "
                << q(l.nose) << " " << l.vialAttached << " " << q(l.squirm) << " " << q(l.vialOffset) << " "
                << q(l.vialLevel) << "\n";
        }
    testsupport::expectMatchesRecord("derived_poses", out.str());
}

// The loose things of the entity pass in their states, a crowd under each of
// the pass's switches, the pools and blobs, items placed in the world, decals.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, LooseThingsCrowdsPoolsBlobsAndDecalsRecord)
{
    TraceRig rig;
    std::ostringstream out;
    // The kinds are picked by number, so renumbering EntityType changes which kinds these rows are
    // about.
    for (int t : {29, 30, 31, 32, 129, 156}) {
        for (int k = 0; k < 4; ++k) {
            Entity e = mobAt(static_cast<EntityType>(t), static_cast<uint8_t>(k), 40);
            // The four states run from falling to rising: state 0 moves at (3, -2, 0), state 3 at
            // (0, 2.5, 1.5). The fuse is -1 in state 0, then 0.35, 0.7 and 1.05; the items are
            // 200, 350, 500 and 46.
            e.vel = glm::vec3(3.0f - k, 1.5f * k - 2.0f, 0.5f * k);
            e.fuse = k == 0 ? -1.0f : 0.35f * k;
            e.itemId = static_cast<uint16_t>(k == 3 ? 46 : 200 + 150 * k);
            e.age = 0.3f * k;
            out << "loose " << t << " " << k << " " << rig.walk(e) << "\n";
        }
    }
    // Twelve mobs in rows of four, 9 blocks apart in x and 11 in z: mob 7 stands at (27.5, 64,
    // 11.5). Mobs 0, 3, 6 and 9 are hurt and 1, 5 and 9 burn, so mob 9 does both.
    std::vector<Entity> crowd;
    for (int k = 0; k < 12; ++k) {
        Entity e = mobAt(static_cast<EntityType>((k * 13) % static_cast<int>(EntityType::COUNT)), 0,
                         static_cast<uint32_t>(60 + k));
        e.pos = glm::vec3(0.5f + 9.0f * (k % 4), 64.0f, 0.5f + 11.0f * (k / 4));
        e.hurtTime = k % 3 == 0 ? 0.2f : 0.0f;
        e.burnTime = k % 4 == 1 ? 2.0f : 0.0f;
        crowd.push_back(e);
    }
    // The first box gets just a place and the second just a colour, so each also shows the default
    // of what it leaves out.
    std::vector<MobRenderer::GlowBox> glow(2);
    glow[0].model = glm::translate(glm::mat4(1.0f), glm::vec3(3, 65, 3));
    glow[1].color = glm::vec4(0.2f, 0.9f, 0.4f, 0.6f);
    const glm::vec3 eye(2.0f, 66.0f, -6.0f);
    const glm::mat4 vp = glm::perspective(glm::radians(70.0f), 1.5f, 0.05f, 300.0f) *
                         glm::lookAt(eye, glm::vec3(15.0f, 64.0f, 12.0f), glm::vec3(0, 1, 0));
    struct Pass {
        float daylight;
        bool fullbright;
        int distance;
        bool boxes;
    };
    // All four passes draw the same crowd at the same clock time, 3.0, so their rows differ
    // through the switches and not through motion.
    for (const Pass& p : {Pass{1.0f, false, 0, false}, Pass{0.2f, false, 0, true}, Pass{0.5f, true, 1, false},
                          Pass{0.7f, false, 2, true}}) {
        rig.renderer.render(crowd, vp, rig.world, p.daylight, 3.0, rig.blocks, rig.lights, p.fullbright, eye,
                            p.distance, p.boxes ? &glow : nullptr);
        out << "crowd " << q(p.daylight) << " " << p.fullbright << " " << p.distance << " " << p.boxes << " "
            << rig.device.take() << "\n";
    }
    // A heavy trip: mobs squashed, recoloured and drawn as other kinds.
    // The first seed whose trip turns mobs into other kinds.
    uint32_t morphSeed = 1;
    // The search stops at the first seed that fits and leaves 1 if none below 500 does. The seed
    // goes into the record, so a change in how trips are rolled shows there first and explains the
    // rows after it.
    for (uint32_t seed = 1; seed < 500; ++seed) {
        MushroomTrip probe;
        probe.debugSimulate(1.0f, false, seed);
        if (probe.strength(static_cast<TripFx>(20)) > 0.5f) {
            morphSeed = seed;
            break;
        }
    }
    out << "morphing trip seed " << morphSeed << "\n";
    for (float intensity : {0.4f, 1.0f}) {
        // The renderer keeps a bare pointer to this local, so it must be set back to null before
        // the loop body ends; otherwise the next render would read a destroyed trip.
        MushroomTrip trip;
        trip.debugSimulate(intensity, false, morphSeed);
        rig.renderer.mushroomTrip = &trip;
        for (double clock : {3.0, 9.5}) {
            rig.renderer.render(crowd, vp, rig.world, 1.0f, clock, rig.blocks, rig.lights, false, eye, 0, nullptr);
            out << "trip " << q(intensity) << " at " << q(static_cast<float>(clock)) << " " << rig.device.take()
                << "\n";
        }
        rig.renderer.mushroomTrip = nullptr;
    }
    std::vector<BloodPool> pools(3);
    // The radii are 0.12, 0.82 and 1.52 and the ages 0, 30 and 60, from a fresh small pool to an
    // old large one.
    for (size_t k = 0; k < pools.size(); ++k) {
        pools[k].pos = glm::vec3(1.0f + 2.0f * k, 64.01f, 2.0f);
        pools[k].radius = 0.12f + 0.7f * k;
        pools[k].age = 30.0f * k;
    }
    rig.renderer.drawBloodPools(vp, pools, 0.8f, rig.lights);
    out << "pools " << rig.device.take() << "\n";
    std::vector<MobRenderer::LiquidBlobVisual> blobs(4);
    for (size_t k = 0; k < blobs.size(); ++k) {
        blobs[k].position = glm::vec3(1.0f + k, 65.5f, 1.0f);
        blobs[k].velocity = glm::vec3(5.0f * k, 0.0f, 1.0f);
        blobs[k].radius = 0.25f;
        blobs[k].kind = static_cast<int>(k % 3);
        blobs[k].color = glm::vec3(0.2f, 0.5f, 0.9f);
    }
    // The blobs' matrix follows the process clock, so it is left out of their rows while the rest
    // is still checked. The name is cleared straight after the take, because the placed items
    // below are to be recorded with their matrix.
    rig.device.enc.unpinned = "uModel";
    rig.renderer.drawLiquidBlobs(vp, blobs, 0.9f, rig.lights);
    out << "blobs " << rig.device.take() << "\n";
    rig.device.enc.unpinned.clear();
    for (int item = 1; item < items::Count; item += 7) {
        rig.device.enc.coarse = clockDriven(item);
        rig.renderer.renderItemAt(vp, glm::translate(glm::mat4(1.0f), glm::vec3(2, 65, 2)), static_cast<uint16_t>(item),
                                  rig.blocks, 0.75f, rig.lights);
        out << "placed " << item << " " << rig.device.take() << "\n";
    }
    DecalRenderer decals;
    // Besides the axes there is a normal of length 2, a slanted one and one of zero length. With
    // three sizes and three opacities, 0 included in both, that makes 54 calls.
    const glm::vec3 normals[] = {{0, 1, 0}, {0, -2, 0}, {1, 0, 0}, {0, 0, -1}, {0.3f, 0.95f, 0.1f}, {0, 0, 0}};
    for (size_t k = 0; k < std::size(normals); ++k)
        for (float size : {0.0f, 0.05f, 0.3f})
            for (float alpha : {0.0f, 0.5f, 1.0f})
                decals.add(glm::vec3(1.0f * k, 64.0f, 2.0f), normals[k], size, alpha);
    // The decals are read from the batch's own vertices, as nothing is drawn on the device here.
    std::string rows;
    for (float v : decals.batch.vertices)
        rows += q(v) + " ";
    out << "decals " << decals.batch.vertices.size() << " " << hex(fnvText(rows)) << "\n";
    testsupport::expectMatchesRecord("traced_loose_and_extras", out.str());
}

// An elemental fireball lights its surroundings in the colour it is drawn in,
// its element's sky colour; the plain ones stay orange.
TEST(TracedDraws, ElementalFireballsGlowInTheirElementsColour)
{
    DynamicLightSpec plain;
    ASSERT_TRUE(dynamicLightForEntity(EntityType::Fireball, 0, plain));
    // The range runs two past each end of the elements: 8, 9, 20 and 21 must keep the plain
    // colour, while 10 to 19 take sky colours 0 to 9.
    for (int variant = 8; variant <= 21; ++variant) {
        SCOPED_TRACE(variant);
        DynamicLightSpec spec;
        ASSERT_TRUE(dynamicLightForEntity(EntityType::Fireball, static_cast<uint8_t>(variant), spec));
        EXPECT_FLOAT_EQ(spec.radius, 7.0f);
        EXPECT_FLOAT_EQ(spec.intensity, 1.2f);
        const glm::vec3 want = variant >= 10 && variant <= 19 ? VoroRadeveve::skyColor(variant - 10) : plain.color;
        EXPECT_EQ(spec.color, want);
    }
}

// Which lights a crowd keeps and in what order: score = r * (r * i) / (d^2 + 1) + bias with r clamped to
// 0.25..32 and i to 0..2; a light past r + 48 blocks, not finite, dark or of radius <= 0.01 is refused; a full
// set takes a light only above its weakest, and equal scores keep the earlier ahead. Scores worked by hand.
TEST(TracedDraws, DynamicLightSelectionUploadAndFalloff)
{
    const float nan = std::nanf("");
    struct Offer {
        const char* name;
        char id;
        glm::vec3 pos;
        float radius, intensity, bias;
        const char* kept; // ids in order, strongest first
    } const offers[] = {
        {"A: 16 / 10 = 1.6", 'A', {3, 0, 0}, 4.0f, 1.0f, 0.0f, "A"},
        {"B: 4 * 0.5 / 1 = 2.0", 'B', {0, 0, 0}, 2.0f, 0.5f, 0.0f, "BA"},
        {"C: 64 / 17 = 3.76", 'C', {0, 4, 0}, 8.0f, 1.0f, 0.0f, "CBA"},
        {"D: 1 / 101 is below the weakest of a full set", 'D', {10, 0, 0}, 1.0f, 1.0f, 0.0f, "CBA"},
        {"E: far but biased by 100 comes first", 'E', {40, 0, 0}, 2.0f, 1.0f, 100.0f, "ECB"},
        {"F: 60 blocks off is past 10 + 48 whatever the bias", 'F', {0, 0, 60}, 10.0f, 1.0f, 1000.0f, "ECB"},
        {"F: at exactly 58 blocks it is within reach: 0.03 + 3", 'F', {0, 0, 58.0f}, 10.0f, 1.0f, 3.0f, "ECF"},
        {"G: a position not a number", 'G', {nan, 0, 0}, 4.0f, 1.0f, 1000.0f, "ECF"},
        {"G: a bias not a number", 'G', {0, 0, 0}, 4.0f, 1.0f, nan, "ECF"},
        {"H: radius 0.2 reads 0.25, intensity 9 reads 2: 0.125 + 3.5", 'H', {0, 0, 0}, 0.2f, 9.0f, 3.5f, "ECH"},
        {"I: the same score as the weakest", 'I', {0, 0, 0}, 0.2f, 9.0f, 3.5f, "ECH"},
        {"J: dark", 'J', {0, 0, 0}, 4.0f, 0.0f, 1000.0f, "ECH"},
        {"J: radius 0.01", 'J', {0, 0, 0}, 0.01f, 1.0f, 1000.0f, "ECH"},
    };
    // One set takes the offers in turn, so each expected string depends on the rows before it. F,
    // for example, gets 100 / 3365 + 3 = 3.03 and pushes out B at 2.0; H with 3.625 then pushes
    // out F but stays behind C at 3.76.
    DynamicLightSet set;
    set.begin(glm::vec3(0.0f));
    set.setLimit(3);
    std::map<char, glm::vec3> colourOf;
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.name);
        const glm::vec3 colour(static_cast<float>(o.id - 'A') * 0.1f, 0.5f, 1.0f);
        set.add(o.pos, o.radius, colour, o.intensity, o.bias);
        // Refused lights are entered too, so that one kept by mistake appears in the string by its
        // letter.
        colourOf[o.id] = colour;
        std::string kept;
        for (int k = 0; k < set.count(); ++k)
            for (const auto& [id, c] : colourOf)
                if (set.light(k).color == c)
                    kept += id;
        EXPECT_EQ(kept, o.kept);
    }
    // Light E: 2 * 2 / (1600 + 1) is 0.0025, plus its bias of 100.
    EXPECT_NEAR(set.light(0).score, 100.0025f, 1e-4f);
    // The stored light carries the clamped values, not the offered radius of 0.2 and intensity of
    // 9. Its score is 0.25 * 0.25 * 2 / 1 + 3.5 = 3.625.
    EXPECT_EQ(set.light(2).radius, 0.25f);
    EXPECT_EQ(set.light(2).intensity, 2.0f);
    EXPECT_NEAR(set.light(2).score, 3.625f, 1e-5f);
    // An index out of range reads the nearest end of the four records, never past them.
    EXPECT_EQ(&set.light(-1), &set.light(0));
    // Addresses are compared, because three lights are in use but there are four records: index 4
    // gives the fourth record, not the last light.
    EXPECT_EQ(&set.light(4), &set.light(3));

    // The limit is clamped to 0..4 and cuts the weakest off a fuller set.
    const int limits[][2] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 4}};
    for (const auto& [limit, count] : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        DynamicLightSet lights;
        lights.begin(glm::vec3(0.0f));
        lights.setLimit(limit);
        // Six equal lights at 0 to 5 blocks score 25 / (d^2 + 1), that is 25, 12.5, 5 and so on,
        // so the nearest must come first.
        for (int k = 0; k < 6; ++k)
            lights.add(glm::vec3(static_cast<float>(k), 0, 0), 5.0f, glm::vec3(1.0f), 1.0f, 0.0f);
        EXPECT_EQ(lights.count(), count);
        if (count > 0) {
            EXPECT_EQ(lights.light(0).position, glm::vec3(0.0f)); // the nearest
        }
        // Lowering the limit on a filled set must trim it at once, without a new begin().
        lights.setLimit(1);
        EXPECT_EQ(lights.count(), std::min(count, 1));
    }

    // Uniforms: the count, then each light relative to the origin, nothing past the count.
    rendertest::RecordingEncoder enc;
    // The origin here differs from the point the lights were ranked from. E at (40, 0, 0) is sent
    // as (39, -60, -2) with its radius as the fourth value; the colour's fourth value is the
    // intensity.
    set.upload(enc, glm::vec3(1.0f, 60.0f, 2.0f));
    EXPECT_EQ(enc.ints.at("uDynLightCount"), 3);
    EXPECT_EQ(enc.vec4s.at("uDynLightPosRadius0"), glm::vec4(39.0f, -60.0f, -2.0f, 2.0f));
    EXPECT_EQ(enc.vec4s.at("uDynLightColor0"), glm::vec4(colourOf['E'], 1.0f));
    EXPECT_EQ(enc.vec4s.at("uDynLightPosRadius2"), glm::vec4(-1.0f, -60.0f, -2.0f, 0.25f));
    EXPECT_EQ(enc.vec4s.at("uDynLightColor2"), glm::vec4(colourOf['H'], 2.0f));
    EXPECT_EQ(enc.vec4s.count("uDynLightPosRadius3"), 0u);
    EXPECT_EQ(enc.vec4s.count("uDynLightColor3"), 0u);

    // Falloff: colour * intensity * f^2, f = 1 - d^2 / r^2, each channel clamped to 0..2.
    DynamicLightSet one;
    one.begin(glm::vec3(0.0f, 64.0f, 0.0f));
    one.add(glm::vec3(0.0f, 64.0f, 0.0f), 4.0f, glm::vec3(1.0f, 0.5f, 0.25f), 1.5f, 0.0f);
    struct At {
        const char* name;
        glm::vec3 p;
        float f2;
    } const points[] = {
        {"at the light", {0, 64, 0}, 1.0f},
        {"half the radius: f = 0.75", {2, 64, 0}, 0.5625f},
        {"three quarters, diagonally: f = 1 - 9/16", {0, 64 + 3 / std::sqrt(2.0f), 3 / std::sqrt(2.0f)}, 0.19141f},
        {"at the radius", {0, 60, 0}, 0.0f},
        {"past the radius", {5, 64, 0}, 0.0f},
    };
    // At half the radius red is 1.5 * 0.5625 = 0.84. The factors 1.5, 0.75 and 0.375 are the
    // light's intensity times its three colour channels.
    for (const At& a : points) {
        SCOPED_TRACE(a.name);
        const glm::vec3 lit = one.illuminationAt(a.p);
        EXPECT_NEAR(lit.r, 1.5f * a.f2, 1e-4f);
        EXPECT_NEAR(lit.g, 0.75f * a.f2, 1e-4f);
        EXPECT_NEAR(lit.b, 0.375f * a.f2, 1e-4f);
    }
    // Lights add up before the clamp: red 1.5 + 2.0 is cut to 2, green 0.75 + 0.5 and blue 0.375 +
    // 0 stay as they are.
    one.add(glm::vec3(0.0f, 64.0f, 0.0f), 4.0f, glm::vec3(2.0f, 0.5f, 0.0f), 1.0f, 0.0f);
    const glm::vec3 both = one.illuminationAt(glm::vec3(0.0f, 64.0f, 0.0f));
    EXPECT_EQ(both, glm::vec3(2.0f, 1.25f, 0.375f)); // 3.5 red clamped to 2
}

// The kinds that glow and how, for every kind and a spread of variants; 25 reads as the cube.
TEST(TracedDraws, EntityLightsOfEveryKindAndVariant)
{
    struct Glow {
        EntityType type;
        int lo, hi;
        float radius;
        glm::vec3 colour;
        float intensity;
    } const glows[] = {
        {EntityType::Emberkin, 0, 255, 6.5f, {1.0f, 0.46f, 0.10f}, 0.82f},
        {EntityType::Fireball, 1, 1, 5.5f, {1.0f, 0.34f, 0.06f}, 1.2f},
        {EntityType::Fireball, 10, 19, 7.0f, {}, 1.2f},
        {EntityType::Fireball, 0, 255, 7.0f, {1.0f, 0.34f, 0.06f}, 1.2f},
        {EntityType::SleepyStar, 0, 255, 10.0f, {0.56f, 1.0f, 0.22f}, 0.85f},
        {EntityType::WeedCar, 0, 255, 6.0f, {0.70f, 0.86f, 1.0f}, 0.55f},
        {EntityType::Zorvek, 0, 255, 12.0f, {0.24f, 0.72f, 1.0f}, 0.95f},
        {EntityType::Orange, 0, 255, 5.5f, {1.0f, 0.42f, 0.10f}, 0.75f},
        {EntityType::MiniSleepyStar, 0, 255, 5.0f, {0.56f, 1.0f, 0.22f}, 0.70f},
        {EntityType::Buffalo, 3, 3, 11.0f, {1.0f, 0.055f, 0.015f}, 1.35f},
        {EntityType::RetroPhone, 0, 0, 2.8f, {0.2f, 1.0f, 0.44f}, 0.46f},
    };
    // The variants include both sides of each range in the table, 9 and 10, 19 and 20, besides the
    // two ends of the byte.
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t)
        for (int variant : {0, 1, 2, 3, 4, 9, 10, 15, 19, 20, 255}) {
            SCOPED_TRACE("kind " + std::to_string(t) + " variant " + std::to_string(variant));
            // The first matching row wins, so the narrow Fireball rows must stand above the one
            // for 0 to 255. A kind without a row is expected to give no light.
            const Glow* want = nullptr;
            for (const Glow& g : glows)
                if (!want && static_cast<int>(g.type) == t && variant >= g.lo && variant <= g.hi)
                    want = &g;
            DynamicLightSpec spec;
            // A radius no light has. If it is still there after a refusal, the call has left that
            // field of the caller's spec alone.
            spec.radius = -1.0f;
            ASSERT_EQ(dynamicLightForEntity(static_cast<EntityType>(t), static_cast<uint8_t>(variant), spec),
                      want != nullptr);
            if (!want) {
                EXPECT_EQ(spec.radius, -1.0f);
                continue;
            }
            // The row for variants 10 to 19 leaves its colour blank, as it changes with the
            // variant; its lower bound of 10 marks it here.
            const glm::vec3 colour = want->lo == 10 ? VoroRadeveve::skyColor(variant - 10) : want->colour;
            EXPECT_FLOAT_EQ(spec.radius, want->radius);
            EXPECT_FLOAT_EQ(spec.intensity, want->intensity);
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(spec.color[k], colour[k]) << "channel " << k;
        }
}

// Hashes each particle's fields in the order of the pool, so a reordering shows as well. The
// bounding box and the summed life stand beside the hash to hint at what moved.
std::string particleRows(const ParticleSystem& ps)
{
    uint64_t h = kRecordHashStart;
    // Starts inside out, so the first particle sets both corners. With an empty pool the corners
    // mean nothing and are not printed.
    glm::vec3 lo(1e9f), hi(-1e9f);
    float life = 0.0f;
    for (const ParticleSystem::P& p : ps.particles) {
        const std::string row = q(p.pos.x) + q(p.pos.y) + q(p.pos.z) + q(p.vel.x) + q(p.vel.y) + q(p.vel.z) +
                                q(p.color.r) + q(p.color.g) + q(p.color.b) + q(p.life) + q(p.maxLife) +
                                q(p.gravity) + q(p.centerX) + q(p.centerZ) + q(p.spin) + q(p.pull);
        h = fnvText(row, h);
        lo = glm::min(lo, p.pos);
        hi = glm::max(hi, p.pos);
        life += p.life;
    }
    std::ostringstream out;
    out << ps.particles.size() << " " << hex(h);
    if (!ps.particles.empty())
        out << " box " << q(lo.x) << " " << q(lo.y) << " " << q(lo.z) << " .. " << q(hi.x) << " " << q(hi.y) << " "
            << q(hi.z) << " life " << q(life);
    return out.str();
}

// Every spawner of the particle pool, stepped a fixed number of times over a
// floor, and the funnels of every tornado kind as the renderer builds them.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, ParticleSpawnersAndFunnelsStepByStepRecord)
{
    BlockRegistry::init();
    TraceDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    World world;
    // Taken right after init but written near the end, with the render row.
    const std::string made = madeText(device);
    // A 16 x 16 floor of stone in the layer below y = 64, for the particles to land on.
    for (int x = -8; x < 8; ++x)
        for (int z = -8; z < 8; ++z)
            world.setBlock(x, 63, z, BlockId::Stone);
    std::ostringstream out;
    const glm::mat4 vp = glm::perspective(1.2f, 1.5f, 0.1f, 500.0f) *
                         glm::lookAt(glm::vec3(0, 70, 30), glm::vec3(0, 66, 0), glm::vec3(0, 1, 0));

    // A fixed generator state makes the spawns repeatable. It runs on through the burst, foam and
    // spout, so one more random draw in the burst also changes the rows of the other two.
    ps.rng = 0x1234;
    ps.density = 0.7f;
    ps.spawnBurst(glm::vec3(0.5f, 64.5f, 0.5f), glm::vec3(0.8f, 0.4f, 0.2f), 30, 4.0f);
    // Written before each update, so row 0 shows the burst as spawned and there are 13 rows.
    for (int step = 0; step <= 12; ++step) {
        out << "burst " << step << " " << particleRows(ps) << "\n";
        ps.update(world, 0.05f);
    }
    ps.particles.clear();
    for (int step = 0; step < 10; ++step) {
        ps.spawnWhirlpoolFoam(glm::vec3(2.5f, 64.0f, -1.5f), 64.9f, 3.0f, 1.5f, 0.8f, 0.05f);
        ps.update(world, 0.05f);
        out << "foam " << step << " " << particleRows(ps) << "\n";
    }
    ps.particles.clear();
    for (int step = 0; step < 10; ++step) {
        ps.spawnWaterspout(glm::vec3(-3.0f, 64.0f, 2.0f), 2.0f, 2.5f, 0.9f, 0.05f);
        ps.update(world, 0.05f);
        out << "spout " << step << " " << particleRows(ps) << "\n";
    }
    for (uint8_t kind = 0; kind < static_cast<uint8_t>(TornadoKind::Count); ++kind) {
        for (uint8_t category : {0, 2, 5}) {
            ps.particles.clear();
            ps.funnels.clear();
            // Reset for each kind and category, so a change to one funnel does not spill into the
            // rows of the next.
            ps.rng = 0x1234;
            TornadoState s;
            s.phase = TornadoPhase::Active;
            s.category = category;
            s.kind = static_cast<TornadoKind>(kind);
            s.visualSeed = 77u + kind;
            s.pos = glm::vec3(0.0f, 64.0f, 0.0f);
            s.velocity = glm::vec3(2.0f, 0.0f, 1.0f);
            s.intensity = 0.9f;
            // The radii are 5, 7 and 10 for the three categories, with the target the same, so the
            // tornado starts at its full width.
            s.radius = s.targetRadius = 5.0f + category;
            s.height = 40.0f;
            for (int frame = 0; frame < 8; ++frame) {
                ps.spawnTornadoFunnel(s, 0.05 * frame);
                ps.update(world, 0.05f);
            }
            const size_t n = ps.buildFunnels(vp);
            // The raw bytes of the floats are hashed, not their rounded text, so here a difference
            // in the last bit shows.
            const uint64_t fh = recordHash(ps.funnelVertices.data(), ps.funnelVertices.size() * sizeof(float));
            out << "funnel kind " << int(kind) << " cat " << int(category) << " verts " << n << " " << hex(fh)
                << " particles " << particleRows(ps) << "\n";
        }
    }
    ps.funnels.clear();
    TornadoState calm;
    calm.phase = TornadoPhase::Active;
    calm.category = 0;
    calm.kind = TornadoKind::Wedge;
    calm.visualSeed = 5;
    calm.pos = glm::vec3(-3.0f, 64.0f, 1.0f);
    calm.radius = calm.targetRadius = 4.0f;
    calm.height = 30.0f;
    calm.intensity = 0.5f;
    // The same state is altered and spawned a second time, 12 blocks along x and with another kind
    // and seed. Both funnels then stay while just the density changes, so the vertex counts below
    // can be compared with one another.
    ps.spawnTornadoFunnel(calm, 0.0);
    calm.kind = TornadoKind::MultiVortex;
    calm.visualSeed = 9;
    calm.pos.x += 12.0f;
    ps.spawnTornadoFunnel(calm, 0.0);
    for (float density : {0.0f, 0.2f, 0.34f, 0.36f, 0.6f, 0.9f}) {
        ps.density = density;
        const size_t n = ps.buildFunnels(vp);
        out << "density " << q(density) << " verts " << n << " "
            << hex(recordHash(ps.funnelVertices.data(), ps.funnelVertices.size() * sizeof(float))) << "\n";
    }
    ps.density = 1.0f;
    ps.funnels.clear();
    // Ten strong tornadoes alternate between two kinds, with seeds 101, 103 up to 119, and stand
    // in a slanting line from (-40, -60) to (41, -105), to fill the view.
    for (int j = 0; j < 10; ++j) {
        TornadoState big;
        big.phase = TornadoPhase::Active;
        big.category = 5;
        big.kind = static_cast<TornadoKind>(j % 2 == 0 ? 2 : 3);
        big.visualSeed = 101u + 2u * static_cast<uint32_t>(j);
        big.pos = glm::vec3(-40.0f + 9.0f * j, 64.0f, -60.0f - 5.0f * j);
        big.intensity = 1.0f;
        ps.spawnTornadoFunnel(big, 2.0);
    }
    const size_t crowded = ps.buildFunnels(vp);
    out << "crowd of funnels " << ps.funnels.size() << " verts " << crowded << " "
        << hex(recordHash(ps.funnelVertices.data(), ps.funnelVertices.size() * sizeof(float))) << "\n";
    ps.funnels.clear();
    ps.particles.clear();
    // After two steps of 0.25 seconds a life of 0.5 is exactly at its end, 0.25 is past it and
    // 0.75 has 0.25 left. These numbers are exact in binary, so rounding cannot tip the edge case.
    // At y = 100 the floor is too far to matter.
    for (float life : {0.5f, 0.75f, 0.25f}) {
        ParticleSystem::P p;
        p.life = p.maxLife = life;
        p.pos = glm::vec3(0.5f, 100.0f, 0.5f);
        ps.push(p);
    }
    ps.update(world, 0.25f);
    ps.update(world, 0.25f);
    out << "after half a second " << particleRows(ps) << "\n";
    ps.spawnTornadoFunnel(glm::vec3(4.0f, 64.0f, -2.0f), 1.0, 0.6f, 1);
    ps.spawnTornadoFunnel(glm::vec3(4.0f, 64.0f, -2.0f), 1.1, 0.7f, 3);
    out << "plain funnel count " << ps.funnels.size() << " verts " << ps.buildFunnels(vp) << "\n";
    ps.render(vp);
    out << "render " << device.take() << "\n" << made;
    // Funnels wholly behind the camera give no vertices and no draw.
    ps.particles.clear();
    ps.funnels.clear();
    // The camera stands at z = 30 and looks towards z = 0, so z = 200 is behind it.
    ps.spawnTornadoFunnel(glm::vec3(0.0f, 64.0f, 200.0f), 1.0, 0.8f, 2);
    ps.render(vp);
    out << "behind " << ps.funnels.size() << " " << device.take() << "\n";
    testsupport::expectMatchesRecord("traced_particles", out.str());
}

// Whole survival HUD frames, one row a drawn shape named by the HUD section
// drawing it: every game mode with health tiers, hunger, air, the offhand, both
// hotbars and the dissolve at one window size, the plainest frames at two
// more, then the mode guides, the armour meters and the guns' cross-hairs.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, SurvivalHudFramesOfEveryModeAndStateRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    {
        // A separate renderer on the recording device, used just to list the resources the HUD
        // creates. The frames below come from another one, which captures shapes.
        TraceDevice device;
        HudRenderer made;
        // What init writes to stderr is caught and thrown away, so it does not clutter the test's
        // output.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(made.init(device));
        testing::internal::GetCapturedStderr();
        out << madeText(device);
    }
    uitest::CaptureHud cap;
    HudRenderer& hud = cap.hud;
    Texture atlas;
    atlas.create2D(cap.dev, 16, 16, nullptr, true);
    // Taking the shapes also empties the capture, so each call gives those drawn since the last.
    // The label passed in goes on to namedRow with each shape.
    auto rows = [&](const char* outside = "-") {
        std::string text;
        for (const uitest::Shape& s : cap.take())
            text += "  " + uitest::namedRow(s, outside);
        return text;
    };
    struct Size {
        int fbW, fbH, layoutW, layoutH;
    };
    const Size sizes[] = {{1280, 720, 1280, 720}, {1920, 1080, 1280, 720}, {800, 600, 960, 720}};
    const float healths[] = {0.0f, 3.5f, 20.0f, 30.0f, 55.0f, 200.0f};
    const float hungers[] = {0.0f, 6.5f, 9.0f, 20.0f};
    for (const Size& size : sizes) {
        // Compares addresses, which works because the loop variable is a reference into the array.
        // The first size gets six cases for each mode, the others case 0 for modes 0 and 1.
        const bool first = &size == &sizes[0];
        for (int mode = 0; mode < kGameModeCount; ++mode) {
            for (int k = 0; k < (first ? 6 : 1); ++k) {
                if (!first && mode > 1)
                    continue;
                Player player;
                player.mode = static_cast<GameMode>(mode);
                player.health = healths[k];
                // Shifted by the mode, so a given health meets different hungers: case 3 has
                // hunger 20 in mode 0 and 0 in mode 1.
                player.hunger = hungers[(k + mode) % 4];
                player.air = k == 2 ? 4.5f : 10.0f;
                player.stat(StatKind::Attack).level = 3 * k;
                Inventory inventory;
                inventory.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Stone), 1);
                inventory.slot(2) = ItemStack(static_cast<ItemId>(BlockId::Planks), 37);
                inventory.slot(5) = ItemStack(static_cast<ItemId>(300 + 97 * k), 5);
                // The remainder keeps the choice within the nine hotbar slots: case 2 in mode 4
                // gives 10 % 9 = 1.
                inventory.selected = (k * 3 + mode) % 9;
                // The offhand is filled in the odd cases with 1, 2 and 64 items and empty in the
                // even ones.
                if (k % 2 == 1)
                    inventory.offhand() = ItemStack(static_cast<ItemId>(BlockId::Dirt), k == 1 ? 1 : k == 3 ? 2 : 64);
                const bool classic = (k + mode) % 3 == 0;
                const float dissolve = k == 4 ? 0.35f : k == 5 ? 0.8f : 0.0f;
                hud.begin(size.fbW, size.fbH, size.layoutW, size.layoutH);
                hud.updateHotbar(classic, inventory.selectedHotbar(), 0.0f, true);
                // Set after begin(). The value is printed again after the frame, so the record
                // tells whether drawing the HUD put it back.
                hud.alpha = 0.9f;
                hud.renderHud(player, inventory, atlas, 0.25f * static_cast<float>(k), dissolve, nullptr,
                              k == 3 && mode == 1);
                out << "== " << size.fbW << "x" << size.fbH << " mode " << mode << " case " << k << " health "
                    << player.health << " hunger " << player.hunger << (classic ? " classic" : " lifted")
                    << " dissolve " << dissolve << " alpha after " << q(hud.alpha) << "\n"
                    << rows();
            }
        }
    }
    for (int mode = 0; mode < kGameModeCount; ++mode) {
        hud.begin(1280, 720, 1280, 720);
        hud.renderModeGuide(static_cast<GameMode>(mode));
        out << "== guide " << mode << "\n" << rows("guide");
    }
    hud.begin(1280, 720, 1280, 720);
    // The meter and the cross-hair are taken separately, so each has its own rows. The flags come
    // from remainders and bits of the counter, which mixes them without listing each combination.
    for (int k = 0; k < 8; ++k) {
        const float lift = hud.renderArmorLube(k * 3, 0.15f * k, k % 2 == 1, 0.7 * k);
        out << "== armour " << k << " lift " << q(lift) << "\n" << rows("armour");
        hud.weaponCrosshair(glm::vec2(640.0f, 360.0f), 10.0f + k, k % 2 == 0, k % 3 == 0, (k & 1) != 0, (k & 2) != 0,
                            0.1f * k, k != 4);
        out << "== gun crosshair " << k << "\n" << rows("gun crosshair");
    }
    // Lift times run from 0 to 5 and the dissolve from 0 to 1, both ends included.
    for (int k = 0; k <= 10; ++k)
        out << "lift " << k << " " << q(HudRenderer::hotbarLift(4.0f, 0.5f * k)) << " dissolve "
            << [&] {
                   const HudVisibility v = HudRenderer::whitespaceVisibility(0.1f * k);
                   return q(v.hearts) + " " + q(v.hunger) + " " + q(v.status) + " " + q(v.hotbar) + " " +
                          q(v.crosshair);
               }()
            << "\n";
    testsupport::expectMatchesRecord("traced_hud_frames", out.str());
}

// Text, boxes of text and shapes at sizes and in colours around each of the
// renderer's thresholds.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, TextAndShapesAtEverySizeAndShadeRecord)
{
    TraceDevice device;
    HudRenderer hud;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(hud.init(device));
    testing::internal::GetCapturedStderr();
    BlockRegistry::init();
    ItemRegistry::init();
    hud.begin(1280, 720, 1280, 720);
    std::ostringstream out;
    // Includes an empty line, control bytes, a two-byte character and a tab, which the layout has
    // to get past as well as plain letters.
    const std::string lines[] = {"", "A", "Hello, world!", "WAVE Ty.fi \x01\x7f\xc3\xa9 tab\there",
                                 "a rather long sentence that will not fit on one line of a narrow box at all"};
    const float sizes[] = {0.5f, 0.8f, 1.0f, 1.3f, 2.0f, 3.5f};
    const glm::vec4 colors[] = {{1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 0.5f}, {0.3f, 0.8f, 0.4f, 1}};
    for (size_t l = 0; l < std::size(lines); ++l)
        for (float size : sizes)
            for (size_t c = 0; c < std::size(colors); ++c) {
                // The position is off the whole pixel on both axes, so any snapping shows in the
                // vertices.
                hud.text(13.5f, 40.25f, size, colors[c], lines[l]);
                out << "text " << l << " " << q(size) << " " << c << " " << device.take() << "\n";
            }
    for (size_t l = 0; l < std::size(lines); ++l)
        for (float w : {30.0f, 120.0f, 400.0f})
            for (bool centred : {false, true}) {
                hud.textBox(100.0f, 200.0f, w, 40.0f, 1.5f, colors[0], lines[l], centred);
                out << "box " << l << " " << q(w) << " " << centred << " " << device.take() << "\n";
            }
    hud.rect(10, 20, 30, 40, colors[2]);
    hud.disk(100, 100, 12, colors[3]);
    hud.ellipse(200, 100, 20, 8, colors[0]);
    hud.roundedRect(300, 50, 80, 30, 10, colors[1]);
    // A corner radius of 60 on a box 30 high is more than the 15 that fits.
    hud.roundedRect(300, 50, 80, 30, 60, colors[1]);
    hud.quad({0, 0}, {10, 0}, {12, 9}, {1, 11}, colors[3]);
    hud.roundSlot(500, 500, 26, colors[0], true, colors[1]);
    hud.roundSlot(560, 500, 40, colors[3], false, colors[2]);
    hud.roundSlotBadge(500, 500, 26, 1.0f, colors[0], "64", false);
    hud.roundSlotBadge(560, 500, 40, 1.4f, colors[1], "x", true);
    out << "shapes " << device.take() << "\n";
    Texture atlas, image;
    atlas.create2D(device, 16, 16, nullptr, true);
    image.create2D(device, 64, 32, nullptr, false);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0.1f}, {0.9f, 1}, {0.1f, 0.8f}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    hud.icon(10, 10, 32, 32, 7, atlas, 0.8f);
    hud.iconEx(50, 10, 32, 32, 9, atlas, colors[2], 0.25f, 0.75f);
    hud.iconQuad(90, 10, 32, 32, corners, uvs, 11, atlas, 0.6f);
    hud.image(130, 10, 64, 32, image, colors[3]);
    hud.imageSub(200, 10, 64, 32, image, {0.25f, 0.5f}, {0.75f, 1.0f}, colors[0]);
    // The image is twice as wide as it is high, so in both boxes, 100 x 100 and 20 x 100, the
    // width is what limits it.
    hud.imageContain(270, 10, 100, 100, image, colors[0]);
    hud.imageContain(380, 10, 20, 100, image, colors[0]);
    for (const glm::ivec2 size :
         {glm::ivec2(0, 32), glm::ivec2(64, 0), glm::ivec2(0, 0), glm::ivec2(1, 32), glm::ivec2(32, 1)}) {
        // Borrows the image's handle under a made-up size, to reach sides of 0 and 1 without
        // creating such a texture.
        Texture flat;
        flat.handle = image.handle;
        flat.width = size.x;
        flat.height = size.y;
        hud.imageContain(390, 20, 30, 60, flat, colors[2]);
        // The handle belongs to image, so it is dropped before this stand-by goes out of scope.
        flat.handle = {};
    }
    hud.skinAvatar(image, false, 400, 10, 2.0f, false);
    hud.skinAvatar(image, true, 450, 10, 1.5f, true);
    out << "textured " << device.take() << "\n";
    Texture itemTex;
    itemTex.create2D(device, 16, 16, nullptr, true);
    for (const Texture* itemAtlas : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(&itemTex)}) {
        hud.itemAtlas = itemAtlas;
        for (int item = 0; item < items::Count; ++item) {
            hud.itemIcon(100.0f + item % 7, 200.0f, 32.0f, 28.0f, static_cast<uint16_t>(item), atlas);
            hud.roundSlotIcon(300.0f, 300.0f, 26.0f + item % 3, static_cast<uint16_t>(item), atlas);
            out << "icon " << (itemAtlas != nullptr) << " " << item << " " << device.take() << "\n";
        }
    }
    // The renderer holds a bare pointer, and itemTex, declared later, is destroyed before hud.
    // Clearing it leaves nothing pointing at a dead texture.
    hud.itemAtlas = nullptr;
    testsupport::expectMatchesRecord("traced_text_and_shapes", out.str());
}

// Lines in each of the four faces, laid out and drawn at sizes around the
// sampling thresholds on surfaces of three sizes.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, TextInEveryFaceAndSurfaceRecord)
{
    TraceDevice device;
    TextRenderer text;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(text.init(device));
    testing::internal::GetCapturedStderr();
    std::ostringstream out;
    out << madeText(device);
    // The top of the screen is y = 0. The projection stays the same while the viewport changes
    // below, so a 640 x 360 surface has half a pixel per unit where 1280 x 720 has one.
    const glm::mat4 proj = glm::ortho(0.0f, 1280.0f, 720.0f, 0.0f, -1.0f, 1.0f);
    // The space after the \xff is needed: a b directly behind it would be read as one more hex
    // digit.
    const std::string lines[] = {"Quick fox: 12,345 jumps!", "AVAWAY To Wa ff fi", "x", "",
                                 "tab\tand \x01 high \xff bytes"};
    // Zero and negative sizes are measured and drawn too, so what they give is on record.
    const float sizes[] = {0.0f, -1.0f, 0.4f, 0.75f, 1.0f, 1.2f, 2.5f, 6.0f};
    for (int face = 0; face < kTextFaceCount; ++face) {
        // The face is a static setting that measure, elide and wrap read as well, so it is chosen
        // before any of them is called.
        TextRenderer::setFace(static_cast<TextFace>(face));
        for (const std::string& line : lines) {
            out << "face " << face << " '" << line << "'";
            for (float size : sizes)
                out << " " << q(TextRenderer::measure(line, size));
            out << "\n  elide";
            for (float w : {0.0f, 10.0f, 40.0f, 90.0f, 400.0f})
                out << " [" << TextRenderer::elide(line, w, 1.3f) << "]";
            out << "\n  wrap";
            // A width of 1 is narrower than a letter, so wrap must still move on when nothing
            // fits.
            for (float w : {1.0f, 25.0f, 60.0f, 200.0f}) {
                out << " |";
                for (const std::string& l : TextRenderer::wrap(line + " and then some more words", w, 1.1f))
                    out << "[" << l << "]";
            }
            out << "\n";
        }
        for (const glm::ivec2 surface : {glm::ivec2(0, 0), glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
            text.setViewport(surface.x, surface.y);
            for (float size : sizes) {
                text.draw(proj, 20.25f, 33.5f, size, glm::vec4(0.9f, 0.8f, 0.1f, 1.0f), lines[0]);
                text.draw(proj, 20.25f, 63.5f, size, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f), lines[1]);
                out << "  draw " << surface.x << "x" << surface.y << " " << q(size) << " " << device.take() << "\n";
            }
        }
    }
    // The face outlives this test, so it is put back to Sans for whatever runs next in the same
    // process.
    TextRenderer::setFace(TextFace::Sans);
    // The grid also holds pairs where the fewest is above the most, such as 2.0 and 0.5, so the
    // choice is recorded for them too.
    for (float fewest : {0.5f, 0.99f, 1.0f, 1.01f, 1.0156f, 1.02f, 2.0f})
        for (float most : {0.5f, 0.99f, 1.0f, 1.01f, 2.0f})
            out << "sampling " << q(fewest) << " " << q(most) << " "
                << static_cast<int>(TextRenderer::samplingFor(fewest, most)) << "\n";
    testsupport::expectMatchesRecord("traced_text_faces", out.str());
}

// The coverage mask of the far terrain for cameras and loaded sets that move,
// repeat and reach past the mask's edges, with the device finishing frames
// behind: every texture made and rewritten.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, FarTerrainCoverageMasksRecord)
{
    BlockRegistry::init();
    TraceDevice device;
    // Sixteen bytes a texel, as createTexture counts for RGBA32F. Without it the rewritten parts
    // of the mask would be logged by place and size alone.
    device.updateTexel = 16;
    FarTerrain far;
    ASSERT_TRUE(far.init(device));
    std::ostringstream out;
    out << madeText(device);
    // Drops what init created, so each frame's rows list just the textures made or rewritten in
    // that frame.
    device.made.clear();
    const glm::vec3 cameras[] = {{0, 70, 0}, {0, 70, 0}, {-17.5f, 40, 40.2f}, {-17.5f, 40, 40.2f}, {1000, 64, -3000},
                                 {15.9f, 64, -0.1f}};
    for (size_t k = 0; k < std::size(cameras); ++k) {
        const glm::vec3 c = cameras[k];
        // Floor and not a cast, which would round towards zero: x = -17.5 lies in chunk -2, but
        // -17.5 / 16 cast to int gives -1.
        const int cx = static_cast<int>(std::floor(c.x / 16.0f)), cz = static_cast<int>(std::floor(c.z / 16.0f));
        std::vector<ChunkPos> loaded;
        // Steps of 5 and 7 out to 70 chunks leave a sparse grid of 609. Even frames drop about a
        // third in a slanting pattern and odd frames keep the whole, so a frame with a resting
        // camera still has a new loaded set.
        for (int dz = -70; dz <= 70; dz += 7)
            for (int dx = -70; dx <= 70; dx += 5)
                if ((dx + dz + static_cast<int>(k)) % 3 != 0 || k % 2 == 1)
                    loaded.push_back({cx + dx, cz + dz});
        // Four chunks on the diagonal near the rim, at offsets the steps of 5 never hit.
        for (int e : {-68, -69, 67, 68})
            loaded.push_back({cx + e, cz + e});
        // Nothing loaded, with the camera where it was in frame 2: the mask has to be emptied.
        if (k == 3)
            loaded = {};
        device.frame = k;
        // The finished frame trails by two: 0, 0, 0, 1, 2, 3 over the six frames. A texture used
        // in a recent frame therefore still counts as in use.
        device.completed = k >= 2 ? k - 2 : 0;
        far.prepareFrame(c, loaded);
        // Preparing the same frame twice with the same input shows in the upload count whether the
        // repeat costs anything.
        if (k == 5)
            far.prepareFrame(c, loaded);
        out << "frame " << k << " uploads " << far.coverageUploads() << "\n" << madeText(device);
        device.made.clear();
    }
    out << "modes";
    for (int mode = 0; mode <= 16; ++mode)
        out << " " << farTerrainMode(static_cast<uint8_t>(mode));
    out << "\ncolours";
    uint64_t h = kRecordHashStart;
    for (const glm::vec3& c : far.tileColors())
        h = fnvText(q(c.r) + q(c.g) + q(c.b), h);
    out << " " << hex(h) << " first " << q(far.tileColors()[0].r) << "\n";
    testsupport::expectMatchesRecord("traced_far_coverage", out.str());
}

// Far tiles built around a camera until none is missing, drawn through a
// frustum, then left behind by a jump and dropped for a world without them.
// The worker finishes in its own time; the tiles it leaves do not depend on it.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, FarTerrainTilesBuiltAndDrawnRecord)
{
    BlockRegistry::init();
    // The memory setting is shared by the process, so the state found here is worked out from the
    // cap and restored at the end.
    const bool lowMemory = Settings::fullRenderCap() == Settings::kLowMemoryFullRenderDistance;
    Settings::setLowMemoryActive(true);
    TraceDevice device;
    FarTerrain far;
    ASSERT_TRUE(far.init(device));
    WorldGen gen(1337);
    std::ostringstream out;
    const glm::vec3 cameras[] = {{40.0f, 80.0f, -20.0f}, {3000.0f, 80.0f, 700.0f}};
    for (const glm::vec3& camera : cameras) {
        // Tiles come from a worker, so update() is called until nothing is loading, with a
        // millisecond between tries. After 20000 tries the loop gives up, and the row then says it
        // is still loading.
        for (int i = 0; i < 20000; ++i) {
            far.update(gen, camera, 9);
            if (!far.loading())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        out << "built " << far.builtTiles() << " wanted " << far.wantedTiles() << " bytes " << far.gpuBytes()
            << " loading " << far.loading() << "\n";
        far.prepareFrame(camera, {});
        Frustum frustum;
        const glm::mat4 vp = glm::perspective(glm::radians(70.0f), 1.6f, 0.1f, 2000.0f) *
                             glm::lookAt(camera, camera + glm::vec3(1.0f, -0.2f, 0.3f), glm::vec3(0, 1, 0));
        frustum.extract(vp);
        // Drops any earlier draws, so the row below covers this one call to draw().
        device.enc.rows.clear();
        far.draw(vp, frustum, glm::vec3(16.0f, 0.0f, -32.0f), camera, glm::vec3(0.5f, 0.6f, 0.7f), 100.0f, 300.0f,
                 0.02f);
        // Sorted, because the order in which the worker finishes tiles may decide the order in
        // which they are drawn.
        out << "drawn " << device.take(true) << "\n";
    }
    far.update(gen, cameras[1], 64);
    out << "past the cap: built " << far.builtTiles() << " wanted " << far.wantedTiles() << "\n";
    Settings::setLowMemoryActive(false);
    far.update(gen, cameras[1], 20);
    out << "within the full distance: built " << far.builtTiles() << " wanted " << far.wantedTiles() << "\n";
    // Low memory again before the change of generator, so that this step differs from the first
    // ones in the world alone.
    Settings::setLowMemoryActive(true);
    WorldGen jade(5, GenMode::Jade);
    far.update(jade, cameras[1], 9);
    out << "no far terrain: built " << far.builtTiles() << " wanted " << far.wantedTiles() << " loading "
        << far.loading() << "\n";
    // Compared with itself, with one of another seed and mode, and with its own copy.
    out << "same generator " << FarTerrain::generatorMatches(gen, gen) << " "
        << FarTerrain::generatorMatches(gen, jade) << " "
        << FarTerrain::generatorMatches(gen, *FarTerrain::cloneGenerator(gen)) << "\n";
    Settings::setLowMemoryActive(lowMemory);
    testsupport::expectMatchesRecord("traced_far_tiles", out.str());
}

// Airborne parcels of both liquids at every volume, moving and resting, near
// and far; whirlpools over drains of every strength; both through the points
// the renderer builds.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, FluidParcelsAndWhirlpoolsRecord)
{
    BlockRegistry::init();
    TraceDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    World world;
    Fluid fluid(world);
    // For example, parcel 7 is water of volume 8 at (0, 66.5, -66) moving at (3, -2, 1.5). Every
    // third one is lava with a volume from 1 to 4, every fourth is at rest, and the last lies 210
    // blocks down z.
    for (int k = 0; k < 24; ++k) {
        FluidParcel p;
        p.fluid = k % 3 == 0 ? BlockId::Lava : BlockId::Water;
        p.volume = p.fluid == BlockId::Lava ? 1 + k % 4 : 1 + k % 16;
        p.pos = glm::vec3(2.0f * (k % 5) - 4.0f, 66.0f + 0.5f * (k % 3), -3.0f - 9.0f * k);
        p.vel = k % 4 == 0 ? glm::vec3(0.0f) : glm::vec3(3.0f * (k % 3), -2.0f * (k % 2), 1.5f);
        fluid.launchAt(p, 0.0);
    }
    const glm::vec3 eye(0.0f, 67.0f, 2.0f);
    const glm::mat4 vp = glm::perspective(glm::radians(70.0f), 1.5f, 0.1f, 400.0f) *
                         glm::lookAt(eye, eye + glm::vec3(0.0f, -0.1f, -1.0f), glm::vec3(0, 1, 0));
    std::ostringstream out;
    ps.renderFluids(fluid, vp, eye, glm::vec3(0.1f, 0.3f, 0.6f));
    out << "parcels " << device.take() << "\n";
    Fluid pools(world);
    // Seven strong enough within reach: the four nearest are drawn.
    const float rates[] = {0.0f, 10.0f, 23.9f, 24.0f, 40.0f, 120.0f, 30.0f, 60.0f, 80.0f};
    // The flows 0, 10 and 23.9 are too weak. The six from 24 up, with the drain of 50 added below,
    // make the seven. The turning direction alternates from drain to drain.
    for (size_t k = 0; k < std::size(rates); ++k) {
        FluidDrain d;
        d.pos = glm::vec3(12.0f * k - 30.0f, 60.0f - k, -20.0f - 25.0f * (k % 3));
        d.surfaceY = 64.0f;
        d.flow = rates[k];
        d.rotation = k % 2 == 0 ? 1.0f : -1.0f;
        pools.addDrain(d);
    }
    {
        // Near the eye, high over its pool: among the four nearest.
        FluidDrain d;
        // Eleven blocks above its surface and behind the camera, which looks towards falling z. It
        // is about 29 blocks from the eye, second only to the drain of flow 24 at about 25, so it
        // takes one of the four places.
        d.pos = glm::vec3(0.0f, 75.0f, 30.0f);
        d.surfaceY = 64.0f;
        d.flow = 50.0f;
        d.rotation = 1.0f;
        pools.addDrain(d);
    }
    for (float time : {0.0f, 1.7f}) {
        ps.renderWhirlpools(pools, vp, eye, glm::vec3(0.2f, 0.4f, 0.5f), time);
        out << "whirlpools " << q(time) << " " << device.take() << "\n";
    }
    // The ten drains all get foam here, weak ones included, with a strength of flow / 40 capped at
    // 1: flow 10 gives 0.25, 24 gives 0.6 and 60 gives 1.
    ps.particles.clear();
    for (const FluidDrain& d : pools.drains())
        ps.spawnWhirlpoolFoam(d.pos, d.surfaceY, d.radius(), d.rotation * 2.0f, std::min(d.flow / 40.0f, 1.0f), 0.1f);
    out << "foam " << particleRows(ps) << "\n";
    testsupport::expectMatchesRecord("traced_fluids", out.str());
}

// This variable tells the copy of the program that it is the child. Without it the child would
// take the parent's path and start a child of its own.
constexpr const char* kFallbackAtlasChild = "TEVAK2_FALLBACK_ATLAS_CHILD";

// An install without the text atlas gets the built-in glyphs: the whole atlas
// the renderer makes of them, from a copy of this program started on such an
// install.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(TracedDraws, FallbackGlyphAtlasOfAnInstallWithoutTheFontRecord)
{
    // The child's half: it prints its findings to standard output, where the parent picks them out
    // of the log by their first word. A failed assertion here makes the child exit with an error,
    // which the parent checks.
    if (std::getenv(kFallbackAtlasChild) != nullptr) {
        TraceDevice device;
        TextRenderer text;
        ASSERT_TRUE(text.init(device));
        // Just the rows that begin with "texture" are printed, so creations are kept and updates,
        // which begin with "update", are not.
        for (const std::string& r : device.made)
            if (r.rfind("texture", 0) == 0)
                std::printf("made %s\n", r.c_str());
        std::printf("field %s\n", q(text.fieldPerTexel[0]).c_str());
        return;
    }
    namespace fs = std::filesystem;
    // The path of the running program, read from /proc, so this test needs Linux.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path dir = testsupport::freshTempDir("tevak2_fallback_atlas");
    // Mirrors the install with the one font atlas left out, which is what makes the child's
    // renderer fall back.
    ASSERT_TRUE(testsupport::mirrorInstall(dir / "install", self, paths::baseDir(), {"assets/fonts/ui_text_sdf.png"}));
    fs::create_directories(dir / "home");
    ::setenv(kFallbackAtlasChild, "1", 1);
    // The variable is set before the start because a child inherits its environment, and removed
    // right after so later tests do not see it. The filter names this very test, so the two must
    // be renamed together.
    const std::optional<int> status =
        testsupport::runInstalled(dir / "install" / self.filename(),
                                  {"--gtest_filter=TracedDraws.FallbackGlyphAtlasOfAnInstallWithoutTheFontRecord"},
                                  dir / "home", dir / "log.txt", std::chrono::seconds(60));
    ::unsetenv(kFallbackAtlasChild);
    std::ifstream in(dir / "log.txt");
    // The kept lines are compared with the record. The whole log, with the test framework's own
    // output, is only shown when something fails.
    std::string kept, log;
    for (std::string line; std::getline(in, line);) {
        log += line + "\n";
        if (line.rfind("made ", 0) == 0 || line.rfind("field ", 0) == 0)
            kept += line + "\n";
    }
    // Checked first and fatally, because reading an empty optional is undefined.
    ASSERT_TRUE(status.has_value()) << log;
    EXPECT_EQ(*status, 0) << log;
    testsupport::expectMatchesRecord("traced_fallback_atlas", kept);
    // Reached only if no fatal check has ended the test, so after such a failure the folder and
    // its log are still there to look at.
    fs::remove_all(dir);
}

} // namespace
} // namespace traceddraws
} // namespace tevak2
