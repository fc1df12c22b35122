// The Sol modes: the moveset stepped tick by tick on a stone strip (every move,
// frame-rate independence, ledges, wall kicks, riding), grabbing, carrying and
// throwing, the SolQuorrin tuning, the follow camera, the body poses and where
// hands and carried things sit, the bird lift and the lives in the level file.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "entity/ThrowDamage.h"
#include "game/SolGrab.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "player/SolMoveset.h"
#include "render/PlayerSkinRenderer.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Sixty steps make one second, so tick counts below read as time: 90 ticks are 1.5 seconds. Places
// that turn ticks into seconds or speeds use a literal 60 and have to change along with this step.
constexpr float kSolRigDt = 1.0f / 60.0f;
// The same value goes into each stepped update and into the closed formulas of solApex and
// solAnalyticAir, which keeps the calculated and the measured jumps comparable.
constexpr float kSolRigGravity = 30.0f;
using SolM = SolMoveset;

// A stone strip at y 64 over x0..x1 and z 4..12, the player on it facing +x.
struct SolRig {
    World w;
    Player p;
    SolMoveset sm;
    // Input carries over from tick to tick. Only the three pressed flags are cleared, so a move
    // direction or a held button stays in force until the test changes it.
    SolInput in;

    SolRig(int x0, int x1)
    {
        // A block at y 64 has its top face at 65, which is why the feet start at y 65. The z range
        // is inclusive, so the strip spans 4.0 to 13.0 and the player at 8.5 stands on its middle
        // line.
        for (int x = x0; x <= x1; ++x)
            for (int z = 4; z <= 12; ++z)
                w.setBlock(x, 64, z, BlockId::Stone);
        p.mode = GameMode::Sol;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {0.5f, 65.0f, 8.5f};
        // Yaw 0 is the heading along +x. With it, move {0, 1} runs towards +x and move {1, 0}
        // walks sideways towards +z.
        sm.reset(0.0f);
    }

