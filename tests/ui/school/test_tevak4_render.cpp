/*
 * Counts recorded draws and created textures while the school game renders, to check when its
 * pictures are uploaded and which phases draw. The rig starts a HUD on a recording device and
 * opens a 1280 by 720 frame; the tests check its ready flag before using it. drawsOf empties the
 * recorder before rendering, so its result covers a single render call.
 */
#include "support/RecordingDevice.h"
#include "render/HudRenderer.h"
#include "ui/school/Tevak4Game.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tevak2;

namespace {

struct SchoolDrawRig {
    rendertest::RecordingDevice dev;
    HudRenderer hud;
    bool ready = false;
    SchoolDrawRig()
    {
        ready = hud.init(dev);
        hud.begin(1280, 720, 1280, 720);
    }
    size_t drawsOf(Tevak4Game& g, double now)
    {
        dev.encoder.draws.clear();
        g.render(hud, dev, now);
        return dev.encoder.draws.size();
    }
};

} // namespace

TEST(Tevak4Render, SheetMadeOnceAndOnlyForAnOpenGame)
{
    SchoolDrawRig rig;
    ASSERT_TRUE(rig.ready);
    // Read after the rig is built, so textures made by the HUD's own start-up are not counted
    // against the game.
    const uint32_t before = rig.dev.textures;
    Tevak4Game g;
    EXPECT_EQ(rig.drawsOf(g, 1.0), 0u);
    EXPECT_EQ(rig.dev.textures, before) << "a closed game creates no texture";

    g.start(1.0);
    EXPECT_GT(rig.drawsOf(g, 1.1), 0u);
    // The build paints the watcher's photo; a build without it draws the sheet's watcher.
    const bool photo = std::filesystem::exists(paths::assetPath("img/mobs/tosko_pet.png"));
    const uint32_t made = rig.dev.textures;
    EXPECT_EQ(made, before + 1 + (photo ? 1 : 0)) << "the sheet and the photo when there is one";
    EXPECT_EQ(g.petLoaded, photo);
    g.start(2.0);
    rig.drawsOf(g, 2.1);
    EXPECT_EQ(rig.dev.textures, made) << "a restart keeps the sheet";
    EXPECT_EQ(g.petLoaded, photo) << "and still shows the photo";
}

TEST(Tevak4Render, EveryPhaseDrawsAndUnknownPhasesDrawNothing)
{
    SchoolDrawRig rig;
    ASSERT_TRUE(rig.ready);
    Tevak4Game g;
    g.setupPreview(5.0, false);
    g.notebookCount = 7; // red mode, the alarm frame and "GET OUT"
    g.detentionUntil = g.clock + 3.2;
    g.questions[0] = {"@# + %& = ?", 0, true};
    g.sweepUntil = g.clock + 5.0;
    g.bullyPresent = true;
    g.bullyCell = {17, 22};
    g.jetActive = true;
    g.jetPos = g.playerPos + glm::vec2(0.0f, -1.0f);
    for (int p = 0; p <= 6; ++p) {
        g.curPhase = static_cast<Tevak4Game::Phase>(p);
        EXPECT_GT(rig.drawsOf(g, 6.0 + p), 0u) << "phase " << p;
    }
    // 9 lies outside the 0 to 6 walked above. The state that made those phases draw is still set,
    // so zero draws here comes from the phase value alone.
    g.curPhase = static_cast<Tevak4Game::Phase>(9);
    EXPECT_EQ(rig.drawsOf(g, 20.0), 0u);
}
