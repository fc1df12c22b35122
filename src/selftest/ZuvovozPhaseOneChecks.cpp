/*
 * Checks one boss kind from its decision rules up to a short run in a world. checkZuvovozPhaseOne
 * tries two tactic choices, then the skin and the body definition, and then mirrors a player with
 * raised stats. The mirrored record supplies the sprint speed for the tactic checks, while the
 * aiming and world checks do without it. The world part builds its own player, world and entity
 * manager, and its three updates build on one another, so their order matters.
 */
#include "selftest/ZuvovozPhaseOneChecks.h"

#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "entity/ZuvovozTactics.h"
#include "player/PlayerSkin.h"
#include "render/MobRenderer.h"
#include "session/world/BossCar.h"
#include "util/Paths.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

using ZT = ZuvovozTactic;

// Fixes the values that mirroring is compared with. The 73 set here is repeated as a literal in
// checkZuvovozPhaseOne, so the two change together.
void zuvovozHunted(Player& player)
{
    player.maxHealth = 73.0f;
    player.stat(StatKind::Attack).level = 20;
    player.stat(StatKind::Defense).level = 18;
    player.stat(StatKind::Speed).level = 12;
    player.stat(StatKind::Mining).level = 8;
}

// Takes the inputs the checks vary and fills the rest with neutral ones: a healthy player on the
// ground, seen just now, with the car ready and a body of normal scale. A check that needs another
// value overwrites that field afterwards.
ZuvovozSituation zuvovozSituation(float distance, float heightDiff, float targetSpeed, float ownSpeed,
                                  float healthFraction, bool sees, bool blocked, bool hasBlocks, ZT current,
                                  float closing)
{
    ZuvovozSituation s;
    s.distance = distance;
    s.heightDiff = heightDiff;
    s.playerSpeed = targetSpeed;
    s.bossSpeed = ownSpeed;
    s.healthFraction = healthFraction;
    s.seesPlayer = sees;
    s.stuck = blocked;
    s.hasBlocks = hasBlocks;
    s.lastTactic = static_cast<uint8_t>(current);
    s.closingSpeed = closing;
    s.playerHealthFraction = 1.0f;
    s.playerAirborne = false;
    s.unseenTime = 0.0f;
    s.driveReady = true;
    s.bodyScale = 1.0f;
    return s;
}

void checkZuvovozTactics(const ZuvovozStats& stats)
{
    // These four calls differ in the first, fifth and sixth arguments: 40 gives Drive, 4 gives
    // Trap, 9 with .25 gives Cover, and 8 with the sixth argument false gives Breach.
    CHECK(chooseZuvovozTactic(40,0,0,stats.sprintSpeed,1,true,false,true) == ZuvovozTactic::Drive);
    CHECK(chooseZuvovozTactic(4,0,0,stats.sprintSpeed,1,true,false,true) == ZuvovozTactic::Trap);
    CHECK(chooseZuvovozTactic(9,0,0,stats.sprintSpeed,.25f,true,false,true) == ZuvovozTactic::Cover);
    CHECK(chooseZuvovozTactic(8,0,0,stats.sprintSpeed,1,false,false,true) == ZuvovozTactic::Breach);

    // One record is changed step by step from here on, so a field keeps its value until a later
    // line resets it; moving a check changes what it tests.
    ZuvovozSituation sit = zuvovozSituation(18.0f, 0.0f, 1.1f * stats.sprintSpeed, stats.sprintSpeed, 1.0f, true,
                                            false, true, ZT::Flank, stats.sprintSpeed);
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.distance = 26.0f;
    sit.closingSpeed = -stats.sprintSpeed;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Drive);
    sit.distance = 8.0f;
    sit.seesPlayer = false;
    sit.closingSpeed = 0.0f;
    // Losing sight for 0.1 seconds still gives Flank, and only the longer 1.0 seconds below turns
    // the same situation into Breach.
    sit.unseenTime = 0.1f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Flank);
    sit.unseenTime = 1.0f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Breach);
    sit.seesPlayer = true;
    sit.unseenTime = 0.0f;
    sit.distance = 2.0f;
    sit.healthFraction = 0.2f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Sword);
    sit.distance = 4.0f;
    sit.healthFraction = 1.0f;
    sit.playerAirborne = true;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.playerAirborne = false;
    sit.distance = 9.0f;
    sit.healthFraction = 0.25f;
    // Distance 9 and health 0.25 gave Cover above; a player down to 0.15 of its health must
    // outweigh that and give Shotgun.
    sit.playerHealthFraction = 0.15f;
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Shotgun);
    sit.playerHealthFraction = 1.0f;
    sit.distance = 16.0f;
    sit.lastTactic = static_cast<uint8_t>(ZT::Drive);
    CHECK(chooseZuvovozTactic(sit) == ZuvovozTactic::Drive);
}