    // Runs one step and then drops the pressed flags, so a press lasts exactly one tick. A test
    // that wants another press has to set the flag again; held flags survive.
    SolStepOut tick(float dt = kSolRigDt)
    {
        const SolStepOut out = sm.update(p, w, in, dt, kSolRigGravity);
        in.jumpPressed = false;
        in.crouchPressed = false;
        in.attackPressed = false;
        return out;
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

    void settle(int n) { ticks(n); }

    void wall(int x, int, int)
    {
        // The wall takes up the strip's full width and 46 layers, from y 65 to 110, so a player
        // pushing against it can't walk round it.
        for (int y = 65; y <= 110; ++y)
            for (int z = 4; z <= 12; ++z)
                w.setBlock(x, y, z, BlockId::Stone);
    }

    // Only prepares the input; the jump happens in the next tick. The button stays held
    // afterwards, so later presses in a chain need to set just jumpPressed.
    void jump()
    {
        in.jumpHeld = true;
        in.jumpPressed = true;
    }

    // The landing tick's outcome; a default outcome when none lands in time.
    SolStepOut untilLanded(int limit = 600)
    {
        // The limit turns a landing that never comes into a failed check instead of an endless
        // loop; 600 ticks are 10 seconds. It returns right on the landing tick, so the caller's
        // next tick is the first one after touchdown, which is what the jump chains need.
        for (int i = 0; i < limit; ++i) {
            const SolStepOut out = tick();
            if (out.landed)
                return out;
        }
        return SolStepOut{};
    }
};

// Hands out a rig that has already stood for 20 ticks, a third of a second, so that tests start
// from a player at rest on the ground and not from the raw spawn state.
std::unique_ptr<SolRig> newSolRig(int x0 = -80, int x1 = 400)
{
    auto r = std::make_unique<SolRig>(x0, x1);
    r->settle(20);
    return r;
}

bool solNear(float a, float b, float eps)
{
    return std::fabs(a - b) < eps;
}

// Runs for two seconds, jumps once and reports through the references: peak is the height gained
// above the take-off point, air the flight time in seconds, speed the forward speed just before
// the jump, and dist the ground covered in the run-up alone.
void measureRunJump(GameMode mode, float scale, float& peak, float& air, float& speed, float& dist)
{
    SolRig r(-80, 400);
    r.p.mode = mode;
    r.p.size = r.p.modeBodySize();
    auto tick = [&] {
        // The tuning is written again before each step, so that settling, run-up and flight all
        // use the values of this mode and scale.
        r.sm.tuning = solTuningFor(mode, scale);
        return r.tick();
    };
    for (int i = 0; i < 20; ++i)
        tick();
    r.in.move = {0.0f, 1.0f};
    const float x0 = r.p.pos.x;
    for (int i = 0; i < 120; ++i)
        tick();
    speed = r.sm.forwardSpeed;
    dist = r.p.pos.x - x0;
    // The base height has to be read before the launching tick, because that tick already lifts
    // the player.
    const float y0 = r.p.pos.y;
    r.jump();
    tick();
    peak = r.p.pos.y;
    // Counts the ticks after the launching one. A landing on the 45th gives 45 / 60 = 0.75
    // seconds; if none comes, the loop ends with i at 1201 and air reads about 20 seconds.
    int i = 1;
    for (; i <= 1200; ++i) {
        const SolStepOut out = tick();
        peak = std::max(peak, r.p.pos.y);
        if (out.landed)
            break;
    }
    air = static_cast<float>(i) / 60.0f;
    peak -= y0;
}

// The grab pick: the nearest grabbable living entity in reach within the
// horizontal aim cone; an aim without horizontal part accepts every bearing.
int pick(const EntityManager& em, const glm::vec3& chest, const glm::vec3& dir, float reach)
{
    int best = -1;
    float bestD = 0.0f;
    // The result is a position in this list and holds only until the list changes; an update may
    // remove entities and shift the rest.
    const std::vector<Entity>& list = em.entities();
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& e = list[i];
        const int kind = static_cast<int>(e.type);
        // The test works on raw enum values: 149 is refused even if it counts as a mob, while 150
        // and 151 are accepted whether they do or not. Renumbering EntityType would silently
        // change what can be picked.
        const bool grabbable = (isMobType(e.type) && kind != 149) || kind == 150 || kind == 151;
        if (!e.alive || e.heldByPlayer || !grabbable)
            continue;
        // A negative distance means out of reach or outside the aim cone. Zero is a valid hit, so
        // the test below must stay strictly less than zero.
        const float d = grabTargetDistance(chest, dir, e.pos, e.size, reach);
        if (d < 0.0f)
            continue;
        // The strict comparison keeps the lower index when two targets are equally far away.
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

// The last index of a kind, -1 when there is none.
int solLastOf(const EntityManager& em, EntityType type)
{
    const std::vector<Entity>& list = em.entities();
    // The size is cast to int before one is subtracted, so an empty list starts at -1 and skips
    // the loop; in unsigned arithmetic it would wrap to a huge index.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<size_t>(i)].type == type)
            return i;
    return -1;
}

// A floor of stone at y 64 over the inclusive x and z ranges, a manager over it
// and a Sol player standing at `feet`.
struct SolEntityFixture {
    // The world must be declared before the manager that is built over it. Members are destroyed
    // in reverse order, so the manager goes first and never outlives its world.
    World w;
    std::unique_ptr<EntityManager> em;
    Player p;
    Inventory inv;

    SolEntityFixture(int x0, int x1, int z0, int z1, uint32_t seed, const glm::vec3& feet)
    {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                w.setBlock(x, 64, z, BlockId::Stone);
        em = std::make_unique<EntityManager>(w, seed, static_cast<DimId>(0));
        p.mode = GameMode::Sol;
        p.pos = feet;
    }

    void update(double time = 0.0) { update(p, time); }

    // Steps the manager once by the rig's 1/60 second for the given player. The one-argument form
    // passes the fixture's own player.
    void update(Player& who, double time)
    {
        static const std::vector<EntityManager::ActivityAnchor> kNone;
        em->update(who, inv, kSolRigDt, time, false, true, false, kNone, 0.3f);
    }

    // The index isn't checked: -1 would become a huge size_t and read far outside the list.
    // Callers test a looked-up index first, and shouldn't keep the reference across a spawn or an
    // update.
    Entity& at(int i) { return em->mutableEntities()[static_cast<size_t>(i)]; }
};

void solIdentityAndNames()
{
    // The number matters beyond this enum, because the level file stores the game mode as an
    // integer. Moving the value would change what saved levels mean.
    CHECK(static_cast<int>(GameMode::Sol) == 6);
    CHECK(std::strcmp(gmName(GameMode::Sol), "SOL") == 0);
    // The same 27 bounds the loops over all actions here and in the pose test. A new action means
    // raising all three, or it goes unchecked.
    CHECK(static_cast<int>(SolAction::COUNT) == 27);
    CHECK(PlayerController::canBreakInMode(GameMode::Sol, BlockId::Stone, ITEM_NONE));
    const Commands::Suggestion s = Commands::suggest("/gamemode so", 12);
    // The comparison covers the order as well as the content: both mode names start with the typed
    // letters, and the shorter one comes first.
    CHECK(s.options == std::vector<std::string>({"sol", "solquorrin"}));

    for (int a = 0; a < 27; ++a) {
        const auto action = static_cast<SolAction>(a);
        // Each action has to survive the trip to its name and back, which also means that no two
        // actions may share a name.
        CHECK(solActionFromName(solActionName(action)) == action);
    }
    CHECK(solActionFromName("longjump") == SolAction::LongJump);
    // A name that matches no action gives COUNT, one past the last real action, so callers can
    // tell a failed lookup from Idle.
    CHECK(solActionFromName("ground_pound_spin") == SolAction::COUNT);
    CHECK(solActionFromName("pound fall") == SolAction::PoundFall);
    CHECK(solActionFromName("nonsense") == SolAction::COUNT);
    CHECK(solActionAerial(SolAction::TripleJump) && solActionAerial(SolAction::Dive));
    // DiveSlide belongs to the ground although it follows from Dive, which counts as airborne.
    CHECK(!solActionAerial(SolAction::Idle) && !solActionAerial(SolAction::DiveSlide));
    CHECK(solActionOffensive(SolAction::Kick) && solActionOffensive(SolAction::PoundFall));
    CHECK(!solActionOffensive(SolAction::Walk));
}

void solWalkAndJumps()
{
    {
        auto r = newSolRig();
        CHECK(r->sm.action == SolAction::Idle);
        r->in.move = {0.0f, 1.0f};
        r->ticks(120);
        CHECK(r->sm.action == SolAction::Run);
        CHECK(r->sm.forwardSpeed > SolM::kWalkSpeed && r->sm.forwardSpeed <= SolM::kRunSpeed + 0.01f);
        // The yaw is wrapped first so that a heading just short of a full turn counts as close to
        // zero and not as hundreds of degrees off.
        CHECK(std::fabs(solWrap(r->sm.facingYaw)) < 2.0f);
        CHECK(r->p.pos.x > 4.0f);
        // Reversing at full run gives a skid on the very next tick. The same reversal with a jump
        // in that tick becomes the side flip tested at the end of this function.
        r->in.move = {0.0f, -1.0f};
        r->tick();
        CHECK(r->sm.action == SolAction::Skid);
        r->in.move = {0.0f, 0.0f};
        r->ticks(90);
        CHECK(r->sm.action == SolAction::Idle);
        CHECK(std::fabs(r->sm.forwardSpeed) < 0.4f);
    }
    {
        auto r = newSolRig();
        r->in.move = {0.0f, 1.0f};
        r->ticks(90);
        r->jump();
        r->tick();
        CHECK(r->sm.action == SolAction::Jump);
        // Vertical speed is read after the launching tick, where one step of gravity can already
        // have taken 30 / 60 = 0.5 from it. The margin of 0.6 covers that step and little more, so
        // a weaker jump still fails.
        CHECK(r->p.vel.y > SolM::kJump1 - 0.6f);
        r->untilLanded();
        // Pressing in the first tick after touchdown is what moves the chain on from jump to
        // double to triple. The run input stays held throughout.
        r->in.jumpPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::DoubleJump);
        CHECK(r->p.vel.y > SolM::kJump2 - 0.6f);
        r->untilLanded();
        r->in.jumpPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::TripleJump);
        CHECK(r->p.vel.y > SolM::kJump3 - 0.6f);
        r->untilLanded();
        // One second on the ground ends the chain, so the next press is a plain jump again.
        r->ticks(60);
        r->in.jumpPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Jump);
    }
    {
        auto r = newSolRig();
        r->in.move = {0.0f, 1.0f};
        r->ticks(90);
        const float runSpeed = r->sm.forwardSpeed;
        // Crouch and jump together depend on the speed: at a run they make a long jump, from a
        // standstill the backflip in the next block.
        r->in.crouchHeld = true;
        r->jump();
        r->tick();
        CHECK(r->sm.action == SolAction::LongJump);
        // The launch speed is the run speed times the multiplier, cut off at the cap. Taking the
        // smaller of the two keeps the check right whichever of them applies.
        CHECK(r->sm.forwardSpeed >= std::min(runSpeed * SolM::kLongJumpMul, SolM::kLongJumpCap) - 0.01f
              && r->sm.forwardSpeed <= SolM::kLongJumpCap + 0.01f);
        CHECK(r->p.vel.y > SolM::kLongJumpUp - 0.6f);
        const float ljX = r->p.pos.x;
        r->untilLanded();
        CHECK(r->p.pos.x - ljX > 6.0f);
    }
    {
        auto r = newSolRig();
        r->in.crouchHeld = true;
        r->jump();
        r->tick();
        CHECK(r->sm.action == SolAction::Backflip);
        // Forward speed is measured along the facing, so a negative value means travelling
        // backwards without having turned round.
        CHECK(r->sm.forwardSpeed < 0.0f);
        CHECK(r->p.vel.y > SolM::kBackflipUp - 0.6f);
        // A third of a second into the flip the body must have tipped well past horizontal.
        // Backwards is negative pitch; the side flip below shows up as roll instead.
        r->ticks(20);
        CHECK(r->sm.pose().bodyPitchDeg < -100.0f);
    }
    {
        auto r = newSolRig();
        r->in.move = {0.0f, 1.0f};
        r->ticks(60);
        r->in.move = {0.0f, -1.0f};
        r->jump();
        r->tick();
        CHECK(r->sm.action == SolAction::SideFlip);
        CHECK(r->p.vel.y > SolM::kSideFlipUp - 0.6f);
        r->ticks(20);
        CHECK(r->sm.pose().bodyRollDeg > 100.0f);
    }
}

