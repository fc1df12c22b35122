// Draw streams of the entity renderer for the states the walking records leave
// out: the higher fighting and flight variants of every kind, the frosted look,
// a cube stuck to each wall, the held dislocator and items drawn without their
// atlas pixels, one row per scene held against a record; the mesh of every
// liquid kind, and funnels at the particle cap.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/World.h"
#include "world/dynamics/Tornado.h"

#include "support/RecordedText.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace everystate {
namespace {

// Gives floats one fixed spelling so that records compare as text. NaN and both infinities come
// out as "nan".
std::string q(float v)
{
    if (!std::isfinite(v))
        return "nan";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v) + 0.0);
    // Adding 0.0 above turns an exact -0.0 into 0.0, but a tiny negative such as -0.00001 still
    // prints as "-0.0000". Without this step a sign flip around zero would change a record
    // although nothing visible moved.
    return std::strcmp(buf, "-0.0000") == 0 ? "0.0000" : buf;
}

// Every draw as its pipeline, counts, bound mesh and the uniforms in force.
class Encoder final : public rhi::CommandEncoder {
public:
    void bindPipeline(rhi::PipelineHandle p) override { pipeline = p.id; }
    void bindVertexBuffer(rhi::BufferHandle b) override { mesh = b.id; }
    // The index buffer is left out of the rows, so two draws that differ in nothing else read the
    // same.
    void bindIndexBuffer(rhi::BufferHandle, rhi::IndexType) override {}
    void bindTexture(uint32_t slot, rhi::TextureHandle t, rhi::SamplerHandle) override
    {
        // Textures share the map with the uniforms under names such as "tex0", so a row shows them
        // in the same sorted list. The sampler is not recorded.
        uniforms["tex" + std::to_string(slot)] = std::to_string(t.id);
    }
    // The map copies the name and keeps the last value set, so the caller's string need not
    // outlive the call.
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
        // Sixteen values, column after column as glm stores them, each followed by a comma.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                s += q(m[c][r]) + ",";
        uniforms[n] = s;
    }
    void draw(uint32_t count, uint32_t first) override { note("draw", count, first); }
    void drawIndexed(uint32_t count, uint32_t first) override { note("indexed", count, first); }
    // The base vertex is dropped; the row's kind, "based", tells that this call was used.
    void drawIndexedBaseVertex(uint32_t count, uint32_t first, int32_t) override { note("based", count, first); }

    // Turns the state in force into one row, for example "indexed p3 m7 36 0" and then the
    // uniforms. Nothing is reset after a draw, so a value set for one draw shows up in later rows
    // until it is set again, also across a change of pipeline. The map is sorted by name, so the
    // order in which uniforms were set does not matter.
    void note(const char* kind, uint32_t count, uint32_t first)
    {
        std::string row = std::string(kind) + " p" + std::to_string(pipeline) + " m" + std::to_string(mesh) + " " +
                          std::to_string(count) + " " + std::to_string(first);
        // A coarse row ends after the counts and so leaves out texture ids as well as uniforms.
        if (!coarse)
            for (const auto& [name, value] : uniforms)
                row += " " + name + "=" + value;
        rows.push_back(row);
    }

    // Zero until the first bind, so a draw without a pipeline or mesh shows as p0 or m0.
    uint32_t pipeline = 0;
    uint32_t mesh = 0;
    std::map<std::string, std::string> uniforms;
    std::vector<std::string> rows;
    // The procedural gun models move with the process's own clock: for them
    // only the pipelines and counts.
    bool coarse = false;
};

