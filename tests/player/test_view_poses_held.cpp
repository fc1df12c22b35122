// The named demo poses of the view bob, each with the camera and both hands it gives (mid-swing
// too, as matrices), and the hand's sway when the view turns across the back of the compass; and a
// body walking off a ledge and on over asphalt and water in each kind of gear that changes a step.

#include "player/ViewBob.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace tevak2 {
namespace {

// Pins how the view and the body move, mostly by writing long traces as text and comparing them
// with stored records. matrixText and poseText turn a ViewBob's camera and hands into text for the
// named poses, while the sway and sprint tests check numbers directly. GearCourse bundles a world,
// inventory, player, controller and input; a test sets it up, presses keys and steps the
// controller, and the position, velocity and flags are sampled along the way. Each gear or throw
// gets its own course, so nothing carries over from one case to the next.
std::string matrixText(const glm::mat4& m)
{
    std::string text;
    char buf[24];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            std::snprintf(buf, sizeof buf, " %.3f", static_cast<double>(m[c][r]));
            text += buf;
        }
    return text;
}

// Writes the camera once and then the hand at three swing values. The left hand is the same pose
// with mirrored switched on after the right one is written, so the two matrices differ through
// that flag alone.
std::string poseText(const ViewBob& bob)
{
    char buf[320];
    const glm::vec3 o = bob.cameraOffset();
    std::snprintf(buf, sizeof buf, "  cam %.4f %.4f %.4f roll %.3f\n", static_cast<double>(o.x),
                  static_cast<double>(o.y), static_cast<double>(o.z), static_cast<double>(bob.cameraRollDeg()));
    std::string text = buf;
    for (const float swing : {0.0f, 0.5f, 1.4f}) {
        HandPose h = bob.handPose(swing);
        std::snprintf(buf, sizeof buf, "  swing %.1f hand %.4f %.4f %.4f rot %.2f %.2f %.2f\n",
                      static_cast<double>(swing), static_cast<double>(h.offset.x), static_cast<double>(h.offset.y),
                      static_cast<double>(h.offset.z), static_cast<double>(h.pitchDeg), static_cast<double>(h.yawDeg),
                      static_cast<double>(h.rollDeg));
        text += buf;
        text += "   right" + matrixText(handPoseMatrix(h)) + "\n";
        h.mirrored = true;
        text += "   left " + matrixText(handPoseMatrix(h)) + "\n";
    }
    return text;
}

TEST(ViewPosesHeld, EveryNamedPoseGivesTheRecordedCameraAndHands)
{
    std::string text;
    // A pose with no offset and no rotation must leave the held item exactly where it was, so this
    // compares without a tolerance.
    EXPECT_EQ(handPoseMatrix(HandPose{}), glm::mat4(1.0f)) << "the zero pose is the identity";
    // The last two entries are an empty name and no name at all, so forceDemoPose has to cope with
    // both.
    const char* names[] = {"idle", "walk", "run", "sprint", "rise", "fall", "swim", "land", "sway", "jump", "", nullptr};
    for (const char* name : names) {
        ViewBob bob;
        bob.phase = 1.0f; // stale state a pose must clear
        bob.swim = 0.5f;
        const bool known = bob.forceDemoPose(name);
        // The null test comes before the first character is read, and a std::string must not be
        // built from a null pointer. The words in brackets keep the two nameless cases apart in
        // the record.
        text += std::string(name ? (*name ? name : "(empty)") : "(none)") + (known ? " known" : " unknown") +
                (bob.wasOnGround ? " grounded" : " airborne") + "\n";
        text += poseText(bob);
    }
    testsupport::expectMatchesRecord("view_demo_poses", text);
}