void solDiveAndPound()
{
    {
        auto r = newSolRig();
        r->in.move = {0.0f, 1.0f};
        r->ticks(90);
        const float before = r->sm.forwardSpeed;
        // The attack button makes a dive here only because the player is running. Pressed at a
        // standstill it starts the punch combo.
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Dive);
        CHECK(r->sm.forwardSpeed >= before + SolM::kDiveBoost - 0.01f);
        const SolStepOut land = r->untilLanded();
        CHECK(land.landed && land.landSafe);
        // The landing tick of a dive is itself an attack frame, so impact and block breaking have
        // to be read from the outcome of that one tick.
        CHECK(land.attackFrame && land.breakPower == SolM::kDivePower);
        CHECK(r->sm.action == SolAction::DiveSlide);
        // Jumping during the slide turns it into a rollout. The second rig leaves the slide alone,
        // releases the stick and must come to rest within four seconds.
        r->in.jumpPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Rollout);
        CHECK(r->p.vel.y > SolM::kRolloutUp - 0.6f);
        r->untilLanded();

        auto r2 = newSolRig();
        r2->in.move = {0.0f, 1.0f};
        r2->ticks(90);
        r2->in.attackPressed = true;
        r2->tick();
        r2->untilLanded();
        r2->in.move = {0.0f, 0.0f};
        r2->ticks(240);
        CHECK(r2->sm.action == SolAction::Idle);
    }
    {
        auto r = newSolRig();
        r->jump();
        // The pound needs height, so the press waits until the player is at least 1.5 blocks above
        // the strip.
        r->ticks(19);
        CHECK(r->p.pos.y > 66.5f);
        r->in.crouchPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::PoundSpin);
        // The spin hangs in the air: for these ticks the height must not change although gravity
        // is passed to each step.
        const float frozenY = r->p.pos.y;
        r->ticks(8);
        CHECK(std::fabs(r->p.pos.y - frozenY) < 0.01f);
        CHECK(r->sm.pose().bodyYawDeg > 90.0f);
        // Steps until the spin hands over to the fall, but for 40 ticks at most, so that a spin
        // that never ends fails the next check instead of hanging.
        for (int i = 0; i < 40 && r->sm.action == SolAction::PoundSpin; ++i)
            r->tick();
        CHECK(r->sm.action == SolAction::PoundFall);
        CHECK(r->p.vel.y < -SolM::kPoundFallSpeed + 0.01f);
        const SolStepOut land = r->untilLanded();
        // The whole effect of the pound sits in the landing tick: the impact flag, the break power
        // and the radius as melee reach.
        CHECK(land.poundImpact && land.attackFrame);
        CHECK(land.breakPower == SolM::kPoundPower);
        CHECK(land.meleeReach == SolM::kPoundRadius);
        CHECK(land.landSafe);
        CHECK(r->sm.action == SolAction::PoundLand);
        r->ticks(30);
        CHECK(r->sm.action == SolAction::Idle);
    }
}

void solPunchesAndBlj()
{
    {
        auto r = newSolRig();
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Punch1);
        bool connected = false;
        float power = 0.0f, dmg = 0.0f;
        // The blow lands some ticks after the press, not in the pressing tick, so the loop watches
        // six ticks and keeps the values of the frame that hits.
        for (int i = 0; i < 6; ++i) {
            const SolStepOut out = r->tick();
            if (out.attackFrame) {
                connected = true;
                power = out.breakPower;
                dmg = out.damage;
            }
        }
        CHECK(connected);
        CHECK(power == SolM::kPunchPower);
        CHECK(dmg == SolM::kPunchDamage);
        CHECK(SolM::kPunchPower >= BlockRegistry::get(BlockId::Dirt).hardness);
        CHECK(SolM::kPunchPower >= BlockRegistry::get(BlockId::Planks).hardness);
        // Bedrock's hardness is negative, so a plain test of power >= hardness would hold for it
        // too. Code that breaks blocks has to look at the sign first.
        CHECK(BlockRegistry::get(BlockId::Bedrock).hardness < 0.0f);
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Punch2);
        // A press one tick into the second punch doesn't advance the combo. After six more ticks
        // the same press leads to the kick, so the presses have to be spaced out.
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Punch2);
        r->ticks(6);
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Kick);
        bool kicked = false;
        for (int i = 0; i < 8; ++i) {
            const SolStepOut out = r->tick();
            if (out.attackFrame) {
                kicked = true;
                CHECK(out.breakPower == SolM::kKickPower);
            }
        }
        CHECK(kicked);
        // A one-second pause resets the combo, and the next press is the first punch again.
        r->ticks(60);
        r->in.attackPressed = true;
        r->tick();
        CHECK(r->sm.action == SolAction::Punch1);
    }
    {
        // The player gathers speed backwards, towards -x, so nearly the whole strip lies on that
        // side. On a short strip it would run off the end before the ninth jump.
        auto r = newSolRig(-900, 40);
        r->in.crouchHeld = true;
        r->in.jumpHeld = true;
        r->in.move = {0.0f, -1.0f};
        std::vector<float> speeds;
        bool sawBlj = false;
        for (int i = 0; i < 9; ++i) {
            r->in.jumpPressed = true;
            // The |= form always runs the tick. With a short-circuiting ||, the step would be
            // skipped as soon as one launch had been seen.
            sawBlj |= r->tick().bljLaunch;
            speeds.push_back(r->sm.forwardSpeed);
            r->untilLanded();
        }
        CHECK(sawBlj);
        CHECK(speeds[0] < 0.0f);
        CHECK(speeds[8] < speeds[0]);
        // The speeds are negative, so a smaller number means faster backwards. Equal neighbours
        // are allowed because the speed stops growing at its cap.
        for (size_t i = 1; i < 9; ++i)
            CHECK(speeds[i] <= speeds[i - 1] + 0.001f);
        CHECK(r->sm.bljSpeed() > 60.0f);
        // However fast the player travels backwards, the facing must stay along +x; the gain may
        // not come from turning round.
        CHECK(std::fabs(solWrap(r->sm.facingYaw)) < 5.0f);
        CHECK(r->sm.bljSpeed() <= SolM::kBljSpeedCap + 0.01f);
        CHECK(r->p.pos.x < -60.0f);
    }
}

