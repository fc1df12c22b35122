// The loop in play on scripted input: an obsidian frame built in front of the
// player, lit with flint and steel by a right click on its bottom row, walked
// into with the forward key, the Inferno reached on solid ground beside its
// return warp, and the warp walked into back to the overworld.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/world/Streaming.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tevak2 {
namespace {

// Drives the running game through a phase machine that is stepped once per pass and records what
// it saw. The loop's afterEvents hook calls portalStep, which edits the world directly for the
// setup, then presses scripted mouse and key input and watches the active dimension. Results
// collect in one PortalRun shared by both hooks, and the expectations read it after the loop has
// ended. A walk that never crosses also ends in Done, so the recorded flags, not the final phase,
// tell success from failure.
enum class PortalPhase { Build, Light, WalkIn, Inferno, WalkBack, Home, Done };

// State carried from pass to pass. The flags start false and a phase that is never reached leaves
// its own untouched, so a run that stalls early fails every later expectation too.
struct PortalRun {
    // Stays -1 until the first pass that ends in play; portalStep is not called before then.
    int playStart = -1;
    int phaseStart = 0;
    PortalPhase phase = PortalPhase::Build;
    glm::ivec3 feet{0};      // where the player stood to build
    glm::ivec3 inside{0};    // the frame's lower left inside cell
    glm::ivec3 warpStand{0}; // the cell before the return warp
    bool lit = false, reachedInferno = false, infernoGround = false, warpBuilt = false;
    bool backHome = false, homeGround = false;
    // Feet cells as "x,y,z" for the failure messages; empty when the ground check never ran.
    std::string infernoCell, homeCell;
};

glm::ivec3 portalFeetCell(const Player& p)
{
    // The 0.01 keeps feet resting a hair below a block boundary in the upper cell: y 63.995 gives
    // 64, where a plain floor would give 63.
    return {static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y + 0.01f)),
            static_cast<int>(std::floor(p.pos.z))};
}

void portalSet(Session& s, const glm::ivec3& c, BlockId b)
{
    if (Dimension* d = currentDimension(s.world))
        d->world.setBlock(c.x, c.y, c.z, b);
}

// Without a current dimension this reads as Air, just as portalSet then writes nothing, so callers
// need no null check of their own.
BlockId portalBlockAt(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// Solid underfoot, nothing solid or liquid in the body's two cells.
bool standsOnGround(Session& s, std::string& where)
{
    // The cell is written out before the verdict, so a failed check can still name where the
    // player stood.
    const glm::ivec3 f = portalFeetCell(s.world.player);
    where = std::to_string(f.x) + "," + std::to_string(f.y) + "," + std::to_string(f.z);
    const BlockDef& below = BlockRegistry::get(portalBlockAt(s, f + glm::ivec3(0, -1, 0)));
    const BlockDef& body = BlockRegistry::get(portalBlockAt(s, f));
    const BlockDef& head = BlockRegistry::get(portalBlockAt(s, f + glm::ivec3(0, 1, 0)));
    return below.solid && !body.solid && !body.liquid && !head.solid && !head.liquid;
}

void portalShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

// Clears velocity and flight so that no earlier motion carries the player off the spot. The camera
// is synced before lookAt because the aim depends on where the camera stands, and again afterwards
// with the new view in place.
void standFacing(Player& p, const glm::vec3& at, const glm::vec3& look)
{
    p.pos = at;
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.syncCamera();
    p.camera.lookAt(look);
    p.syncCamera();
}

// A stone floor with clear air above, and a 2 x 3 obsidian frame three cells
// ahead along +z, the player centred on its opening.
void buildFrame(Session& s, PortalRun& r)
{
    const glm::ivec3 f = r.feet;
    for (int x = f.x - 3; x <= f.x + 4; ++x)
        for (int z = f.z - 2; z <= f.z + 5; ++z) {
            // The floor and the clearing come before the frame, since clearing afterwards would
            // erase it. The cleared box spans 8 by 8 cells and 7 high, enough to hold the whole
            // frame and the path to it.
            portalSet(s, {x, f.y - 2, z}, BlockId::Stone);
            portalSet(s, {x, f.y - 1, z}, BlockId::Stone);
            for (int y = f.y; y <= f.y + 6; ++y)
                portalSet(s, {x, y, z}, BlockId::Air);
        }
    // With feet at (0, 64, 0) this is (0, 64, 3): the bottom row lies at y 63, level with the
    // floor, the top row at y 67, and the sides at x -1 and 2, leaving x 0 to 1 and y 64 to 66
    // open.
    r.inside = f + glm::ivec3(0, 0, 3);
    for (int x = -1; x <= 2; ++x) {
        portalSet(s, r.inside + glm::ivec3(x, -1, 0), BlockId::Obsidian);
        portalSet(s, r.inside + glm::ivec3(x, 3, 0), BlockId::Obsidian);
    }
    for (int y = 0; y < 3; ++y) {
        portalSet(s, r.inside + glm::ivec3(-1, y, 0), BlockId::Obsidian);
        portalSet(s, r.inside + glm::ivec3(2, y, 0), BlockId::Obsidian);
    }
    // Replaces whatever the selected hotbar slot held, so the right click in the Light phase uses
    // the flint and steel.
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::FlintAndSteel, 1);
    // The top face of the bottom row under the opening's left column.
    standFacing(s.world.player, glm::vec3(f) + glm::vec3(1.0f, 0.0f, 0.5f),
                glm::vec3(r.inside) + glm::vec3(0.5f, -0.02f, 0.4f));
}

