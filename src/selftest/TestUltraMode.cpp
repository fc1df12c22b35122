// The Ultra mode: its name and completion, the weapon kit's loadouts and fire
// events, the action, rank and style vocabulary, the parry cone, Ultra
// invulnerability, and the moveset stepped on a flat stone strip.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/World.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Sixty steps make one second, so settle(90) stands for 1.5 seconds of movement.
constexpr float kUltraRigDt = 1.0f / 60.0f;
constexpr float kUltraRigGravity = 30.0f;

// A stone strip at y 64 over x -80..400 and z 4..12, a player on it facing +x.
struct UltraRig {
    World w;
    Player p;
    UltraMoveset sm;
    UltraInput in;

    UltraRig()
    {
        for (int x = -80; x <= 400; ++x)
            for (int z = 4; z <= 12; ++z)
                w.setBlock(x, 64, z, BlockId::Stone);
        p.mode = GameMode::Ultra;
        p.size = {0.6f, 1.8f, 0.6f};
        // A block at y 64 fills 64 to 65, so 65.0 is the surface of the strip, and z 8.5 is the
        // middle of its width.
        p.pos = {0.5f, 65.0f, 8.5f};
        p.camera.yaw = 0.0f;
        sm.reset();
        in.cameraYawDeg = 0.0f;
    }

    UltraStepOut step()
    {
        const UltraStepOut out = sm.update(p, w, in, kUltraRigDt, kUltraRigGravity);
        // The pressed flags mean "went down in this step", so they are cleared after one use. The
        // held flags and the move vector stay as they are until a test changes them, which lets a
        // test press once and then call settle.
        in.jumpPressed = false;
        in.crouchPressed = false;
        in.dashPressed = false;
        in.punchPressed = false;
        in.whiplashPressed = false;
        return out;
    }

    void settle(int steps)
    {
        for (int i = 0; i < steps; ++i)
            step();
    }

    // Horizontal speed only, so that jumping and falling do not count toward it.
    float speed() const { return std::hypot(p.vel.x, p.vel.z); }
};

// The rig in use goes first, then a new one is built and settled.
void renewUltraRig(std::unique_ptr<UltraRig>& r)
{
    r.reset();
    r = std::make_unique<UltraRig>();
    // A third of a second for the player to come to rest on the strip. The tests count on starting
    // from there, and checkUltraRunSlideDash confirms that the action is then Idle.
    r->settle(20);
}

bool ultraHas(const std::vector<UltraFireEvent>& events, UltraFireKind kind)
{
    for (const UltraFireEvent& e : events)
        if (e.kind == kind)
            return true;
    return false;
}

// Everything except the time step keeps its default, so each case sets only the inputs it is
// about.
UltraArsenalInput ultraArsenalInput(float dt)
{
    UltraArsenalInput in;
    in.dt = dt;
    return in;
}

void checkUltraModeFacts()
{
    CHECK(std::strcmp(gmName(GameMode::Ultra), "ULTRA") == 0);
    // The number is pinned along with the name, so putting another mode in front of this one shows
    // up here.
    CHECK(static_cast<int>(GameMode::Ultra) == 8);
    CHECK(gmIsUltra(GameMode::Ultra) && gmHasMoveset(GameMode::Ultra));
    CHECK(UltraMoveset::kRunSpeed > UltraMoveset::kWalkSpeed);
    CHECK(UltraMoveset::kSlideMin < UltraMoveset::kSlideCap);
    CHECK(UltraMoveset::kDashCharges > 0);
    CHECK(UltraMoveset::kLongJumpSpeed > UltraMoveset::kRunSpeed);
    // The thresholds must rise strictly, because checkUltraVocabulary expects each one to give its
    // own rank, and two equal thresholds could not do that.
    CHECK(UltraMoveset::kRankD < UltraMoveset::kRankC && UltraMoveset::kRankC < UltraMoveset::kRankB &&
          UltraMoveset::kRankB < UltraMoveset::kRankA && UltraMoveset::kRankA < UltraMoveset::kRankS &&
          UltraMoveset::kRankS < UltraMoveset::kRankSS && UltraMoveset::kRankSS < UltraMoveset::kRankSSS &&
          UltraMoveset::kRankSSS < UltraMoveset::kRankU);
    CHECK(PlayerController::canBreakInMode(GameMode::Ultra, BlockId::Stone, ITEM_NONE));
    // 12 is the length of the typed text, and its last two letters must leave exactly one option.
    const Commands::Suggestion s = Commands::suggest("/gamemode ul", 12);
    CHECK(s.options.size() == 1 && s.options[0] == "ultra");
    CHECK(ultraWeaponLoadoutCount() == 24);
}