// The look sway: each frame after the first the yaw change, wrapped into -180..180, and the pitch
// change are clamped to +-14; each sway takes away 0.42 of its change, is clamped to +-5.5 (yaw) and
// +-5 (pitch) and decays by exp(-9.5 dt), 0.8536 at 60 frames a second. A turn across the back of the
// compass sways as the same turn anywhere else.
TEST(ViewPosesHeld, TheHandSwaysAgainstATurnAcrossTheBackOfTheCompass)
{
    // One row of readings with the sway expected after each of ten frames.
    struct Turn {
        const char* what;
        float yaws[6]; // frames 0..5; held from frame 5 on; the pitch is -yaw / 20
        float swayYaw[10];
        float swayPitch[10];
    };
    // Worked by hand from the rule above.
    const Turn turns[] = {
        {"+6 a frame across +180",
         {170.0f, 176.0f, -178.0f, -172.0f, -166.0f, -166.0f},
         {0.0f, -2.151f, -3.987f, -4.695f, -4.695f, -4.007f, -3.420f, -2.920f, -2.492f, -2.127f},
         {0.0f, 0.108f, -4.268f, -3.535f, -2.910f, -2.484f, -2.120f, -1.810f, -1.545f, -1.319f}},
        {"-6 a frame across -180",
         {-170.0f, -176.0f, 178.0f, 172.0f, 166.0f, 166.0f},
         {0.0f, 2.151f, 3.987f, 4.695f, 4.695f, 4.007f, 3.420f, 2.920f, 2.492f, 2.127f},
         {0.0f, -0.108f, 4.268f, 3.535f, 2.910f, 2.484f, 2.120f, 1.810f, 1.545f, 1.319f}},
        {"-6 a frame across 0",
         {10.0f, 4.0f, -2.0f, -8.0f, -14.0f, -14.0f},
         {0.0f, 2.151f, 3.987f, 4.695f, 4.695f, 4.007f, 3.420f, 2.920f, 2.492f, 2.127f},
         {0.0f, -0.108f, -0.199f, -0.278f, -0.345f, -0.294f, -0.251f, -0.214f, -0.183f, -0.156f}},
        {"+20 a frame, past the clamp",
         {-30.0f, -10.0f, 10.0f, 30.0f, 60.0f, 60.0f},
         {0.0f, -4.695f, -4.695f, -4.695f, -4.695f, -4.007f, -3.420f, -2.920f, -2.492f, -2.127f},
         {0.0f, 0.358f, 0.664f, 0.926f, 1.328f, 1.133f, 0.967f, 0.826f, 0.705f, 0.602f}},
        {"a reading far outside the range: +5 a frame",
         {540.0f, -535.0f, -530.0f, -530.0f, -530.0f, -530.0f},
         {0.0f, -1.792f, -3.322f, -2.836f, -2.421f, -2.066f, -1.764f, -1.505f, -1.285f, -1.097f},
         {0.0f, -4.268f, -3.553f, -3.033f, -2.589f, -2.210f, -1.886f, -1.610f, -1.374f, -1.173f}},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        ViewBob bob;
        ViewBobInput in;
        in.dt = 1.0f / 60.0f;
        in.onGround = true;
        for (int frame = 0; frame < 10; ++frame) {
            // From frame 5 on the reading stays put, so each later value is the one before times
            // 0.8536, as in 4.007 to 3.420.
            in.yaw = t.yaws[std::min(frame, 5)];
            in.pitch = -in.yaw / 20.0f;
            bob.update(in);
            // The tables are rounded to three decimals, and the tolerance leaves room for that.
            EXPECT_NEAR(bob.swayYaw, t.swayYaw[frame], 2e-3f) << "frame " << frame;
            EXPECT_NEAR(bob.swayPitch, t.swayPitch[frame], 2e-3f) << "frame " << frame;
            // With no swing the hand's yaw is 0.6 of the sway, so a sway of -4.695 turns it by
            // -2.817 degrees.
            EXPECT_NEAR(bob.handPose(0.0f).yawDeg, 0.6f * t.swayYaw[frame], 2e-3f) << "the hand's yaw, frame " << frame;
        }
    }
}

// A platform six high with a sneak-edge, a drop, an asphalt strip, a pool and a wall beyond, walked
// by a survival body wearing one kind of gear (or under one effect) at a time.
struct GearCourse {
    // Lays out the whole course and stands the player on the platform. The controller is given
    // pointers to this object's own world and inventory, so a course must stay at one address once
    // built.
    GearCourse()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // These chunks cover x from -16 to 31 and z from -32 to 31, which holds the course and the
        // open ground behind the platform where the portal test starts.
        for (int cz = -2; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 56; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        // Forward at yaw 0 is -z.
        for (int x = -4; x <= 4; ++x) {
            // Stone up to y 69 puts the walking surface at 70, six above the ground at 64. The
            // edge the body drops from is the north face of z -1.
            for (int z = -1; z <= 3; ++z)
                for (int y = 64; y <= 69; ++y)
                    world.setBlock(x, y, z, BlockId::Stone);
            // The asphalt replaces the top layer of the ground, so the body meets a new surface
            // but no step.
            for (int z = -12; z <= -6; ++z)
                world.setBlock(x, 63, z, BlockId::Asphalt);
            // The pool is one block deep, with stone left beneath it at y 62, so getting out means
            // climbing a single block.
            for (int z = -17; z <= -14; ++z)
                world.setBlock(x, 63, z, BlockId::Water);
            for (int y = 64; y <= 70; ++y)
                world.setBlock(x, y, -21, BlockId::Stone);
        }
        controller.world = &world;
        controller.inventory = &inventory;
        player.mode = GameMode::Survival;
        player.pos = {0.5f, 70.0f, 0.5f};
        player.fallStartY = player.pos.y;
        player.onGround = true;
        player.refreshBodyShape();
    }

