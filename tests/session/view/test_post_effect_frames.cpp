// The post effects of a played frame: the player's view goes through the post
// pass when a setting or the player's state asks for one, and the pass is given
// the blank room's grey and the PCP haze, never the hurt flash. The frame is the
// real one of a started game; only the post pass records onto a device of its own.

#include "support/LiveSession.h"
#include "support/RecordingDevice.h"

#include "entity/Player.h"
#include "render/PostFX.h"
#include "render/rhi/Rhi.h"
#include "server/WorldSession.h"
#include "session/Session.h"
#include "session/run/ViewWiring.h"
#include "session/state/FrameState.h"
#include "session/view/ViewRefs.h"
#include "session/view/WorldView.h"
#include "settings/Settings.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace tevak2 {
namespace {

class PostEffectFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { live = std::make_unique<testsupport::LiveSession>("tevak2-post-frames"); }
    static void TearDownTestSuite() { live.reset(); }
    void SetUp() override
    {
        if (!live || !live->session)
            GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
        Session& s = *live->session;
        home = s.world.player.pos;
        settings = s.settings;
        // Every setting where it asks for nothing.
        s.settings.bloom = 0.0f;
        s.settings.exposure = 1.0f;
        s.settings.warmth = 0.0f;
        s.settings.vignette = 0.0f;
        s.settings.tonemap = false;
        s.settings.rayTracing = false;
        s.settings.renderScale = 1.0f;
        s.frame.monoBlend = 0.0f;
        s.frame.effects.hurtFlash = 0.0f;
        s.world.player.rageTime = 0.0f;
        s.world.player.rageLevel = 0;
    }
    void TearDown() override
    {
        if (!live || !live->session)
            return;
        Session& s = *live->session;
        s.settings = settings;
        s.world.player.pos = home;
        s.world.player.rageTime = 0.0f;
        s.frame.effects.hurtFlash = 0.0f;
        s.frame.monoBlend = 0.0f;
    }

    // The post pass one played view gave, or none when the view went straight
    // to the back buffer.
    struct Resolve {
        float mono = -1.0f;
        float pcp = -1.0f;
    };
    static std::optional<Resolve> playView()
    {
        Session& s = *live->session;
        rendertest::RecordingDevice recording;
        PostFX recorded;
        EXPECT_TRUE(recorded.init(recording));
        const PostFX real = s.postFx;
        s.postFx = recorded;
        s.device->beginFrame(s.window->fbWidth, s.window->fbHeight);
        ViewRefs view = viewRefs(s);
        renderWorldView(view);
        s.device->endFrame();
        s.postFx = real;
        const rendertest::RecordingEncoder& e = recording.encoder;
        if (e.draws.empty() || e.floats.count("uMono") == 0)
            return std::nullopt;
        Resolve r;
        r.mono = e.floats.at("uMono");
        r.pcp = e.floats.at("uPcp");
        return r;
    }

    static inline std::unique_ptr<testsupport::LiveSession> live;
    glm::vec3 home{0.0f};
    Settings settings;
};

TEST_F(PostEffectFrames, SettingsAndThePlayersStateAskForThePostPass)
{
    Session& s = *live->session;
    struct Row {
        const char* what;
        std::function<void(Session&)> set;
        bool post;
        float pcp;
    };
    const Row rows[] = {
        {"nothing asked", [](Session&) {}, false, 0.0f},
        {"a fresh hit greys nothing", [](Session& s) { s.frame.effects.hurtFlash = 0.45f; }, false, 0.0f},
        {"only the render scale", [](Session& s) { s.settings.renderScale = 0.5f; }, true, 0.0f},
        {"only the bloom glow", [](Session& s) { s.settings.bloom = 0.4f; }, true, 0.0f},
        {"a PCP dose", [](Session& s) {
             s.world.player.rageTime = 60.0f;
             s.world.player.rageLevel = 1;
         }, true, 1.0f},
        {"the last second of one dose", [](Session& s) {
             s.world.player.rageTime = 0.5f;
             s.world.player.rageLevel = 1;
         }, true, 0.5f * 0.25f * 0.7f},
        {"the last second of two doses", [](Session& s) {
             s.world.player.rageTime = 0.5f;
             s.world.player.rageLevel = 2;
         }, true, 0.5f * 0.25f * 0.85f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        row.set(s);
        const std::optional<Resolve> r = playView();
        EXPECT_EQ(r.has_value(), row.post);
        EXPECT_EQ(s.frame.postNeeded, row.post);
        if (r && row.post) {
            EXPECT_FLOAT_EQ(r->mono, 0.0f) << "no grey outside the blank room";
            EXPECT_FLOAT_EQ(r->pcp, row.pcp);
        }
    }
}

// Standing in the blank room the view greys in frame by frame, a hit changes
// nothing of it, and out of the room it fades away again.
TEST_F(PostEffectFrames, TheBlankRoomGreysTheViewInAndOut)
{
    Session& s = *live->session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    std::optional<glm::ivec2> blank;
    for (int x = -20000; x <= 20000 && !blank; x += 160)
        for (int z = -20000; z <= 20000 && !blank; z += 160)
            if (d->generator().biomeAt(x, z) == Biome::BlankRoom)
                blank = glm::ivec2(x, z);
    ASSERT_TRUE(blank.has_value()) << "this world has a blank room";
    const glm::vec3 away = s.world.player.pos;
    s.world.player.pos = glm::vec3(static_cast<float>(blank->x) + 0.5f, 80.0f, static_cast<float>(blank->y) + 0.5f);
    s.frame.effects.hurtFlash = 0.4f;
    const float step = std::min(2.5f * s.world.stepLength, 1.0f);
    std::optional<Resolve> r = playView();
    ASSERT_TRUE(r.has_value()) << "the grey asks for the post pass";
    EXPECT_NEAR(r->mono, step, 1e-5f) << "one frame's ease, whatever the hurt flash";
    for (int i = 0; i < 240; ++i)
        r = playView();
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->mono, 1.0f, 1e-3f);
    const float full = r->mono;
    s.world.player.pos = away;
    r = playView();
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->mono, full * (1.0f - step), 1e-5f);
    for (int i = 0; i < 480 && r; ++i)
        r = playView();
    EXPECT_FALSE(r.has_value()) << "the grey is gone and with it the post pass";
}

} // namespace
} // namespace tevak2