void checkUltraLoadoutNames()
{
    UltraArsenal a;
    // A set drops duplicates, so two weapons that share a slot name and a display name lower the
    // count and fail the check at the end. Five slots with three variants give 15 names; the other
    // 9 come from three slots that have an alternate form.
    std::set<std::string> names;
    for (int slot = 0; slot < kUltraWeaponSlots; ++slot) {
        const auto s = static_cast<UltraWeaponSlot>(slot);
        const int forms = ultraWeaponHasAlternate(s) ? 2 : 1;
        for (int form = 0; form < forms; ++form)
            for (int variant = 0; variant < 3; ++variant) {
                a.debugSetSlot(slot, variant, static_cast<UltraWeaponForm>(form));
                names.insert(std::string(ultraWeaponSlotName(s)) + "/" + a.displayName());
            }
    }
    CHECK(names.size() == 24);
}

// Each case builds its own arsenal, so charge or ammunition left by one case cannot reach the
// next. The event is looked up in the list returned by a single update, and events from earlier
// updates in a case are dropped.
void checkUltraFireEvents()
{
    {
        UltraArsenal a;
        UltraArsenalInput in = ultraArsenalInput(0.05f);
        in.primaryHeld = true;
        in.primaryPressed = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Revolver));
    }
    {
        UltraArsenal a;
        a.debugSetSlot(0, 0, UltraWeaponForm::Alternate);
        UltraArsenalInput in = ultraArsenalInput(0.05f);
        in.altHeld = true;
        // Eleven updates of 0.05 s hold the button for 0.55 s. The beam is then expected from the
        // update that sees the release, not from the holding.
        for (int i = 0; i < 11; ++i)
            a.update(in);
        in.altHeld = false;
        in.altReleased = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::PiercerBeam));
    }
    {
        UltraArsenal a;
        a.debugSetSlot(0, 1, UltraWeaponForm::Standard);
        UltraArsenalInput in = ultraArsenalInput(0.016f);
        in.altPressed = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Coin));
        // The event alone does not show that a coin was used up, so the count is checked as well.
        CHECK(a.coins() == UltraArsenal::kCoinCapacity - 1);
    }
    {
        UltraArsenal a;
        a.debugSetSlot(1, 2, UltraWeaponForm::Standard);
        UltraArsenalInput in = ultraArsenalInput(0.05f);
        in.altHeld = true;
        // Chainsaw is expected twice in this case: on the first update with the button held, and
        // again on release, after nine held updates or 0.45 s.
        CHECK(ultraHas(a.update(in), UltraFireKind::Chainsaw));
        for (int i = 0; i < 8; ++i)
            a.update(in);
        in.altHeld = false;
        in.altReleased = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Chainsaw));
    }
    {
        UltraArsenal a;
        a.debugSetSlot(1, 1, UltraWeaponForm::Alternate);
        UltraArsenalInput in = ultraArsenalInput(0.05f);
        // This is the one case that supplies a speed. The primary button is held for 0.55 s, and
        // the event must come with its release.
        in.speed = 20.0f;
        in.primaryHeld = true;
        for (int i = 0; i < 11; ++i)
            a.update(in);
        in.primaryHeld = false;
        in.primaryReleased = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Jackhammer));
    }
    {
        UltraArsenal a;
        a.debugSetSlot(2, 0, UltraWeaponForm::Alternate);
        UltraArsenalInput in = ultraArsenalInput(0.016f);
        in.primaryHeld = true;
        in.primaryPressed = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Sawblade));
        in = ultraArsenalInput(0.016f);
        // The input was rebuilt just above, so the primary button is up again and the Magnet can
        // only come from this press. The arsenal is the same one, so having just fired a Sawblade
        // must not hold the Magnet back.
        in.altPressed = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::Magnet));
    }
    const char* railNames[3] = {"ELECTRIC RAIL", "SCREWDRIVER", "MALICIOUS RAIL"};
    for (int v = 0; v < 3; ++v) {
        UltraArsenal a;
        a.debugSetSlot(3, v, UltraWeaponForm::Standard);
        UltraArsenalInput in = ultraArsenalInput(0.016f);
        in.primaryPressed = true;
        // The three rail kinds must be consecutive: variants 0, 1 and 2 give 13, 14 and 15. The
        // names in railNames follow the same order, so a kind inserted before them breaks both
        // halves of the check.
        const auto kind = static_cast<UltraFireKind>(13 + v);
        CHECK(ultraHas(a.update(in), kind) && std::strcmp(ultraFireKindName(kind), railNames[v]) == 0);
        // A new arsenal fires on its first update, so the rail starts ready, and the shot must
        // bring its readiness down to nearly zero.
        CHECK(a.railReady() < 0.01f);
    }
    {
        UltraArsenal a;
        a.debugSetSlot(4, 0, UltraWeaponForm::Standard);
        UltraArsenalInput in = ultraArsenalInput(0.016f);
        in.altPressed = true;
        CHECK(ultraHas(a.update(in), UltraFireKind::FreezeRockets));
        // The event belongs to one update, while this is state that the arsenal keeps afterwards,
        // so both are checked.
        CHECK(a.rocketsFrozen());
    }
}