// The cell from which a step along one axis enters the warp's entry cell.
glm::ivec3 warpApproach(Session& s, const glm::ivec3& entry, glm::ivec3& dir)
{
    // Tried in this order; the first direction with a usable cell wins.
    static constexpr std::array<glm::ivec3, 4> kDirs{{{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}}};
    for (const glm::ivec3& d : kDirs) {
        const glm::ivec3 c = entry - d;
        const BlockDef& feet = BlockRegistry::get(portalBlockAt(s, c));
        const BlockDef& head = BlockRegistry::get(portalBlockAt(s, c + glm::ivec3(0, 1, 0)));
        // The cell must have room for feet and head, must not be part of the warp itself, and
        // needs solid ground below.
        if (!feet.solid && !head.solid && portalBlockAt(s, c) != BlockId::InfernoPortal &&
            BlockRegistry::get(portalBlockAt(s, c + glm::ivec3(0, -1, 0))).solid) {
            dir = d;
            return c;
        }
    }
    // With no usable side the +z approach is returned unchecked, so dir is set on every path.
    dir = kDirs[0];
    return entry - kDirs[0];
}

// The new phase begins to act on the next step, because portalStep has already chosen its case for
// this one.
void nextPhase(PortalRun& r, PortalPhase p, int f)
{
    r.phase = p;
    r.phaseStart = f;
}

