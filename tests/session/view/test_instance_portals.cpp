// Portal openings in the dimensions that come in instances: in a Jorv pocket and
// in a dungeon run, an opening is drawn and lights the world only in the
// instance it was opened in. The world pass's context is the started game's own;
// only the portal surfaces draw onto a recording device.

#include "support/LiveSession.h"
#include "support/RecordingDevice.h"

#include "dimension/Dimension.h"
#include "game/portalguns/PortalGun.h"
#include "render/PortalRenderer.h"
#include "render/SelectionRenderer.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/Session.h"
#include "session/view/WorldPass.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

class InstancePortals : public ::testing::Test {
protected:
    static void SetUpTestSuite() { live = std::make_unique<testsupport::LiveSession>("tevak2-instance-portals"); }
    static void TearDownTestSuite() { live.reset(); }
    void SetUp() override
    {
        if (!live || !live->session)
            GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
    }

    // One overlay step and the lights of a view of dim, with the session's
    // context and the given openings; the surfaces drawn and the lights added.
    struct Seen {
        int surfaces = 0;
        int lights = 0;
        glm::vec3 firstLight{0.0f};
    };
    static Seen look(Dimension& dim, const PortalGunState& gun)
    {
        Session& s = *live->session;
        rendertest::RecordingDevice device;
        PortalRenderer portals;
        SelectionRenderer selection;
        EXPECT_TRUE(portals.init(device));
        EXPECT_TRUE(selection.init(device));
        PortalGunState shown = gun;
        PortalViewOverride none;
        WorldPassContext ctx = s.worldPassContext;
        ctx.device = &device;
        ctx.portals = &portals;
        ctx.selection = &selection;
        ctx.portalGun = &shown;
        ctx.override = &none;
        ctx.host = nullptr;
        ctx.client = nullptr;
        ctx.jorvShot = nullptr;
        ctx.jadePreview = nullptr;
        WorldPassFrame f;
        f.renderDim = &dim;
        f.playerDim = &dim;
        f.world = &dim.world;
        f.renderId = dim.id;
        f.eye = glm::vec3(0.0f, 70.0f, 0.0f);
        drawWorldPassOverlays(ctx, f);
        collectDynamicLights(ctx, f);
        Seen seen;
        for (const rendertest::RecordedDraw& d : device.encoder.draws)
            seen.surfaces += d.pipeline == portals.portalPipeline.id;
        seen.lights = f.lights.count();
        if (seen.lights > 0)
            seen.firstLight = f.lights.light(0).position;
        return seen;
    }

    static PortalOpening opening(DimId dim, uint32_t address, float x)
    {
        PortalOpening o;
        o.open = 1;
        o.openT = 1.0f;
        o.dim = static_cast<int32_t>(dim);
        o.address = address;
        o.center = glm::vec3(x, 70.0f, 6.0f);
        o.normal = glm::vec3(0.0f, 0.0f, -1.0f);
        o.up = glm::vec3(0.0f, 1.0f, 0.0f);
        o.right = glm::vec3(1.0f, 0.0f, 0.0f);
        return o;
    }

    static inline std::unique_ptr<testsupport::LiveSession> live;
};

TEST_F(InstancePortals, AnOpeningShowsOnlyInThePocketItWasOpenedIn)
{
    Session& s = *live->session;
    s.settings.maxDynLights = 4;
    Dimension pocket(DimId::JorvPocket, 4242, "", false, GenMode::Overworld, SuperflatConfig{});
    PortalGunState gun;
    gun.pairs[0].p[0] = opening(DimId::JorvPocket, 4242, 1.0f); // this pocket's
    gun.pairs[0].p[1] = opening(DimId::JorvPocket, 99, 3.0f);   // another pocket's
    gun.pairs[1].p[0] = opening(DimId::Overworld, 0, 5.0f);     // the overworld's
    const Seen seen = look(pocket, gun);
    EXPECT_EQ(seen.surfaces, 1);
    ASSERT_EQ(seen.lights, 1);
    const PortalOpening& lit = gun.pairs[0].p[0];
    EXPECT_LT(glm::length(seen.firstLight - (lit.center + lit.normal * 0.55f)), 1e-4f) << "just out of its surface";
}

TEST_F(InstancePortals, AnOpeningShowsOnlyInTheDungeonRunItWasOpenedIn)
{
    Session& s = *live->session;
    s.settings.maxDynLights = 4;
    DimensionRuns& runs = s.world.dimensionRuns;
    const std::shared_ptr<Dimension> keptRun = runs.dungeonRun;
    const uint32_t keptGroup = runs.dungeonGroup;
    runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 5, "", false, GenMode::Dungeon, SuperflatConfig{});
    runs.dungeonGroup = 7;
    PortalGunState gun;
    gun.pairs[0].p[0] = opening(DimId::Dungeon, 7, 1.0f); // this run's
    gun.pairs[0].p[1] = opening(DimId::Dungeon, 3, 3.0f); // another run's
    gun.pairs[1].p[1] = opening(DimId::Dungeon, 7, 5.0f); // this run's, orange
    const Seen inRun = look(*runs.dungeonRun, gun);
    EXPECT_EQ(inRun.surfaces, 2);
    EXPECT_EQ(inRun.lights, 2);
    // A dungeon dimension that is not the player's run shows none of them.
    Dimension elsewhere(DimId::Dungeon, 5, "", false, GenMode::Dungeon, SuperflatConfig{});
    const Seen outside = look(elsewhere, gun);
    EXPECT_EQ(outside.surfaces, 0);
    EXPECT_EQ(outside.lights, 0);
    runs.dungeonRun = keptRun;
    runs.dungeonGroup = keptGroup;
}

} // namespace
} // namespace tevak2