void solFrameRatesLedgesAndWalls()
{
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 90.0f, 1.0f / 144.0f, 1.0f / 240.0f}) {
        SolRig r(-80, 400);
        for (int i = 0; i < 40; ++i)
            r.tick(dt);
        // Short steps are the hard case for ground contact: at 1/240 second gravity adds 30 / 240
        // = 0.125 to the speed and moves the body only about 0.0005 blocks. One tick reported as
        // airborne would be enough to fail.
        int airborneTicks = 0;
        for (int i = 0; i < 200; ++i) {
            r.tick(dt);
            airborneTicks += r.p.onGround ? 0 : 1;
        }
        CHECK(airborneTicks == 0);
        CHECK(r.sm.action == SolAction::Idle);
        CHECK(std::fabs(r.p.pos.y - 65.0f) < 0.02f);
        r.in.move = {0.0f, 1.0f};
        int walkAir = 0;
        for (int i = 0; i < 200; ++i) {
            r.tick(dt);
            // Walking is held to the same rule, and the action is checked as well, because a
            // single Freefall tick would break off the run.
            walkAir += (!r.p.onGround || r.sm.action == SolAction::Freefall) ? 1 : 0;
        }
        CHECK(walkAir == 0);
        r.jump();
        r.tick(dt);
        CHECK(r.sm.action == SolAction::Jump);
        CHECK(!r.p.onGround);
        bool landed = false;
        // Only the launch uses the varying step. The flight runs on the rig's default one, so the
        // limit is 20 seconds for each rate.
        for (int i = 0; i < 1200 && !landed; ++i)
            landed = r.tick().landed;
        CHECK(landed);
        CHECK(r.p.onGround);
    }

    {
        auto r = newSolRig();
        // Sideways input leads towards +z, where the strip ends at z 13, about 4.5 blocks from the
        // start. Losing the ground there has to turn into a real fall, which the height one second
        // later shows.
        r->in.move = {1.0f, 0.0f};
        bool leftGround = false;
        for (int i = 0; i < 300 && !leftGround; ++i) {
            r->tick();
            leftGround = !r->p.onGround;
        }
        CHECK(leftGround);
        CHECK(r->p.pos.z > 12.0f);
        r->ticks(60);
        CHECK(r->p.pos.y < 64.0f);
    }

    const glm::vec3 west(-1, 0, 0), east(1, 0, 0), north(0, 0, -1), none(0.0f);
    // The arguments are the wall's direction, that of the last kicked wall, the kicks used since
    // leaving the ground and the vertical speed. A kick needs a wall, a free count and a falling
    // player, and may not repeat the last wall; an opposite or a perpendicular one is fine.
    CHECK(SolM::wallKickAllowed(west, none, 0, -4.0f));
    CHECK(!SolM::wallKickAllowed(west, west, 1, -4.0f));
    CHECK(SolM::wallKickAllowed(east, west, 1, -4.0f));
    CHECK(SolM::wallKickAllowed(north, west, 1, -4.0f));
    CHECK(!SolM::wallKickAllowed(west, none, SolM::kWallKicksPerAir, -4.0f));
    CHECK(!SolM::wallKickAllowed(west, none, 0, 6.0f));
    CHECK(!SolM::wallKickAllowed(none, none, 0, -4.0f));

    SolRig r(-80, 400);
    r.wall(10, 4, 12);
    r.p.pos = {8.5f, 65.0f, 8.5f};
    r.settle(20);
    r.in.move = {0.0f, 1.0f};
    r.in.jumpHeld = true;
    int maxKicks = 0;
    float peak = r.p.pos.y;
    for (int i = 0; i < 900; ++i) {
        // Jump is pressed in each of the 900 ticks, the most input a player could give. Even so,
        // one wall may not serve as a ladder: the same wall can't be kicked twice in a row.
        r.in.jumpPressed = true;
        r.tick();
        maxKicks = std::max(maxKicks, r.sm.wallKicks);
        peak = std::max(peak, r.p.pos.y);
    }
    CHECK(maxKicks <= SolM::kWallKicksPerAir);
    CHECK(peak < 74.0f);
    CHECK(r.p.pos.y < 70.0f);

    SolRig r2(-80, 400);
    r2.wall(6, 4, 12);
    r2.wall(10, 4, 12);
    r2.p.pos = {8.5f, 65.0f, 8.5f};
    r2.settle(20);
    r2.in.jumpHeld = true;
    int shaftKicks = 0;
    float shaftPeak = r2.p.pos.y;
    for (int i = 0; i < 900; ++i) {
        r2.in.jumpPressed = true;
        // The walls stand at x 6 and 10, leaving a shaft from 7 to 10. The stick always pushes
        // towards the wall on the player's side of x 8, so it turns round after each crossing and
        // the kicks alternate.
        r2.in.move = {0.0f, r2.p.pos.x > 8.0f ? 1.0f : -1.0f};
        r2.tick();
        shaftKicks = std::max(shaftKicks, r2.sm.wallKicks);
        shaftPeak = std::max(shaftPeak, r2.p.pos.y);
    }
    CHECK(shaftKicks >= 2);
    CHECK(shaftKicks <= SolM::kWallKicksPerAir);
    // Two facing walls must carry the player higher than the single wall did, which ties this run
    // to the peak measured above.
    CHECK(shaftPeak > peak);
}

