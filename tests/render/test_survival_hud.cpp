// The survival HUD drawn with the real OpenGL device, one frame per case, saved
// as survival_hud_<name>.png beside the test program and judged by colour.

#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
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

#include <functional>
#include <memory>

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
