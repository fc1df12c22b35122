// The rules of the input phase of play that decide on plain values: the
// creative breaking-speed keys, the portal device's sneak tap, the hotbar
// wheel and number keys, the liquid gun's mode, drops, the use flags, the chat
// line's own parsing, the portal opening animation and The Second's hazards.

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "game/commands/Commands.h"
#include "collision/PortalOpening.h"
#include "session/play/ChatInput.h"
#include "server/GuestEdits.h"
#include "support/GuestEditRig.h"
#include "session/play/CommandActions.h"
#include "server/TechScanner.h"
#include "staging/NetworkChecks.h"
#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"
#include "session/state/PlayState.h"
#include "session/play/PlayerMotion.h"
#include "session/travel/PortalCrossing.h"
#include "server/JorvTrips.h"
#include "server/PocketParking.h"
#include "server/DimensionTable.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"
#include "net/Client.h"
#include "net/Host.h"
#include "softbody/SoftbodyLattice.h"
#include "world/machines/TechScan.h"
#include "collision/PortalMotion.h"
#include "server/DimensionDynamics.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "util/AABB.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "world/dynamics/Tornado.h"

#include <gtest/gtest.h>

#include <climits>

namespace tevak2 {
namespace {

// creativeSpeedAfter treats the value as a wait: the faster key lowers it and the slower key
// raises it, so 4 becomes 3 or 5. The last row's ends are the risky ones: 0 must not go negative,
// and INT32_MAX must stay put, because adding one to it would overflow a signed integer, which C++
// leaves undefined.
TEST(PlayInputRules, CreativeBreakingSpeedKeys)
{
    struct Row {
        int32_t value;
        bool faster, slower;
        int32_t expected;
    } rows[] = {
        {4, true, false, 3},   {4, false, true, 5},   {4, true, true, 4}, // both at once change nothing
        {0, true, false, 0},   {4, false, false, 4},  {INT32_MAX, false, true, INT32_MAX},
    };
    for (const Row& r : rows)
        EXPECT_EQ(creativeSpeedAfter(r.value, r.faster, r.slower), r.expected) << r.value;
}

// sneakTapStep is fed one frame at a time: device in hand, sneak key down, another action under
// way, current time. It fires on the release, and only if the press was shorter than 0.35 s and
// nothing spoiled it. With the press at 1.0, a release at 1.34 fires and one at 1.35 does not.
TEST(PlayInputRules, SneakTapFlipsOnlyWhenShortAndClean)
{
    // (release time, another action during the press, device switched away) -> fired
    struct Row {
        double release;
        bool other;
        bool switchAway;
        bool fired;
    } rows[] = {
        {1.2, false, false, true},
        {1.34, false, false, true},
        {1.35, false, false, false}, // 0.35 s or longer does not count
        {1.2, true, false, false},   // spoiled by another action
        {1.2, false, true, false},   // switching items clears the press
    };
    for (const Row& r : rows) {
        // Each row needs its own SneakTap, since the press time and the spoiled mark live in it
        // between calls. The press starts at 1.0, and the frame at 1.1 is where a row's other
        // action happens, in the middle of the hold.
        SneakTap tap;
        EXPECT_FALSE(sneakTapStep(tap, true, true, false, 1.0));
        EXPECT_FALSE(sneakTapStep(tap, true, true, r.other, 1.1));
        // The key stays down here while the device leaves the hand for one frame. The release
        // below has the device in hand again, so it can be refused only because this step dropped
        // the press.
        if (r.switchAway) {
            EXPECT_FALSE(sneakTapStep(tap, false, true, false, 1.15));
        }
        EXPECT_EQ(sneakTapStep(tap, true, false, false, r.release), r.fired) << r.release;
        // A negative pressTime means no press is running. It must be back to that after refused
        // taps too, or a later release could be measured against an old press.
        EXPECT_LT(tap.pressTime, 0.0) << "the press is over after the release";
    }
}

// A wheel step up lowers the slot, and the result wraps over nine slots however large the step is.
// From slot 4, -22 steps give 4 + 22 = 26, and 26 modulo 9 is 8. From slot 0, one step up gives
// -1, which has to wrap to 8, where a plain C++ remainder would stay negative.
TEST(PlayInputRules, WheelAndNumberKeys)
{
    EXPECT_EQ(wheelSlot(0, 1), 8) << "wheel up from slot 0 selects slot 8";
    EXPECT_EQ(wheelSlot(8, -1), 0);
    EXPECT_EQ(wheelSlot(4, 3), 1);
    EXPECT_EQ(wheelSlot(4, -22), 8);

    // Scripted keys take effect at the next beginFrame, so each change to them is followed by one
    // before anything is asked. The first frame has no key down and gives -1, the answer for no
    // selection.
    Input in;
    in.beginFrame(0.0);
    EXPECT_EQ(hotbarKeySlot(in), -1);
    in.scripted.keys[50] = 1; // "2"
    in.scripted.keys[55] = 1; // "7": the later key in order wins
    // Slots count from 0 while the keys count from 1, so key "7" answers slot 6. The scripted keys
    // are left down for the frame after this one, which then sees no new press.
    in.beginFrame(0.1);
    EXPECT_EQ(hotbarKeySlot(in), 6);
    in.beginFrame(0.2);
    EXPECT_EQ(hotbarKeySlot(in), -1) << "held keys select only on the press";
}

// The gun has seven modes, 0 to 6, and gunModeAfter walks them as a ring in both directions: 6
// goes on to 0, and 0 steps back to 6.
TEST(PlayInputRules, GunModeDropsAndUseFlags)
{
    EXPECT_EQ(gunModeAfter(0, false), 1);
    EXPECT_EQ(gunModeAfter(6, false), 0);
    EXPECT_EQ(gunModeAfter(0, true), 6) << "Shift-R steps back by one";
    EXPECT_EQ(gunModeAfter(3, true), 2);

    // The flag asks for the whole stack: 12 buckets drop as 12 with it and as 1 without. An empty
    // stack gives 0 even when all of it is asked for, so a drop never makes an item out of
    // nothing.
    EXPECT_EQ(dropCount(ItemStack(items::Bucket, 12), true), 12);
    EXPECT_EQ(dropCount(ItemStack(items::Bucket, 12), false), 1);
    EXPECT_EQ(dropCount(ItemStack(), true), 0);

    // The second argument is whether Alt is held. It matters for Ultra, which is refused without
    // it, but it does not help a Spectator, who is refused even with it.
    EXPECT_TRUE(useAllowed(GameMode::Survival, false));
    EXPECT_FALSE(useAllowed(GameMode::Spectator, true));
    EXPECT_FALSE(useAllowed(GameMode::Ultra, false)) << "Ultra needs Alt for the world";
    EXPECT_TRUE(useAllowed(GameMode::Ultra, true));
}

TEST(PlayInputRules, SneakCountsRightShiftUnlessItIsTheBind)
{
    Settings settings;
    Input in;
    // Only key 344 is down in this frame, so a true answer comes from the extra right Shift rule
    // rather than from the player's own binding.
    in.scripted.keys[344] = 1;
    in.beginFrame(0.0);
    EXPECT_TRUE(sneakHeld(in, settings));
    // Key 344 is let go before the bound key goes down, so the second answer rests on the binding
    // taken from the settings.
    in.scripted.keys[344] = 0;
    in.scripted.keys[static_cast<size_t>(settings.key(Bind::Sneak))] = 1;
    in.beginFrame(0.1);
    EXPECT_TRUE(sneakHeld(in, settings));
}

// What a text field types with is spent for the binds until released; the
// keys that edit, leave or move through the field still act.
TEST(PlayInputRules, TypingKeysAreSpentForTheBinds)
{
    // The two lists meet at 334, which is spent, and 335, which is kept. Together with 256 and 320
    // they pin where the spent ranges begin and end, so moving a bound in spendTypingKeys shows up
    // here.
    Input in;
    const int typed[] = {32, 39, 49, 51, 65, 69, 87, 90, 96, 320, 334};
    const int kept[] = {256, 257, 258, 259, 262, 265, 290, 335, 340, 341};
    for (const int k : typed)
        in.scripted.keys[static_cast<size_t>(k)] = 1;
    for (const int k : kept)
        in.scripted.keys[static_cast<size_t>(k)] = 1;
    in.text = "typed";
    in.beginFrame(0.0);
    // This has to run after beginFrame, which is what turns the scripted keys into presses. A
    // spent key must answer false both as held and as newly pressed, since binds may ask either
    // way.
    spendTypingKeys(in);
    for (const int k : typed)
        EXPECT_FALSE(in.keyDown(k) || in.keyPressed(k)) << k;
    for (const int k : kept)
        EXPECT_TRUE(in.keyPressed(k)) << k;
    EXPECT_EQ(in.text, "typed") << "the field still reads what was typed";
    // Being spent lasts beyond the frame of the call. Key 87 is still down here and no second
    // spendTypingKeys is made, yet it must not count, or closing a text field with a letter still
    // held would set off its bind.
    in.beginFrame(0.1); // the field has let go; the keys are still held
    EXPECT_FALSE(in.keyDown(87)) << "a key held through the field stays spent";
    // The frame at 0.2 sees the key up, and that ends its spent state. Without a frame in between,
    // the release would go unseen and the press at 0.3 would still be swallowed.
    in.scripted.keys[87] = 0;
    in.beginFrame(0.2);
    in.scripted.keys[87] = 1;
    in.beginFrame(0.3);
    EXPECT_TRUE(in.keyPressed(87)) << "pressed again, it acts";
}

// trimChatLine strips spaces and tabs from both ends and leaves the inner ones alone; a line of
// blanks alone becomes empty. staysInCharacter wants an asterisk at each end with something
// between, so three characters is the shortest line it accepts.
TEST(ChatLineRules, TrimCharacterAndRosterIds)
{
    EXPECT_EQ(trimChatLine("  \thello there \t "), "hello there");
    EXPECT_EQ(trimChatLine(" \t  "), "");
    EXPECT_TRUE(staysInCharacter("*waves*"));
    EXPECT_TRUE(staysInCharacter("*a*"));
    EXPECT_FALSE(staysInCharacter("**")) << "two asterisks alone are too short";
    EXPECT_FALSE(staysInCharacter("*waves"));

    // The verb field is the number of characters to skip before the number, blank included: 6 for
    // "/kick " and 5 for "/ban ". Text that is no number, or nothing at all, gives 0, so 0 also
    // stands for no usable id. Values past the int range end up at 1000000 instead of wrapping
    // round to some real player's id. Judging 300 or -4 is left to the caller.
    struct Row {
        const char* line;
        size_t verb;
        int id;
    } rows[] = {
        {"/kick 7", 6, 7},     {"/ban 12", 5, 12},      {"/kick 0", 6, 0},          {"/kick 300", 6, 300},
        {"/kick x", 6, 0},     {"/kick -4", 6, -4},     {"/kick 99999999999", 6, 1000000},
        {"/kick ", 6, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rosterIdAfterVerb(r.line, r.verb), r.id) << r.line;
}

// The reply names the verb alone: the line is cut at the first blank and put in lower case, while
// its slashes stay. So "//fill 1 2 3" is reported as "//fill", and a lone slash still gets an
// answer.
TEST(ChatLineRules, UnknownVerbsAnswerWithTheirFoldedName)
{
    struct Row {
        const char* line;
        const char* reply;
    } rows[] = {
        {"/Bogus", "Unknown command: /bogus  (try /help)"},
        {"/", "Unknown command: /  (try /help)"},
        {"//fill 1 2 3", "Unknown command: //fill  (try /help)"},
    };
    for (const Row& r : rows) {
        // Replies collect in ctx.out, so a new context for each row lets the size check count the
        // answer to this one line.
        CommandCtx ctx;
        Commands::run(r.line, ctx);
        ASSERT_EQ(ctx.out.size(), 1u) << r.line;
        EXPECT_EQ(ctx.out[0], r.reply);
    }
}

// An opening grows at a steady rate and is complete after 0.22 s, which is why a step of 0.11 s
// adds 0.5. The second opening would reach 0.9 + 0.5 = 1.4 and is held at 1. Pair 1 has open at 0,
// so it must not grow at all.
TEST(PlayerMotionRules, OpeningsOpenInAFifthOfASecond)
{
    std::array<PortalPair, 9> pairs{};
    pairs[0].p[0].open = 1;
    pairs[0].p[1].open = 1;
    pairs[0].p[1].openT = 0.9f;
    growPortalOpenings(pairs, 0.11f);
    EXPECT_NEAR(pairs[0].p[0].openT, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(pairs[0].p[1].openT, 1.0f) << "never past fully open";
    EXPECT_FLOAT_EQ(pairs[1].p[0].openT, 0.0f) << "closed openings stay as they are";
}

TEST(PlayerMotionRules, SecondHazardHarmsAtMostOnceEveryTwoSeconds)
{
    // Flag 8 is the harming bit of the sample. The other bits are left clear so that lifting,
    // pulling and the rest cannot disturb the count.
    SecondContent::HazardSample harm;
    harm.flags = 8;
    struct Row {
        GameMode mode;
        bool immune;
        int harms;
    } rows[] = {
        {GameMode::Survival, false, 3}, // at 0 s, just past 2 s and just past 4 s of 5 s
        {GameMode::Terra, false, 3},
        {GameMode::Creative, false, 0},
        {GameMode::Spectator, false, 0},
        {GameMode::Survival, true, 0},
    };
    for (const Row& r : rows) {
        Player p;
        p.mode = r.mode;
        // The time of the last harm starts far in the past, so the first frame may harm at once.
        // applySecondHazard takes it by reference and moves it on each harm, so it has to live
        // outside the frame loop.
        double last = -1e9;
        int harms = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // The player's own invulnerability is cleared before each step so that it cannot hide
            // a hit. What limits the count is then the hazard's two-second clock alone: 300 frames
            // end just short of 5 s, which leaves room for harms at 0 s, after 2 s and after 4 s,
            // but not for a fourth.
            p.invulnTime = 0.0f;
            harms += applySecondHazard(p, harm, frame / 60.0, 1.0f / 60.0f, last, r.immune).harmed ? 1 : 0;
        }
        EXPECT_EQ(harms, r.harms) << static_cast<int>(r.mode);
        if (r.harms > 0) {
            EXPECT_LT(p.health, 20.0f);
        }
    }
}

// Pulses hurting every 2 s for 70 s are told at 0, 30 and 60 s; a pass they do not hurt is not told.
TEST(PlayerMotionRules, StarfallHurtIsToldEveryHalfMinute)
{
    // Both calls in the loop share one clock. The second, which hurts nobody, must leave it alone:
    // if the pass at 1 s moved it, the pulse at 30 s would be only 1 s after the latest unhurt
    // pass and would never be told. A gap of exactly 30 s is enough.
    std::vector<double> told;
    double last = -1e9;
    for (int k = 0; k <= 35; ++k) {
        const double now = 2.0 * k;
        if (starfallHurtTold(true, now, last))
            told.push_back(now);
        EXPECT_FALSE(starfallHurtTold(false, now + 1.0, last)) << now + 1.0;
    }
    EXPECT_EQ(told, (std::vector<double>{0.0, 30.0, 60.0}));
}

// The flags are separate bits, and each part sets one of them so that its force is seen alone: 4
// lifts, 2 pulls, 16 drags and 128 mends. The velocity is set afresh before the pull and before
// the drag, because the same player is used throughout.
TEST(PlayerMotionRules, SecondHazardForces)
{
    Player p;
    p.pos = glm::vec3(10.0f, 70.0f, 0.0f);
    double last = -1e9;
    SecondContent::HazardSample lift;
    lift.flags = 4;
    EXPECT_TRUE(applySecondHazard(p, lift, 1.0, 0.016f, last, false).lifted);
    EXPECT_FLOAT_EQ(p.vel.y, 9.0f);
    EXPECT_TRUE(p.hasEffect(EffectType::Levitation));

    p.vel = glm::vec3(0.0f);
    SecondContent::HazardSample pull;
    // The pull works on the horizontal direction only. The player is 10 blocks off in x and 70
    // blocks up, and still gets the full 3.2 x 0.5 s = 1.6 along -x. Were the height counted, most
    // of the force would go downwards and x would get only about 0.23.
    pull.flags = 2;
    pull.pullCenter = glm::vec3(0.0f, 0.0f, 0.0f);
    applySecondHazard(p, pull, 1.0, 0.5f, last, false);
    EXPECT_NEAR(p.vel.x, -1.6f, 1e-5f) << "toward the point, 3.2 per second";
    EXPECT_NEAR(p.vel.z, 0.0f, 1e-6f);

    p.vel = glm::vec3(10.0f, 0.0f, -5.0f);
    SecondContent::HazardSample drag;
    // One pass of the drag multiplies both horizontal speeds by 0.88: 10 becomes 8.8 and -5
    // becomes -4.4. The sign is kept, so it slows a player without turning them round.
    drag.flags = 16;
    applySecondHazard(p, drag, 1.0, 0.016f, last, false);
    EXPECT_FLOAT_EQ(p.vel.x, 8.8f);
    EXPECT_FLOAT_EQ(p.vel.z, -4.4f);

    SecondContent::HazardSample mend;
    mend.flags = 128;
    EXPECT_TRUE(applySecondHazard(p, mend, 1.0, 0.016f, last, false).mended);
    EXPECT_TRUE(p.hasEffect(EffectType::Regen));
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// creativePickItem looks for the block in the slots first and overwrites the selected slot only
// when it is found nowhere. Picking a block that is already there thus moves the selection instead
// of making a second stack.
TEST(PlayInputRules, CreativePickSelectsAHeldStackOrFillsTheSelectedSlot)
{
    const uint16_t stone = itemOfBlock(BlockId::Stone);
    const uint16_t dirt = itemOfBlock(BlockId::Dirt);
    {
        Inventory inv;
        inv.selected = 0;
        inv.slot(4) = ItemStack(stone, 30);
        creativePickItem(inv, GameMode::Creative, stone);
        EXPECT_EQ(inv.selected, 4);
        // The stack that was found is also cut to one item, from 30 here. A picked stack therefore
        // holds one item in both cases, whether it was found or made.
        EXPECT_EQ(inv.slot(4).count, 1);
        EXPECT_TRUE(inv.slot(0).empty());
    }
    {
        Inventory inv;
        inv.selected = 2;
        inv.slot(2) = ItemStack(dirt, 5);
        creativePickItem(inv, GameMode::Creative, stone);
        EXPECT_EQ(inv.slot(2), ItemStack(stone, 1)); // the selected slot is replaced
        // These two calls must change nothing. They run on the filled slot, so a missed check
        // would be visible as dirt or as an emptied slot.
        creativePickItem(inv, GameMode::Survival, dirt); // only in Creative
        EXPECT_EQ(inv.slot(2), ItemStack(stone, 1));
        creativePickItem(inv, GameMode::Creative, ITEM_NONE);
        EXPECT_EQ(inv.slot(2), ItemStack(stone, 1));
    }
}

// dashHitIndex returns the first entry in list order that counts, not the nearest. The pig at
// index 3 wins although the zombie behind it in the list stands closer. The entries before the pig
// each fail for a different reason, so dropping one of those rules changes the index.
TEST(PlayerMotionRules, DashHitsOneOverlappingMobOnce)
{
    const AABB body = AABB::fromFeet(glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0.6f, 1.8f, 0.6f));
    auto mob = [](EntityType t, float x, bool alive = true, uint8_t variant = 0) {
        Entity e;
        e.type = t;
        e.pos = glm::vec3(x, 64.0f, 0.5f);
        e.alive = alive;
        e.variant = variant;
        return e;
    };
    std::vector<Entity> list = {
        mob(EntityType::Zombie, 5.0f),                    // too far
        mob(EntityType::Zombie, 0.8f, false),             // dead
        mob(EntityType::Wolfinia, 0.7f, true, 255),       // a companion waiting unseen
        mob(EntityType::Pig, 0.9f),                       // the first that counts
        mob(EntityType::Zombie, 0.6f),
    };
    EXPECT_EQ(dashHitIndex(list, body), 3);
    list[2].variant = 0; // a visible companion is hit like any mob
    EXPECT_EQ(dashHitIndex(list, body), 2);
    EXPECT_EQ(dashHitIndex({mob(EntityType::Zombie, 9.0f)}, body), -1);

    // dashMayHit judges by the time left before the step and then counts it down, even when it
    // answers no. The timer goes 0.05, 0.03, then 0.01 on the refused call. The third call still
    // has 0.01 left, so it may hit, and ends at 0 instead of -0.01. The fourth finds nothing left.
    float timer = 0.05f;
    EXPECT_TRUE(dashMayHit(timer, false, 0.02f));
    EXPECT_NEAR(timer, 0.03f, 1e-6f);
    EXPECT_FALSE(dashMayHit(timer, true, 0.02f)); // one dash hits at most once
    EXPECT_TRUE(dashMayHit(timer, false, 0.02f));
    EXPECT_EQ(timer, 0.0f); // never below zero
    EXPECT_FALSE(dashMayHit(timer, false, 0.02f));
}

// The clock counts time spent standing still. The cars come 15 s apart, which shows that the
// stillness starts from zero again after each one. Moving as little as 0.1 blocks per half-second
// step is enough to keep a car from ever coming.
TEST(WorldDynamicsRules, WeedCarComesAfterFifteenStillSecondsAndWaitsEight)
{
    const float dt = 0.5f;
    // Stand still; count when cars come over 60 s.
    struct Row {
        bool allowed;
        bool wander; // moves 0.1 blocks every step
        std::vector<double> cars;
    } rows[] = {
        {true, false, {15.0, 30.0, 45.0, 60.0}},
        {false, false, {}},
        {true, true, {}},
    };
    for (const Row& r : rows) {
        // The clock remembers the last position and the time stood still, so each row starts with
        // a new one, and the 14 s check further down does the same.
        WeedCarClock clock;
        std::vector<double> cars;
        glm::vec3 pos(0.0f);
        for (int i = 0; i <= 120; ++i) {
            const double now = i * dt;
            if (r.wander)
                pos.x += 0.1f;
            if (clock.step(pos, dt, now, r.allowed))
                cars.push_back(now);
        }
        EXPECT_EQ(cars, r.cars);
    }
    WeedCarClock clock;
    for (int i = 0; i < 28; ++i)
        EXPECT_FALSE(clock.step(glm::vec3(0.0f), 0.5f, i * 0.5, true)) << "14 seconds bring no car";

    // The second argument is the viewer's right. The car starts 18 blocks on the other side and
    // drives towards it at 16 blocks per second, so right = +z gives a start at z = -18 and a
    // speed along +z, passing through the player's place.
    glm::vec3 start, vel;
    weedCarStart(glm::vec3(0.0f, 64.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), start, vel);
    EXPECT_NEAR(glm::distance(start, glm::vec3(0.0f, 64.0f, -18.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(vel), 16.0f, 1e-4f);
    EXPECT_GT(vel.z, 15.9f);
    // A right vector pointing straight up has no horizontal part, and normalising nothing would
    // give NaN. The x axis steps in for it, hence a start at x = -18.
    weedCarStart(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), start, vel);
    EXPECT_NEAR(start.x, -18.0f, 1e-4f) << "without a horizontal right the car comes along x";
}

// The answer is -1 where no tornado may form, and otherwise a strength from 0 to 1. Ordinary
// worlds need one full day of play, 1200 s here, with the limit itself included. A stormy pocket
// ignores the play time: it gives full strength at 0 s once the rain is heavy enough, with the
// cutoff somewhere between 0.6 and 0.9.
TEST(WorldDynamicsRules, TornadoStorminessPerWorld)
{
    struct Row {
        uint32_t genMode;
        bool pocket;
        uint8_t stormMode;
        float rain, playTime;
        float expected;
        const char* what;
    } rows[] = {
        {0, false, 0, 0.8f, 1199.0f, -1.0f, "before one full day"},
        {0, false, 0, 0.8f, 1200.0f, 0.8f, "after a day the rain"},
        {0, false, 0, 1.7f, 5000.0f, 1.0f, "clamped to 1"},
        {12, false, 0, 0.9f, 5000.0f, -1.0f, "a world without weather"},
        {16, false, 0, 0.9f, 5000.0f, -1.0f, "a world without weather"},
        {0, true, 1, 0.9f, 5000.0f, -1.0f, "a calm pocket"},
        {0, true, 2, 0.9f, 0.0f, 1.0f, "a stormy pocket in heavy rain"},
        {0, true, 2, 0.6f, 0.0f, -1.0f, "a stormy pocket in light rain"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tornadoStorminess(r.genMode, r.pocket, r.stormMode, r.rain, r.playTime, 1200.0f), r.expected)
            << r.what;
}

TEST(WorldDynamicsRules, RemoteHurtsOfAsteroidsAndTornadoes)
{
    const glm::vec3 impact(100.0f, 64.0f, 100.0f);
    // The hurt radius lies between 13 and 15 blocks. The third body stands right on the impact, so
    // nothing but its world can keep it off the list. The answer holds player ids, not indices
    // into the bodies.
    const std::vector<RemoteBody> bodies = {
        {1, 5, impact + glm::vec3(13.0f, 0.0f, 0.0f)}, // hurt
        {2, 5, impact + glm::vec3(0.0f, 0.0f, 15.0f)}, // too far
        {3, 0, impact},                                // another world
    };
    EXPECT_EQ(asteroidVictims(bodies, impact), std::vector<uint8_t>{1});

    // Each player can be hurt once per second, with a gap of exactly 1 s allowed. The refusal at
    // 10.5 must not restart player 4's second, or the take at 11.0 would fail.
    TornadoHurtClock clock;
    EXPECT_TRUE(clock.take(4, 10.0));
    EXPECT_TRUE(clock.take(9, 10.0)); // each player has its own clock
    EXPECT_FALSE(clock.take(4, 10.5));
    EXPECT_FALSE(clock.take(9, 10.99));
    EXPECT_TRUE(clock.take(4, 11.0));
}

TEST(WorldDynamicsRules, TornadoNoticesFollowTheFirstTornado)
{
    // TornadoNotices carries what was already said and whether the player has been in reach, so
    // the steps below form one story and their order matters. Each call passes the tornado, the
    // player's place, the time and whether the player lives.
    TornadoNotices n;
    TornadoState t;
    t.kind = TornadoKind::Wedge;
    t.category = 3;
    t.radius = 20.0f;
    t.pos = glm::vec3(0.0f, 64.0f, 0.0f);
    const glm::vec3 far(1000.0f, 64.0f, 0.0f);

    // A change of phase is what produces a line. The watch comes first, with its tones, and the
    // same phase a moment later says nothing, which keeps the chat from filling up frame by frame.
    t.phase = TornadoPhase::Warning;
    TornadoNoticeStep st = tornadoNoticeStep(n, &t, far, 1.0, true);
    EXPECT_EQ(st.line, "[WEATHER] TORNADO WATCH: WEDGE circulation detected. Find underground shelter.");
    EXPECT_TRUE(st.watchTones);
    EXPECT_TRUE(tornadoNoticeStep(n, &t, far, 1.1, true).line.empty()); // said once per change

    // Touching down gives a line with the category and kind. The reach of 76.56 times 1.15 is
    // about 88, so the roar's limit is the 150 floor, and the player 1000 blocks away hears
    // nothing.
    t.phase = TornadoPhase::Active;
    st = tornadoNoticeStep(n, &t, far, 2.0, true);
    EXPECT_EQ(st.line, "[WEATHER] EF3 WEDGE tornado on the ground. A roof may not survive.");
    EXPECT_TRUE(st.touchdown);
    EXPECT_FALSE(st.roar); // beyond max(reach x 1.15, 150)

    // Lifting with the player never within reach gives no achievement.
    t.phase = TornadoPhase::Idle;
    st = tornadoNoticeStep(n, &t, far, 3.0, true);
    EXPECT_EQ(st.line, "[WEATHER] The tornado has lifted.");
    EXPECT_FALSE(st.achievement);

    // Within reach while down, and alive when it lifts: the achievement.
    t.phase = TornadoPhase::Active;
    tornadoNoticeStep(n, &t, far, 4.0, true);
    const float reach = tornadoReach(t); // 20 x 3.3 x 1.16
    EXPECT_NEAR(reach, 76.56f, 1e-3f);
    // At 70 blocks the player is inside the reach of 76.56, and this step is what earns the
    // achievement later. The roar fades in a straight line to silence at 150 blocks, giving about
    // 0.53 here.
    st = tornadoNoticeStep(n, &t, glm::vec3(70.0f, 64.0f, 0.0f), 5.0, true);
    EXPECT_TRUE(st.roar);
    EXPECT_NEAR(st.roarVolume, 1.0f - 70.0f / 150.0f, 1e-4f);
    // The roar waits max(1.55 - 0.11 x 3, 0.72) = 1.22 s.
    EXPECT_FALSE(tornadoNoticeStep(n, &t, glm::vec3(70.0f, 64.0f, 0.0f), 6.2, true).roar);
    EXPECT_TRUE(tornadoNoticeStep(n, &t, glm::vec3(70.0f, 64.0f, 0.0f), 6.3, true).roar);
    // A null tornado counts as lifted, just as the Idle phase does. The player is far away again
    // by now, so the achievement can only come from the earlier step within reach that the notices
    // remember.
    st = tornadoNoticeStep(n, nullptr, far, 7.0, true);
    EXPECT_TRUE(st.achievement);
    t.phase = TornadoPhase::Active;
    tornadoNoticeStep(n, &t, glm::vec3(0.0f), 8.0, true);
    EXPECT_FALSE(tornadoNoticeStep(n, nullptr, far, 9.0, false).achievement) << "not when dead";
}

// The watch is fed the number of living raiders and answers true on the one step where it falls
// from above zero to zero. A zero at the start means no raid ran, and a zero after the end must
// not announce it a second time.
TEST(WorldDynamicsRules, RaidEndsOnceWhenItsRaidersAreGone)
{
    RaidWatch w;
    EXPECT_FALSE(w.step(0)); // no raid ran
    EXPECT_FALSE(w.step(6));
    EXPECT_FALSE(w.step(1));
    EXPECT_TRUE(w.step(0));
    EXPECT_FALSE(w.step(0));
}

// Openings are numbered 0 to 17, two for each of nine pairs, so 18 and -2 name none. A false
// answer means the crossing may not stand, whether the request was refused or the number was bad.
// With nothing crossed there is nothing to refuse, and the answer is true.
TEST(PlayerMotionRules, AJoinedGameAsksTheHostForEveryCrossing)
{
    net::Client client; // asks, and is refused, until the transport lands
    Physics::PortalMotion m;
    EXPECT_TRUE(requestCrossings(client, m)) << "nothing passed, nothing to ask";
    m.crossings.push_back({3, glm::vec3(1.0f)});
    EXPECT_FALSE(requestCrossings(client, m)) << "a refusal undoes the crossing";
    m.crossings = {{18, glm::vec3(0.0f)}};
    EXPECT_FALSE(requestCrossings(client, m)) << "an opening beyond the eighteen";
    m.crossings = {{-2, glm::vec3(0.0f)}};
    EXPECT_FALSE(requestCrossings(client, m));
}

// Crossing into a parked pocket swaps it into slot 13; a refused trip swaps back.
TEST(PortalCrossingRules, ParkedPocketsTakeTheSlotAndGiveItBack)
{
    // The address is passed as the seed, so reading a dimension's seed afterwards tells which
    // pocket stands in the slot and which one is parked.
    auto pocket = [](uint32_t address) {
        return std::make_unique<Dimension>(DimId::Overworld, address, "", false, GenMode::Superflat,
                                           SuperflatConfig{});
    };
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    const size_t kSlot = static_cast<size_t>(DimId::JorvPocket);
    slots[kSlot] = pocket(11);
    runs.pockets[22] = pocket(22);
    uint32_t current = 11;

    // Both refusals must leave the slot and the current address as they were. The first has no
    // pocket parked under 33. The second has one under 22, but the active key says the player is
    // already in it, so it must not be moved.
    struct Row {
        const char* what;
        uint32_t activeKey, target;
    } unchanged[] = {{"nothing parked there", 0, 33}, {"already standing in it", 22, 22}};
    for (const Row& r : unchanged) {
        EXPECT_FALSE(unparkPocket(slots, runs, current, r.activeKey, r.target).swapped) << r.what;
        EXPECT_EQ(slots[kSlot]->seed, 11u) << r.what;
        EXPECT_EQ(current, 11u) << r.what;
    }

    // The swap changes three things together: the slot gets pocket 22, pocket 11 is parked under
    // its own address, and the current address becomes 22. The returned record is what
    // reparkPocket needs to undo all of it when the trip is refused.
    const PocketUnpark done = unparkPocket(slots, runs, current, 0, 22);
    ASSERT_TRUE(done.swapped);
    EXPECT_EQ(slots[kSlot]->seed, 22u);
    EXPECT_EQ(current, 22u);
    ASSERT_EQ(runs.pockets.size(), 1u);
    EXPECT_EQ(runs.pockets.at(11)->seed, 11u) << "the pocket that stood there is parked under its own address";

    reparkPocket(slots, runs, current, done);
    EXPECT_EQ(slots[kSlot]->seed, 11u);
    EXPECT_EQ(current, 11u);
    ASSERT_EQ(runs.pockets.size(), 1u);
    EXPECT_EQ(runs.pockets.at(22)->seed, 22u);

    // With slot 13 empty the parked pocket simply moves in, and back out.
    slots[kSlot].reset();
    // Nothing stood in the slot, so nothing is parked in exchange and the list of parked pockets
    // is empty. Going back has to leave the slot empty again instead of looking for an old
    // occupant.
    const PocketUnpark into = unparkPocket(slots, runs, current, 0, 22);
    ASSERT_TRUE(into.swapped);
    EXPECT_TRUE(runs.pockets.empty());
    reparkPocket(slots, runs, current, into);
    EXPECT_FALSE(slots[kSlot]);
    EXPECT_EQ(runs.pockets.count(22), 1u);
}

// A cell the world guards refuses a guest's edit with an echo, not silently.
TEST(GuestEditRules, GuardedCellsAreEchoed)
{
    BlockRegistry::init();
    World world;
    world.setBlock(0, 64, 0, BlockId::Stone);
    // The guard answers true for cells that may not be edited, here the whole layer at height 64.
    // The eye is about 2.1 blocks from the middle of the guarded cell, so the echo is not a matter
    // of reach. Block 0 in the edit stands for a break.
    world.editGuard = [](const glm::ivec3& c) { return c.y == 64; };
    net::ClientEdit e;
    e.x = 0, e.y = 64, e.z = 0;
    e.block = 0;
    e.gameMode = 1;
    const glm::vec3 eye(0.5f, 66.0f, 2.0f);
    EXPECT_EQ(judgeClientEdit(e, world, &eye), EditVerdict::Echo) << "a guarded break";
    e.y = 65;
    e.block = static_cast<uint16_t>(BlockId::Dirt);
    EXPECT_EQ(judgeClientEdit(e, world, &eye), EditVerdict::Place) << "the cell above is free";
}

// Dimension numbers run from 0 to 14. Anything outside, such as 15 or -1, gets -1 as its height,
// which a caller can tell apart from the real arrival heights.
TEST(CommandHookRules, DimensionArrivalHeights)
{
    struct Row {
        int dim;
        float y;
    } rows[] = {{0, 86.0f}, {1, 72.0f}, {8, 32.0f}, {13, 86.0f}, {14, 86.0f}, {15, -1.0f}, {-1, -1.0f}};
    for (const Row& r : rows)
        EXPECT_EQ(dimensionArrivalY(r.dim), r.y) << r.dim;
}

TEST(CommandHookRules, MeshEditorChangesTheProfileOrSaysHow)
{
    // The profile and the fuzz switch are shared by all the rows, so each row builds on those
    // before it. The first three bring the scale to 1.5, 0.5, 2.0, and the refused ones after them
    // must leave exactly that. Moving a row means reworking the scales that follow.
    SoftbodyMeshProfile profile;
    SoftbodyTune tune;
    const std::string usage = "usage: /meshedit softbody <x|y|z> <0.5..2.0>  or /meshedit reset";
    struct Row {
        std::vector<std::string> tokens;
        std::string reply;
        glm::vec3 scale; // afterwards
        bool bumped;
    } rows[] = {
        {{"meshedit", "softbody", "x", "1.5"}, "softbody mesh/collider: 1.50 x 1.00 x 1.00", {1.5f, 1.0f, 1.0f}, true},
        {{"meshedit", "softbody", "z", "2.0"}, "softbody mesh/collider: 1.50 x 1.00 x 2.00", {1.5f, 1.0f, 2.0f}, true},
        {{"meshedit", "softbody", "y", "0.5"}, "softbody mesh/collider: 1.50 x 0.50 x 2.00", {1.5f, 0.5f, 2.0f}, true},
        {{"meshedit", "softbody", "y", "2.01"}, "mesh scale must be a number from 0.5 to 2.0", {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "softbody", "y", "1.2x"}, "mesh scale must be a number from 0.5 to 2.0", {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "softbody", "y", "nan"}, "mesh scale must be a number from 0.5 to 2.0", {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "softbody", "w", "1.0"}, "mesh axis must be x, y, or z", {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "softbody", "fuzz", "maybe"}, "usage: /meshedit softbody fuzz <on|off>", {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "softbody", "x"}, usage, {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit"}, usage, {1.5f, 0.5f, 2.0f}, false},
        {{"meshedit", "reset"}, "softbody mesh reset to a round 1.0 x 1.0 x 1.0 profile", glm::vec3(1.0f), true},
    };
    for (const Row& r : rows) {
        // The revision has to change exactly when the shape was edited, so a refused command may
        // not touch it. Of the refused numbers, "nan" is the tricky one: it is neither below 0.5
        // nor above 2.0, so a check for being outside the range would let it in.
        const uint32_t before = profile.revision;
        EXPECT_EQ(meshEditLines(r.tokens, profile, tune), std::vector<std::string>{r.reply}) << r.reply;
        EXPECT_EQ(profile.scale, r.scale) << r.reply;
        EXPECT_EQ(profile.revision != before, r.bumped) << r.reply;
    }
    EXPECT_EQ(meshEditLines({"meshedit", "softbody", "fuzz", "on"}, profile, tune),
              std::vector<std::string>{"Fuzz on for soft-body props and your soft-body ragdoll"});
    EXPECT_TRUE(tune.fuzzy);
    EXPECT_EQ(meshEditLines({"meshedit", "softbody", "fuzz", "off"}, profile, tune),
              std::vector<std::string>{"Soft-body fuzz off"});
    EXPECT_FALSE(tune.fuzzy);
}

// Kind 1 is a generator, kind 2 a machine and kind 0 a cable. Running, unwired and starved need
// not add up to the machine count: here they name three machines of four. The last figure is taken
// from deadWire rather than counted from the cable nodes.
TEST(CommandHookRules, TechGridLineCountsTheScan)
{
    auto node = [](uint8_t kind, uint8_t state, bool live) {
        TechScanNode n;
        n.kind = kind;
        n.state = state;
        n.live = live;
        return n;
    };
    TechScanState scan;
    scan.nodes = {node(1, 0, true), node(2, 4, true), node(2, 0, false), node(2, 1, false),
                  node(2, 3, true), node(0, 0, false), node(0, 0, true), node(0, 0, false)};
    // Two cables are not live, but only one lies on a run without a source.
    scan.deadWire = 1;
    EXPECT_EQ(techGridLine(scan),
              "grid: 1 generator(s), 4 machine(s), 1 running, 1 unwired, 1 starved, 1 dead cable cell(s)");
    EXPECT_EQ(techGridLine(TechScanState{}),
              "grid: 0 generator(s), 0 machine(s), 0 running, 0 unwired, 0 starved, 0 dead cable cell(s)");
}

TEST(CommandHookRules, ProbeNamesTheHitTheFaceAndTheCellAbove)
{
    BlockRegistry::init();
    World world;
    world.setBlock(5, 64, 0, BlockId::Stone);
    // The cell before the stone ends up as air. It has to, because a block left there would itself
    // be the hit: the ray starts in cell 0 and runs along +x through cell 4 into cell 5.
    world.setBlock(4, 64, 0, BlockId::Dirt);
    world.setBlock(4, 64, 0, BlockId::Air);
    world.setBlockState(5, 64, 0, 3);
    const std::vector<std::string> bare = probeLines(world, {0.5f, 64.5f, 0.5f}, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(bare.size(), 5u);
    // rfind with position 0 asks whether the line starts with the text. The checks stop before the
    // light values, so they pin cells, names and states but not the lighting. Section 4 in the
    // chunk line is height 64 divided by 16.
    EXPECT_EQ(bare[0].rfind("hit   (5,64,0) stone state=3 sky=", 0), 0u) << bare[0];
    EXPECT_EQ(bare[1].rfind("face  (4,64,0) air state=0 ", 0), 0u) << bare[1];
    EXPECT_EQ(bare[2].rfind("above (5,65,0) air state=0 ", 0), 0u) << bare[2];
    EXPECT_EQ(bare[3].rfind("chunk (0,0) state=", 0), 0u) << bare[3];
    EXPECT_NE(bare[3].find(" sec4 skyArr="), std::string::npos) << bare[3];
    EXPECT_EQ(bare[4], "gpuMesh=NO");

    // With both hooks set, the mesh line says yes and the diagnostics add a sixth line. The asked
    // position starts at 99, 99, so finding 0, 0 in it proves the hook was called with the chunk
    // of the cell that was hit.
    ProbeMeshState mesh;
    ChunkPos asked{99, 99};
    mesh.hasGpuMesh = [&asked](ChunkPos cp) {
        asked = cp;
        return true;
    };
    mesh.diagnostics = [](ChunkPos cp) { return "diag " + std::to_string(cp.x) + "," + std::to_string(cp.z); };
    const std::vector<std::string> full = probeLines(world, {0.5f, 64.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, mesh);
    ASSERT_EQ(full.size(), 6u);
    EXPECT_EQ(full[4], "gpuMesh=yes");
    EXPECT_EQ(full[5], "diag 0,0");
    EXPECT_EQ(asked.x, 0);
    EXPECT_EQ(asked.z, 0);
    EXPECT_EQ(probeLines(world, {0.5f, 64.5f, 0.5f}, {-1.0f, 0.0f, 0.0f}),
              std::vector<std::string>{"probe: no target within 64 blocks"});
}

TEST(NetworkCheckRules, FillLinesAndTheSettledBasin)
{
    // Each corner is the base plus its offset: 10 - 4 = 6 and -20 - 4 = -24 for the first line's
    // low corner. The negative base z would show up a swapped sign.
    const glm::ivec3 base(10, 64, -20);
    EXPECT_EQ(fillCommandLine(base, {-4, 0, -4}, {4, 0, 4}, "stone"), "/fill 6 64 -24 14 64 -16 stone");
    EXPECT_EQ(fillCommandLine(base, {-1, 4, -1}, {1, 6, 1}, "water"), "/fill 9 68 -21 11 70 -19 water");

    BlockRegistry::init();
    World world;
    // This builds the basin that basinCellRight expects: a 9 by 9 stone floor at the base height
    // and a wall one block high round its edge. That leaves a hollow of 7 by 7 cells, the 49 that
    // the water below is spread over.
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x) {
            world.setBlock(base.x + x, base.y, base.z + z, BlockId::Stone);
            if (x == -4 || x == 4 || z == -4 || z == 4)
                world.setBlock(base.x + x, base.y + 1, base.z + z, BlockId::Stone);
        }
    EXPECT_TRUE(basinCellRight(world, base, base + glm::ivec3(4, 1, 0)));
    EXPECT_TRUE(basinCellRight(world, base, base + glm::ivec3(0, 5, 0)));
    world.setBlock(base.x, base.y + 3, base.z, BlockId::Dirt);
    EXPECT_FALSE(basinCellRight(world, base, base + glm::ivec3(0, 3, 0))) << "the inside must be air";
    world.setBlock(base.x, base.y + 3, base.z, BlockId::Air);

    // 432 units spread over the 49 floor cells: 27 cells' worth, settled flat.
    int32_t left = 432;
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x) {
            // A full cell holds 16 units, and a partly filled one stores 16 minus its units as its
            // state. At 9 units a cell, 432 units fill exactly 48 cells with state 7, and the 49th
            // stays dry, which is why 48 are visible.
            const int32_t units = std::min(left, 9);
            left -= units;
            if (units > 0)
                world.setBlockWithState(base.x + x, base.y + 1, base.z + z, BlockId::Water,
                                        static_cast<uint8_t>(16 - units));
        }
    BasinWater w = basinWater(world, base);
    EXPECT_EQ(w.total, 432);
    EXPECT_EQ(w.floor, 432);
    EXPECT_EQ(w.visible, 48);
    // State 255 marks a full cell, worth 16 units, so the total rises to 432 + 16 = 448. The floor
    // figure stays at 432, and the gap between the two shows water that has not yet settled.
    world.setBlockWithState(base.x, base.y + 2, base.z, BlockId::Water, 255); // a full cell above the floor
    w = basinWater(world, base);
    EXPECT_EQ(w.total, 448);
    EXPECT_EQ(w.floor, 432);
}

} // namespace
} // namespace tevak2

#include "session/play/HeldWeapons.h"
#include "session/travel/JorvCrossing.h"
#include "session/play/VehicleDriving.h"
#include "level/LevelData.h"

namespace tevak2 {
namespace {

// yawTurnSince gives the plain difference, up to and including a half turn. From -179 to 179 the
// difference is 358, and this is answered with 0, not with a turn of -2. A yaw that is not a
// number also gives 0, so it cannot spread into whatever uses the turn.
TEST(HeldWeaponRules, YawTurnLeftButtonToolsAndShotgunRounds)
{
    struct Turn {
        float last, now, want;
    };
    for (const Turn& t : {Turn{10.0f, 25.0f, 15.0f}, Turn{25.0f, 10.0f, -15.0f}, Turn{0.0f, 180.0f, 180.0f},
                          Turn{-179.0f, 179.0f, 0.0f}, Turn{0.0f, NAN, 0.0f}})
        EXPECT_FLOAT_EQ(yawTurnSince(t.last, t.now), t.want) << t.last << " -> " << t.now;

    for (ItemId item : {items::PortalGun, items::JorvsPortalGun, items::Shotgun, items::Chisel,
                        items::CervicalDislocator}) {
        EXPECT_TRUE(leftButtonTool(item, GameMode::Survival)) << item;
        EXPECT_FALSE(leftButtonTool(item, GameMode::Spectator)) << item;
    }
    EXPECT_FALSE(leftButtonTool(items::Bucket, GameMode::Survival));
    EXPECT_FALSE(leftButtonTool(ITEM_NONE, GameMode::Creative));

    // The flag picks the round: slugs are DrillShell, the others ShotgunShell. With no slug left
    // the answer is false, and the two ordinary shells are not used in its place. Creative gets
    // its round without the inventory changing, so the last Survival shot is the one that takes
    // the count from 2 to 1.
    Inventory inv;
    inv.add(items::ShotgunShell, 2);
    inv.add(items::DrillShell, 1);
    EXPECT_TRUE(takeShotgunRound(inv, true, GameMode::Survival));
    EXPECT_EQ(inv.count(items::DrillShell), 0);
    EXPECT_EQ(inv.count(items::ShotgunShell), 2) << "a slug round leaves the shells";
    EXPECT_FALSE(takeShotgunRound(inv, true, GameMode::Survival)) << "no slug left";
    EXPECT_TRUE(takeShotgunRound(inv, false, GameMode::Creative));
    EXPECT_EQ(inv.count(items::ShotgunShell), 2) << "Creative loads for free";
    EXPECT_TRUE(takeShotgunRound(inv, false, GameMode::Survival));
    EXPECT_EQ(inv.count(items::ShotgunShell), 1);
}

// followPortalGunSlots sees only which slots hold a gun before and after, and works out the moves
// from that. A slot that lost its gun hands its pair to one that gained a gun, replacing what was
// there, and ends up empty. With slots 1 and 3 lost and 7 gained, the lower one's pair moves and
// the other is cleared.
TEST(HeldWeaponRules, PortalsFollowTheirGunAcrossSlots)
{
    auto marked = [](float x) {
        PortalPair p;
        p.p[0].open = 1;
        p.p[0].center = glm::vec3(x, 0.0f, 0.0f);
        return p;
    };
    auto slots = [](std::initializer_list<int> on) {
        std::array<bool, 9> a{};
        for (int i : on)
            a[static_cast<size_t>(i)] = true;
        return a;
    };
    // Two swapped guns leave both slots holding one, so no move can be seen and the pairs stay
    // where they are. In the last row no slot lost a gun, so the new gun in slot 4 takes over the
    // pair already there.
    struct Row {
        const char* what;
        std::array<bool, 9> before, after;
        std::array<float, 9> centres; // the x of each slot's first opening afterwards, -1 for empty
    } rows[] = {
        {"moved from 2 to 5", slots({2}), slots({5}), {0, 1, -1, 3, 4, 2, 6, 7, 8}},
        {"slot 2 emptied", slots({2}), slots({}), {0, 1, -1, 3, 4, 5, 6, 7, 8}},
        {"two guns swapped", slots({2, 5}), slots({2, 5}), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"two lost, one gained", slots({1, 3}), slots({7}), {0, -1, 2, -1, 4, 5, 6, 1, 8}},
        {"a new gun keeps what its slot held", slots({}), slots({4}), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Row& r : rows) {
        std::array<PortalPair, 9> pairs;
        // Each slot's pair is marked with its own number as x. The x found in a slot afterwards
        // therefore tells which slot its pair came from.
        for (int i = 0; i < 9; ++i)
            pairs[static_cast<size_t>(i)] = marked(static_cast<float>(i));
        std::array<bool, 9> held = r.before;
        followPortalGunSlots(pairs, held, r.after);
        EXPECT_EQ(held, r.after) << r.what;
        for (size_t i = 0; i < 9; ++i) {
            const float x = pairs[i].p[0].open ? pairs[i].p[0].center.x : -1.0f;
            EXPECT_EQ(x, r.centres[i]) << r.what << " slot " << i;
        }
    }
}

TEST(HeldWeaponRules, AttachedPortalsRideTheirProps)
{
    std::array<PortalPair, 9> pairs;
    // A pending portal knows its offset from a prop but not yet which prop. Its centre minus the
    // offset puts the prop at height 64.0. A prop at 64.2 is 0.2 away, too far for the 0.15 limit,
    // and one at 64.0 is taken as the anchor.
    PortalOpening& pending = pairs[0].p[0];
    pending.open = 1;
    pending.center = glm::vec3(10.5f, 64.5f, 3.5f);
    pending.anchorPending = 1;
    pending.anchorOffset = glm::vec3(0.0f, 0.5f, 0.0f);
    // This one's prop, number 7, is in the list and far away at 50. The portal would jump there if
    // the dimension were not compared, so its staying at 1 proves that check.
    PortalOpening& elsewhere = pairs[1].p[1];
    elsewhere.open = 1;
    elsewhere.dim = 2;
    elsewhere.center = glm::vec3(1.0f);
    elsewhere.anchorEntity = 7;
    PortalOpening& lonely = pairs[2].p[0];
    lonely.open = 1;
    lonely.center = glm::vec3(4.0f);
    lonely.anchorEntity = 99; // its prop is gone

    std::vector<PortalProp> props = {{5, glm::vec3(10.5f, 64.2f, 3.5f), true}, {7, glm::vec3(50.0f), true}};
    followAttachedPortals(pairs, props, 0, 0);
    EXPECT_EQ(pending.anchorEntity, 0u) << "no prop within 0.15 of where the offset says";
    props[0].pos.y = 64.0f;
    followAttachedPortals(pairs, props, 0, 0);
    EXPECT_EQ(pending.anchorEntity, 5u);
    EXPECT_EQ(pending.anchorPending, 0);
    // Once anchored, the centre is the prop's place plus the offset: 70 + 0.5 = 70.5. The cells
    // began at 0 and shift by the difference of the rounded-down centres, 12 - 10 = 2 and 70 - 64
    // = 6, so they stay aligned with the portal.
    props[0].pos = glm::vec3(12.5f, 70.0f, 3.5f);
    followAttachedPortals(pairs, props, 0, 0);
    EXPECT_EQ(pending.center, glm::vec3(12.5f, 70.5f, 3.5f)) << "the portal rides its prop";
    EXPECT_EQ(pending.cellLow, glm::ivec3(2, 6, 0)) << "its cells move by whole blocks with it";
    EXPECT_EQ(elsewhere.center, glm::vec3(1.0f)) << "another dimension's portal stays";
    EXPECT_EQ(lonely.center, glm::vec3(4.0f)) << "a portal whose prop is gone stays";
    followAttachedPortals(pairs, props, 0, 9);
    EXPECT_EQ(pending.center, glm::vec3(12.5f, 70.5f, 3.5f)) << "another instance group is not touched";
}

TEST(JorvCrossingRules, AddressesReturnPointsAndTheCrossingGap)
{
    // Counter 1 gives no address: it is skipped.
    auto table = [](uint32_t seed, uint32_t counter) { return counter == 1 ? 0u : seed * 10u + counter; };
    // The counter is raised before each try. The first call tries 1, gets no address and goes on
    // to 2, giving 7 x 10 + 2 = 72. The raised counter has to be kept by the caller, or the next
    // trip would get the same address again.
    uint32_t counter = 0;
    EXPECT_EQ(nextPocketAddress(7, counter, table), 72u);
    EXPECT_EQ(counter, 2u);
    EXPECT_EQ(nextPocketAddress(7, counter, table), 73u);
    EXPECT_EQ(counter, 3u);
    // No counter ever gives one: the search stops and the counter is as it was.
    counter = 5;
    EXPECT_EQ(nextPocketAddress(7, counter, [](uint32_t, uint32_t) { return 0u; }), 0u);
    EXPECT_EQ(counter, 5u);

    LevelData level;
    JorvDestination home = jorvHomeDestination(level);
    EXPECT_EQ(home.dim, 0) << "no return point: the overworld";
    EXPECT_EQ(home.pos, glm::dvec3(0.5, 82.0, 0.5));
    // The normal points along -z, so the return place is moved from z = -4 to z = -6. Standing
    // clear of the portal keeps the player from arriving inside its opening.
    storeJorvReturn(level, 3, glm::vec3(10.0f, 70.0f, -4.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    home = jorvHomeDestination(level);
    EXPECT_EQ(home.dim, 3);
    EXPECT_EQ(home.pos, glm::dvec3(10.0, 70.0, -6.0)) << "two portal normals away from the portal";
    level.jorvReturnDim = 99; // a damaged record leads to the overworld
    EXPECT_EQ(jorvHomeDestination(level).dim, 0);

    // Both limits are strict. An opening of 0.8 is not yet wide enough while 0.81 is, and exactly
    // 1 s since the last crossing is still too soon. The gap keeps a player from being sent
    // straight back by the portal they came out of.
    struct Gap {
        float open;
        double now, last;
        bool ready;
    };
    for (const Gap& g : {Gap{1.0f, 10.0, 8.0, true}, Gap{1.0f, 10.0, 9.5, false}, Gap{1.0f, 10.0, 9.0, false},
                         Gap{0.8f, 10.0, 0.0, false}, Gap{0.81f, 10.0, 0.0, true}})
        EXPECT_EQ(jorvCrossingReady(g.open, g.now, g.last), g.ready) << g.open << " " << g.now - g.last;
}

// Readings up to and including 0.08 either way count as no throttle, so a stick resting slightly
// off centre does not creep the vehicle.
TEST(DrivingRules, ThrottleSign)
{
    for (float t : {0.5f, 0.09f})
        EXPECT_EQ(throttleSign(t), 1) << t;
    for (float t : {0.08f, 0.0f, -0.08f})
        EXPECT_EQ(throttleSign(t), 0) << t;
    EXPECT_EQ(throttleSign(-0.09f), -1);
}

// Keys and stick are added together and then limited. Left on the keys is -1 and the stick gives
// 0.7 to the right, so the steering is -0.3. Forward plus half a stick would be 1.5 and is held at
// 1.
TEST(DrivingRules, InputFromBindsAndStick)
{
    Settings k;
    Input in;
    in.scripted.keys[static_cast<size_t>(k.key(Bind::MoveForward))] = 1;
    in.scripted.keys[static_cast<size_t>(k.key(Bind::MoveLeft))] = 1;
    in.scripted.keys[static_cast<size_t>(k.key(Bind::Jump))] = 1;
    in.beginFrame(1.0);
    CarInput car = drivingInput(in, k);
    EXPECT_TRUE(car.throttle);
    EXPECT_FALSE(car.brake);
    EXPECT_FLOAT_EQ(car.steer, -1.0f);
    EXPECT_TRUE(car.handbrake) << "Jump is a car's handbrake";
    EXPECT_FALSE(car.nitro);
    BusDriveInput bus = busDrivingInput(in, k);
    EXPECT_FALSE(bus.brake);
    EXPECT_TRUE(bus.lift) << "and lifts the bus";
    EXPECT_FLOAT_EQ(bus.throttle, 1.0f);
    // The stick is set without a new frame, so the keys pressed above are still down and both
    // sources act at once.
    in.leftStick = glm::vec2(0.7f, 0.5f);
    car = drivingInput(in, k);
    EXPECT_TRUE(car.throttle);
    EXPECT_FLOAT_EQ(car.steer, -0.3f);
    bus = busDrivingInput(in, k);
    EXPECT_FLOAT_EQ(bus.throttle, 1.0f) << "clamped";

    Input pad;
    pad.beginFrame(1.0);
    pad.leftStick = glm::vec2(0.0f, -0.5f);
    EXPECT_TRUE(drivingInput(pad, k).brake) << "the stick back brakes";
    EXPECT_FALSE(drivingInput(pad, k).throttle);
}

// giftAct takes the time of the last volley along with the buttons. A sneaking press lunges
// whatever else is true, even 0.1 s after a volley, and holding the button while sneaking does
// nothing at all rather than firing. Volleys need 0.28 s between them: 4.72 to 5.0 is just enough,
// 4.8 is not.
TEST(PlayInputRules, TrinityGiftLungesOrFiresWhenNoMobIsClose)
{
    struct Case {
        bool sneak, pressed, held, mob;
        double now, last;
        GiftAct want;
    };
    const Case cases[] = {
        {true, true, false, true, 5.0, 4.9, GiftAct::Lunge},   // a sneaking press lunges, mob or not
        {true, false, true, false, 5.0, 0.0, GiftAct::None},   // a held button does not
        {false, true, false, false, 5.0, 0.0, GiftAct::Volley},
        {false, false, true, false, 5.0, 0.0, GiftAct::Volley}, // held fires too
        {false, true, false, true, 5.0, 0.0, GiftAct::None},   // a mob in front: the attack has it
        {false, true, false, false, 5.0, 4.8, GiftAct::None},  // within 0.28 s
        {false, true, false, false, 5.0, 4.72, GiftAct::Volley},
        {false, false, false, false, 5.0, 0.0, GiftAct::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(giftAct(c.sneak, c.pressed, c.held, c.mob, c.now, c.last), c.want)
            << c.sneak << c.pressed << c.held << c.mob << " " << c.now - c.last;

    // The mobs to be passed over, at 2.0, 2.5 and 2.9 blocks, are all nearer than the right one at
    // 3.0. If one of those rules were lost, that mob would be picked instead.
    std::vector<Entity> mobs(4);
    for (Entity& e : mobs) {
        e.alive = true;
        e.type = EntityType::Pig;
        e.size = glm::vec3(0.9f, 0.9f, 0.9f);
    }
    mobs[0].pos = glm::vec3(0.0f, 0.0f, -2.0f);
    mobs[0].type = EntityType::Wolfinia;
    mobs[0].variant = 255;                       // waits unseen: passed over
    mobs[1].pos = glm::vec3(0.0f, 0.0f, -2.5f);
    mobs[1].alive = false;                       // dead
    mobs[2].pos = glm::vec3(0.0f, 0.0f, -3.0f);  // the one picked
    mobs[3].pos = glm::vec3(0.0f, 0.0f, -2.9f);
    mobs[3].type = EntityType::Item;             // not a mob
    // The eye is at 0.5, inside the height of the 0.9 tall mobs, so the level ray meets them. The
    // pig at index 2 has its near face at 3.0 - 0.45 = 2.55 blocks, which a reach of 3.2 covers
    // and one of 2.4 does not.
    const glm::vec3 eye(0.0f, 0.5f, 0.0f), ahead(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(pickLivingMob(mobs, eye, ahead, 3.2f), 2);
    EXPECT_EQ(pickLivingMob(mobs, eye, ahead, 2.4f), -1) << "beyond reach";
    EXPECT_EQ(pickLivingMob(mobs, eye, glm::vec3(1.0f, 0.0f, 0.0f), 3.2f), -1);
}

} // namespace
} // namespace tevak2

#include "entity/EntityKinds.h"
#include "entity/NeighborBrain.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/BulletHoles.h"
#include "server/PortalSurface.h"

namespace tevak2 {
namespace {

TEST(PortalSurfaceRules, WallsPanelsGelAndAnywhere)
{
    BlockRegistry::init();
    World world;
    world.setBlock(0, 64, 0, BlockId::Stone);
    world.setBlock(2, 64, 0, BlockId::Glass);
    world.setBlock(4, 64, 0, BlockId::CruciblePanel);
    world.setBlock(6, 64, 0, BlockId::Stone);
    // Gel is a block of its own in the cell beside the wall, and its state names the face it
    // coats: 2 for +x, 3 for -x. Cell 8 has gel on both sides, at 7 and at 9, yet neither state
    // names the face turned towards it, so it stays uncoated.
    world.setBlockWithState(7, 64, 0, BlockId::ConversionGel, 2); // on the +x face of (6, 64, 0)
    world.setBlock(8, 64, 0, BlockId::Stone);
    world.setBlockWithState(9, 64, 0, BlockId::ConversionGel, 3); // names the -x face: not this wall's
    // The two flags after the world are anywhere and chamber, in that order. Chamber narrows the
    // surfaces down to panels and gel, while anywhere takes any block, glass included, but still
    // not air.
    PortalSurfaceContext plain{&world, false, false};
    PortalSurfaceContext chamber{&world, false, true};
    PortalSurfaceContext anywhere{&world, true, false};
    struct Case {
        glm::ivec3 cell;
        bool plain, chamber, anywhere;
    };
    const Case cases[] = {
        {{0, 64, 0}, true, false, true},  // stone: a wall, refused in the chambers
        {{2, 64, 0}, false, false, true}, // glass is not opaque
        {{4, 64, 0}, true, true, true},   // the chambers' panel
        {{6, 64, 0}, true, true, true},   // stone coated with conversion gel on the facing side
        {{8, 64, 0}, true, false, true},  // gel on the wrong face does not count
        {{1, 64, 0}, false, false, false}, // air
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPortalSurfaceCell(plain, c.cell), c.plain) << c.cell.x;
        EXPECT_EQ(isPortalSurfaceCell(chamber, c.cell), c.chamber) << c.cell.x;
        EXPECT_EQ(isPortalSurfaceCell(anywhere, c.cell), c.anywhere) << c.cell.x;
    }
    // A portal also needs open cells in front of it. With the anywhere flag even stone counts as
    // open, so a portal can be put where something stands before the wall.
    EXPECT_TRUE(isOpenCell(plain, {1, 64, 0}));
    EXPECT_FALSE(isOpenCell(plain, {0, 64, 0}));
    EXPECT_TRUE(isOpenCell(anywhere, {0, 64, 0}));
    EXPECT_FALSE(isPortalSurfaceCell(PortalSurfaceContext{}, {0, 64, 0})) << "no world, no surface";
}

TEST(CommandHookRules, PortalAnywhereSwitchAndNeighbourReadout)
{
    // The flag is carried from line to line, and the return value is its new setting. A negative
    // argument flips it, 0 clears it and a positive one sets it. Asking with 1 right after 5 shows
    // that a positive argument does not flip.
    bool flag = false;
    EXPECT_TRUE(setPortalAnywhere(flag, -1));
    EXPECT_FALSE(setPortalAnywhere(flag, -1)) << "a negative argument toggles";
    EXPECT_TRUE(setPortalAnywhere(flag, 5));
    EXPECT_TRUE(setPortalAnywhere(flag, 1));
    EXPECT_FALSE(setPortalAnywhere(flag, 0));

}

TEST(CommandHookRules, NeighborReadoutListsAtMostEightHostilesWithin40Blocks)
{
    ItemRegistry::init();
    NeighborBrain brain;
    brain.runTell = 0.25f;
    brain.pressureValue = 0.5f;
    std::vector<Entity> mobs;
    // The returned pointer points into the vector, and the next push_back may move the elements.
    // It may therefore be used only until mob is called again, as each use here does. The ids are
    // the list positions counted from 1.
    const auto mob = [&mobs](EntityType type, float x) {
        Entity e;
        e.alive = true;
        e.type = type;
        e.netId = static_cast<uint32_t>(mobs.size() + 1);
        e.pos = glm::vec3(x, 64.0f, 0.0f);
        mobs.push_back(e);
        return &mobs.back();
    };
    mob(EntityType::Cow, 1.0f);     // not hostile
    mob(EntityType::Zombie, 41.0f); // too far
    mob(EntityType::Zombie, 2.0f)->alive = false;
    const std::vector<std::string> none = neighborLines(mobs, brain, glm::vec3(0.0f, 64.0f, 0.0f));
    ASSERT_EQ(none.size(), 4u);
    EXPECT_EQ(none[0], "tells: run 0.25  shelter 0.00  ranged 0.00  melee 0.00  climb 0.00  dig 0.00");
    EXPECT_EQ(none[1].rfind("plan: breach ", 0), 0u) << none[1];
    EXPECT_EQ(none[2].rfind("pressure 0.50  confidence ", 0), 0u) << none[2];
    EXPECT_EQ(none[3], "  nothing hunting you right now");

    // This zombie gets id 4 and stands at 39 blocks, just inside the limit of 40. It is listed
    // first although the later ones are nearer, so the readout goes in list order.
    Entity* first = mob(EntityType::Zombie, 39.0f);
    first->neighborTactic = 200; // beyond the table: shown as the last tactic
    first->isMining = true;
    first->equipMain = items::Stick;
    // With these eight there are nine hunters, ids 4 to 12. Only eight are shown, so the last line
    // is mob 11 and mob 12 is left out.
    for (int i = 0; i < 8; ++i)
        mob(EntityType::Zombie, static_cast<float>(i))->neighborTactic = static_cast<uint8_t>(NeighborTactic::Flank);
    const std::vector<std::string> lines = neighborLines(mobs, brain, glm::vec3(0.0f, 64.0f, 0.0f));
    ASSERT_EQ(lines.size(), 11u) << "three brain lines and eight of the nine hunters";
    EXPECT_EQ(lines[3], "  mob 4: trap (mining) holding stick");
    EXPECT_EQ(lines[4], "  mob 5: flank");
    EXPECT_EQ(lines[10], "  mob 11: flank");
}

// A hole lives for 200 s and is gone on reaching that age. The first is at 199.5 after the half
// second and still there, then hits 200.0 and is removed. The second moves up to index 0 with its
// own age of 1.0 untouched.
TEST(WorldDynamicsRules, BulletHolesAgeAndFadeOut)
{
    BulletHoles holes;
    holes.add(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.05f);
    holes.update(199.0f);
    holes.add(glm::vec3(1.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.05f);
    holes.update(0.5f);
    ASSERT_EQ(holes.holes().size(), 2u);
    EXPECT_FLOAT_EQ(BulletHoles::fade(holes.holes()[1]), 1.0f);
    holes.update(0.5f);
    ASSERT_EQ(holes.holes().size(), 1u) << "a hole 200 s old is gone";
    EXPECT_FLOAT_EQ(holes.holes()[0].age, 1.0f);
}

} // namespace
} // namespace tevak2

// Pairs the physics may walk through, the guide's block list, guests' scripted uses

#include "server/DimensionTable.h"

namespace tevak2 {
namespace {

// openingUsable asks whether an opening leads to a place that can still be reached. For a dungeon
// the address is the run's group, so 5 matches the current run and 4 belongs to one that has
// ended. A pocket other than the current one stays usable.
TEST(PlayerMotionRules, OnlyPairsThatLeadSomewhereAreWalkedThrough)
{
    auto world = [](DimId id, uint32_t seed) {
        return std::make_unique<Dimension>(id, seed, "", false, GenMode::Superflat, SuperflatConfig{});
    };
    const auto overworld = world(DimId::Overworld, 0);
    const auto pocket = world(DimId::JorvPocket, 77);
    DimensionRuns runs;
    runs.dungeonGroup = 5;
    auto opening = [](DimId dim, uint32_t address) {
        PortalOpening o;
        o.open = 1;
        o.dim = static_cast<int32_t>(dim);
        o.address = address;
        return o;
    };
    struct Row {
        const char* what;
        const Dimension& here;
        PortalOpening o;
        bool usable;
    } rows[] = {
        {"in this world", *overworld, opening(DimId::Overworld, 0), true},
        {"in another world", *overworld, opening(DimId::Inferno, 0), true},
        {"in this pocket", *pocket, opening(DimId::JorvPocket, 77), true},
        {"in another pocket, kept to go back to", *pocket, opening(DimId::JorvPocket, 78), true},
        {"in the player's own dungeon run", *overworld, opening(DimId::Dungeon, 5), true},
        {"in a dungeon run that is over", *overworld, opening(DimId::Dungeon, 4), false},
        {"closed", *overworld, PortalOpening{}, false},
        {"in no world at all", *overworld, opening(static_cast<DimId>(15), 0), false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(openingUsable(r.o, r.here, runs), r.usable) << r.what;
        // Each pair gets one good end in the world the player is in, and the row's opening as the
        // other end. The pair must come apart when the far end is unusable, or the physics would
        // send a player through to nowhere.
        std::array<PortalPair, 9> pairs{};
        pairs[2].p[0] = opening(r.here.id, r.here.id == DimId::JorvPocket ? 77 : 0);
        pairs[2].p[1] = r.o;
        clearUnusablePairs(pairs, r.here, runs);
        EXPECT_EQ(pairs[2].linked(), r.usable && r.o.open) << r.what;
    }

    // Each reason not to be carried is tried alone, and the hold and the mode are put back before
    // the next one. Every false answer thus has a single cause.
    Player p;
    EXPECT_TRUE(carriedThroughPortals(p, true));
    EXPECT_FALSE(carriedThroughPortals(p, false)) << "the portal gun holds travel";
    p.portalHold = 1;
    EXPECT_FALSE(carriedThroughPortals(p, true));
    p.portalHold = 0;
    p.mode = GameMode::Spectator;
    EXPECT_FALSE(carriedThroughPortals(p, true));
    p.mode = GameMode::Survival;
    p.inVehicle = true;
    EXPECT_FALSE(carriedThroughPortals(p, true));
}

TEST(PlayInputRules, StructureBlockListNamesEachBlockOnceWithItsCount)
{
    BlockRegistry::init();
    // The cells all share one position on purpose: the list counts blocks by kind and takes no
    // notice of where they stand.
    auto part = [](BlockId b) { return StructurePreviewCell{glm::ivec3(0), b}; };
    // The expected text holds only while Stone has the lower id, since the list is sorted by block
    // id. If the ids are ever reordered, this stops the test with the real reason instead of a
    // puzzling text mismatch.
    ASSERT_LT(static_cast<int>(BlockId::Stone), static_cast<int>(BlockId::IronOre));
    // The guide's chat lines read as every other block count of the HUD does.
    EXPECT_EQ(structureBlockList({part(BlockId::IronOre), part(BlockId::Stone), part(BlockId::IronOre)}),
              "1x STONE, 2x IRON ORE")
        << "in block id order, however the structure lists them";
    EXPECT_EQ(structureBlockList({}), "none");
}

// The creative sources, the cirrus treasure, the homeroom raid and fire, each
// with the refusals that keep a guest from doing more than its own game could.
TEST(GuestEditRules, CreativeSourcesTreasureRaidAndFire)
{
    const glm::ivec3 cell(0, 64, 0);
    {
        // A creative battery block goes only into a free cell, in Creative, from a hand holding one.
        struct Case {
            BlockId there;
            GameMode mode;
            ItemId hand;
            bool placed;
        };
        const Case cases[] = {
            {BlockId::Air, GameMode::Creative, items::CreativeBattery, true},
            {BlockId::TallGrass, GameMode::Creative, items::CreativeBattery, true},
            {BlockId::Air, GameMode::Survival, items::CreativeBattery, false},
            {BlockId::Air, GameMode::Creative, items::Stick, false},
            {BlockId::Water, GameMode::Creative, items::CreativeBattery, false},
            {BlockId::Stone, GameMode::Creative, items::CreativeBattery, false},
        };
        for (const Case& c : cases) {
            // GuestUse sets up a world with the given block in the cell and a guest holding the
            // item, and the edit then asks for the battery block there. Tall grass gives way to it
            // as air does; water and stone do not.
            GuestUse u(DimId::Overworld, c.there, 0, c.hand);
            u.edit.block = static_cast<uint16_t>(BlockId::CreativeBatteryBlock);
            u.edit.state = 0;
            const ScriptedOutcome o = u.run(c.mode);
            const std::string what = std::string(BlockRegistry::get(c.there).name) + " mode " +
                                     std::to_string(static_cast<int>(c.mode)) + " hand " + std::to_string(c.hand);
            // Matched is true for the refused cases as well. It says the scripted rules have dealt
            // with this edit, so a refusal ends here with an echo and is not judged again by the
            // ordinary rules.
            EXPECT_TRUE(o.matched) << what;
            EXPECT_EQ(o.write, c.placed) << what;
            EXPECT_EQ(o.echo, !c.placed) << what;
            EXPECT_EQ(o.refund, ITEM_NONE) << what;
            EXPECT_EQ(u.dim->containers.get(cell) != nullptr, c.placed) << what << ": its container opens with it";
            if (c.placed) {
                EXPECT_EQ(o.block, BlockId::CreativeBatteryBlock);
                EXPECT_EQ(o.state, 0);
            }
        }
    }
    // The same world is used for all three runs, so their order matters. The Survival run must
    // come first, while there is still no container, or its null check would prove nothing.
    for (const BlockId wire : {BlockId::Wire, BlockId::ItemTransferWire}) {
        // A creative battery on a wire changes no block: the host echoes it.
        GuestUse u(DimId::Overworld, wire, 3, items::CreativeBattery);
        const ScriptedOutcome survival = u.run();
        EXPECT_TRUE(survival.echo && !survival.write);
        EXPECT_EQ(u.dim->containers.get(cell), nullptr) << "outside Creative the wire is left alone";
        const ScriptedOutcome creative = u.run(GameMode::Creative);
        EXPECT_TRUE(creative.matched && creative.echo && !creative.write);
        EXPECT_NE(u.dim->containers.get(cell), nullptr) << "the battery goes into the wire's container";
        u.edit.heldItem = items::Stick;
        const ScriptedOutcome stick = u.run(GameMode::Creative);
        EXPECT_TRUE(stick.echo && !stick.write) << "without a battery in hand nothing is attached";
    }
    {
        // The cirrus treasure opens once, in the Latte world only.
        GuestUse u(DimId::Latte, BlockId::CirrusTreasureChest, 1, ITEM_NONE);
        const ScriptedOutcome opened = u.run();
        EXPECT_TRUE(opened.write && !opened.echo);
        EXPECT_EQ(opened.block, BlockId::CirrusTreasureChest);
        EXPECT_EQ(opened.state, 1 | 4) << "bit 2 marks it claimed, the tier stays";
        // The world is set to the claimed state, 1 | 4 = 5, before the second use. The refusal has
        // to come from the stored block, as the guest's edit alone cannot be relied on to say
        // whether the chest was opened.
        u.dim->world.setBlockWithState(0, 64, 0, BlockId::CirrusTreasureChest, 5);
        u.edit.state = 5 | 0x80;
        const ScriptedOutcome again = u.run();
        EXPECT_TRUE(again.echo && !again.write && again.grants.empty()) << "a claimed treasure gives nothing";
        // In another dimension the same block is not matched at all, which differs from a refusal:
        // the edit goes on to the ordinary rules.
        GuestUse elsewhere(DimId::Overworld, BlockId::CirrusTreasureChest, 1, ITEM_NONE);
        EXPECT_FALSE(elsewhere.run().matched);
    }
    {
        // One homeroom raid at a time: six raiders around the altar, provoked and
        // hunting the sender's eye for a minute.
        GuestUse u(DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator);
        const ScriptedOutcome raid = u.run();
        EXPECT_TRUE(raid.matched && !raid.echo && raid.refund == ITEM_NONE);
        int raiders = 0;
        for (const Entity& m : u.dim->entities->entities()) {
            if (m.type != EntityType::HomeroomRaider || !m.alive)
                continue;
            ++raiders;
            // The distance is taken in x and z only, from the middle of the altar's cell. The
            // raiders stand on a circle of radius 3 at a height of 65.2, so including the height
            // would spoil the figure.
            EXPECT_NEAR(glm::distance(glm::vec2(m.pos.x, m.pos.z), glm::vec2(0.5f, 0.5f)), 3.0f, 1e-3f);
            EXPECT_FLOAT_EQ(m.pos.y, 65.2f);
            EXPECT_TRUE(m.angry);
            EXPECT_FLOAT_EQ(m.alert, 60.0f);
            EXPECT_EQ(m.focusPos, u.eye);
        }
        EXPECT_EQ(raiders, 6);
        // The count is kept so that the refused second use can be shown to add no raiders. The
        // world still has all six alive, which is what makes the raid count as running.
        const size_t before = u.dim->entities->entities().size();
        const ScriptedOutcome second = u.run();
        EXPECT_TRUE(second.echo);
        EXPECT_EQ(second.refund, items::HomeroomRaidActivator) << "a raid is running: the activator comes back";
        EXPECT_EQ(u.dim->entities->entities().size(), before);
        GuestUse empty(DimId::Overworld, BlockId::HomeroomAltar, 0, items::Stick);
        const ScriptedOutcome noActivator = empty.run();
        EXPECT_TRUE(noActivator.echo);
        EXPECT_EQ(noActivator.refund, ITEM_NONE) << "only the activator is ever given back";
        EXPECT_TRUE(empty.dim->entities->entities().empty());
    }
    {
        // Fire from flint and steel, everlasting on ashrock; no fire without the
        // tool, into water or from a game mode that may not build.
        GuestUse u(DimId::Overworld, BlockId::Air, 0, items::FlintAndSteel);
        u.edit.block = static_cast<uint16_t>(BlockId::Fire);
        u.edit.state = 0;
        const ScriptedOutcome lit = u.run();
        EXPECT_TRUE(lit.write && !lit.echo);
        EXPECT_EQ(lit.block, BlockId::Fire);
        EXPECT_EQ(lit.state, 0);
        // The block under the fire decides whether it lasts. Ashrock below sets bit 0x80 in the
        // fire's state, where the first run over other ground gave 0.
        u.dim->world.setBlock(0, 63, 0, BlockId::Ashrock);
        EXPECT_EQ(u.run().state, 0x80);
        EXPECT_TRUE(u.run(GameMode::Adventure).echo);
        EXPECT_TRUE(u.run(GameMode::Creative).write);
        u.edit.heldItem = items::IronPickaxe;
        EXPECT_TRUE(u.run().echo);
        u.edit.heldItem = items::FlintAndSteel;
        u.dim->world.setBlock(0, 64, 0, BlockId::Water);
        EXPECT_TRUE(u.run().echo);
        EXPECT_FALSE(u.run().write);
    }
    {
        // The ignition test itself.
        GuestUse u(DimId::Overworld, BlockId::Air, 0, ITEM_NONE);
        const World& w = u.dim->world;
        const glm::ivec3 p(0, 64, 0);
        // The arguments are the cell, the sender's eye, the item in hand, whether the mode may
        // build, and a reach that is 6 blocks unless given. Each false line below spoils one of
        // them and leaves the rest good.
        EXPECT_TRUE(validFireIgnition(w, p, u.eye, items::FlintAndSteel, true));
        EXPECT_FALSE(validFireIgnition(w, p, u.eye, items::IronPickaxe, true));
        EXPECT_FALSE(validFireIgnition(w, p, u.eye, items::FlintAndSteel, false));
        EXPECT_FALSE(validFireIgnition(w, p, glm::vec3(30.0f), items::FlintAndSteel, true));
        // The eye is level with the middle of the cell and 6.5 - 0.5 = 6 blocks from it. The limit
        // itself still counts, and lowering the reach to 5.9 refuses the same place.
        EXPECT_TRUE(validFireIgnition(w, p, glm::vec3(0.5f, 64.5f, 6.5f), items::FlintAndSteel, true))
            << "exactly at reach";
        EXPECT_FALSE(validFireIgnition(w, p, glm::vec3(0.5f, 64.5f, 6.5f), items::FlintAndSteel, true, 5.9f));
        // The eye is about 3.2 blocks from this cell and about 1.6 from the one at height 256
        // below, both well within reach. Their refusals therefore come from the unloaded chunk and
        // from the height.
        EXPECT_FALSE(validFireIgnition(w, {40, 64, 3}, {40.5f, 65.5f, 0.5f}, items::FlintAndSteel, true))
            << "a chunk that is not loaded";
        EXPECT_FALSE(validFireIgnition(w, {0, 256, 0}, {0.5f, 255.0f, 0.5f}, items::FlintAndSteel, true));
    }
}

TEST(GuestEditRules, ScriptedUsesOfThemedBlocks)
{
    {
        GuestUse u(DimId::Poop, BlockId::PipeValve, 0, ITEM_NONE);
        const ScriptedOutcome o = u.run();
        EXPECT_TRUE(o.matched && o.write && !o.echo);
        EXPECT_EQ(o.state, 1) << "the valve's bit flips";
        EXPECT_TRUE(u.run(GameMode::Spectator).echo) << "a Spectator only gets the block back";
        EXPECT_FALSE(u.run(GameMode::Spectator).write);
    }
    {
        // State 1 is a spent vent and 0 a full one. Filling a canister grants the full one and
        // moves the vent to 1, so the next guest finds it empty. On a spent vent the empty
        // canister goes back to the guest instead.
        GuestUse u(DimId::Poop, BlockId::MethaneVent, 1, items::EmptyCanister);
        const ScriptedOutcome spent = u.run();
        EXPECT_TRUE(spent.echo);
        EXPECT_EQ(spent.refund, items::EmptyCanister) << "an empty vent gives the canister back";
        u.dim->world.setBlockWithState(0, 64, 0, BlockId::MethaneVent, 0);
        u.edit.state = 0x40;
        const ScriptedOutcome filled = u.run();
        ASSERT_EQ(filled.grants.size(), 1u);
        EXPECT_EQ(filled.grants[0].first, items::MethaneCanister);
        EXPECT_EQ(filled.state, 1);
    }
    {
        GuestUse u(DimId::Poop, BlockId::MutantSlurryCrop, 2, ITEM_NONE);
        const ScriptedOutcome o = u.run();
        EXPECT_TRUE(o.write);
        EXPECT_EQ(o.block, BlockId::Air) << "a grown crop is harvested";
        ASSERT_EQ(o.grants.size(), 2u);
        EXPECT_GE(o.grants[0].second, 2);
        EXPECT_LE(o.grants[0].second, 4);
    }
    {
        // This is the same valve that turned for a guest within reach above, so the refusal comes
        // from the distance alone.
        GuestUse u(DimId::Poop, BlockId::PipeValve, 0, ITEM_NONE);
        u.eye = glm::vec3(0.5f, 66.0f, 9.0f); // 8.6 blocks away: out of reach
        EXPECT_TRUE(u.run().echo);
        EXPECT_FALSE(u.run().write);
    }
    {
        // Two uses of the sleepy star altar: the second, while the star lives, is refused.
        GuestUse u(DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::StarCrystal);
        const ScriptedOutcome first = u.run();
        EXPECT_TRUE(first.matched && !first.echo);
        const ScriptedOutcome second = u.run();
        EXPECT_TRUE(second.echo);
        EXPECT_EQ(second.refund, items::StarCrystal);
    }
    {
        // The echo is no refusal here. The bed block itself does not change, so there is nothing
        // to write, and the effect is seen in the world's time.
        GuestUse u(DimId::Overworld, BlockId::Bed, 0, ITEM_NONE);
        EXPECT_TRUE(u.run().echo);
        EXPECT_FLOAT_EQ(u.time, 0.25f) << "a night use of a bed skips to morning";
    }
    {
        // Saplings go only onto tilled sakura grass.
        GuestUse u(DimId::Jade, BlockId::Air, 0, items::BerrySeeds);
        u.edit.block = static_cast<uint16_t>(BlockId::BerrySapling);
        u.edit.state = 0;
        EXPECT_EQ(u.run().refund, items::BerrySeeds);
        u.dim->world.setBlock(0, 63, 0, BlockId::TilledSakuraGrass);
        const ScriptedOutcome o = u.run();
        EXPECT_TRUE(o.write && !o.echo);
        EXPECT_EQ(o.block, BlockId::BerrySapling);
    }
    {
        // A use that no interaction knows is left to the ordinary rules.
        GuestUse u(DimId::Overworld, BlockId::Stone, 0, ITEM_NONE);
        EXPECT_FALSE(u.run().matched);
    }
}

TEST(GuestEditRules, BodyScaleOfTheSender)
{
    EXPECT_FLOAT_EQ(senderBodyScale(0, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(senderBodyScale(5, 1.0f), 0.5f) << "the half-height mode";
    EXPECT_FLOAT_EQ(senderBodyScale(5, 1.5f), 0.75f) << "times a pocket's size";
    EXPECT_FLOAT_EQ(senderBodyScale(12, 2.0f), 2.0f) << "modes from 10 up count as Adventure";
    EXPECT_FLOAT_EQ(senderBodyScale(0, std::nanf("")), 1.0f);
}

} // namespace
} // namespace tevak2
