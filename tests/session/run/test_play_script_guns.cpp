// The loop in play on scripted input with the side modes' guns: the pump
// shotgun fired at a cow hurts it, a second shot at a wall leaves bullet
// holes, and the held shotgun, the dislocator and the Revav Ari gun are drawn
// in first person (play_shotgun_*.png, play_dislocator.png, play_revav_ari.png,
// play_jorv_held.png);
// the dislocator's shot throws its fan of blood globs; R steps the liquid gun
// through its gels and its panel counts what each holds (play_liquid_conversion.png);
// a sneaking right click with the Lunar Trinity's Gift lunges along the view
// (play_trinity_lunge.png); the Jorv gun samples the floor it is sneak-clicked
// at, then a plain click fires its shot; R, or a click on an empty tube,
// reloads the shotgun one shell at a time from the inventory; the liquid gun's
// conversion gel sprayed at the wall coats it.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct GunRun {
    int playStart = -1;
    int frame = -1;
    uint32_t cow = 0;
    float cowBefore = 0.0f, cowAfter = 0.0f;
    bool cowHit = false;
    int shellsAfterShot = -1;
    size_t holesAfterCow = 0, holesAfterWall = 0;
    bool dislocatorDrawn = false;
    int globs = 0;
    float globDamage = 0.0f;
    int dislocatorLoaded = -1;
    std::vector<uint8_t> jorvHidden, jorvShown;
    int jorvWidth = 0, jorvHeight = 0;
};

const Entity* gunRunEntity(Session& s, uint32_t netId)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return nullptr;
    for (const Entity& e : d->entities->entities())
        if (e.netId == netId)
            return &e;
    return nullptr;
}

// A stone floor, clear air and a stone wall seven cells ahead along +x.
void gunRunRange(Session& s)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const glm::ivec3 f(static_cast<int>(std::floor(s.world.player.pos.x)), static_cast<int>(std::floor(s.world.player.pos.y)),
                       static_cast<int>(std::floor(s.world.player.pos.z)));
    for (int dx = -3; dx <= 8; ++dx)
        for (int dz = -4; dz <= 4; ++dz) {
            d->world.setBlock(f.x + dx, f.y - 1, f.z + dz, BlockId::Stone);
            for (int dy = 0; dy <= 4; ++dy)
                d->world.setBlock(f.x + dx, f.y + dy, f.z + dz, dx == 7 ? BlockId::Stone : BlockId::Air);
        }
    s.world.player.pos = glm::vec3(f.x + 0.5f, static_cast<float>(f.y), f.z + 0.5f);
    s.world.player.vel = glm::vec3(0.0f);
}

// The share of pixels of the frame's lower right (clear of the hotbar and the
// tuning panel) that differ between two captures.
float gunRunChangedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h)
{
    if (a.size() != b.size() || a.size() < static_cast<size_t>(w) * h * 3)
        return 0.0f;
    int changed = 0, total = 0;
    for (int y = h * 70 / 100; y < h * 83 / 100; ++y)
        for (int x = w * 70 / 100; x < w * 80 / 100; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            changed += d > 60 ? 1 : 0;
            ++total;
        }
    return total > 0 ? static_cast<float>(changed) / total : 0.0f;
}

void gunRunShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

} // namespace

