// The two radial wheels at their edges: where the tuning wheel's ring begins
// and ends, a mode wheel that keeps a held key's pick past a stray click, and
// the tuning wheel's marker of a sample taken from the world.

#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "ui/GameModeWheel.h"
#include "ui/JorvTuningWheel.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <vector>

using namespace tevak2;

// Dead zone to 40, ring to a quarter past the outer radius of 100, both edges
// included; no sectors, no ring.
TEST(RadialWheels, TheRingReachesAQuarterPastTheOuterRadius)
{
    const struct {
        glm::vec2 d;
        int sectors, sector;
    } edges[] = {
        {{0, -125}, 8, 0}, {{125, 0}, 8, 2},  {{0, 125}, 8, 4},  {{-125, 0}, 8, 6}, {{0, -126}, 8, -1},
        {{126, 0}, 8, -1}, {{0, -40}, 8, 0},  {{0, -39}, 8, -2}, {{0, -70}, 0, -1},
    };
    for (const auto& e : edges)
        EXPECT_EQ(JorvTuningWheel::sectorAt(glm::vec2(500, 400) + e.d, {500, 400}, 40, 100, e.sectors), e.sector)
            << e.d.x << "," << e.d.y << " of " << e.sectors;
}

// A click outside the ring while the key is held changes nothing: the release still picks.
TEST(RadialWheels, AClickOutsideTheRingKeepsTheHeldPick)
{
    const glm::vec2 screen{1280.0f, 720.0f};
    float inner = 0.0f, outer = 0.0f;
    JorvTuningWheel::radii(screen, inner, outer);
    const float r = 0.5f * (inner + outer);
    const glm::vec2 three(640.0f + std::sin(3 * 6.2831853f / 10.0f) * r, 360.0f - std::cos(3 * 6.2831853f / 10.0f) * r);
    GameModeWheel wheel;
    wheel.open(GameMode::Survival, 5.0);
    GameModeWheel::Result res = wheel.update({640.0f, 360.0f - 1.25f * outer - 20.0f}, screen, true, true, false, 5.1);
    EXPECT_TRUE(!res.closed && !res.chosen && wheel.isOpen());
    res = wheel.update(three, screen, false, true, false, 5.3);
    EXPECT_TRUE(!res.closed && wheel.isOpen());
    res = wheel.update(three, screen, false, false, false, 5.5);
    EXPECT_TRUE(res.closed && res.chosen && res.mode == GameMode::Spectator && !wheel.isOpen());
}

// The marker beside an icon tells a sample taken from the world from one made
// of an inventory block; only the first carries it, as only its label has " *".
TEST(RadialWheels, OnlyASampleTakenFromTheWorldCarriesTheMarker)
{
    BlockRegistry::init();
    ItemRegistry::init();
    uitest::CaptureHud cap;
    Texture items;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    items.create2DArray(cap.dev, 16, 16, 2, px.data(), false, true);
    // The centres of the marker disks drawn.
    const auto markers = [&](const std::vector<JorvSample>& samples) {
        JorvTuningWheel wheel;
        wheel.open(samples, Inventory(), 0.0);
        cap.take();
        wheel.render(cap.hud, items, "", "");
        std::vector<glm::vec2> at;
        for (const uitest::Shape& s : uitest::only(cap.take(), "hud_solid"))
            if (glm::all(glm::epsilonEqual(s.colour, glm::vec4(0.36f, 0.95f, 1.0f, 1.0f), 1e-3f)))
                at.push_back({0.5f * (s.x0 + s.x1), 0.5f * (s.y0 + s.y1)});
        return at;
    };
    JorvSample world = sampleFromBlock(BlockId::SolGrass);
    world.fromInventory = 0;
    const JorvSample made = sampleFromBlock(BlockId::ZodazedTurf);
    const struct {
        std::vector<JorvSample> samples;
        int marked;
    } cases[] = {{{world}, 1}, {{made}, 0}, {{made, world}, 1}, {{world, world}, 2}, {{}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(markers(c.samples).size(), static_cast<size_t>(c.marked)) << c.samples.size() << " samples";
    // One entry straight up on the icon radius 144 of a 1280 x 720 HUD, icon size
    // 0.22 x 216: the marker sits at the icon's upper right corner.
    const std::vector<glm::vec2> one = markers({world});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].x, 640.0f + 0.5f * 47.52f, 0.5f);
    EXPECT_NEAR(one[0].y, 360.0f - 144.0f - 0.6f * 47.52f, 0.5f);
}