void solRidingGrabbingAndThrowing()
{
    {
        auto r = newSolRig();
        r->p.riding = true;
        r->tick();
        CHECK(r->p.riding);
        // Parking stops the moveset for a rider: the action becomes Ride and the speed drops to
        // zero. Unparking goes back to Idle, not to whatever ran before.
        r->sm.park(true);
        CHECK(r->sm.action == SolAction::Ride);
        CHECK(r->sm.forwardSpeed == 0.0f);
        const SolPose seat = r->sm.pose();
        CHECK(seat.legRSplayDeg > 20.0f && seat.legLSplayDeg > 20.0f);
        CHECK(seat.bodyLiftY < 0.0f);
        r->sm.park(false);
        CHECK(r->sm.action == SolAction::Idle);
        CHECK(solActionFromName("ride") == SolAction::Ride);
        CHECK(!solActionAerial(SolAction::Ride) && !solActionOffensive(SolAction::Ride));
    }

    // A zero here doesn't mean that the mob can't be held: the cow returns zero and is still
    // grabbed and carried for 90 ticks further down.
    CHECK(mobGrabHoldSeconds(EntityType::Cow) == 0.0f);
    CHECK(mobGrabHoldSeconds(EntityType::Chicken) == 0.0f);
    CHECK(mobGrabHoldSeconds(EntityType::Villager) == 0.0f);
    CHECK(mobGrabHoldSeconds(EntityType::Zombie) == 30.0f);
    CHECK(mobGrabHoldSeconds(EntityType::Blastling) == 30.0f);
    CHECK(mobGrabHoldSeconds(EntityType::Skeleton) == 30.0f);
    CHECK(mobGrabHoldSeconds(EntityType::LegacyOhioMob) == mobGrabHoldSeconds(EntityType::ToskoCube));

    const float leaf = thrownBlockDamage(BlockId::LeavesOak, kThrowRefSpeed);
    const float dirt = thrownBlockDamage(BlockId::Dirt, kThrowRefSpeed);
    const float stone = thrownBlockDamage(BlockId::Stone, kThrowRefSpeed);
    const float obby = thrownBlockDamage(BlockId::Obsidian, kThrowRefSpeed);
    CHECK(leaf < dirt);
    CHECK(dirt < stone);
    CHECK(stone < obby);
    CHECK(leaf > 0.0f);
    CHECK(thrownBlockDamage(BlockId::Wool, kThrowRefSpeed) < dirt);
    CHECK(thrownBlockMass(BlockId::Air) == 0.0f);
    CHECK(thrownBlockDamage(BlockId::Air, 100.0f) == 0.0f);
    // At the reference speed the speed factor is 1, so the damage equals the block's mass. Other
    // speeds scale that figure.
    CHECK(std::fabs(stone - thrownBlockMass(BlockId::Stone)) < 1e-4f);
    float prev = 0.0f;
    for (float speed = 2.0f; speed <= 50.0f; speed += 4.0f) {
        const float d = thrownBlockDamage(BlockId::Stone, speed);
        // The damage may stay level but never drop as the speed rises; it is level where the speed
        // factor is clamped.
        CHECK(d >= prev - 1e-4f);
        prev = d;
    }
    // The speed factor is clamped at both ends, so exact equality is right here. A huge speed hits
    // no harder than the maximum, and a block at zero speed still does the minimum rather than
    // nothing.
    CHECK(thrownBlockDamage(BlockId::Stone, 10000.0f)
          == thrownBlockDamage(BlockId::Stone, kThrowRefSpeed * kThrowScaleMax));
    CHECK(thrownBlockDamage(BlockId::Stone, 0.0f) == thrownBlockDamage(BlockId::Stone, kThrowRefSpeed * kThrowScaleMin));
    CHECK(thrownBlockDamage(BlockId::Stone, 120.0f) > 2.5f * stone);
    CHECK(thrownMobDamage(0.4f, kThrowRefSpeed) < thrownMobDamage(6.0f, kThrowRefSpeed));
    CHECK(thrownMobDamage(1.0f, 40.0f) > thrownMobDamage(1.0f, 10.0f));

    SolEntityFixture f(-6, 6, -6, 6, 80, {0.5f, 65.0f, 0.5f});
    f.em->spawn(EntityType::Cow, {2.5f, 65.0f, 0.5f});
    CHECK(f.at(0).type == EntityType::Cow);
    CHECK(f.em->grabMob(0));
    CHECK(f.at(0).heldByPlayer);
    // A mob that is already held refuses a second grab.
    CHECK(!f.em->grabMob(0));
    const glm::vec3 hands(0.5f, 66.9f, 0.5f);
    for (int i = 0; i < 90; ++i) {
        // The carry call comes before each update, as in a running game. After 90 rounds the cow
        // must be exactly at the hands with no velocity, so neither gravity nor its own movement
        // may have had an effect.
        f.em->carryMob(0, hands, 45.0f);
        f.update();
    }
    CHECK(glm::distance(f.at(0).pos, hands) < 1e-3f);
    CHECK(f.at(0).vel == glm::vec3(0.0f));
    CHECK(f.at(0).alive);
    f.em->releaseMob(0, {20.0f, 4.0f, 0.0f});
    CHECK(!f.at(0).heldByPlayer);
    // Releasing with a velocity makes it a throw and starts thrownTime. The pig below is released
    // with zero velocity, which is a plain putting down and leaves the time at zero.
    CHECK(f.at(0).thrownTime > 0.0f);
    CHECK(f.at(0).vel.x > 19.0f);

    f.em->spawn(EntityType::Pig, {-2.5f, 65.0f, 0.5f});
    f.update();
    // The index is looked up only after the update, since an update can remove entities and move
    // the later ones.
    const int pigIdx = solLastOf(*f.em, EntityType::Pig);
    CHECK(pigIdx >= 0);
    if (pigIdx >= 0) {
        CHECK(f.em->grabMob(pigIdx));
        f.em->releaseMob(pigIdx, glm::vec3(0.0f));
        CHECK(!f.at(pigIdx).heldByPlayer && f.at(pigIdx).thrownTime == 0.0f);
    }
    f.em->spawn(EntityType::Zombie, {3.5f, 65.0f, 0.5f});
    f.update();
    const int zIdx = solLastOf(*f.em, EntityType::Zombie);
    CHECK(zIdx >= 0);
    if (zIdx >= 0) {
        CHECK(f.em->grabMob(zIdx));
        f.em->releaseMob(zIdx, glm::vec3(0.0f));
        CHECK(f.at(zIdx).angry);
    }

    // The id is copied out of the returned entity at once. It stays with the bird while its list
    // position may change, which the next steps bring about on purpose.
    const uint32_t birdId = f.em->spawn(EntityType::Bird, {1.5f, 65.0f, 0.5f}).netId;
    const int birdOldIdx = f.em->indexOfNetId(birdId);
    CHECK(birdId != 0 && birdOldIdx > 0);
    CHECK(f.em->grabMob(birdOldIdx));
    // Killing the entity at index 0 makes the update remove it and shift the bird to a new index.
    // Carrying and releasing by id must still reach the bird, where the old index no longer would.
    f.at(0).alive = false;
    f.update(2.0);
    const int birdNewIdx = f.em->indexOfNetId(birdId);
    CHECK(birdNewIdx >= 0 && birdNewIdx != birdOldIdx);
    const glm::vec3 perch(4.5f, 68.0f, -1.0f);
    CHECK(f.em->carryMobByNetId(birdId, perch, 90.0f));
    if (birdNewIdx >= 0) {
        CHECK(glm::distance(f.at(birdNewIdx).pos, perch) < 1e-3f);
        CHECK(f.at(birdNewIdx).heldByPlayer);
    }
    CHECK(f.em->releaseMobByNetId(birdId, glm::vec3(0.0f)));
    if (birdNewIdx >= 0)
        CHECK(!f.at(birdNewIdx).heldByPlayer);
}

// Health a cow at the strip's middle loses to one block thrown at 34 blocks a second.
float solThrownBlockLoss(SolEntityFixture& f, Player& thrower, BlockId block)
{
    f.em->spawn(EntityType::Cow, {0.5f, 65.0f, 0.5f});
    f.update(thrower, 0.0);
    const int cowIdx = solLastOf(*f.em, EntityType::Cow);
    CHECK(cowIdx >= 0);
    if (cowIdx < 0)
        return 0.0f;
    // The cow is followed by id because the thrown block joins the same list and either may be
    // removed on the way.
    const uint32_t cowId = f.at(cowIdx).netId;
    const float before = f.at(cowIdx).health;
    // The block starts 13 blocks west of the cow. At 34 blocks a second that takes about 0.38
    // seconds, or 23 ticks, so the 90 ticks below leave ample time for the hit.
    f.em->spawnThrownBlock({-12.5f, 65.9f, 0.5f}, {34.0f, 0.0f, 0.0f}, block, 0);
    for (int i = 0; i < 90; ++i)
        f.update(thrower, 0.0);
    const int now = f.em->indexOfNetId(cowId);
    // A cow that has vanished counts as having lost all the health it had; otherwise the health
    // still left is subtracted.
    return now < 0 ? before : before - f.at(now).health;
}