void checkUltraVocabulary()
{
    // COUNT is both the end of this loop and the answer for an unknown name. An action whose name
    // cannot be read back therefore yields COUNT, which never equals the action under test.
    for (int i = 0; i < static_cast<int>(UltraAction::COUNT); ++i) {
        const auto a = static_cast<UltraAction>(i);
        CHECK(ultraActionFromName(ultraActionName(a)) == a);
    }
    CHECK(ultraActionFromName("walljump") == UltraAction::WallJump);
    CHECK(ultraActionFromName("wall_jump") == UltraAction::WallJump);
    CHECK(ultraActionFromName("nonsense") == UltraAction::COUNT);
    CHECK(ultraActionAerial(UltraAction::Slam));
    CHECK(ultraActionAerial(UltraAction::Dash));
    CHECK(!ultraActionAerial(UltraAction::Idle));
    CHECK(!ultraActionAerial(UltraAction::Slide));
    CHECK(ultraActionOffensive(UltraAction::Punch));
    CHECK(ultraActionOffensive(UltraAction::Parry));
    CHECK(!ultraActionOffensive(UltraAction::Walk));

    CHECK(ultraRankFromStyle(0.0f) == UltraRank::None);
    struct RankRow {
        float style;
        UltraRank rank;
    };
    // Each threshold belongs to the rank it opens: a style of exactly kRankD is already D. The
    // check after the loop covers the other side, where 0.01 below kRankU is still SSS.
    const RankRow ranks[] = {
        {UltraMoveset::kRankD, UltraRank::D},     {UltraMoveset::kRankC, UltraRank::C},
        {UltraMoveset::kRankB, UltraRank::B},     {UltraMoveset::kRankA, UltraRank::A},
        {UltraMoveset::kRankS, UltraRank::S},     {UltraMoveset::kRankSS, UltraRank::SS},
        {UltraMoveset::kRankSSS, UltraRank::SSS}, {UltraMoveset::kRankU, UltraRank::Ultra},
    };
    for (const RankRow& row : ranks)
        CHECK(ultraRankFromStyle(row.style) == row.rank);
    CHECK(ultraRankFromStyle(UltraMoveset::kRankU - 0.01f) == UltraRank::SSS);
    CHECK(std::strcmp(ultraRankName(UltraRank::Ultra), "UNSTOPPABLE") == 0);
    CHECK(ultraRankFromName("sss") == UltraRank::SSS);
    CHECK(ultraRankFromName("unstoppable") == UltraRank::Ultra);

    CHECK(ultraStylePoints(UltraStyleEvent::Parry) > ultraStylePoints(UltraStyleEvent::Punch));
    CHECK(ultraStylePoints(UltraStyleEvent::BossKill) > ultraStylePoints(UltraStyleEvent::Kill));
    // No style is lost while the second argument is within the delay, as 0.2 is. Just 0.01 past
    // the delay, the full 1.0 s in the third argument is charged, not merely the excess. The last
    // case starts from 5 and must stop at zero instead of going negative.
    CHECK(ultraStyleAfterDecay(100.0f, 0.2f, 1.0f) == 100.0f);
    CHECK(std::fabs(ultraStyleAfterDecay(100.0f, UltraMoveset::kStyleDecayDelay + 0.01f, 1.0f) -
                    (100.0f - UltraMoveset::kStyleDecayPerSec)) < 0.01f);
    CHECK(ultraStyleAfterDecay(5.0f, 10.0f, 1.0f) == 0.0f);
}