void checkZuvovozAiming()
{
    // The target moves 5 per second along z, so the accepted 0.8 to 1.3 amounts to about 0.16 to
    // 0.26 seconds of its motion.
    const glm::vec3 lead = zuvovozShotgunAim({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    CHECK(lead.z > 0.8f && lead.z < 1.3f);
    // Covering 20 at speed 20 takes one second, in which the target moves 8 along z; that is the
    // expected value.
    const glm::vec3 cut = zuvovozPursuitPoint({0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, 20.0f, 1.0f);
    CHECK(std::abs(cut.z - 8.0f) < 0.01f);
    CHECK(zuvovozEscapeBlock({5.5f, 64.0f, 5.5f}, {3, 0, 0}, {-1, 0, 0}).x > 5);
    CHECK(zuvovozFlankSign({1, 0, 0}, {0, 0, 1}) == -1);
}

void checkZuvovozInAWorld()
{
    // The world is declared before the entity manager, which refers to it and whose car hook
    // captures it, so it is destroyed after both.
    auto world = std::make_unique<World>();
    world->getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
    selftest::fillCells(*world, {0, 63, 0}, {15, 63, 15}, BlockId::Stone);
    auto em = std::make_unique<EntityManager>(*world, 123u, DimId::Overworld);
    // The boss drives the game's own car over this world.
    World& cells = *world;
    em->zuvovozDriveCar = [&cells](Entity& driver, const EntityManager::ZuvovozCarInput& in, float dt) {
        VehicleWorldProbe probe;
        probe.groundHeight = [&cells](float x, float z, int yHint) {
            const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
            // Scans downwards and returns the top of the first solid cell: with a hint of 64 it
            // tries 67 to 56 and finds the floor at 63, so the ground is 64. A column with nothing
            // solid in that span gets the same height.
            for (int y = yHint + 3; y >= yHint - 8; --y)
                if (cells.isSolid(cx, y, cz))
                    return static_cast<float>(y + 1);
            return 64.0f;
        };
        probe.solidAt = [&cells](int x, int y, int z) { return cells.isSolid(x, y, z); };
        return stepBossCar(driver, bossCarInput(in), probe, dt);
    };
    em->zuvovozCarSeat = [](const Entity& driver) { return bossCarSeat(driver); };
    Entity& boss = em->spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 2.5f});
    auto hunted = std::make_unique<Player>();
    Player& target = *hunted;
    zuvovozHunted(target);
    selftest::placePlayer(target, {45.5f, 64.0f, 2.5f});
    auto inventory = std::make_unique<Inventory>();
    const std::vector<EntityManager::ActivityAnchor> noAnchors;

    em->update(target, *inventory, 0.05f, 1.0, false, true, false, noAnchors, 0.3f);
    CHECK(std::abs(boss.mirroredMaxHealth - target.maxHealth) < 0.001f);
    CHECK(zuvovozIsDriving(boss.variant));
    CHECK(boss.equipMain == items::Shotgun);
    CHECK(glm::length(boss.size - target.modeBodySize() * kZuvovozBodyScale) < 1e-4f);
    // The check before follows whatever the scale constant is; this one pins a least height.
    CHECK(boss.size.y > 3.9f);

    // A stone block nine high spans the chunk's depth 1.5 in front of the boss, which is put back
    // at its start with speed so that the next update runs it into the wall.
    selftest::fillCells(*world, {4, 64, 0}, {10, 72, 15}, BlockId::Stone);
    boss.pos = {2.5f, 64.0f, 2.5f};
    boss.yaw = 0.0f;
    boss.carSpeed = 10.0f;
    boss.tacticTimer = 1.0f;
    em->update(target, *inventory, 0.1f, 1.1, false, true, false, noAnchors, 0.3f);
    CHECK(boss.zuvovozDriveRetry > 0.0f);
    // The retry delay has to show after the first blocked update, but leaving the car is required
    // only after this second one.
    em->update(target, *inventory, 0.1f, 1.2, false, true, false, noAnchors, 0.3f);
    CHECK(!zuvovozIsDriving(boss.variant));
}

} // namespace

void checkZuvovozPhaseOne()
{
    // At distance 40 the tactic checks expect Drive; being stuck must win over that, even without
    // blocks to place.
    ZuvovozSituation blocked = zuvovozSituation(40.0f, 0.0f, 0.0f, 5.94f, 1.0f, true, true, false, ZT::Flank, 0.0f);
    CHECK(chooseZuvovozTactic(blocked) == ZuvovozTactic::Breach);
    ZuvovozSituation above = blocked;
    above.distance = 1.0f;
    above.heightDiff = 4.0f;
    above.stuck = false;
    CHECK(chooseZuvovozTactic(above) == ZuvovozTactic::Shotgun);

    PlayerSkin zuvovozSkin;
    std::string skinError;
    CHECK(PlayerSkin::loadPng(paths::assetPath("img/mobs/zuvovoz_skin.png"), zuvovozSkin, &skinError));
    CHECK(!MobRenderer::hasProceduralModel(EntityType::Zuvovoz));
    CHECK(mobDef(EntityType::Zuvovoz).size == glm::vec3(0.6f, 1.8f, 0.6f));
    CHECK(!mobDef(EntityType::Zuvovoz).flying);

    auto fixture = std::make_unique<Player>();
    Player& player = *fixture;
    zuvovozHunted(player);
    const ZuvovozStats stats = mirrorZuvovozStats(player);
    CHECK(std::abs(stats.maxHealth - 73.0f) < 0.001f);
    CHECK(stats.defensePoints == player.naturalDefensePoints());
    CHECK(std::abs(stats.attackMultiplier - player.attackMultiplier()) < 0.001f);
    CHECK(std::abs(stats.miningMultiplier - player.miningMultiplier()) < 0.001f);

    checkZuvovozTactics(stats);
    checkZuvovozAiming();
    checkZuvovozInAWorld();
}

} // namespace tevak2