void solThrownBlocksHitAMob()
{
    SolEntityFixture stoneThrow(-20, 20, -6, 6, 81, {-14.5f, 65.0f, 0.5f});
    const float lost = solThrownBlockLoss(stoneThrow, stoneThrow.p, BlockId::Stone);
    CHECK(lost > 0.0f);
    CHECK(lost <= thrownBlockDamage(BlockId::Stone, 34.0f) + 0.01f);
    CHECK(lost > thrownBlockDamage(BlockId::LeavesOak, 34.0f));
    SolEntityFixture leafThrow(-20, 20, -6, 6, 82, {-14.5f, 65.0f, 0.5f});
    const float lost2 = solThrownBlockLoss(leafThrow, stoneThrow.p, BlockId::LeavesOak);
    CHECK(lost2 > 0.0f);
    CHECK(lost2 < lost);
}

// Height of a plain jump by v * v / (2g), with both the launch speed and gravity scaled by the
// tuning. No stepping is involved, so the result depends on the tuning alone.
float solApex(GameMode mode, float scale)
{
    const SolTuning t = solTuningFor(mode, scale);
    const float v = SolM::kJump1 * t.jump;
    return v * v / (2.0f * kSolRigGravity * t.gravity);
}

// Time up and down again by 2v / g, for a flight that ends at the height where it began.
float solAnalyticAir(GameMode mode, float scale)
{
    const SolTuning t = solTuningFor(mode, scale);
    return 2.0f * SolM::kJump1 * t.jump / (kSolRigGravity * t.gravity);
}

void solQuorrinTuningAndJumps()
{
    CHECK(std::strcmp(gmName(GameMode::SolQuorrin), "SOL QUORRIN") == 0);
    CHECK(PlayerController::canBreakInMode(GameMode::SolQuorrin, BlockId::Stone, ITEM_NONE));
    CHECK(Commands::suggest("/gamemode solqu", 16).options == std::vector<std::string>({"solquorrin"}));

    const SolTuning plain = solTuningFor(GameMode::Sol, 1.0f);
    CHECK(plain.speed == 1.0f && plain.jump == 1.0f);
    CHECK(plain.gravity == 1.0f && plain.size == 1.0f);
    const SolTuning tiny = solTuningFor(GameMode::SolQuorrin, 0.5f);
    CHECK(tiny.size == 0.5f);
    CHECK(tiny.speed == 0.5f);
    // Height grows with the square of the launch speed, so the square root makes the jump shrink
    // in step with the body: at scale 0.5 the speed factor is about 0.707 and the height factor
    // 0.5, before the lower gravity adds to it.
    CHECK(std::fabs(tiny.jump - std::sqrt(0.5f)) < 1e-5f);
    CHECK(tiny.gravity == kSolQuorrinGravity && tiny.gravity < 1.0f);
    CHECK(solTuningFor(GameMode::DaloQuorrin, 0.5f).gravity == 1.0f);

    const float solAirA = solAnalyticAir(GameMode::Sol, 1.0f);
    const float altAirA = solAnalyticAir(GameMode::SolQuorrin, 0.5f);
    // The base jump speed cancels out, leaving about 0.707 divided by the gravity factor. The two
    // bounds therefore hold that factor between roughly 0.32 and 0.5.
    CHECK(altAirA > 1.4f * solAirA);
    CHECK(altAirA < 2.2f * solAirA);
    CHECK(solApex(GameMode::SolQuorrin, 0.5f) > 0.8f * solApex(GameMode::Sol, 1.0f));
    // Heights are compared in body lengths, 0.9 blocks against 1.8: the small player must jump at
    // least one and a half times as high for its size.
    CHECK(solApex(GameMode::SolQuorrin, 0.5f) / 0.9f > solApex(GameMode::Sol, 1.0f) / 1.8f * 1.5f);

    float solPeak = 0, solAir = 0, solSpeed = 0, solDist = 0;
    float altPeak = 0, altAir = 0, altSpeed = 0, altDist = 0;
    // The same comparison on stepped jumps. Its limits are a little looser than the calculated
    // ones, for example 1.35 instead of 1.4 for the air time.
    measureRunJump(GameMode::Sol, 1.0f, solPeak, solAir, solSpeed, solDist);
    measureRunJump(GameMode::SolQuorrin, 0.5f, altPeak, altAir, altSpeed, altDist);
    CHECK(solAir > 0.4f && altAir > 0.4f);
    CHECK(altAir > 1.35f * solAir);
    CHECK(altSpeed < 0.75f * solSpeed);
    CHECK(altDist < solDist);
    CHECK(altPeak > 0.75f * solPeak);
    CHECK(altPeak / 0.9f > solPeak / 1.8f * 1.4f);
}

void solCameraAndPoses()
{
    using Cam = SolM::CamState;
    Cam c = SolM::stepCamera(Cam{0.0f, 90.0f, 0.0f}, 0.0f, 0.0f, true, kSolRigDt);
    // The pitch is clamped in a single step even while the camera is held, so an out-of-range
    // start value can't last.
    CHECK(c.pitchDeg == SolM::kCamPitchMax);
    c.pitchDeg = -180.0f;
    c = SolM::stepCamera(c, 0.0f, 0.0f, true, kSolRigDt);
    CHECK(c.pitchDeg == SolM::kCamPitchMin);

    // While the camera is held it neither drifts nor builds up idle time, even with the player
    // moving in another direction for five seconds.
    Cam held{20.0f, -13.0f, 0.0f};
    for (int i = 0; i < 300; ++i)
        held = SolM::stepCamera(held, 200.0f, 8.0f, true, kSolRigDt);
    CHECK(std::fabs(solWrap(held.yawDeg - 20.0f)) < 1e-3f && held.idleSeconds == 0.0f);
    Cam drift{20.0f, -13.0f, 0.0f};
    // Half a second without camera input isn't enough for any drift. Only the longer run after it
    // swings the view to the heading of 110 degrees.
    for (int i = 0; i < 30; ++i)
        drift = SolM::stepCamera(drift, 110.0f, 8.0f, false, kSolRigDt);
    CHECK(solNear(drift.yawDeg, 20.0f, 1e-3f));
    for (int i = 0; i < 400; ++i)
        drift = SolM::stepCamera(drift, 110.0f, 8.0f, false, kSolRigDt);
    CHECK(solNear(drift.yawDeg, 110.0f, 1.0f));
    Cam still{20.0f, -13.0f, 0.0f};
    // Without speed the view stays put however long it is left alone, so idle time by itself isn't
    // enough.
    for (int i = 0; i < 600; ++i)
        still = SolM::stepCamera(still, 110.0f, 0.0f, false, kSolRigDt);
    CHECK(solNear(still.yawDeg, 20.0f, 1e-3f));

    for (int a = 0; a < 27; ++a) {
        const SolPose q = SolM::poseFor(static_cast<SolAction>(a), 0.12f, 7.0f, 1.7f, 210.0f);
        // The pose fields are listed by hand. A field added to SolPose stays unchecked until it's
        // added here and the array size is raised.
        const float values[14] = {q.bodyPitchDeg, q.bodyRollDeg,  q.bodyYawDeg,   q.bodyLiftY,   q.headPitchDeg,
                                  q.headYawDeg,   q.armRPitchDeg, q.armLPitchDeg, q.armRSplayDeg, q.armLSplayDeg,
                                  q.legRPitchDeg, q.legLPitchDeg, q.legRSplayDeg, q.legLSplayDeg};
        for (float v : values)
            CHECK(std::isfinite(v));
        CHECK(std::fabs(q.bodyLiftY) < 1.0f);
    }
    const SolPose idle = SolM::poseFor(SolAction::Idle, 0.0f, 0.0f, 0.0f, 0.0f);
    const SolPose dive = SolM::poseFor(SolAction::Dive, 0.1f, 12.0f, 0.0f, 0.0f);
    const SolPose lj = SolM::poseFor(SolAction::LongJump, 0.1f, 18.0f, 0.0f, 0.0f);
    const SolPose pound = SolM::poseFor(SolAction::PoundFall, 0.1f, 0.0f, 0.0f, 0.0f);
    CHECK(dive.bodyPitchDeg > 60.0f && lj.bodyPitchDeg > 40.0f);
    CHECK(dive.armRPitchDeg > 150.0f);
    CHECK(pound.legRPitchDeg > 80.0f);
    CHECK(idle.bodyPitchDeg == 0.0f);
}