void checkUltraParryAndInvulnerability()
{
    struct ParryRow {
        glm::vec3 pos;
        glm::vec3 vel;
        bool parried;
    };
    // The viewer's eye is at the origin column at height 1.6, looking along +x. A shot two blocks
    // ahead is parried when it approaches but not when it flies away; eight blocks is too far, and
    // three blocks to the side is outside the cone even though the shot approaches. The last row
    // has no velocity and still counts, so the rule cannot be that a shot must be approaching.
    const ParryRow rows[] = {
        {{2.0f, 1.6f, 0.0f}, {-8.0f, 0.0f, 0.0f}, true},  {{2.0f, 1.6f, 0.0f}, {8.0f, 0.0f, 0.0f}, false},
        {{8.0f, 1.6f, 0.0f}, {-8.0f, 0.0f, 0.0f}, false}, {{0.0f, 1.6f, 3.0f}, {0.0f, 0.0f, -8.0f}, false},
        {{1.5f, 1.6f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
    };
    for (const ParryRow& row : rows)
        CHECK(UltraMoveset::parryCone({0.0f, 1.6f, 0.0f}, {1.0f, 0.0f, 0.0f}, row.pos, row.vel) == row.parried);

    Player p;
    p.mode = GameMode::Ultra;
    p.health = 20.0f;
    p.invulnTime = 0.4f;
    Survival::damage(p, 10.0f);
    CHECK(p.health == 20.0f);
    // The tick of 0.5 s outlasts the 0.4 s of invulnerability, so the second hit must land in
    // full: 20 - 4 = 16.
    Survival::tick(p, 0.5f);
    CHECK(p.invulnTime <= 0.0f);
    Survival::damage(p, 4.0f);
    CHECK(p.health == 16.0f);
}

void checkUltraRunSlideDash()
{
    std::unique_ptr<UltraRig> r;
    renewUltraRig(r);
    CHECK(r->sm.action == UltraAction::Idle);
    // With the camera yaw at 0, forward movement goes along +x, the long direction of the strip,
    // as the position check below confirms.
    r->in.move.y = 1.0f;
    r->settle(90);
    CHECK(r->sm.action == UltraAction::Run);
    CHECK(r->speed() > UltraMoveset::kWalkSpeed);
    CHECK(r->p.pos.x > 3.0f);
    r->in.move.y = 0.0f;
    r->settle(90);
    CHECK(r->sm.action == UltraAction::Idle);

    // The slide is started from a full run, and its checks come after a single step: the change of
    // action, the minimum speed and the lower body must all take effect at once.
    renewUltraRig(r);
    r->in.move.y = 1.0f;
    r->settle(90);
    r->in.crouchHeld = true;
    r->in.crouchPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::Slide);
    CHECK(r->speed() >= UltraMoveset::kSlideMin - 0.2f);
    CHECK(r->p.size.y < 1.2f);
    CHECK(r->p.sneaking);
    // The slide must have earned style, but 0.4 of its listed points is enough to pass, so a
    // reduced award is accepted.
    CHECK(r->sm.style >= 0.4f * static_cast<float>(ultraStylePoints(UltraStyleEvent::Slide)));

    renewUltraRig(r);
    r->in.move.y = 1.0f;
    r->in.dashPressed = true;
    const UltraStepOut dash = r->step();
    CHECK(dash.dashStarted);
    CHECK(r->sm.action == UltraAction::Dash);
    CHECK(r->sm.dashCharges == UltraMoveset::kDashCharges - 1);
    CHECK(r->speed() >= UltraMoveset::kDashSpeed - 0.5f);
    CHECK(r->p.invulnTime > 0.1f);
    const float hp = r->p.health;
    // No step runs between the dash and this hit, so the timer just checked is still running, and
    // the health must not change at all.
    Survival::damage(r->p, 8.0f);
    CHECK(r->p.health == hp);
}

// Up to 600 steps until one reports a landing; a default result when none does.
UltraStepOut ultraUntilLanded(UltraRig& r)
{
    // 600 steps are ten seconds of rig time, which ends the loop even when the player never
    // touches ground.
    for (int i = 0; i < 600; ++i) {
        const UltraStepOut out = r.step();
        if (out.landed)
            return out;
    }
    return UltraStepOut{};
}

void checkUltraJumpsAndSlams()
{
    std::unique_ptr<UltraRig> r;
    renewUltraRig(r);
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::Jump);
    // One step of gravity takes 30 / 60 = 0.5 off the upward speed, so a tolerance of 0.6 covers a
    // step that applies gravity right after the jump. The long jump below allows the same.
    CHECK(r->p.vel.y > UltraMoveset::kJump - 0.6f);
    // After 18 steps, or 0.3 s, the player is meant to be in the air, where a crouch press gives a
    // Slam. On the ground the same press gives a Slide, as checkUltraRunSlideDash shows.
    r->settle(18);
    r->in.crouchHeld = true;
    r->in.crouchPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::Slam);
    CHECK(r->p.vel.y <= -UltraMoveset::kSlamSpeed + 0.01f);
    // The impact, the attack and the break power are read from the very step that reports the
    // landing, since step returns a new result each time.
    UltraStepOut land = ultraUntilLanded(*r);
    CHECK(land.slamImpact);
    CHECK(land.attackFrame);
    CHECK(land.breakPower == UltraMoveset::kSlamPower);
    CHECK(land.landSafe);
    CHECK(r->sm.action == UltraAction::SlamLand);

    renewUltraRig(r);
    r->in.move.y = 1.0f;
    // Crouch is held but not pressed in this step. Held crouch, forward movement and a jump press
    // from the ground together must give a LongJump instead of a plain Jump or a Slide.
    r->in.crouchHeld = true;
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::LongJump);
    CHECK(r->speed() >= UltraMoveset::kLongJumpSpeed - 0.5f);
    CHECK(r->p.vel.y > UltraMoveset::kLongJumpUp - 0.6f);

    renewUltraRig(r);
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->step();
    r->in.jumpHeld = false;
    r->in.crouchHeld = true;
    r->in.crouchPressed = true;
    // The player is lifted by hand so that the slam falls much farther than it would from a jump
    // one step old.
    r->p.pos.y += 26.0f;
    r->step();
    CHECK(r->sm.action == UltraAction::Slam);
    // Jump is pressed while the slam is already under way. The landing must then leave more than
    // 2.5 in slamStorage, up to its maximum.
    r->in.jumpPressed = true;
    r->step();
    land = ultraUntilLanded(*r);
    CHECK(land.slamImpact);
    // Copied now because the jump below spends the storage and leaves it at zero.
    const float stored = r->sm.slamStorage;
    CHECK(stored > 2.5f && stored <= UltraMoveset::kSlamStorageMax);
    // The stored value has to last through these 0.2 s on the ground and still add to the next
    // jump.
    r->settle(12);
    // Crouch is let go first, since a jump press with crouch held can turn into a LongJump, as in
    // the case above.
    r->in.crouchHeld = false;
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->step();
    CHECK(r->p.vel.y > UltraMoveset::kJump + stored - 0.7f);
    CHECK(r->sm.slamStorage == 0.0f);
}