TEST(PlayScript, ShotgunHitsACowAndMarksTheWallThenTheGunsInHand)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_guns", 2);
    GunRun r;
    run.driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        run.beginPass(s);
        if (s.frame.gameState != GameState::Playing || r.playStart < 0)
            return;
        const int f = run.pass - r.playStart;
        r.frame = f;
        Player& p = s.world.player;
        if (f == 1) {
            p.mode = GameMode::Survival;
            gunRunRange(s);
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::Shotgun, 1);
            s.world.inventory.slot(1) = ItemStack(items::ShotgunShell, 12);
            s.world.inventory.slot(2) = ItemStack(items::CervicalDislocator, 1);
            s.world.inventory.slot(3) = ItemStack(items::HappyBobDimensionalGun, 1);
            s.world.worldState.shotgun = ShotgunState{};
            s.world.worldState.shotgun.shells = kShotgunCapacity;
            if (Dimension* d = currentDimension(s.world); d && d->entities) {
                Entity& cow = d->entities->spawn(EntityType::Cow, p.pos + glm::vec3(3.0f, 0.0f, 0.0f));
                cow.yaw = 90.0f;
                cow.age = 1.0f;
                r.cow = cow.netId;
                r.cowBefore = cow.health;
            }
        }
        if (f >= 1 && f <= 40) {
            // At the cow's flank, held still.
            p.camera.yaw = 0.0f;
            p.camera.pitch = -14.0f;
            p.syncCamera();
            if (const Entity* cow = gunRunEntity(s, r.cow))
                const_cast<Entity*>(cow)->pos = p.pos + glm::vec3(3.0f, 0.0f, 0.0f);
        }
        if (f == 5)
            in.scripted.mouse[0] = 1;
        if (f == 41) {
            // Aside from the cow, at the wall.
            p.camera.yaw = 28.0f;
            p.camera.pitch = 4.0f;
            p.syncCamera();
        }
        if (f == 43)
            in.scripted.mouse[0] = 1;
        if (f == 50)
            s.world.inventory.selected = 2;
        if (f == 92)
            in.scripted.mouse[0] = 1;
        if (f == 96)
            s.world.inventory.selected = 3;
        if (f == 101) {
            // Looking down at the floor close by, behind the gun.
            s.world.inventory.slot(4) = ItemStack(items::JorvsPortalGun, 1);
            s.world.inventory.selected = 4;
            p.camera.pitch = -40.0f;
            p.syncCamera();
        }
        if (f == 104)
            s.frame.hideViewmodel = true;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = run.pass;
        const int f = r.frame;
        if (f == 6) {
            gunRunShot(s, "play_shotgun_fire.png");
            r.shellsAfterShot = s.world.worldState.shotgun.shells;
            r.holesAfterCow = s.bulletHoles.holes().size();
        }
        if (f == 12) {
            if (const Entity* cow = gunRunEntity(s, r.cow)) {
                r.cowAfter = cow->health;
                r.cowHit = !cow->alive || cow->health < r.cowBefore;
            } else {
                r.cowHit = true; // killed and gone
            }
        }
        if (f == 47) {
            r.holesAfterWall = s.bulletHoles.holes().size();
            gunRunShot(s, "play_shotgun_holes.png");
        }
        if (f == 49)
            gunRunShot(s, "play_shotgun_held.png");
        if (f == 91) {
            r.dislocatorDrawn = s.play.dislocator.phase == DislocatorPhase::Idle && s.play.dislocatorInHand;
            gunRunShot(s, "play_dislocator.png");
        }
        if (f == 95) {
            r.dislocatorLoaded = s.play.dislocator.loaded;
            if (const Dimension* d = currentDimension(s.world); d && d->entities)
                for (const Entity& e : d->entities->entities())
                    if (e.alive && e.type == EntityType::Projectile && e.variant == 9) {
                        ++r.globs;
                        r.globDamage = std::max(r.globDamage, e.projectileDamage);
                    }
            gunRunShot(s, "play_dislocator_blast.png");
        }
        if (f == 100)
            gunRunShot(s, "play_revav_ari.png");
        if (f == 104 || f == 106) {
            std::vector<uint8_t>& into = f == 104 ? r.jorvHidden : r.jorvShown;
            into.assign(static_cast<size_t>(s.window->fbWidth) * s.window->fbHeight * 3, 0);
            s.device->readbackBackbuffer(s.window->fbWidth, s.window->fbHeight, into.data());
            if (f == 106) {
                r.jorvWidth = s.window->fbWidth;
                r.jorvHeight = s.window->fbHeight;
                gunRunShot(s, "play_jorv_held.png");
            }
        }
        if (f >= 107 || run.pass > 4000 || (r.playStart >= 0 && run.pass > r.playStart + 300))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";
    EXPECT_EQ(r.shellsAfterShot, kShotgunCapacity - 1) << "a left click fires one shell";
    EXPECT_TRUE(r.cowHit) << "pellets at the cow hurt it (" << r.cowBefore << " -> " << r.cowAfter << ")";
    EXPECT_GT(r.holesAfterWall, r.holesAfterCow) << "the shot at the wall leaves holes (play_shotgun_holes.png)";
    EXPECT_TRUE(r.dislocatorDrawn) << "the dislocator is drawn and ready in hand (play_dislocator.png)";
    EXPECT_EQ(r.dislocatorLoaded, kDislocatorCapacity - 1) << "a left click fires one round";
    EXPECT_EQ(r.globs, kDislocatorGlobs) << "as a fan of blood globs (play_dislocator_blast.png)";
    // An unbuffed player's glob carries the close-range damage, 2.7.
    EXPECT_NEAR(r.globDamage, dislocatorGlobDamage(4.0f), 1e-4f);
    // Nearby terrain must not cut the held gun away: its body covers the patch
    // below and behind the reservoir (play_jorv_held.png).
    EXPECT_GT(gunRunChangedShare(r.jorvHidden, r.jorvShown, r.jorvWidth, r.jorvHeight), 0.5f);
}

