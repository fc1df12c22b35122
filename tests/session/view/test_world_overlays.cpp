// The world pass's overlay step on a recording device: the outline and crack of
// the aimed block, the debug and tool overlays and the portal surfaces.

#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/portalguns/PortalGun.h"
#include "session/view/WorldPass.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/PortalRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/Texture.h"
#include "ui/DebugSuite.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;
using rendertest::RecordingDevice;

namespace {

struct OverlayRig {
    RecordingDevice device;
    Dimension dim{DimId::Overworld, 7, "", false, GenMode::Overworld, SuperflatConfig{}};
    Player player;
    PlayerController controller{player};
    Inventory inventory;
    LevelData level;
    SelectionRenderer selection;
    PortalRenderer portals;
    Texture atlas;
    PortalGunState gun;
    PortalViewOverride override;
    EntityManager entities{dim.world, 7, DimId::Overworld};
    DebugSuite debug;
    WorldPassContext ctx;
    WorldPassFrame f;

    OverlayRig()
    {
        BlockRegistry::init();
        EXPECT_TRUE(selection.init(device));
        EXPECT_TRUE(portals.init(device));
        atlas.handle = {77};
        ctx.device = &device;
        ctx.player = &player;
        ctx.controller = &controller;
        ctx.inventory = &inventory;
        ctx.level = &level;
        ctx.selection = &selection;
        ctx.portals = &portals;
        ctx.blockAtlas = &atlas;
        ctx.portalGun = &gun;
        ctx.override = &override;
        ctx.debugSuite = &debug;
        f.renderDim = &dim;
        f.playerDim = &dim;
        f.world = &dim.world;
        f.entities = &entities;
        f.renderId = dim.id;
        // Standing at (0.5, 64, 0.5), looking along +x.
        player.pos = {0.5f, 64.0f, 0.5f};
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.syncCamera();
    }

    void run()
    {
        device.encoder.clear();
        drawWorldPassOverlays(ctx, f);
    }
    // Boxes of the overlay batch drawn by the last run; 0 when no batch was opened
    // (the scenes below aim at no block, so any draw is the batch's).
    int overlayBoxes() const { return device.encoder.draws.empty() ? 0 : selection.overlayBoxCount; }
    int drawsWith(rhi::PipelineHandle p) const
    {
        int n = 0;
        for (const rendertest::RecordedDraw& d : device.encoder.draws)
            n += d.pipeline == p.id;
        return n;
    }
};

} // namespace

TEST(WorldOverlays, AimedBlockOutlineAndCrackStage)
{
    OverlayRig rig;
    rig.run();
    EXPECT_TRUE(rig.device.encoder.draws.empty()) << "nothing aimed, nothing drawn";

    const int eyeY = static_cast<int>(std::floor(rig.player.eyePos().y));
    rig.dim.world.setBlock(3, eyeY, 0, BlockId::Stone);
    rig.run();
    EXPECT_GT(rig.drawsWith(rig.selection.boxPipeline), 0);
    EXPECT_EQ(rig.drawsWith(rig.selection.crackPipeline), 0);

    struct Case {
        float progress;
        float layer;
    };
    for (Case c : {Case{0.5f, 49 + 4}, Case{0.05f, 49}, Case{0.999f, 49 + 8}}) {
        rig.controller.breakProgress = c.progress;
        rig.run();
        ASSERT_EQ(rig.drawsWith(rig.selection.crackPipeline), 1) << c.progress;
        EXPECT_FLOAT_EQ(rig.device.encoder.floats["uLayer"], c.layer) << c.progress;
    }
    // Out of reach nothing is outlined.
    rig.controller.breakProgress = 0.5f;
    rig.dim.world.setBlock(3, eyeY, 0, BlockId::Air);
    rig.dim.world.setBlock(30, eyeY, 0, BlockId::Stone);
    rig.run();
    EXPECT_TRUE(rig.device.encoder.draws.empty());
}