// A device without a GPU: creation calls hand out ids, uploads are ignored, and every pass gives
// the same encoder, where the draws pile up until take(). Since uploads are ignored, a change in
// vertex data alone does not show in the rows.
class Device final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t, const void*) override
    {
        // Ids count up from 1 and are not reused after a destroy. The mesh number in a row
        // therefore depends on how many buffers were made before it, and one more buffer early on
        // shifts the later rows.
        return {++buffers};
    }
    void updateBuffer(rhi::BufferHandle, const void*, size_t) override {}
    void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++textures}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {1}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc&) override { return {++pipelines}; }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    // The target, the clear flags and the clear colour are not recorded, and state bound in one
    // pass is still there in the next.
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return enc; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return enc; }
    void endFrame() override {}
    // The frame counters stand still, so nothing drawn can depend on how many frames went by.
    uint64_t frameIndex() const override { return 0; }
    uint64_t completedFrameIndex() const override { return 0; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "rows"; }

    // The draws since the last call: how many and a hash of them all.
    std::string take()
    {
        // The running hash goes into each call, so one number stands for the whole list of rows.
        // With no rows the text is a count of 0 and the start value.
        uint64_t h = testsupport::kRecordHashStart;
        for (const std::string& r : enc.rows)
            h = testsupport::recordHash(r.data(), r.size(), h);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%zu %016llx", enc.rows.size(), static_cast<unsigned long long>(h));
        // Empties the rows but keeps the bound pipeline, mesh and uniforms. A scene's first rows
        // can therefore carry values left by the scene before, which makes the order of scenes
        // part of the record.
        enc.rows.clear();
        return buf;
    }

    Encoder enc;
    uint32_t buffers = 0;
    uint32_t textures = 0;
    uint32_t pipelines = 0;
};

// A small item atlas with a different opaque shape on every layer.
std::vector<uint8_t> atlasPixels()
{
    // Four bytes for each texel of a 16 x 16 layer, the layers stacked by item id.
    std::vector<uint8_t> px(static_cast<size_t>(items::Count) * 16 * 16 * 4);
    for (int item = 0; item < items::Count; ++item)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Layer, then row, then column: item 1, x 2, y 3 gives ((1 * 16 + 3) * 16 + 2) * 4
                // = byte 1224.
                uint8_t* p = &px[((static_cast<size_t>(item) * 16 + y) * 16 + x) * 4];
                // The cast wraps at 256: x 15 of item 20 makes 260 and is stored as 4.
                p[0] = static_cast<uint8_t>(x * 16 + item);
                p[1] = static_cast<uint8_t>(y * 16);
                p[2] = static_cast<uint8_t>(item * 5);
                // The item number moves the left and right edges, and diagonal gaps cut the shape
                // so that it has inner borders too. Item 5 spans x 2 to 12 from row 2 down, and
                // its texel at x 2, y 3 is empty because 2 + 3 + 5 divides by 5.
                p[3] = x >= 1 + item % 4 && x <= 14 - item % 3 && y >= 2 && (x + y + item) % 5 != 0 ? 255 : 0;
            }
    return px;
}

// What a scene needs to be drawn. The device is declared first and so is destroyed last, after the
// renderer and the textures that were made on it.
struct Rig {
    Device device;
    MobRenderer renderer;
    Texture blocks;
    Texture itemTex;
    // Filled before the constructor's body runs, so it cannot use the registries set up there; it
    // needs no more than items::Count.
    std::vector<uint8_t> pixels = atlasPixels();
    World world;
    DynamicLightSet lights;

    Rig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // A constructor cannot hold an ASSERT, which returns from its function. A failure here is
        // reported and the set-up goes on.
        EXPECT_TRUE(renderer.init(device));
        // No pixels are given, since the device looks at none; the textures just need handles to
        // show up in the rows.
        blocks.create2D(device, 16, 16, nullptr, true);
        itemTex.create2D(device, 16, 16, nullptr, true);
        renderer.setItemAtlas(&itemTex, &pixels, 16);
        lights.begin(glm::vec3(0.0f, 65.0f, -3.0f));
        lights.add(glm::vec3(1.0f, 66.0f, 0.0f), 6.0f, glm::vec3(1.0f, 0.6f, 0.3f), 1.0f, 0.0f);
        // Drops whatever the set-up drew, so that the first scene counts its own draws alone.
        device.enc.rows.clear();
    }

    // Draws one entity alone and returns the count and hash of its draws. The eye stands at a
    // fixed offset from the entity and the clock is an argument, so the same entity is seen the
    // same way on each run.
    std::string draw(const Entity& e, double clock = 1.5)
    {
        const glm::vec3 eye = e.pos + glm::vec3(0.3f, 1.6f, -4.0f);
        const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.05f, 300.0f) *
                             glm::lookAt(eye, e.pos, glm::vec3(0, 1, 0));
        std::vector<Entity> list{e};
        renderer.render(list, vp, world, 0.8f, clock, blocks, lights, false, eye, 0, nullptr);
        return device.take();
    }
};