void checkUltraPunchParryWall()
{
    std::unique_ptr<UltraRig> r;
    renewUltraRig(r);
    r->in.punchPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::Punch);
    bool anyAttack = false;
    UltraStepOut lastAttack;
    // The attack frame comes in a step after the press, so several steps are searched. The last
    // one found is kept, because its power and damage are checked after the loop.
    for (int i = 0; i < 12; ++i) {
        const UltraStepOut out = r->step();
        if (out.attackFrame) {
            anyAttack = true;
            lastAttack = out;
        }
    }
    CHECK(anyAttack);
    CHECK(lastAttack.breakPower == UltraMoveset::kPunchPower && lastAttack.damage == UltraMoveset::kPunchDamage);
    // Ties the punch to the block table: its power must at least match the hardness of dirt. This
    // reads the registry, so BlockRegistry::init must have run before.
    CHECK(UltraMoveset::kPunchPower >= BlockRegistry::get(BlockId::Dirt).hardness);

    renewUltraRig(r);
    r->in.punchPressed = true;
    CHECK(r->step().parryWindow);
    const float before = r->sm.style;
    // Nothing is thrown in the rig, so the test reports the parry itself. The window is already
    // open in the step that sees the punch press.
    r->sm.confirmParry();
    CHECK(r->sm.action == UltraAction::Parry);
    CHECK(r->sm.style > before);

    renewUltraRig(r);
    // A wall eight blocks high across the whole width of the strip. The player starts at x 0.5 and
    // runs into its face at x 3, so the second jump press happens beside it.
    for (int y = 65; y <= 72; ++y)
        for (int z = 4; z <= 12; ++z)
            r->w.setBlock(3, y, z, BlockId::Stone);
    r->in.move.y = 1.0f;
    r->settle(40);
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->settle(9);
    r->in.jumpPressed = true;
    r->step();
    CHECK(r->sm.action == UltraAction::WallJump || r->p.vel.y > 4.0f);
}

