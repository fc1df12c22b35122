// The mob gallery through the real OpenGL device: one row per family of the
// later creature models, each mob facing the camera in daylight, plus a row of
// dressed mobs in their glowing states with blood pools and liquid blobs. Each
// mob is found drawn in its place; the rows are kept as mob_gallery_N.png
// beside the tests.

#include "support/GlTestSupport.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "render/AtlasBuilder.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "support/Items.h"
#include "util/Paths.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

// The window, the projection, the readback and the probe arithmetic all use these two sizes, so
// they have to change together.
constexpr int kGalleryW = 960;
constexpr int kGalleryH = 400;
// In bytes this is 140, 191, 242 (0.55 x 255 = 140.25, and so on). galleryDrawn has those numbers
// written in, so a new sky colour must be changed there as well.
const glm::vec4 kGallerySky{0.55f, 0.75f, 0.95f, 1.0f};

using MobGallerySuite = test::GlSuite<kGalleryW, kGalleryH>;

// The default variant lets a row name just the type when the plain state is wanted.
struct GalleryMob {
    EntityType type;
    uint8_t variant = 0;
};

// The table is built on the first call and returned by reference afterwards. A row's index becomes
// the number in its picture's name. The last row is special: the test places pools and blobs
// beside its entries 0, 1 and 4, so it needs at least five mobs.
const std::vector<std::vector<GalleryMob>>& galleryRows()
{
    using E = EntityType;
    static const std::vector<std::vector<GalleryMob>> rows = {
        {{E::Rabbit}, {E::Buffalo}, {E::Bird}, {E::Donkey}, {E::Zint}, {E::ShrillOtter}, {E::DealDough}},
        {{E::SnapVine}, {E::Skywhale}, {E::Gustcloud}, {E::Runbird}, {E::SlabGolem}, {E::SkyMatron}, {E::SolarWarden}},
        {{E::HologramCat}, {E::DungeonBrute}, {E::DungeonCaster}, {E::DungeonSkitter}, {E::Oriel, 1}, {E::Numeral},
         {E::Feep}, {E::Fig}, {E::Fow}, {E::Fowl}},
        {{E::TumbleBean}, {E::EmberMoth}, {E::Vezava, 3}, {E::CoffinRabbit}, {E::Vantosh}, {E::VantoshFurry, 3},
         {E::Tevak8dos}, {E::CrucibleCube, 1}, {E::CrucibleTurret}, {E::CruciblePlatform, 0x85}, {E::CrucibleProp}},
        {{E::Kith48}, {E::Kith49}, {E::Kith56}, {E::Kith57}, {E::Kith66}, {E::Kith51}, {E::Kith52}, {E::Kith53},
         {E::Kith54}, {E::Kith58}, {E::Kith59}, {E::Kith60}, {E::Kith61}, {E::Kith65}, {E::Kith70}, {E::Kith71},
         {E::Kith62}, {E::Kith64}, {E::Kith72}, {E::Kith73}},
        {{E::Zombie}, {E::Villager}, {E::Buffalo, 3}, {E::Numeral, 1}, {E::Skeleton}},
    };
    return rows;
}

// Pixels of a square around a world point that differ from the clear colour.
int galleryDrawn(const std::vector<uint8_t>& rgb, const glm::mat4& vp, const glm::vec3& p, int half)
{
    // Projects the point and maps -1..1 to pixels, with y flipped because row 0 is the top of the
    // picture. A point at (0, 0.5) after the division lands on x = 480, y = 100. The point must
    // lie in front of the camera, since w is used as a divisor.
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    const int cx = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kGalleryW);
    const int cy = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kGalleryH);
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            // Pixels outside the picture add nothing, so a probe that falls off the edge counts as
            // missing.
            if (x < 0 || y < 0 || x >= kGalleryW || y >= kGalleryH)
                continue;
            const uint8_t* px = &rgb[(static_cast<size_t>(y) * kGalleryW + x) * 3];
            // The three channel differences are summed and must exceed 30 together, which leaves
            // room for rounding of the sky colour. A mob coloured almost like the sky would not be
            // counted.
            n += std::abs(px[0] - 140) + std::abs(px[1] - 191) + std::abs(px[2] - 242) > 30 ? 1 : 0;
        }
    return n;
}

