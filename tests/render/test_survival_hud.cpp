// The survival HUD drawn with the real OpenGL device, one frame per case, saved
// as survival_hud_<name>.png beside the test program and judged by colour.

#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "render/AtlasBuilder.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "inventory/Inventory.h"
#include "util/Paths.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::kHudH;
using test::kHudW;
constexpr glm::vec4 kBackground{0.35f, 0.45f, 0.55f, 1.0f};

struct SurvivalFrame : test::HudFrame {
    bool background(int x, int y) const
    {
        const glm::ivec3 c = at(x, y);
        return std::abs(c.r - 89) <= 2 && std::abs(c.g - 115) <= 2 && std::abs(c.b - 140) <= 2;
    }
};

struct HudCase {
    Player player;
    Inventory inventory;
    bool classic = false;
    float charge = 1.0f;
    float dissolve = 0.0f;
    bool hideCrosshair = false;
};

class SurvivalHud : public test::GlSuite<kHudW, kHudH> {
protected:
    static void SetUpTestSuite()
    {
        test::GlSuite<kHudW, kHudH>::SetUpTestSuite();
        BlockRegistry::init();
        ItemRegistry::init();
        if (device != nullptr)
            atlas = std::make_unique<Texture>(AtlasBuilder::build(*device));
    }
    static void TearDownTestSuite()
    {
        atlas.reset();
        test::GlSuite<kHudW, kHudH>::TearDownTestSuite();
    }

    SurvivalFrame draw(const char* name, HudCase& c, float* alphaAfter = nullptr)
    {
        HudRenderer hud;
        EXPECT_TRUE(hud.init(*device));
        SurvivalFrame f;
        device->beginFrame(kHudW, kHudH);
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, kBackground);
        hud.begin(kHudW, kHudH, kHudW, kHudH);
        hud.updateHotbar(c.classic, c.inventory.selectedHotbar(), 0.0f, true);
        hud.alpha = 0.9f;
        hud.renderHud(c.player, c.inventory, *atlas, c.charge, c.dissolve, nullptr, c.hideCrosshair);
        if (alphaAfter != nullptr)
            *alphaAfter = hud.alpha;
        device->readbackBackbuffer(kHudW, kHudH, f.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        const std::string out = paths::exeDir() + "/survival_hud_" + name + ".png";
        EXPECT_NE(stbi_write_png(out.c_str(), kHudW, kHudH, 3, f.px.data(), kHudW * 3), 0) << out;
        return f;
    }

    static std::unique_ptr<Texture> atlas;
};

std::unique_ptr<Texture> SurvivalHud::atlas;

constexpr int kX0 = kHudW / 2 - 232;

// Centre of heart k on a row whose top is rowTop.
glm::ivec2 heart(int k, int rowTop)
{
    return {kX0 + 18 * k + 8, rowTop + 8};
}

} // namespace

TEST_F(SurvivalHud, LiftedHotbarHeartsEnergyAndStats)
{
    if (device == nullptr)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    HudCase c;
    c.player.health = 30.0f; // one tier done, five hearts of the next
    c.player.hunger = 6.5f;
    c.player.stat(StatKind::Attack).level = 12;
    c.inventory.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Stone), 1);
    c.inventory.slot(2) = ItemStack(static_cast<ItemId>(BlockId::Planks), 37);
    c.inventory.selected = 2;
    c.charge = 0.5f;
    const SurvivalFrame f = draw("lifted", c);

    const int row = 720 - 66 - 52;
    for (int k = 0; k < 5; ++k) {
        const glm::ivec3 h = f.at(heart(k, row).x, heart(k, row).y);
        EXPECT_GT(h.r, 150) << "orange heart " << k;
        EXPECT_GT(h.g, 60) << "orange heart " << k;
        EXPECT_LT(h.b, 80) << "orange heart " << k;
    }
    for (int k = 5; k < 10; ++k) {
        const glm::ivec3 h = f.at(heart(k, row).x, heart(k, row).y);
        EXPECT_GT(h.r, 150) << "red heart " << k;
        EXPECT_LT(h.g, 60) << "red heart " << k;
    }
    const glm::ivec3 past = f.at(heart(10, row).x, heart(10, row).y);
    EXPECT_FALSE(past.r > 150 && past.g < 60) << "a row holds ten hearts, not eleven";
    // Hunger 6.5: three full amber bars and a quarter of the fourth.
    const glm::ivec3 bar = f.at(kX0 + 286 + 18 * 2 + 7, row + 12);
    EXPECT_GT(bar.r, 200);
    EXPECT_GT(bar.g, 150);
    EXPECT_GT(f.at(kX0 + 286 + 18 * 3 + 1, row + 12).r, f.at(kX0 + 286 + 18 * 3 + 12, row + 12).r + 100)
        << "the fourth bar is filled on its left only";
    // The crosshair, the attack meter half filled, the stats panel above the hearts.
    EXPECT_GT(f.at(kHudW / 2 - 5, 360).r, 190);
    EXPECT_GT(f.at(kHudW / 2 - 18 + 8, 360 + 15).b, 150) << "charging teal";
    EXPECT_TRUE(f.background(kHudW / 2 - 18 + 30, 360 + 15) == false);
    const glm::ivec3 panel = f.at(kHudW / 2 - 200, row - 15);
    EXPECT_LT(panel.r, 40);
    // The selected slot rises 28 units and wears a 3-unit white border.
    const int selLeft = kX0 + 52 * 2;
    const int selTop = static_cast<int>(678 - 28 - 23.92f);
    EXPECT_GT(f.at(selLeft + 24, selTop + 1).r, 220);
    // An empty slot shows its number over its dark blue (red about 27), a filled one no number.
    const int emptyTop = static_cast<int>(678 - HudRenderer::hotbarLift(2.0f, 5.0f) - 23.92f);
    bool numberInk = false;
    for (int y = emptyTop + 4; y < emptyTop + 14; ++y)
        for (int x = kX0 + 52 * 5 + 5; x < kX0 + 52 * 5 + 12; ++x)
            numberInk = numberInk || f.at(x, y).r > 60;
    EXPECT_TRUE(numberInk);
}