void checkUltraDashChargesAndRank()
{
    std::unique_ptr<UltraRig> r;
    renewUltraRig(r);
    CHECK(r->sm.dashCharges == 3);
    // Three presses in three consecutive steps, so a new dash must be accepted while the one
    // before it has barely begun.
    for (int i = 0; i < 3; ++i) {
        r->in.dashPressed = true;
        r->step();
    }
    CHECK(r->sm.dashCharges == 0);
    // Just over one second must bring back at least one charge.
    r->settle(61);
    CHECK(r->sm.dashCharges >= 1);

    UltraMoveset bare;
    // The rank follows from the style alone, so a moveset without a world, a player or a single
    // step is enough here.
    bare.debugSetStyle(232.0f);
    CHECK(bare.rank() == UltraRank::S);
    bare.debugSetStyle(0.0f);
    CHECK(bare.rank() == UltraRank::None);
    CHECK(kUltraWeaponSlots == 5);
    CHECK(kUltraFireKinds == 20);
}

} // namespace

void testUltraMode()
{
    selftest::describe("ultra mode: unstoppable kit, style, dash, parry");
    // The registries are filled before any check; the hardness lookup in checkUltraPunchParryWall
    // reads what is set up here.
    BlockRegistry::init();
    ItemRegistry::init();
    checkUltraModeFacts();
    checkUltraLoadoutNames();
    checkUltraFireEvents();
    checkUltraVocabulary();
    checkUltraParryAndInvulnerability();
    checkUltraRunSlideDash();
    checkUltraJumpsAndSlams();
    checkUltraPunchParryWall();
    checkUltraDashChargesAndRank();
}

} // namespace tevak2