// Checks such as t == 10 rely on f rising by one per call; a skipped value would leave that phase
// waiting until the pass limit.
void portalStep(Session& s, PortalRun& r, int f)
{
    Input& in = s.input;
    const int t = f - r.phaseStart;
    const DimId dim = s.world.activeDim;
    switch (r.phase) {
    case PortalPhase::Build:
        if (t == 1) {
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
            s.world.player.mode = GameMode::Survival;
            r.feet = portalFeetCell(s.world.player);
            buildFrame(s, r);
        }
        if (t == 10)
            nextPhase(r, PortalPhase::Light, f);
        break;
    case PortalPhase::Light:
        if (t < 6)
            in.scripted.mouse[1] = 1;
        // This is the opening's upper right cell, diagonally opposite the one above the clicked
        // block, so a portal there shows that the fill spread beyond the click.
        if (portalBlockAt(s, r.inside + glm::ivec3(1, 2, 0)) == BlockId::InfernoPortal && !r.lit) {
            r.lit = true;
        }
        if (t == 20) {
            portalShot(s, "play_portal_lit.png");
            // Standing point and target share x = feet.x + 1, so holding forward leads straight
            // along +z through the middle of the opening.
            standFacing(s.world.player, glm::vec3(r.feet) + glm::vec3(1.0f, 0.0f, 0.5f),
                        glm::vec3(r.inside) + glm::vec3(1.0f, 1.6f, 4.0f));
            nextPhase(r, PortalPhase::WalkIn, f);
        }
        break;
    case PortalPhase::WalkIn:
        if (dim == DimId::Inferno) {
            r.reachedInferno = true;
            nextPhase(r, PortalPhase::Inferno, f);
        } else if (t < 600 && s.frame.gameState == GameState::Playing) {
            // The key is set anew on each step and left alone outside Playing, though such passes
            // still count towards the 600.
            in.scripted.keys[static_cast<size_t>(s.settings.keys[static_cast<int>(Bind::MoveForward)])] = 1;
        } else if (t >= 600) {
            nextPhase(r, PortalPhase::Done, f);
        }
        break;
    case PortalPhase::Inferno:
        if (t == 90) {
            r.infernoGround = standsOnGround(s, r.infernoCell);
            // The valid flag is tested first, so the warp's position is not read before one has
            // been recorded.
            r.warpBuilt = s.world.level.infernoWarpValid &&
                          portalBlockAt(s, s.world.level.infernoWarp) == BlockId::InfernoPortal;
            portalShot(s, "play_portal_inferno.png");
        }
        // The arrival grace of three seconds runs out before the warp is walked into.
        if (t == 200) {
            glm::ivec3 dir;
            r.warpStand = warpApproach(s, s.world.level.infernoWarp, dir);
            // The target lies three cells past the entry on the same axis. For an entry at (10,
            // 64, 10) and dir +z, the player stands at z 9.5 and looks towards z 13.5 with x 10.5
            // for both.
            standFacing(s.world.player, glm::vec3(r.warpStand) + glm::vec3(0.5f, 0.0f, 0.5f),
                        glm::vec3(s.world.level.infernoWarp + dir * 3) + glm::vec3(0.5f, 1.6f, 0.5f));
            portalShot(s, "play_portal_warp.png");
            nextPhase(r, PortalPhase::WalkBack, f);
        }
        break;
    case PortalPhase::WalkBack:
        if (dim == DimId::Overworld) {
            r.backHome = true;
            nextPhase(r, PortalPhase::Home, f);
        } else if (t < 600 && s.frame.gameState == GameState::Playing) {
            in.scripted.keys[static_cast<size_t>(s.settings.keys[static_cast<int>(Bind::MoveForward)])] = 1;
        } else if (t >= 600) {
            nextPhase(r, PortalPhase::Done, f);
        }
        break;
    case PortalPhase::Home:
        if (t == 60) {
            r.homeGround = standsOnGround(s, r.homeCell);
            // Turned half round, the lit frame behind and the overworld ahead.
            s.world.player.camera.addLook(180.0f, 0.0f);
        }
        // Thirty steps after the turn, so the picture shows the new view.
        if (t == 90) {
            portalShot(s, "play_portal_home.png");
            nextPhase(r, PortalPhase::Done, f);
        }
        break;
    case PortalPhase::Done: break;
    }
}

} // namespace

TEST(PlayScriptPortals, LightAFrameCrossToTheInfernoAndBack)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_portals", 3);
    PortalRun r;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (r.playStart < 0)
            return;
        portalStep(s, r, run.pass - r.playStart);
    };
    // playStart is set once and kept when a crossing leaves Playing for a while. The phases take
    // at most about 1520 steps, so the cap of 3000 passes leaves room for loading and still ends a
    // run that never gets into play.
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = run.pass;
        if (r.phase == PortalPhase::Done || run.pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    // Stops here when play never began, as no phase ran and the checks below would only repeat
    // that failure.
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";

    EXPECT_TRUE(r.lit) << "flint and steel on the frame's bottom row lights its opening";
    EXPECT_TRUE(r.reachedInferno) << "walking into the lit opening crosses to the Inferno";
    EXPECT_TRUE(r.infernoGround) << "the Inferno arrival stands on solid ground, at " << r.infernoCell;
    EXPECT_TRUE(r.warpBuilt) << "a return warp stands beside the landing point";
    EXPECT_TRUE(r.backHome) << "walking into the return warp crosses back";
    EXPECT_TRUE(r.homeGround) << "the overworld arrival stands on solid ground, at " << r.homeCell;
}

} // namespace tevak2