// Survival, no gel carried and the tanks empty: the gels that need ammo count
// none, conversion and adhesion gel (which need none) never run out.
TEST(PlayScript, TheLiquidGunsPanelCountsWhatEachGelHolds)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_liquid_gun", 2);
    int playStart = -1, frame = -1;
    std::vector<HudLine> drawn;
    std::vector<std::string> seen; // the panel's first line, by mode as R steps it
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        s.frame.hudPanels.record = nullptr;
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            gunRunRange(s);
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::LiquidDispersalGun, 1);
            s.world.level.gelSpray = {};
            s.play.gunMode = 0;
        }
        // R once every ten passes from the fifteenth; the panel is read five passes after each.
        if (frame >= 15 && frame % 10 == 5 && frame < 15 + 10 * 4)
            s.input.scripted.keys[static_cast<size_t>(kKeyR)] = 1;
        if (frame >= 10 && frame % 10 == 0) {
            drawn.clear();
            s.frame.hudPanels.record = &drawn;
        }
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (frame >= 10 && frame % 10 == 0 && frame <= 50) {
            std::string first;
            for (const HudLine& l : drawn)
                if (l.panel == kPanelLiquidGun && first.empty())
                    first = l.text;
            seen.push_back(std::to_string(s.play.gunMode) + ": " + first);
            if (frame == 40)
                gunRunShot(s, "play_liquid_conversion.png");
        }
        s.frame.hudPanels.record = nullptr;
        if (frame > 50 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 200))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    const std::vector<std::string> want = {
        "0: PROPULSION GEL 0 SPRAYS", "1: REPULSION GEL 0 SPRAYS", "2: CONVERSION GEL  INFINITE",
        "3: ADHESION GEL  INFINITE", "4: LUBRICANT 0 SPRAYS",
    };
    EXPECT_EQ(seen, want);
}

// Survival on the range, facing the wall along +x: standing still, then one
// sneaking right click with the Lunar Trinity's Gift sends the body along the
// view at lunge speed, which its momentum keeps for the next passes.
TEST(PlayScript, TheTrinityGiftLungesAlongTheView)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_trinity_lunge", 2);
    int playStart = -1, frame = -1;
    glm::vec3 before(-1.0f), after(0.0f);
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            gunRunRange(s);
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::LunarTrinityGift, 1);
        }
        if (frame >= 1 && frame <= 12) {
            s.world.player.camera.yaw = 0.0f;
            s.world.player.camera.pitch = 0.0f;
        }
        if (frame >= 10 && frame <= 12)
            s.input.scripted.keys[static_cast<size_t>(s.settings.key(Bind::Sneak))] = 1;
        if (frame == 12)
            s.input.scripted.mouse[1] = 1;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (frame == 11)
            before = s.world.player.vel;
        if (frame == 14) {
            after = s.world.player.vel;
            gunRunShot(s, "play_trinity_lunge.png");
        }
        if (frame > 14 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 100))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_LT(glm::length(glm::vec2(before.x, before.z)), 0.5f) << "the player stands on the range before the lunge";
    EXPECT_GT(after.x, 8.0f) << "the lunge's push of 16 along the view carries the body toward the wall";
    EXPECT_LT(std::fabs(after.z), 1.0f) << "and along the view only";
}