    // Starts a new frame of keys from a string of letters: f forward, j jump, k sneak, and any
    // other letter sprint. An empty string lets go of everything. Call it once before each step,
    // since a key counts as newly pressed when it is in this frame and not in the last.
    void press(const char* keys)
    {
        // The old keys must be saved before they are cleared, or a held key would look freshly
        // pressed on every frame.
        input.keyPrev = input.keyNow;
        input.keyNow.fill(0);
        for (const char* k = keys; *k; ++k) {
            const Bind b = *k == 'f' ? Bind::MoveForward : *k == 'j' ? Bind::Jump : *k == 'k' ? Bind::Sneak
                                                                                        : Bind::Sprint;
            input.keyNow[Settings::defaultKey(b)] = 1;
        }
    }

    World world;
    Inventory inventory;
    Player player;
    // Bound to the player declared above it. Members are built in the order they are declared, so
    // the player has to stay before the controller.
    PlayerController controller{player};
    Input input;
};

// Mode and flying are set first, so the body shape is refreshed from the new state.
void fly(GearCourse& c)
{
    c.player.mode = GameMode::Creative;
    c.player.flying = true;
    c.player.refreshBodyShape();
}

// Under the foot of the drop, and on the far wall past the pool.
void repulsionPad(GearCourse& c)
{
    // The gel takes the place of ground blocks between the platform and the asphalt, flush with
    // both, so the course keeps its shape.
    for (int x = -4; x <= 4; ++x)
        for (int z = -5; z <= -3; ++z)
            c.world.setBlock(x, 63, z, BlockId::GelRepulsion);
}

void repulsionWall(GearCourse& c)
{
    // One block nearer than the stone wall at z -21 and just as high, so the body meets the gel
    // first.
    for (int x = -4; x <= 4; ++x)
        for (int y = 64; y <= 70; ++y)
            c.world.setBlock(x, y, -20, BlockId::GelRepulsion);
}

// The outfit is a plain function pointer, so the lambdas in the table cannot capture anything and
// reach the course through their argument.
struct Gear {
    const char* name;
    void (*wear)(GearCourse&);
};

