// The Sol, Ultra and Terra HUDs drawn with the real OpenGL device, one frame each,
// saved as moveset_hud_<name>.png beside the test program and judged by colour.

#include "support/GlTestSupport.h"
#include "support/HudFrame.h"
#include "entity/Player.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "render/HudRenderer.h"
#include "util/Paths.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <functional>

using namespace tevak2;

namespace {

using test::HudFrame;
using test::kHudH;
using test::kHudW;

// Holds the shared frame routine: a test fills a player, passes the HUD call to draw, and samples
// the returned pixels at fixed spots. Moving a HUD element means moving its sample points too.
class MovesetHud : public test::GlSuite<kHudW, kHudH> {
protected:
    HudFrame draw(const char* name, const std::function<void(HudRenderer&)>& body)
    {
        HudRenderer hud;
        // An EXPECT is needed here, since gtest's ASSERT macros return without a value and draw
        // returns a frame.
        EXPECT_TRUE(hud.init(*device));
        HudFrame f;
        device->beginFrame(kHudW, kHudH);
        // The background comes to about 89, 115 and 140 of 255, so a red value below 40 in the
        // tests means the HUD has darkened that spot.
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(0.35f, 0.45f, 0.55f, 1.0f));
        // Both sizes passed are the same, so HUD units and pixels match one to one.
        hud.begin(kHudW, kHudH, kHudW, kHudH);
        body(hud);
        // The pixels are read before the swap, because OpenGL leaves the back buffer undefined
        // after it.
        device->readbackBackbuffer(kHudW, kHudH, f.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        const std::string out = paths::exeDir() + "/moveset_hud_" + name + ".png";
        EXPECT_NE(stbi_write_png(out.c_str(), kHudW, kHudH, 3, f.px.data(), kHudW * 3), 0) << out;
        return f;
    }
};

} // namespace

TEST_F(MovesetHud, SolLivesKillsAndHealthRing)
{
    Player p;
    p.solLives = 150;
    p.solKills = 7;
    p.health = 12.0f;
    p.maxHealth = 20.0f;
    const HudFrame f = draw("sol", [&](HudRenderer& hud) { hud.renderSolHud(p); });
    const glm::ivec3 accent = f.at(100, 46);
    EXPECT_GT(accent.g, accent.r + 60) << "the green top accent";
    // Seven kills are one full five and two more, hence two fifths. The samples lie 20 and 100
    // pixels into the bar, on either side of where the fill ends.
    const glm::ivec3 bar = f.at(56 + 20, 76);
    EXPECT_GT(bar.g, 200) << "two fifths of the kill bar are filled";
    const glm::ivec3 empty = f.at(56 + 100, 76);
    EXPECT_LT(empty.g, 100);
    // Health 12 of 20: amber ring, the top pip (k = 0) full, the one at k = 6 empty.
    const glm::ivec3 top = f.at(kHudW - 78, 88 - 44);
    EXPECT_GT(top.r, 200);
    EXPECT_GT(top.g, 150);
    EXPECT_LT(top.b, 120);
    // The ring's centre is (kHudW - 78, 88) and its radius 44. This spot on the left is 270
    // degrees clockwise from the top, while 12 of 20 fills only 216.
    const glm::ivec3 socket = f.at(kHudW - 78 - 44, 88);
    EXPECT_LT(socket.r, 40);
}

TEST_F(MovesetHud, UltraRankDashesAndWeapon)
{
    Player p;
    p.ultraHud.style = 240.0f; // rank S
    p.ultraHud.dashCharges = 2;
    p.ultraHud.slamStorage = 6.0f;
    UltraArsenal arsenal;
    arsenal.slot = UltraWeaponSlot::Nailgun;
    arsenal.heat = 0.5f;
    const HudFrame f = draw("ultra", [&](HudRenderer& hud) { hud.renderUltraHud(p, &arsenal); });
    const glm::ivec3 rankAccent = f.at(kHudW - 210, 40);
    EXPECT_GT(rankAccent.r, 170) << "the S rank's gold";
    EXPECT_GT(rankAccent.g, 160);
    EXPECT_GT(f.at(22 + 12, 60).r, 200) << "first dash charge filled";
    // Charges sit 36 pixels apart, so the third starts 72 after the first; with two charges it is
    // the first empty one.
    EXPECT_LT(f.at(22 + 72 + 12, 60).r, 100) << "third dash charge empty";
    // The weapon panel is measured from the right and bottom edges. The key sampled inside it
    // belongs to the Nailgun slot chosen above, so the two change together.
    const int px = kHudW - 322;
    const int py = kHudH - 208;
    const glm::ivec3 key = f.at(px + 12 + 70 + 13, py + 64);
    EXPECT_GT(key.b, 200) << "the current slot's key in the variant colour";
}

TEST_F(MovesetHud, TerraSpeedPanel)
{
    Player p;
    p.terraSpeed = 7.5f;
    const HudFrame f = draw("terra", [&](HudRenderer& hud) { hud.renderTerraHud(p); });
    const glm::ivec3 accent = f.at(60, 46);
    EXPECT_GT(accent.b, accent.r + 60);
    const glm::ivec3 panel = f.at(150, 84);
    EXPECT_LT(panel.r, 40);
}