TEST_F(SurvivalHud, ClassicHotbarAndHungerIcons)
{
    if (device == nullptr)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    HudCase c;
    c.classic = true;
    c.player.health = 200.0f;
    c.player.hunger = 9.0f; // four full discs, six empty
    c.inventory.slot(4) = ItemStack(static_cast<ItemId>(BlockId::Cobblestone), 5);
    c.inventory.selected = 4;
    c.inventory.offhand() = ItemStack(static_cast<ItemId>(BlockId::Dirt), 3);
    const SurvivalFrame f = draw("classic", c);

    const int row = 720 - 66 - 26;
    for (int k = 0; k < 10; ++k) {
        const glm::ivec3 h = f.at(heart(k, row).x, heart(k, row).y);
        EXPECT_GT(h.r, 200) << "pink heart " << k;
        EXPECT_GT(h.b, 150) << "pink heart " << k;
    }
    const glm::ivec3 past = f.at(heart(10, row).x, heart(10, row).y);
    EXPECT_FALSE(past.r > 200 && past.b > 150) << "a row holds ten hearts, not eleven";
    // Hunger discs run from the right: the rightmost four are full (brown), the others grey.
    const glm::ivec3 full = f.at(kX0 + 448 + 8, row + 8);
    const glm::ivec3 empty = f.at(kX0 + 448 - 18 * 6 + 8, row + 8);
    EXPECT_NE(full, empty);
    // The selection frame's top bar in amber over the selected slot.
    const glm::ivec3 frame = f.at(kX0 + 52 * 4 + 24, 652);
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.g, 150);
    EXPECT_LT(frame.b, 140);
    // The offhand well with its teal frame on the left.
    EXPECT_GT(f.at(45, 652).g, 150);
}

TEST_F(SurvivalHud, DissolveFadesSectionsInTurn)
{
    if (device == nullptr)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    HudCase c;
    c.dissolve = 0.3f;
    c.player.health = 20.0f;
    float alphaAfter = 0.0f;
    const SurvivalFrame part = draw("dissolve_030", c, &alphaAfter);
    EXPECT_FLOAT_EQ(alphaAfter, 0.9f);
    const int row = 720 - 66 - 52;
    EXPECT_TRUE(part.background(heart(0, row).x, heart(0, row).y)) << "hearts gone at 0.3";
    EXPECT_GT(part.at(kHudW / 2 - 5, 360).r, 190) << "crosshair still full";

    c.dissolve = 1.0f;
    const SurvivalFrame gone = draw("dissolve_100", c, &alphaAfter);
    EXPECT_FLOAT_EQ(alphaAfter, 0.9f);
    for (int y = 0; y < kHudH; y += 7)
        for (int x = 0; x < kHudW; x += 7)
            ASSERT_TRUE(gone.background(x, y)) << x << "," << y;
}

TEST_F(SurvivalHud, SolModesAndHiddenCrosshair)
{
    if (device == nullptr)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    HudCase c;
    c.player.mode = GameMode::SolQuorrin;
    c.charge = 0.2f;
    const SurvivalFrame sol = draw("sol_crosshair", c);
    EXPECT_TRUE(sol.background(kHudW / 2 - 6, 360)) << "no bars in Sol";
    EXPECT_FALSE(sol.background(kHudW / 2, 360)) << "the centre square stays";
    EXPECT_TRUE(sol.background(kHudW / 2, 360 + 15)) << "no attack meter in Sol";

    c.player.mode = GameMode::Survival;
    c.hideCrosshair = true;
    const SurvivalFrame hidden = draw("hidden_crosshair", c);
    EXPECT_TRUE(hidden.background(kHudW / 2, 360));
    EXPECT_TRUE(hidden.background(kHudW / 2, 360 + 15));
    EXPECT_TRUE(hidden.background(45, 652)) << "an empty offhand draws nothing";
}