// The "none" row is the plain walk to read the others against: the keys and timing are the same
// for all, so a path that differs from it does so because of the gear.
TEST(GearWalks, EachKindOfGearWalksTheLedgeCourseAlongItsRecordedPath)
{
    const Gear gear[] = {
        {"none", [](GearCourse&) {}},
        {"skateboard", [](GearCourse& c) { c.inventory.offhand() = ItemStack(items::Skateboard, 1); }},
        {"rollerblades", [](GearCourse& c) { c.inventory.armor(3) = ItemStack(items::Rollerblades, 1); }},
        {"ice_shovel", [](GearCourse& c) {
             // This row also carries the ice effect that "dungeon_ice" has alone, so what the
             // shovel adds is the difference between those two rows.
             c.inventory.slot(0) = ItemStack(items::IceShovel, 1);
             c.player.addEffect(EffectType::DungeonIce, 30.0f, 0);
         }},
        {"dungeon_ice", [](GearCourse& c) { c.player.addEffect(EffectType::DungeonIce, 30.0f, 0); }},
        {"water_helmet", [](GearCourse& c) { c.inventory.armor(0) = ItemStack(items::HelmetOfTheWaterHeart, 1); }},
        {"shiny_charm", [](GearCourse& c) { c.inventory.offhand() = ItemStack(items::CharmOfTheShinyHeart, 1); }},
        {"floating_boots", [](GearCourse& c) { c.inventory.armor(3) = ItemStack(items::FloatingFoxBoots, 1); }},
        {"cloud_glider", [](GearCourse& c) { c.inventory.offhand() = ItemStack(items::CloudGlider, 1); }},
        {"gilded_plume", [](GearCourse& c) { c.inventory.offhand() = ItemStack(items::GildedPlume, 1); }},
        {"balloon", [](GearCourse& c) { c.inventory.offhand() = ItemStack(items::Kith73Balloon, 1); }},
        {"levitation", [](GearCourse& c) { c.player.addEffect(EffectType::Levitation, 1.0f, 0); }},
        {"dusk", [](GearCourse& c) { c.player.addEffect(EffectType::DungeonDusk, 30.0f, 0); }},
        {"dawn", [](GearCourse& c) { c.player.addEffect(EffectType::DungeonDawn, 30.0f, 0); }},
        {"speed_stat", [](GearCourse& c) { c.player.speedStat.level = 5; }},
        {"repulsion_pad", [](GearCourse& c) { repulsionPad(c); }},
        {"repulsion_wall", [](GearCourse& c) { repulsionWall(c); }},
        {"terra", [](GearCourse& c) { c.player.mode = GameMode::Terra; }},
        {"terra_repulsion_pad", [](GearCourse& c) {
             c.player.mode = GameMode::Terra;
             repulsionPad(c);
         }},
        {"terra_repulsion_wall", [](GearCourse& c) {
             c.player.mode = GameMode::Terra;
             repulsionWall(c);
         }},
        {"terra_weightless", [](GearCourse& c) {
             c.player.mode = GameMode::Terra;
             c.player.gravityScale = 0.0f;
         }},
        {"ultra_repulsion_pad", [](GearCourse& c) {
             c.player.mode = GameMode::Ultra;
             repulsionPad(c);
         }},
        {"flying", [](GearCourse& c) { fly(c); }},
        {"flying_hurt", [](GearCourse& c) {
             fly(c);
             c.player.hurtTime = 4.0f;
         }},
        {"flying_drift", [](GearCourse& c) {
             fly(c);
             c.player.driftTime = 4.0f;
         }},
    };
    struct Stretch {
        int frames;
        const char* keys;
    };
    // Sneak to the edge, drop off it holding jump, press jump in the air, then run the asphalt and
    // slide on it, cross the pool and climb out to the wall.
    const Stretch script[] = {
        {6, ""}, {80, "fk"}, {4, ""}, {24, "fj"}, {1, "f"}, {1, "fj"}, {1, "f"}, {1, "fj"}, {1, "f"}, {1, "fj"},
        {30, "f"}, {1, "fj"}, {20, "fs"}, {1, "fsk"}, {16, "fsk"}, {10, "fsj"}, {50, "f"}, {30, "fj"}, {40, "f"}, {20, ""},
    };
    constexpr double kDt = 1.0 / 60.0;
    std::string text;
    char buf[256];
    for (const Gear& g : gear) {
        // Built on the heap, where the course keeps its address for as long as the controller
        // points into it.
        auto c = std::make_unique<GearCourse>();
        // Runs after the constructor and before the first step, so a row may replace the survival
        // mode or lay gel over the finished ground.
        g.wear(*c);
        text += std::string(g.name) + "\n";
        double clock = 0.0;
        int frame = 0;
        for (const Stretch& s : script)
            for (int i = 0; i < s.frames; ++i, ++frame) {
                c->press(s.keys);
                // The clock moves on before the step, so the controller sees the time at the end
                // of the frame and not a first reading of 0.
                clock += kDt;
                c->controller.update(c->input, kDt, false, clock, 0.12f);
                // The controller steps on every frame; one in four is written, 85 lines for each
                // kind of gear.
                if (frame % 4 != 0)
                    continue;
                const Player& p = c->player;
                std::snprintf(buf, sizeof buf, " %3d pos %.3f %.3f %.3f vel %.3f %.3f %.3f %s%s%s%s hp %.2f air %d\n",
                              frame, static_cast<double>(p.pos.x), static_cast<double>(p.pos.y),
                              static_cast<double>(p.pos.z), static_cast<double>(p.vel.x),
                              static_cast<double>(p.vel.y), static_cast<double>(p.vel.z), p.onGround ? "G" : "-",
                              p.inLiquid ? "L" : "-", p.sneaking ? "K" : "-", p.noFallDamage ? "N" : "-",
                              static_cast<double>(p.health), p.airJumps);
                text += buf;
            }
    }
    testsupport::expectMatchesRecord("gear_ledge_course", text);
}