// Survival on the range with the Jorv gun aimed at the stone floor: a sneaking
// left click samples it (one stone sample from the overworld, told in the
// chat); a plain left click a second later fires the shot and samples nothing.
TEST(PlayScript, TheJorvGunSamplesTheFloorThenFires)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_jorv_sample", 2);
    int playStart = -1, frame = -1;
    size_t samples = 0, samplesAfterShot = 0;
    uint16_t sampled = 0;
    bool sampledLine = false, firedLine = false, shotOut = false;
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            gunRunRange(s);
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::JorvsPortalGun, 1);
            s.world.level.jorvSamples.clear();
        }
        // Down at the stone floor, within reach.
        if (frame >= 1 && frame <= 80) {
            s.world.player.camera.yaw = 0.0f;
            s.world.player.camera.pitch = -60.0f;
        }
        if (frame >= 10 && frame <= 12)
            s.input.scripted.keys[static_cast<size_t>(s.settings.key(Bind::Sneak))] = 1;
        if (frame == 12)
            s.input.scripted.mouse[0] = 1;
        if (frame == 60)
            s.input.scripted.mouse[0] = 1;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        const auto said = [&s](const std::string& start) {
            for (const std::string& l : s.chat.transcript())
                if (l.rfind(start, 0) == 0)
                    return true;
            return false;
        };
        if (frame == 20) {
            samples = s.world.level.jorvSamples.size();
            sampled = samples > 0 ? s.world.level.jorvSamples[0].block : 0;
            sampledLine = said("[JORV PORTAL] Sampled STONE - OVERWORLD");
        }
        if (frame == 62) {
            samplesAfterShot = s.world.level.jorvSamples.size();
            firedLine = said("[JORV PORTAL] Walk into green for a new dimension.");
            shotOut = s.play.jorvShot.flying || s.play.jorvShot.opening.open;
        }
        if (frame > 62 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 150))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_EQ(samples, 1u) << "one sneaking click, one sample";
    EXPECT_EQ(sampled, static_cast<uint16_t>(BlockId::Stone)) << "of the floor it was aimed at";
    EXPECT_TRUE(sampledLine);
    EXPECT_EQ(samplesAfterShot, 1u) << "a click without sneak fires and samples nothing";
    EXPECT_TRUE(firedLine);
    EXPECT_TRUE(shotOut) << "the shot flies or has opened its portal";
}

// Survival with the shotgun: R on a part-full tube, or a left click on an empty
// one, starts the reload, which feeds one shell every 0.42 s from the inventory
// until the tube is full or none is left; a full tube or an inventory without
// shells does not start one.
TEST(PlayScript, TheShotgunReloadsOnROrADryClick)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    struct Case {
        const char* what;
        int32_t tube, reserve;
        bool dryClick; // else R
        bool reloads;
        int32_t tubeAfter, reserveAfter;
    };
    const Case cases[] = {
        {"R on a tube of two", 2, 3, false, true, 5, 0},
        {"a click on an empty tube", 0, 3, true, true, 3, 0},
        {"R on a full tube", 5, 3, false, false, 5, 3},
        {"R with no shell in the inventory", 2, 0, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        testsupport::PastMenusRun run("tevak2_play_shotgun_reload", 2);
        int playStart = -1, frame = -1;
        bool reloading = false;
        int32_t tube = -1, reserve = -1;
        run.driver.afterEvents = [&](Session& s) {
            run.beginPass(s);
            if (s.frame.gameState != GameState::Playing || playStart < 0)
                return;
            frame = run.pass - playStart;
            if (frame == 1) {
                s.world.player.mode = GameMode::Survival;
                gunRunRange(s);
                s.world.inventory.selected = 0;
                s.world.inventory.slot(0) = ItemStack(items::Shotgun, 1);
                s.world.inventory.slot(1) = c.reserve > 0 ? ItemStack(items::ShotgunShell, c.reserve) : ItemStack{};
                s.world.worldState.shotgun = ShotgunState{};
                s.world.worldState.shotgun.shells = c.tube;
            }
            if (frame == 10) {
                if (c.dryClick)
                    s.input.scripted.mouse[0] = 1;
                else
                    s.input.scripted.keys[static_cast<size_t>(kKeyR)] = 1;
            }
        };
        run.driver.afterFrame = [&](Session& s) {
            run.endPass();
            if (s.frame.gameState == GameState::Playing && playStart < 0)
                playStart = run.pass;
            if (frame == 12)
                reloading = s.world.worldState.shotgun.phase == ShotgunPhase::Reload;
            if (frame == 140) {
                tube = s.world.worldState.shotgun.shells;
                reserve = s.world.inventory.count(items::ShotgunShell);
            }
            if (frame > 140 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 220))
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(run.run(), 0) << c.what;
        ASSERT_GE(playStart, 0) << c.what << ": the world never finished loading";
        EXPECT_EQ(reloading, c.reloads) << c.what;
        EXPECT_EQ(tube, c.tubeAfter) << c.what;
        EXPECT_EQ(reserve, c.reserveAfter) << c.what << ": every shell loaded left the inventory";
    }
}

