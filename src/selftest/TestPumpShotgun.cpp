/*
 * Takes the pump shotgun through its whole cycle without a window or a player: firing, pumping,
 * reloading, damage, poses, bullet holes and items. The numbered sections share the gun state s,
 * so their order matters: the shot in section 1 leaves the gun in the phase that section 5 pumps
 * out of, and sections 6 and 7 reset the fields they need. Time passes only through tickShotgun,
 * in steps of 1/60 second. The reserve of shells belongs to the caller, who lowers it when a tick
 * reports a shell loaded.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "crafting/Crafting.h"
#include "entity/Camera.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/sidemodes/Shotgun.h"
#include "render/PropModels.h"
#include "render/StaticModelRenderer.h"
#include "util/Paths.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Both vectors must have unit length. Rounding can push their dot product slightly past 1, where
// acos gives NaN and every comparison with the angle would fail, so it is clamped first.
float pumpShotgunAngleDeg(const glm::vec3& a, const glm::vec3& b)
{
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// Makes the gun ready to fire again at a chosen heat without running the pump cycle. Only these
// three fields are set; recoil, pump, phase time and drill shells keep their values.
void pumpShotgunIdle(ShotgunState& g, float heat)
{
    g.phase = ShotgunPhase::Idle;
    g.shells = kShotgunCapacity;
    g.bloom = heat;
}

} // namespace

void testPumpShotgun()
{
    selftest::describe("pump shotgun: spread, cycle, recoil, bullet holes");
    BlockRegistry::init();
    ItemRegistry::init();
    ShotgunState s;
    s.shells = kShotgunCapacity;
    const glm::vec3 aim(0.0f, 0.0f, -1.0f);
    uint32_t rng = 12345u;
    std::vector<glm::vec3> pellets;

    // 1. The first shot.
    CHECK(shotgunCanFire(s));
    // The call fills the pellet list and takes one shell. The last argument reports whether a
    // drill shell was fired and may be null.
    CHECK(shotgunFire(s, aim, rng, pellets, nullptr));
    CHECK(static_cast<int>(pellets.size()) == kShotgunPellets);
    CHECK(s.shells == kShotgunCapacity - 1);
    CHECK(s.recoil > 0.9f);
    CHECK(s.phase == ShotgunPhase::Fire);
    // The first pellet flies exactly along the aim, so a careful shot hits what the player points
    // at; only the others are spread.
    CHECK(!pellets.empty() && glm::length(pellets[0] - aim) < 1e-5f);
    bool spread = false;
    for (const glm::vec3& p : pellets) {
        CHECK(std::fabs(glm::length(p) - 1.0f) < 1e-4f);
        CHECK(pumpShotgunAngleDeg(p, aim) <= 8.0f);
        // One pellet more than half a degree off the aim is enough to show that the shot is not a
        // single line.
        spread = spread || pumpShotgunAngleDeg(p, aim) > 0.5f;
    }
    CHECK(spread);

    // 2. The cone at every heat and camera pitch.
    Camera camera;
    camera.pos = glm::vec3(8.0f, 90.0f, 8.0f);
    camera.yaw = -90.0f;
    camera.fovDeg = 70.0f;
    camera.worldUp = glm::vec3(0.0f, 1.0f, 0.0f);
    ShotgunState gun;
    std::vector<glm::vec3> shot;
    // Three heats, three pitches and 100 shots each make 900 shots. At 85 degrees up or down the
    // aim is nearly parallel to the world's up vector, the hard case for building a cone around
    // it.
    for (float heat : {0.0f, 0.4f, 1.0f})
        for (float pitch : {-85.0f, 0.0f, 85.0f}) {
            gun = ShotgunState{};
            pumpShotgunIdle(gun, heat);
            camera.pitch = pitch;
            // Taken while the gun has the tested heat and before any shot, since firing may change
            // the state it is computed from.
            const float limit = shotgunSpreadRadians(gun) + 1e-4f;
            const glm::vec3 front = camera.front();
            for (int i = 0; i < 100; ++i) {
                // Each shot leaves the gun in the Fire phase with a shell less, so without this
                // reset the second shot would be refused.
                pumpShotgunIdle(gun, heat);
                CHECK(shotgunFire(gun, front, rng, shot, nullptr));
                CHECK(!shot.empty() && glm::length(shot[0] - front) < 1e-5f);
                for (const glm::vec3& p : shot)
                    CHECK(std::acos(std::clamp(glm::dot(p, front), -1.0f, 1.0f)) <= limit);
            }
        }

    // 3. The portal gun's recoil pose.
    const HandPose base;
    const HandPose blue = portalFirePose(base, 0.03f, PortalColor::Blue);
    CHECK(blue.offset.z > 0.0f && blue.pitchDeg > 0.0f);
    // The two colours roll the gun to opposite sides.
    CHECK(blue.rollDeg > 0.0f && portalFirePose(base, 0.03f, PortalColor::Orange).rollDeg < 0.0f);
    // The pulse must be zero both long after the shot and for a negative time.
    CHECK(portalFirePose(base, 0.4f, PortalColor::Blue).weaponPulse == 0.0f);
    CHECK(portalFirePose(base, -1.0f, PortalColor::Blue).weaponPulse == 0.0f);

    // 4. The joints of the model that move in the pump stroke.
    StaticModel shotgunModel;
    CHECK(loadStaticModel(paths::assetPath(kPropModelFiles[PropShotgun]), shotgunModel));
    ShotgunState pumping;
    // The state is set by hand to a fully drawn pump, so this section does not depend on the
    // timing of the cycle.
    pumping.phase = ShotgunPhase::Pump;
    pumping.phaseTime = 0.23f;
    pumping.pump = 1.0f;
    const float depth = shotgunModel.boundsMax.z - shotgunModel.boundsMin.z;
    std::vector<glm::vec3> offsets;
    bool pump = false, shell = false;
    for (const StaticJoint& j : shotgunModel.joints) {
        // One offset is stored per joint, in the order of the model's joints, because
        // translatedJoints gets only the list and no names.
        offsets.push_back(shotgunJointOffset(j.name, pumping, depth));
        // The name alone is not enough: a joint without influences would move no vertex.
        pump = pump || (j.name == "Pump" && !j.influences.empty());
        shell = shell || (j.name == "Shell" && !j.influences.empty());
    }
    CHECK(pump && shell);
    const std::vector<StaticVertex> posed = shotgunModel.translatedJoints(offsets);
    size_t moving = 0, still = 0;
    for (size_t i = 0; i < posed.size() && i < shotgunModel.vertices.size(); ++i) {
        const StaticVertex& v = shotgunModel.vertices[i];
        (glm::length(posed[i].position - v.position) > 1e-5f ? moving : still) += 1;
        // Joints are only shifted, never turned, so the normals must stay exactly as they were.
        CHECK(posed[i].normal == v.normal);
    }
    // Some vertices must move and some must stay; if all moved, the whole gun would slide instead
    // of its pump and shell.
    CHECK(moving > 0 && still > 0);

    // 5. The pump cycle.
    CHECK(!shotgunCanFire(s));
    CHECK(!shotgunFire(s, aim, rng, pellets, nullptr));
    bool pumped = false;
    float peak = 0.0f;
    // The limit of 200 steps, about 3.3 seconds, only keeps a stuck cycle from looping forever.
    // The loop ends on the tick that reports the pump, and that same tick must leave the gun idle
    // with the pump back at 0.
    for (int i = 0; i < 200 && !pumped; ++i) {
        pumped = tickShotgun(s, 1.0f / 60.0f, 0, 0).pumped;
        peak = std::max(peak, s.pump);
    }
    CHECK(pumped);
    CHECK(peak > 0.9f);
    CHECK(s.pump == 0.0f);
    CHECK(s.phase == ShotgunPhase::Idle);
    CHECK(shotgunCanFire(s));
    CHECK(s.recoil < 0.35f);

    // 6. Drill shells.
    s.phase = ShotgunPhase::Idle;
    s.shells = 0;
    s.drillShells = 0;
    s.phaseTime = s.recoil = s.pump = s.bloom = 0.0f;
    int drillReserve = 2;
    shotgunBeginReload(s, 0, drillReserve);
    // The gun does not change the reserve itself: it reports each loaded shell, and the loop takes
    // that shell off before the next tick.
    for (int i = 0; i < 200 && s.phase == ShotgunPhase::Reload; ++i)
        if (tickShotgun(s, 1.0f / 60.0f, 0, drillReserve).drillLoaded)
            --drillReserve;
    // Drill shells are counted in shells as well, so two loaded drills give 2 in both fields and
    // not 4 in total.
    CHECK(s.shells == 2 && s.drillShells == 2 && drillReserve == 0);
    bool firedDrill = false;
    const bool drilled = shotgunFire(s, aim, rng, pellets, &firedDrill);
    CHECK(drilled);
    CHECK(firedDrill && s.drillShells == 1 && s.shells == 1);
    // One shell is left, but the gun has just fired and needs its pump cycle first.
    CHECK(!shotgunCanFire(s));

    // 7. The shell reload.
    s.phase = ShotgunPhase::Idle;
    s.phaseTime = 0.0f;
    s.shells = 1;
    s.drillShells = 0;
    int reserve = 8;
    CHECK(shotgunCanReload(s, reserve, 0));
    shotgunBeginReload(s, reserve, 0);
    CHECK(s.phase == ShotgunPhase::Reload);
    for (int i = 0; i < 2000 && s.phase == ShotgunPhase::Reload; ++i)
        if (tickShotgun(s, 1.0f / 60.0f, reserve, 0).shellLoaded)
            --reserve;
    CHECK(s.shells == kShotgunCapacity);
    // The gun started with one shell, so filling it takes one less than the capacity from the
    // reserve of 8.
    CHECK(reserve == 8 - (kShotgunCapacity - 1));
    s.shells = 0;
    CHECK(!shotgunCanReload(s, 0, 0));
    // With nothing in reserve, the begin call must do nothing; entering the Reload phase would
    // lock the gun with no shell to load.
    shotgunBeginReload(s, 0, 0);
    CHECK(s.phase == ShotgunPhase::Idle);

    // 8. Damage by distance.
    CHECK(shotgunPelletDamage(0.0f) > shotgunPelletDamage(10.0f));
    CHECK(shotgunPelletDamage(10.0f) > shotgunPelletDamage(30.0f));
    CHECK(shotgunPelletDamage(kShotgunRange + 5.0f) == 0.0f);
    // These two checks look at a whole shot with every pellet hitting: above 40 at a distance of 1
    // and below 20 at 30.
    CHECK(shotgunPelletDamage(1.0f) * kShotgunPellets > 40.0f);
    CHECK(shotgunPelletDamage(30.0f) * kShotgunPellets < 20.0f);

    // 9. View-model poses and the camera kick.
    ShotgunState idle, kicked;
    kicked.recoil = 1.0f;
    const ShotgunPose a = shotgunPose(idle, 0.0f, 0.0f, false);
    const ShotgunPose b = shotgunPose(kicked, 0.0f, 0.0f, false);
    CHECK(b.offset.z > a.offset.z);
    CHECK(b.eulerDeg.x > a.eulerDeg.x + 5.0f);
    CHECK(shotgunCameraKickDeg(kicked) > shotgunCameraKickDeg(idle));
    CHECK(shotgunCameraKickDeg(kicked) < 12.0f);
    // With the last argument set, the gun must sit closer to the middle of the view.
    CHECK(std::fabs(shotgunPose(idle, 0.0f, 0.0f, true).offset.x) < std::fabs(a.offset.x));

    // 10. The ring of bullet holes.
    {
        BulletHoles holes;
        holes.add({4.0f, 70.0f, 2.0f}, {0.0f, 0.0f, -1.0f}, 0.1f);
        CHECK(holes.holes().size() == 1);
        // The stored point is moved a little along the normal, here towards negative z, so the
        // hole does not lie in the same plane as the wall.
        CHECK(!holes.holes().empty() && holes.holes()[0].pos.z < 2.0f);
        CHECK(!holes.holes().empty() && BulletHoles::fade(holes.holes()[0]) == 1.0f);
        // With the first hole this makes 513 adds, twice the ring's size plus one, yet the count
        // must stop at kMax.
        for (int k = 0; k < 512; ++k)
            holes.add({static_cast<float>(k), 70.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f);
        CHECK(holes.holes().size() == BulletHoles::kMax);
        holes.update(180.0f);
        const float fading = holes.holes().empty() ? 0.0f : BulletHoles::fade(holes.holes()[0]);
        CHECK(fading > 0.0f && fading < 1.0f);
        holes.update(200.0f);
        // A fully faded hole stays in the list with a fade of 0, so a reader has to look at fade
        // and not only at the size.
        CHECK(!holes.holes().empty() && BulletHoles::fade(holes.holes()[0]) == 0.0f);
        CHECK(BulletHoles::kMax == 256); // the ring's size is what the decal renderer reserves
    }

    // 11. The shotgun items.
    bool craftedGun = false, craftedShell = false;
    // The shells must be craftable while the gun itself must have no recipe.
    for (const Recipe& r : Crafting::recipes()) {
        craftedGun = craftedGun || r.out.id == items::Shotgun;
        craftedShell = craftedShell || r.out.id == items::ShotgunShell;
    }
    CHECK(!craftedGun);
    CHECK(craftedShell);
    const ItemDef& gunDef = ItemRegistry::get(items::Shotgun);
    CHECK(gunDef.maxStack == 1);
    CHECK(gunDef.icon == static_cast<uint16_t>(Tile::IconShotgun));
    CHECK(std::string(gunDef.name) == "pump_shotgun");
    CHECK(ItemRegistry::get(items::ShotgunShell).icon == static_cast<uint16_t>(Tile::IconShotgunShell));
}

} // namespace tevak2