// A portal's throw carries each kind of body: thrown before its first step or after it has walked,
// at a run in each direction and at a crawl too slow to keep.
TEST(GearWalks, APortalThrowCarriesEachModeAlongItsRecordedArc)
{
    struct ModeCase {
        const char* name;
        GameMode mode;
        bool flying;
    };
    const ModeCase modes[] = {
        {"survival", GameMode::Survival, false}, {"creative_flying", GameMode::Creative, true},
        {"sol", GameMode::Sol, false},           {"ultra", GameMode::Ultra, false},
        {"terra", GameMode::Terra, false},
    };
    // Level speeds of 9, 9, about 8.49 on the diagonal, and about 0.14 for the crawl. With five
    // modes, walked or fresh, that makes 40 throws.
    const glm::vec3 throws[] = {{9.0f, 4.0f, 0.0f}, {0.0f, 4.0f, -9.0f}, {-6.0f, 2.0f, 6.0f}, {0.1f, 0.0f, 0.1f}};
    constexpr double kDt = 1.0 / 60.0;
    std::string text;
    char buf[256];
    for (const ModeCase& m : modes)
        for (const bool walkedFirst : {false, true})
            for (const glm::vec3& v : throws) {
                auto c = std::make_unique<GearCourse>();
                c->player.mode = m.mode;
                // On the flat ground behind the platform, with the feet on the surface at y 64.
                c->player.pos = {0.5f, 64.0f, 12.5f};
                c->player.flying = m.flying;
                c->player.refreshBodyShape();
                double clock = 0.0;
                c->press("");
                // Three steps standing still give the controller a past before the throw. Without
                // them the launch comes before its first update, and both orders must be recorded.
                if (walkedFirst)
                    for (int i = 0; i < 3; ++i)
                        c->controller.update(c->input, kDt, false, clock += kDt, 0.12f);
                // The body already has the throw's velocity and is off the ground when the
                // controller is told of the launch, so its next step starts from a body in flight.
                c->player.vel = v;
                c->player.onGround = false;
                c->controller.launchPortalMomentum(v);
                std::snprintf(buf, sizeof buf, "%s %s throw %.1f %.1f %.1f: momentum %d\n", m.name,
                              walkedFirst ? "walked" : "fresh", static_cast<double>(v.x), static_cast<double>(v.y),
                              static_cast<double>(v.z), c->controller.hasPortalMomentum());
                text += buf;
                for (int frame = 0; frame < 48; ++frame) {
                    // The clock is raised inside the call, and the raised value is what gets
                    // passed, as in the gear walk.
                    c->controller.update(c->input, kDt, false, clock += kDt, 0.12f);
                    // Every sixth of the 48 frames is written, eight lines for a throw of 0.8 s.
                    if (frame % 6 != 0)
                        continue;
                    const Player& p = c->player;
                    std::snprintf(buf, sizeof buf, "  %2d pos %.3f %.3f %.3f vel %.3f %.3f %.3f %s%s momentum %d\n", frame,
                                  static_cast<double>(p.pos.x), static_cast<double>(p.pos.y),
                                  static_cast<double>(p.pos.z), static_cast<double>(p.vel.x),
                                  static_cast<double>(p.vel.y), static_cast<double>(p.vel.z), p.onGround ? "G" : "-",
                                  p.flying ? "F" : "-", c->controller.hasPortalMomentum());
                    text += buf;
                }
            }
    testsupport::expectMatchesRecord("portal_throw_modes", text);
}

} // namespace
} // namespace tevak2

// Sprinting blends in only above 3 blocks a second, not at it.
TEST(ViewBobSprint, BlendsInOnlyAboveThreeBlocksASecond)
{
    // One speed sits exactly on the limit and one just above it. Everything else is equal, so
    // speed alone decides the outcome.
    for (const float speed : {3.0f, 3.5f}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        ViewBob edge;
        ViewBobInput in;
        in.dt = 0.05f;
        in.onGround = true;
        in.sprinting = true;
        in.speed = speed;
        // Twenty steps of 0.05 s make a full second, time enough for the blend to pass one half if
        // it is going to rise.
        for (int i = 0; i < 20; ++i)
            edge.update(in);
        // Covers both directions at once: at 3.0 the blend must not have passed one half, and at
        // 3.5 it must have.
        EXPECT_EQ(edge.sprintBlend > 0.5f, speed > 3.0f);
    }
}