// An entity with fixed values in the fields a scene may depend on. The variant is cut to 8 bits,
// so 255 is the largest that arrives unchanged, and the size comes from the kind's own definition.
Entity mobAt(int type, int variant, uint32_t netId)
{
    Entity e;
    e.type = static_cast<EntityType>(type);
    e.variant = static_cast<uint8_t>(variant);
    e.netId = netId;
    e.size = mobDef(e.type).size;
    e.yaw = 30.0f;
    e.pos = {0.5f, 64.0f, 0.5f};
    e.health = 7.0f;
    // Set for each kind; scenes that draw a chosen loose item put their own id over it.
    e.itemId = 46;
    e.age = 0.4f;
    return e;
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(EveryStateDraws, HigherVariantsOfEveryKindAndTheFlightOfEveryShotRecord)
{
    // One rig serves the whole sweep. Ids and uniforms carry over from scene to scene, so adding
    // or moving a scene can change the rows after it.
    Rig rig;
    std::ostringstream out;
    // The bound follows the enum, so a new kind adds lines here and the record must be made again.
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        // These are enum positions written as numbers: a kind inserted before them would move the
        // longer sweep onto other kinds.
        const bool shot = t >= 29 && t <= 32;
        std::vector<int> variants;
        if (shot) {
            // The shots run through 64 variants, 0 to 63.
            for (int v = 0; v < 64; ++v)
                variants.push_back(v);
        } else {
            // The last value is the largest the variant byte can hold, far past the other four.
            variants = {4, 5, 6, 7, 255};
        }
        // The id follows from kind and variant, 2034 for kind 10 and variant 4, so it is the same
        // on each run.
        for (int v : variants)
            out << t << " v" << v << " " << rig.draw(mobAt(t, v, static_cast<uint32_t>(2000 + t * 3 + v))) << "\n";
        // Fighting states while hurt, where the kinds shake.
        for (int v : {1, 3, 5}) {
            // The three hurt scenes of a kind share one id, 4010 for kind 10, so they differ in
            // the variant alone.
            Entity hurt = mobAt(t, v, static_cast<uint32_t>(4000 + t));
            hurt.hurtTime = 0.3f;
            out << t << " hurt v" << v << " " << rig.draw(hurt) << "\n";
        }
    }
    testsupport::expectMatchesRecord("every_kind_higher_variants", out.str());
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(EveryStateDraws, StuckCubesHeldDislocatorsAndItemsWithoutTheirPixelsRecord)
{
    Rig rig;
    std::ostringstream out;
    // A cube on the floor, the ceiling and each wall; an unset up reads as the floor.
    const glm::vec3 ups[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0, 0},
                             {0.6f, 0.8f, 0}};
    // The last direction leans between floor and wall and is still of unit length: 0.36 + 0.64 =
    // 1.
    for (const glm::vec3& up : ups) {
        Entity cube = mobAt(static_cast<int>(EntityType::ToskoCube), 0, 31);
        cube.stickyTosko = true;
        cube.stickyUp = up;
        out << "stuck " << q(up.x) << "," << q(up.y) << "," << q(up.z) << " " << rig.draw(cube) << "\n";
    }
    // Coarse rows must be switched on before the holders are drawn and off again afterwards, or
    // the sprites below would lose their uniforms too.
    rig.device.enc.coarse = true;
    for (int v : {0, 1, 4, 5}) {
        Entity holder = mobAt(static_cast<int>(EntityType::Boymoder), v, 41);
        holder.equipMain = 974;
        out << "dislocator v" << v << " " << rig.draw(holder) << "\n";
    }
    rig.device.enc.coarse = false;
    // Without the atlas's pixels a loose sprite faces the camera and rolls.
    rig.renderer.setItemAtlas(&rig.itemTex, nullptr, 16);
    // Used by the directly placed items; the loose ones get the camera that draw() sets up.
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 0.05f, 100.0f) *
                         glm::lookAt(glm::vec3(1, 66, -2), glm::vec3(2, 65, 2), glm::vec3(0, 1, 0));
    // A sample of the items, ids 1, 10, 19 and so on; id 0 is left out.
    for (int item = 1; item < items::Count; item += 9) {
        Entity loose = mobAt(static_cast<int>(EntityType::Item), 0, 9);
        loose.itemId = static_cast<uint16_t>(item);
        // Decided anew for each item: those drawn as models record counts alone, the others their
        // uniforms too. It also covers the placed draw that follows.
        rig.device.enc.coarse =
            MobRenderer::itemGeometry(static_cast<uint16_t>(item)) == MobRenderer::ItemGeometry::Model;
        out << "flat loose " << item << " " << rig.draw(loose, 2.25) << "\n";
        rig.renderer.renderItemAt(vp, glm::translate(glm::mat4(1.0f), glm::vec3(2, 65, 2)),
                                  static_cast<uint16_t>(item), rig.blocks, 0.6f, rig.lights);
        // The loose draw has already taken its rows, so this string holds the placed item's alone.
        out << "flat placed " << item << " " << rig.device.take() << "\n";
    }
    // The loop may have ended on a model item, which would leave the coarse rows on.
    rig.device.enc.coarse = false;
    // Now the atlas texture is gone as well as its pixels.
    rig.renderer.setItemAtlas(nullptr, nullptr, 16);
    for (int item : {1, 46, 200, 300, items::Count - 1}) {
        Entity loose = mobAt(static_cast<int>(EntityType::Item), 0, 9);
        loose.itemId = static_cast<uint16_t>(item);
        out << "no atlas loose " << item << " " << rig.draw(loose, 2.25) << "\n";
    }
    testsupport::expectMatchesRecord("stuck_held_and_flat_items", out.str());
}