TEST(WorldOverlays, OverlayBatchCounts)
{
    OverlayRig rig;
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 0);

    // Chunk borders: 7 x 7 columns around the player's.
    rig.ctx.chunkBorders = true;
    rig.player.pos = {-20.5f, 70.0f, 33.0f};
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 49);
    rig.ctx.chunkBorders = false;

    // The sewer beacon shows in the Scatling sea while the campaign has not finished it.
    Dimension poop{DimId::Poop, 7, "", false, GenMode::Poop, SuperflatConfig{}};
    rig.f.renderDim = rig.f.playerDim = &poop;
    rig.f.world = &poop.world;
    rig.f.renderId = DimId::Poop;
    rig.ctx.sewerBeacon = {true, {100.0f, 40.0f, 40.0f}};
    struct BeaconCase {
        bool done;
        glm::vec3 player;
        int boxes;
    };
    for (BeaconCase c : {BeaconCase{false, {0, 60, 0}, 4}, BeaconCase{true, {0, 60, 0}, 0},
                         BeaconCase{false, {100, 60, 40 + 241}, 0}}) {
        rig.level.sewerBeaconDone = c.done;
        rig.player.pos = c.player;
        rig.run();
        EXPECT_EQ(rig.overlayBoxes(), c.boxes);
    }
    rig.ctx.sewerBeacon.active = false;

    // A path whose remainder is empty still shows its goal and steering target.
    rig.f.renderDim = rig.f.playerDim = &rig.dim;
    rig.f.world = &rig.dim.world;
    rig.f.renderId = DimId::Overworld;
    rig.player.pos = {0.5f, 64.0f, 0.5f};
    Entity e;
    e.netId = 9;
    e.pos = {4, 64, 4};
    e.path = {{1, 64, 1}, {2, 64, 1}};
    e.pathIndex = 2;
    e.pathGoal = {5, 64, 5};
    e.steerTarget = {2.5f, 64.0f, 1.5f};
    rig.entities.mutableEntities() = {e};
    rig.debug = DebugSuite{};
    rig.debug.overlayVisible = true;
    rig.debug.enabled[static_cast<size_t>(DebugView::PathView)] = true;
    rig.debug.inspectedEntity = 9;
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 2);
    rig.entities.mutableEntities()[0].pathIndex = 0;
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 4);
    // With the hit boxes on, the inspected entity's box comes first.
    rig.debug.enabled[static_cast<size_t>(DebugView::Hitboxes)] = true;
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 5);
    // Nothing of the debug suite while it is switched off.
    rig.debug.overlayVisible = false;
    rig.run();
    EXPECT_EQ(rig.overlayBoxes(), 0);
}

TEST(WorldOverlays, JadePreviewGhostsAndCells)
{
    OverlayRig rig;
    Dimension jade{DimId::Jade, 7, "", false, GenMode::Jade, SuperflatConfig{}};
    rig.f.renderDim = rig.f.playerDim = &jade;
    rig.f.world = &jade.world;
    rig.f.renderId = DimId::Jade;
    JadeStructurePreview preview;
    preview.active = true;
    preview.anchor = {10, 70, 10};
    preview.parts = {{{0, 0, 0}, BlockId::Stone},  // built: green, no cell
                     {{1, 0, 0}, BlockId::Stone},  // missing: ghost, no cell
                     {{2, 0, 0}, BlockId::Stone},  // wrong block: ghost and red cell
                     {{3, 0, 0}, BlockId::Air}};   // must stay clear: cell
    jade.world.setBlock(10, 70, 10, BlockId::Stone);
    jade.world.setBlock(12, 70, 10, BlockId::Dirt);
    rig.ctx.jadePreview = &preview;
    rig.run();
    EXPECT_EQ(rig.drawsWith(rig.selection.ghostPipeline), 2);
    EXPECT_EQ(rig.overlayBoxes(), 2);
}

TEST(WorldOverlays, PortalSurfacesAndViews)
{
    OverlayRig rig;
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 2; ++c) {
            PortalOpening& o = rig.gun.pairs[static_cast<size_t>(k)].p[c];
            o.open = 1;
            o.openT = 1.0f;
            o.center = {static_cast<float>(4 * k + 2 * c), 65.0f, 3.0f};
        }
    }
    rig.gun.pairs[1].p[1].dim = static_cast<int>(DimId::Inferno); // another world's: not drawn here
    rig.gun.viewDrawn.fill(true);
    rig.run();
    // Three openings, each a surface and a halo.
    EXPECT_EQ(rig.drawsWith(rig.portals.portalPipeline), 3);
    EXPECT_EQ(rig.drawsWith(rig.portals.haloPipeline), 3);
    EXPECT_FLOAT_EQ(rig.device.encoder.floats["uHasView"], 1.0f);

    // Seen through opening 1 (the first pair's orange one): it is left out and no opening shows a view.
    rig.override.active = true;
    rig.override.portalIndex = 1;
    rig.f.overrideActive = true;
    rig.run();
    EXPECT_EQ(rig.drawsWith(rig.portals.portalPipeline), 2);
    EXPECT_FLOAT_EQ(rig.device.encoder.floats["uHasView"], 0.0f);
}