// Survival on the range facing the wall along +x with the liquid gun on
// conversion gel (which needs no ammo): a second of held right button sprays
// blobs that fly, land and coat the wall's face with conversion gel.
TEST(PlayScript, TheLiquidGunCoatsTheWallItSprays)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_liquid_spray", 2);
    int playStart = -1, frame = -1;
    glm::ivec3 feet(0);
    int coated = -1, elsewhere = -1; // coats on the wall; coats neither on it nor on the floor
    // What the held gun's model was given in the middle of the spray and after it.
    bool sprayingHeld = false, sprayingAfter = true;
    glm::vec3 lamp(0.0f);
    run.driver.afterEvents = [&](Session& s) {
        run.beginPass(s);
        if (s.frame.gameState != GameState::Playing || playStart < 0)
            return;
        frame = run.pass - playStart;
        if (frame == 1) {
            s.world.player.mode = GameMode::Survival;
            gunRunRange(s);
            feet = glm::ivec3(glm::floor(s.world.player.pos));
            s.world.inventory.selected = 0;
            s.world.inventory.slot(0) = ItemStack(items::LiquidDispersalGun, 1);
            s.play.gunMode = 2;
        }
        if (frame >= 1 && frame <= 70) {
            s.world.player.camera.yaw = 0.0f;
            s.world.player.camera.pitch = 0.0f;
        }
        if (frame >= 10 && frame < 70)
            s.input.scripted.mouse[1] = 1;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = run.pass;
        if (frame == 40) {
            sprayingHeld = s.mobs.liquidGunSpraying;
            lamp = s.mobs.liquidGunColor;
        }
        if (frame == 100)
            sprayingAfter = s.mobs.liquidGunSpraying;
        if (frame == 130) {
            coated = elsewhere = 0;
            if (const Dimension* d = currentDimension(s.world))
                for (int dx = -3; dx <= 7; ++dx)
                    for (int dy = 0; dy <= 4; ++dy)
                        for (int dz = -4; dz <= 4; ++dz)
                            if (d->world.getBlock(feet.x + dx, feet.y + dy, feet.z + dz) == BlockId::ConversionGel) {
                                coated += dx == 6 ? 1 : 0;
                                elsewhere += dx != 6 && dy != 0 ? 1 : 0;
                            }
        }
        if (frame > 130 || run.pass > 4000 || (playStart >= 0 && run.pass > playStart + 220))
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_GT(coated, 2) << "conversion gel on the cells in front of the wall";
    EXPECT_EQ(elsewhere, 0) << "every coat lies on the wall or on the floor, none in the air of the range";
    EXPECT_TRUE(sprayingHeld) << "the gun's model sprays while the button is held";
    EXPECT_FALSE(sprayingAfter) << "and stops once it is let go";
    EXPECT_LT(glm::distance(lamp, glm::vec3(0.93f, 0.93f, 0.95f)), 1e-3f) << "the conversion gel's lamp lights";
}

} // namespace tevak2