// Each liquid the mesher draws as a surface, in a pool of every level beside
// stone, glass and air: the whole mesh of each.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(EveryLiquidMesh, EachMeshedLiquidInAPoolOfEveryLevelRecord)
{
    // This test has no rig, so it sets the registry up itself before meshing.
    BlockRegistry::init();
    std::ostringstream out;
    for (const BlockId liquid :
         {BlockId::Water, BlockId::Lava, BlockId::Sludge, BlockId::SulfuricWater, BlockId::WateryStool}) {
        // Each liquid gets a fresh snapshot, so no cell of the previous pool is left in it.
        auto snap = std::make_unique<ChunkSnapshot>();
        // Writes block, state and both lights at one padded index. The lights follow from the
        // position, so neighbouring cells differ and a face lit from the wrong cell can change the
        // hash: (3, 20, 2) gets sky 9 and block light 12.
        auto put = [&](int x, int y, int z, BlockId id, uint8_t state) {
            const int i = ChunkSnapshot::paddedIndex(x, y, z);
            snap->blocks[i] = id;
            snap->states[i] = state;
            snap->skyLight[i] = static_cast<uint8_t>((x + 3 * z) % 16);
            snap->blockLight[i] = static_cast<uint8_t>((2 * x + z + y) % 16);
        };
        // A 6 x 6 pool at height 20 on a stone floor. The state runs through 0 to 8: (2, 2) gives
        // 8 and (2, 3) gives 0.
        for (int z = 2; z < 8; ++z)
            for (int x = 2; x < 8; ++x) {
                put(x, 19, z, BlockId::Stone, 0);
                put(x, 20, z, liquid, static_cast<uint8_t>((x * 3 + z) % 9));
            }
        // One more cell on top, so that a pool cell with the same liquid above it is meshed as
        // well.
        put(4, 21, 4, liquid, 8);
        put(1, 20, 4, BlockId::Glass, 0);
        put(8, 20, 5, BlockId::Stone, 0);
        const MeshData md = ChunkMesher::mesh(*snap);
        EXPECT_FALSE(md.transparent.empty()) << int(liquid);
        uint64_t h = testsupport::kRecordHashStart;
        // Walks the indices, not the vertex list, so the hash follows the triangles: the same
        // corners stored in another order give the same value, while a turned triangle can change
        // it.
        for (uint32_t i : md.transparentIdx)
            h = testsupport::recordHashValue(h, md.transparent[i].bits);
        // The flipped bit gives an opaque corner another value than the same corner in the
        // transparent list, so a face that changes lists is noticed.
        for (uint32_t i : md.opaqueIdx)
            h = testsupport::recordHashValue(h, md.opaque[i].bits ^ 1);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d: %zu+%zu vertices %zu+%zu indices %016llx", int(liquid),
                      md.transparent.size(), md.opaque.size(), md.transparentIdx.size(), md.opaqueIdx.size(),
                      static_cast<unsigned long long>(h));
        out << buf << "\n";
    }
    testsupport::expectMatchesRecord("every_liquid_pool", out.str());
}