void solBodyPoints()
{
    using Skin = PlayerSkinRenderer;
    const glm::vec3 origin(0.0f), unit(1.0f);
    const SolPose zero{};
    SolPose over{};
    over.bodyPitchDeg = 180.0f;
    const glm::vec3 headFlat = glm::vec3(Skin::poseRootMatrix(origin, 0.0f, unit, zero) * glm::vec4(0, 1.6f, 0, 1));
    const glm::vec3 headOver = glm::vec3(Skin::poseRootMatrix(origin, 0.0f, unit, over) * glm::vec4(0, 1.6f, 0, 1));
    CHECK(headFlat.y > 1.5f);
    CHECK(headOver.y < 0.2f);
    // Half a turn mirrors a point's height about the pivot: a head at 1.6 over a pivot at 0.85
    // would end at 2 * 0.85 - 1.6 = 0.1. A rotation about the feet would put it below the ground
    // instead.
    CHECK(std::fabs(headOver.y - (2.0f * Skin::kSolBodyPivotY - headFlat.y)) < 1e-3f);

    auto hand = [](float yaw, const glm::vec3& scale, const SolPose& pose) {
        // GLM stores matrices by column, so element 3 is the translation, which is the hand's
        // position in the world.
        return glm::vec3(Skin::worldHandMatrix(glm::vec3(0.0f), yaw, scale, pose, PlayerSkin::Model::Classic)[3]);
    };
    const glm::vec3 shoulder =
        glm::vec3(Skin::poseRootMatrix(origin, 0.0f, unit, zero) * glm::vec4(0, 1.35f, 0, 1));
    const glm::vec3 hp = hand(0.0f, unit, zero);
    CHECK(hp.y < shoulder.y - 0.4f);
    CHECK(hp.y > 0.4f && hp.y < 1.2f);
    // At yaw 0 the player looks along +x, so the right hand lies on the +z side. Turned by 90
    // degrees it must move to -x at the same height.
    CHECK(hp.z > 0.15f);
    CHECK(std::fabs(hp.x) < 0.25f);
    const glm::vec3 turned = hand(90.0f, unit, zero);
    CHECK(turned.x < -0.15f);
    CHECK(std::fabs(turned.y - hp.y) < 1e-4f);
    SolPose reach{};
    reach.armRPitchDeg = 90.0f;
    const glm::vec3 out = hand(0.0f, unit, reach);
    CHECK(out.x > hp.x + 0.3f);
    CHECK(out.y > hp.y + 0.3f);
    const glm::vec3 tiny = hand(0.0f, glm::vec3(0.5f), zero);
    // Scaling starts at the feet, so half the size puts the hand at exactly half the height.
    CHECK(std::fabs(tiny.y - 0.5f * hp.y) < 1e-4f);
    CHECK(tiny.z > 0.0f && tiny.z < hp.z);

    const glm::vec3 big = Skin::carriedBlockCenter(origin, 1.0f);
    const glm::vec3 small = Skin::carriedBlockCenter(origin, 0.5f);
    // The centre minus half the block's size is its underside, which must clear a head at 1.8, or
    // at 0.9 for the half-size player. The block keeps its full size in both cases.
    CHECK(big.y - Skin::kCarriedBlockSize * 0.5f >= 1.8f);
    CHECK(small.y - Skin::kCarriedBlockSize * 0.5f >= 0.9f);
    CHECK(small.y < big.y);
    CHECK(big.x == 0.0f && big.z == 0.0f);
    const glm::vec3 moved = Skin::carriedBlockCenter({5.0f, 70.0f, -3.0f}, 1.0f);
    CHECK(std::fabs(moved.x - 5.0f) < 1e-5f && std::fabs(moved.z + 3.0f) < 1e-5f);
    // Apart from the move to the new feet position nothing may change, so the height above the
    // feet is the same as at the origin.
    CHECK(std::fabs((moved.y - 70.0f) - big.y) < 1e-4f);

    const float sword = Skin::handItemSize(items::IronSword);
    const float pick = Skin::handItemSize(items::IronPickaxe);
    const float block = Skin::handItemSize(1);
    const float food = Skin::handItemSize(items::GoldenApple);
    CHECK(sword > block);
    CHECK(pick > block);
    CHECK(sword == pick);
    CHECK(sword > food);
    CHECK(food > 0.9f * block);
    CHECK(block == Skin::kHandBlockSize);
    CHECK(sword == Skin::kHandToolSize);
    CHECK(sword > 0.6f && sword < 1.3f);
    // Shields and portal guns aren't tools like the sword, but they have to use the same held
    // size.
    CHECK(Skin::handItemSize(items::Shield) == sword);
    CHECK(Skin::handItemSize(items::PortalGun) == sword);
    CHECK(Skin::handItemSize(items::JorvsPortalGun) == sword);
}