// A block item is drawn as a cube seen from above: the top face in full light,
// the left at 0.82 and the right at 0.64 of the tile, the box's corners left
// clear; a block that is no cube keeps its flat tile.
TEST_F(SurvivalHud, BlockItemsAreCubesWithTheirFacesLit)
{
    const ItemDef& stone = ItemRegistry::get(static_cast<ItemId>(BlockId::Stone));
    const ItemDef& torch = ItemRegistry::get(static_cast<ItemId>(BlockId::Torch));
    ASSERT_TRUE(stone.isBlock);
    int layers = torch.icon + 1;
    for (uint16_t t : BlockRegistry::get(BlockId::Stone).tiles)
        layers = std::max(layers, t + 1);
    // Every layer one grey, so each face shows only its light.
    std::vector<uint8_t> grey(static_cast<size_t>(16 * 16 * 4 * layers), 200);
    for (size_t i = 3; i < grey.size(); i += 4)
        grey[i] = 255;
    Texture tiles;
    tiles.create2DArray(*device, 16, 16, layers, grey.data(), false, true);

    HudRenderer hud;
    ASSERT_TRUE(hud.init(*device));
    SurvivalFrame f;
    device->beginFrame(kHudW, kHudH);
    rhi::CommandEncoder& enc = device->beginPass({}, true, true, kBackground);
    hud.begin(kHudW, kHudH, kHudW, kHudH);
    for (int frame = 0; frame < 2; ++frame) // the second draw from the kept faces
        hud.itemIcon(100, 100, 400, 400, stone.id, tiles);
    hud.itemIcon(600, 100, 200, 200, torch.id, tiles);
    device->readbackBackbuffer(kHudW, kHudH, f.px.data());
    device->endPass(enc);
    device->endFrame();
    window->swapBuffers();
    const std::string out = paths::exeDir() + "/survival_hud_iso_icons.png";
    EXPECT_NE(stbi_write_png(out.c_str(), kHudW, kHudH, 3, f.px.data(), kHudW * 3), 0) << out;

    // Where a face's centre lands in the box (0.06 + 0.88 p of its side).
    auto inBox = [](float u, float v) { return glm::ivec2(100 + (0.06f + 0.88f * u) * 400, 100 + (0.06f + 0.88f * v) * 400); };
    struct Face {
        const char* name;
        glm::vec2 centre;
        int grey;
    };
    const Face faces[] = {{"top", {0.5f, 0.25f}, 200}, {"left", {0.25f, 0.625f}, 164}, {"right", {0.75f, 0.625f}, 128}};
    for (const Face& face : faces) {
        const glm::ivec2 p = inBox(face.centre.x, face.centre.y);
        for (int dy = -6; dy <= 6; dy += 6)
            for (int dx = -6; dx <= 6; dx += 6) {
                const glm::ivec3 c = f.at(p.x + dx, p.y + dy);
                EXPECT_NEAR(c.r, face.grey, 3) << face.name;
                EXPECT_EQ(c.r, c.g) << face.name;
            }
    }
    for (const glm::vec2 corner : {glm::vec2(0.08f, 0.05f), glm::vec2(0.92f, 0.05f), glm::vec2(0.05f, 0.95f),
                                   glm::vec2(0.95f, 0.95f)}) {
        const glm::ivec2 p = inBox(corner.x, corner.y);
        EXPECT_TRUE(f.background(p.x, p.y)) << "the cube leaves the box's corner (" << corner.x << ", " << corner.y
                                            << ") clear";
    }
    EXPECT_NEAR(f.at(605, 105).r, 200, 3) << "a torch fills its box with its flat tile";
}

// Along the dissolution nothing comes back, and the parts go in their order:
// hearts, hunger, status, hotbar, crosshair.
TEST(WhitespaceHud, PartsFadeInOrderAndNeverComeBack)
{
    HudVisibility last = HudRenderer::whitespaceVisibility(0.0f);
    for (int i = 0; i <= 100; ++i) {
        const HudVisibility v = HudRenderer::whitespaceVisibility(static_cast<float>(i) / 100.0f);
        EXPECT_TRUE(v.hearts <= last.hearts && v.hunger <= last.hunger && v.status <= last.status &&
                    v.hotbar <= last.hotbar && v.crosshair <= last.crosshair)
            << "progress " << i;
        EXPECT_TRUE(v.hearts <= v.hunger && v.hunger <= v.status && v.status <= v.hotbar &&
                    v.hotbar <= v.crosshair && v.hearts >= 0.0f && v.crosshair <= 1.0f)
            << "progress " << i;
        last = v;
    }
}