// Each row is laid out, drawn in a frame of its own, read back, saved and then probed at one point
// per mob. The camera is fitted to the row, so mobs can be added without adjusting any numbers.
TEST_F(MobGallerySuite, EveryFamilyIsDrawnInItsPlace)
{
    BlockRegistry::init();
    ItemRegistry::init();
    MobRenderer mobs;
    ASSERT_TRUE(mobs.init(*device));
    Texture blocks = AtlasBuilder::build(*device);
    std::vector<uint8_t> itemPixels;
    int tileSize = 16;
    // The call fills the pixels and the tile size, so it has to come before setItemAtlas, which
    // takes both along with the texture.
    Texture items = AtlasBuilder::buildItems(*device, &itemPixels, &tileSize);
    mobs.setItemAtlas(&items, &itemPixels, tileSize);
    World world;
    DynamicLightSet lights;
    const float aspect = static_cast<float>(kGalleryW) / kGalleryH;
    for (size_t r = 0; r < galleryRows().size(); ++r) {
        const std::vector<GalleryMob>& row = galleryRows()[r];
        std::vector<Entity> entities;
        std::vector<glm::vec3> probes;
        std::vector<float> widths;
        float total = 0.0f;
        for (const GalleryMob& m : row) {
            const glm::vec3 extent = MobRenderer::modelMetrics(m.type).extent;
            // Thin models still get a slot of 0.6, and each slot has a gap of 0.5 added. A model
            // 0.4 wide takes 1.1, one 2 wide takes 2.5.
            widths.push_back(std::max(extent.x, 0.6f) + 0.5f);
            total += widths.back();
        }
        // Starting half the total width to the left centres the row on x = 0, where the camera
        // looks.
        float x = -total / 2.0f;
        float tallest = 1.0f;
        for (size_t i = 0; i < row.size(); ++i) {
            Entity e;
            e.type = row[i].type;
            e.variant = row[i].variant;
            // Ids differ within a row, so no two mobs in it share an animation state.
            e.netId = static_cast<uint32_t>(100 + i);
            e.size = mobDef(e.type).size;
            // The camera stands on the negative z side, and this yaw turns the mobs towards it.
            e.yaw = -90.0f;
            e.pos = {x + widths[i] / 2.0f, 64.0f, 0.0f};
            if (e.type == EntityType::Zombie) {
                e.equipArmor[0] = test::item("diamond_helmet");
                e.equipArmor[3] = test::item("iron_boots");
                e.equipMain = test::item("iron_sword");
            }
            if (e.type == EntityType::Villager)
                e.equipMain = static_cast<uint16_t>(BlockId::Dirt);
            x += widths[i];
            const glm::vec3 extent = MobRenderer::modelMetrics(e.type).extent;
            tallest = std::max(tallest, extent.y);
            // Probes sit a little below the middle of the model but at most 1.2 above the feet: a
            // height of 1.8 gives 0.81, a height of 4 gives 1.2 and not 1.8.
            probes.push_back(e.pos + glm::vec3(0, std::min(0.45f * extent.y, 1.2f), 0));
            entities.push_back(e);
        }
        // Whichever of width and height needs more room sets the distance. At 0.62 of the total
        // width the 50 degree view shows about 1.39 times that width, and at 1.6 times the tallest
        // mob about 1.49 times its height. A row 10 wide with mobs 2 high is seen from 6.2.
        const float distance = std::max(total * 0.62f, tallest * 1.6f);
        const glm::vec3 eye(0.0f, 64.0f + 0.55f * tallest, -distance);
        const glm::mat4 vp = glm::perspective(glm::radians(50.0f), aspect, 0.05f, 400.0f) *
                             glm::lookAt(eye, glm::vec3(0.0f, 64.0f + 0.45f * tallest, 0.0f), glm::vec3(0, 1, 0));
        std::vector<uint8_t> rgb(static_cast<size_t>(kGalleryW) * kGalleryH * 3);
        device->beginFrame(kGalleryW, kGalleryH);
        rhi::CommandEncoder& pass = device->beginPass({}, true, true, kGallerySky);
        mobs.render(entities, vp, world, 1.0f, 12.0, blocks, lights, false, eye, 0, nullptr);
        const bool last = r + 1 == galleryRows().size();
        if (last) {
            std::vector<BloodPool> pools(2);
            // The pools lie just above the level of the feet, so they do not share a plane with
            // it, and one unit nearer the camera than the mobs.
            pools[0].pos = {entities[4].pos.x + 1.0f, 64.01f, -1.0f};
            pools[0].radius = 0.6f;
            pools[1].pos = {entities[0].pos.x - 1.0f, 64.01f, -1.0f};
            pools[1].radius = 0.4f;
            pools[1].age = 70.0f;
            mobs.drawBloodPools(vp, pools, 1.0f, lights);
            std::vector<MobRenderer::LiquidBlobVisual> blobs(3);
            for (int k = 0; k < 3; ++k) {
                // The blobs hang 0.9 apart around the villager, at speeds 0, 6 and 12, so one
                // picture shows the round shape next to the stretched ones.
                blobs[k].position = {entities[1].pos.x + 0.9f * static_cast<float>(k - 1), 66.3f, -1.5f};
                blobs[k].velocity = {6.0f * static_cast<float>(k), 0, 0};
                blobs[k].radius = 0.25f;
                blobs[k].kind = k;
                blobs[k].color = k == 2 ? glm::vec3(1.0f, 0.45f, 0.1f) : glm::vec3(0.2f, 0.5f, 0.95f);
            }
            mobs.drawLiquidBlobs(vp, blobs, 1.0f, lights);
            // One pool and one blob are probed along with the mobs. The others are there to be
            // seen in the picture.
            probes.push_back(pools[0].pos);
            probes.push_back(blobs[0].position);
        }
        // The picture is read after the last draw and while the pass is still open, so it includes
        // the pools and blobs.
        device->readbackBackbuffer(kGalleryW, kGalleryH, rgb.data());
        device->endPass(pass);
        device->endFrame();
        const std::string png = paths::exeDir() + "/mob_gallery_" + std::to_string(r) + ".png";
        // The file is written before the checks, so the picture named in a failure message is
        // there to look at.
        stbi_write_png(png.c_str(), kGalleryW, kGalleryH, 3, rgb.data(), kGalleryW * 3);
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_GT(galleryDrawn(rgb, vp, probes[i], 2), 4) << "row " << r << " entry " << i << " missing from "
                                                              << png;
    }
}

} // namespace
} // namespace tevak2