void solGrabTargeting()
{
    SolEntityFixture f(-4, 20, -4, 4, 96, {0.5f, 65.0f, 0.5f});
    const glm::vec3 chest = f.p.pos + glm::vec3(0.0f, 1.35f, 0.0f);
    const glm::vec3 ahead(1, 0, 0), behind(-1, 0, 0);
    f.em->spawn(EntityType::Chicken, {2.5f, 65.0f, 0.5f});
    f.em->spawn(EntityType::Cow, {-2.2f, 65.0f, 0.5f});
    f.update();

    const int front = pick(*f.em, chest, ahead, SolM::kGrabReach);
    CHECK(front >= 0);
    if (front >= 0) {
        CHECK(f.at(front).type == EntityType::Chicken);
        // The chicken's top is below chest height, so a level ray passes over it. That is why the
        // raycast below must miss while the grab pick, which goes by bearing, still finds it.
        CHECK(f.at(front).pos.y + f.at(front).size.y < chest.y);
    }
    CHECK(raycastEntities(f.em->entities(), chest, ahead, SolM::kGrabReach) < 0);
    CHECK(pick(*f.em, chest, ahead, 1.0f) == -1);
    const int back = pick(*f.em, chest, behind, SolM::kGrabReach);
    CHECK(back != front);
    CHECK(back >= 0 && f.at(back).type == EntityType::Cow);
    // An aim straight up has no horizontal part, so the cone drops out and a mob in reach on any
    // side will do.
    CHECK(pick(*f.em, chest, {0, 1, 0}, SolM::kGrabReach) >= 0);

    CHECK(grabTargetDistance(chest, ahead, {0.5f, 65.0f, 8.0f}, glm::vec3(0.6f), SolM::kGrabReach) < 0.0f);
    CHECK(grabTargetDistance(chest, ahead, {2.0f, 65.0f, 0.5f}, {0.4f, 0.7f, 0.4f}, SolM::kGrabReach) > 0.0f);
    // The target is 2.5 blocks ahead and 3.5 to the side, about 54 degrees off the aim. It counts
    // only because birds come with a reach and an aim cone of their own.
    CHECK(grabTargetDistance(chest, ahead, {3.0f, 67.0f, 4.0f}, mobDef(EntityType::Bird).size,
                             mobGrabReach(EntityType::Bird, SolM::kGrabReach), mobGrabAimCos(EntityType::Bird))
          > 0.0f);

    if (front >= 0) {
        CHECK(f.em->grabMob(front));
        CHECK(f.at(front).heldByPlayer);
        // A held mob drops out of the pick, so the same aim can't choose it again.
        CHECK(pick(*f.em, chest, ahead, SolM::kGrabReach) != front);
    }
    CHECK(mobGrabHoldSeconds(EntityType::Bird) == 0.0f);
}

void solBirdLift()
{
    auto r = newSolRig();
    const float ground = r->p.pos.y;
    r->sm.holdBird();
    CHECK(r->sm.birdLiftLeft == SolM::kBirdLiftTime);
    r->in.jumpHeld = true;
    // Holding jump spends the lift time: after one second some is left, and five seconds later it
    // must be used up completely.
    r->ticks(60);
    const float afterOneSecond = r->p.pos.y;
    CHECK(afterOneSecond > ground + 4.0f);
    CHECK(r->sm.action == SolAction::BirdLift);
    CHECK(r->sm.birdLiftLeft < SolM::kBirdLiftTime);
    r->ticks(300);
    const float apex = r->p.pos.y;
    CHECK(r->sm.birdLiftLeft == 0.0f);
    CHECK(apex > afterOneSecond);
    CHECK(apex > ground + 25.0f);

    float worstDrop = 0.0f;
    SolStepOut land{};
    for (int i = 0; i < 3000 && !land.landed; ++i) {
        const float before = r->p.pos.y;
        land = r->tick();
        // The drop within one tick times 60 is the fall speed in blocks a second; 0.05 blocks a
        // tick would be 3. Keeping the worst value catches even a single tick faster than the
        // glide limit.
        worstDrop = std::max(worstDrop, (before - r->p.pos.y) * 60.0f);
    }
    CHECK(r->sm.action != SolAction::BirdLift);
    CHECK(worstDrop <= SolM::kBirdGlideFall + 0.2f);
    CHECK(land.landed);
    CHECK(land.landSafe);
    CHECK(std::fabs(r->p.pos.y - ground) < 0.2f);

    r->sm.releaseBird();
    // The button is let go and pressed afresh to start a normal jump, then held again. With the
    // bird released, holding must no longer lift, so the player stays below an ordinary jump's
    // height.
    r->in.jumpHeld = false;
    r->in.jumpPressed = true;
    r->tick();
    r->in.jumpHeld = true;
    float freeTop = r->p.pos.y;
    for (int i = 0; i < 200; ++i) {
        r->tick();
        freeTop = std::max(freeTop, r->p.pos.y);
    }
    CHECK(freeTop < ground + 3.0f);
    CHECK(r->p.onGround);
    r->sm.holdBird();
    // Taking the bird again refills the lift time completely, even though the last hold had used
    // it all up.
    CHECK(r->sm.birdLiftLeft == SolM::kBirdLiftTime);

    auto high = newSolRig();
    // Jump is never pressed here, so the way down shows that the glide needs no input. The long
    // limit of 4000 ticks allows for a slow fall from 40 blocks.
    high->p.pos.y += 40.0f;
    high->sm.holdBird();
    const SolStepOut glide = high->untilLanded(4000);
    CHECK(glide.landed && glide.landSafe);
    // Both actions are accepted because the landing tick may or may not have switched to Idle
    // already.
    CHECK(high->sm.action == SolAction::BirdGlide || high->sm.action == SolAction::Idle);
}

void solLivesInTheLevelFile()
{
    // A folder of this run's own: a fixed name in the shared temporary folder
    // may be held by another run or another user.
    const ScratchFolder scratch("tevak2_sol_level");
    const std::string path = scratch.path + "/level.dat";
    LevelData out;
    out.gamemode = static_cast<int>(GameMode::Sol);
    // The values differ from the defaults of 4 and 0, so a load that skipped these fields would be
    // noticed.
    out.solLives = 7;
    out.solKills = 3;
    CHECK(saveLevel(path, out));
    LevelData back;
    CHECK(loadLevel(path, back));
    CHECK(back.valid);
    CHECK(back.gamemode == static_cast<int>(GameMode::Sol));
    CHECK(back.solLives == 7);
    CHECK(back.solKills == 3);
    const LevelData fresh;
    CHECK(fresh.solLives == 4 && fresh.solKills == 0);
}

} // namespace

void testSolMode()
{
    selftest::describe("sol mode: platformer moveset, camera, lives");
    // Both registries must be filled before the first case, which goes on to look up hardness,
    // masses and item sizes. The cases build their own worlds and players, so apart from this
    // setup they don't depend on each other.
    BlockRegistry::init();
    ItemRegistry::init();
    solIdentityAndNames();
    solWalkAndJumps();
    solDiveAndPound();
    solPunchesAndBlj();
    solFrameRatesLedgesAndWalls();
    solRidingGrabbingAndThrowing();
    solThrownBlocksHitAMob();
    solQuorrinTuningAndJumps();
    solCameraAndPoses();
    solBodyPoints();
    solGrabTargeting();
    solBirdLift();
    solLivesInTheLevelFile();
}

} // namespace tevak2