// A funnel state with any field not a number shows nothing; one at the
// particle cap drops the oldest particles to make room for its debris.
TEST(EveryStateDraws, FunnelsRefuseBrokenStatesAndMakeRoomAtTheCap)
{
    BlockRegistry::init();
    Device device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    // A state that does draw a funnel. Each broken case below changes a single field of it, so
    // that field is the reason when nothing appears.
    auto active = [] {
        TornadoState s;
        s.phase = TornadoPhase::Active;
        s.category = 2;
        s.visualSeed = 91;
        s.pos = glm::vec3(0, 64, 0);
        s.intensity = 0.8f;
        return s;
    };
    const float nan = std::nanf("");
    // The bound must match the number of pointers in the list below.
    for (int field = 0; field < 13; ++field) {
        TornadoState s = active();
        // The pointers lead into this turn's own state, so the list is built anew in each turn.
        float* fields[] = {&s.rotation, &s.pos.x,  &s.pos.y,        &s.pos.z,     &s.velocity.x,
                           &s.velocity.y, &s.velocity.z, &s.radius, &s.targetRadius, &s.height,
                           &s.intensity, &s.secondsRemaining, &s.ageSeconds};
        *fields[field] = nan;
        ps.spawnTornadoFunnel(s, 1.0);
        // The system is not cleared between fields, so anything one of them lets through stays and
        // fails the later checks too.
        EXPECT_TRUE(ps.funnels.empty()) << "field " << field;
        EXPECT_TRUE(ps.particles.empty()) << "field " << field;
    }
    // The same state unbroken must draw, or the refusals above would show nothing.
    ps.spawnTornadoFunnel(active(), 1.0);
    ASSERT_EQ(ps.funnels.size(), 1u);
    const size_t debris = ps.particles.size();
    // One free slot is left below the cap further down, so a single piece of debris would fit
    // without pushing anything out.
    ASSERT_GE(debris, 2u);
    ps.particles.clear();
    ps.funnels.clear();
    ParticleSystem::P old;
    // Marks the old particles: debris is told from them by its life.
    old.life = old.maxLife = 50.0f;
    // Fills up to one below the cap. The position holds the order of age, 0 for the oldest and the
    // cap minus 2 for the newest.
    for (size_t i = 0; i + 1 < ParticleSystem::kMaxParticles; ++i) {
        old.pos.x = static_cast<float>(i);
        ps.particles.push_back(old);
    }
    ps.spawnTornadoFunnel(active(), 1.0);
    ASSERT_EQ(ps.particles.size(), ParticleSystem::kMaxParticles);
    // The same debris as on an empty sky, after the newest of the old ones.
    const size_t kept = ParticleSystem::kMaxParticles - debris;
    // With a cap of 100 and 5 pieces of debris, 95 of the 99 old particles stay. The first is then
    // number 4, the last, at place 94, is number 98, and the debris starts at place 95.
    EXPECT_EQ(ps.particles[0].pos.x, static_cast<float>(ParticleSystem::kMaxParticles - 1 - kept));
    EXPECT_EQ(ps.particles[kept - 1].pos.x, static_cast<float>(ParticleSystem::kMaxParticles - 2));
    EXPECT_NE(ps.particles[kept].life, 50.0f);
}

} // namespace
} // namespace everystate
} // namespace tevak2
