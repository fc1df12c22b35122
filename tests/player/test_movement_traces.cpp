// Each game mode driven through the controller by the same keys over a small course (ice, a pit, a
// pool, a wall), the body written out every few frames: any slip in a speed, a timer, a mirrored
// side or a branch of the movement moves the path and shows as the rows it moved.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "player/SolMoveset.h"
#include "player/UltraMoveset.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Plays fixed key scripts through the controller and compares the printed path with a recorded
// text for each course and mode. A Course owns the blocks, the player, the controller and the
// input; start places the body, then run goes frame by frame: set the yaw, shift and set the keys,
// advance the clock, update, and print a row now and then. Time comes from this constant step
// rather than a real clock, so a path can be repeated. State carries from frame to frame, so a
// change early in a script can alter the rows after it.
constexpr double kDt = 1.0 / 60.0;
// Rows are printed on frames 0, 3, 6 and so on, counted over the whole script. A one-frame press
// may fall between two rows and then shows only by its effect on later ones.
constexpr int kEvery = 3;

// Keys of a script step: f b l r forward/back/left/right, j jump, k sneak, s sprint, c crawl,
// p the punch key, m the left button.
struct Step {
    int frames;
    const char* keys;
    // Absolute, not a turn: 0 looks along +x and 90 along +z. A step that leaves it out looks
    // along +x again.
    float yaw = 0.0f;
};

// Not to be copied or moved: the controller is tied to this object's player and points at its
// world and inventory.
struct Course {
    Course()
    {
        for (int cz = -1; cz <= 1; ++cz) {
            for (int cx = -1; cx <= 1; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 56; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
        // Lane z = 0 along +x: propulsion gel, ice, a pit two wide, then a wall; a pool on the
        // lane z = -10.
        for (int z = -8; z <= 8; ++z) {
            world.setBlock(1, 64, z, BlockId::GelPropulsion);
            world.setBlock(2, 64, z, BlockId::GelPropulsion);
            // Ice replaces the floor block, flush with the stone, while the gel sits in the cell
            // above the floor.
            for (int x = 3; x <= 5; ++x)
                world.setBlock(x, 63, z, BlockId::Ice);
            // Four deep: y 56 to 59 stays stone, so a body that falls in lands at y 60 instead of
            // leaving the world.
            for (int x = 9; x <= 10; ++x)
                for (int y = 60; y <= 63; ++y)
                    world.setBlock(x, y, z, BlockId::Air);
            for (int y = 64; y <= 70; ++y)
                world.setBlock(16, y, z, BlockId::Stone);
        }
        // Gel runways on the west side: propulsion on z 3..5, lubricant on z 6..7.
        for (int x = -12; x <= -4; ++x)
            for (int z = 3; z <= 7; ++z)
                world.setBlock(x, 64, z, z <= 5 ? BlockId::GelPropulsion : BlockId::LubricantGel);
        // Three deep with its surface level with the floor; it stops at z -9, clear of the lane
        // strips that begin at z -8.
        for (int x = -6; x <= 6; ++x)
            for (int z = -12; z <= -9; ++z)
                for (int y = 61; y <= 63; ++y)
                    world.setBlock(x, y, z, BlockId::Water);
        // Its face at z -12 is the one the trick script runs at; it also closes the pool's far
        // side.
        for (int x = -14; x <= 24; ++x)
            for (int y = 64; y <= 70; ++y)
                world.setBlock(x, y, -13, BlockId::Stone);
        controller.world = &world;
        controller.inventory = &inventory;
    }

    void start(GameMode mode, glm::vec3 feet)
    {
        player.mode = mode;
        player.pos = feet;
        player.fallStartY = feet.y;
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.onGround = true;
        player.refreshBodyShape();
    }

    // Must run once per frame: it turns the last frame's keys into the previous state and sets the
    // new ones. A letter is a fresh press only if the frame before lacked it, so {1, "fj"}, {14,
    // "fj"} is one long jump press, and the {1, "f"} after it lets the next "fj" press again.
    void press(const char* keys)
    {
        input.keyPrev = input.keyNow;
        input.mousePrev = input.mouseNow;
        input.keyNow.fill(0);
        input.mouseNow.fill(0);
        for (const char* k = keys; *k; ++k) {
            switch (*k) {
            case 'f': input.keyNow[Settings::defaultKey(Bind::MoveForward)] = 1; break;
            case 'b': input.keyNow[Settings::defaultKey(Bind::MoveBack)] = 1; break;
            case 'l': input.keyNow[Settings::defaultKey(Bind::MoveLeft)] = 1; break;
            case 'r': input.keyNow[Settings::defaultKey(Bind::MoveRight)] = 1; break;
            case 'j': input.keyNow[Settings::defaultKey(Bind::Jump)] = 1; break;
            case 'k': input.keyNow[Settings::defaultKey(Bind::Sneak)] = 1; break;
            case 's': input.keyNow[Settings::defaultKey(Bind::Sprint)] = 1; break;
            // Crawl and punch use fixed key codes, unlike the bound keys above, so they won't
            // follow a change of the defaults.
            case 'c': input.keyNow[67] = 1; break;
            case 'p': input.keyNow[70] = 1; break;
            case 'm': input.mouseNow[0] = 1; break;
            default: ADD_FAILURE() << "unknown key " << *k;
            }
        }
    }

    std::string run(const std::vector<Step>& script)
    {
        std::string text;
        int frame = 0;
        for (const Step& s : script) {
            for (int i = 0; i < s.frames; ++i, ++frame) {
                player.camera.yaw = s.yaw;
                press(s.keys);
                clock += kDt;
                controller.update(input, kDt, false, clock, 0.12f);
                if (frame % kEvery == 0)
                    text += row(frame) + "\n";
            }
        }
        return text;
    }

    // Prints fixed decimals, so a difference too small to change the last digit doesn't show. The
    // seven flags hold fixed places, with a dash for off: a body that is only on the ground and
    // sprinting reads G-S----.
    std::string row(int frame) const
    {
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      "%4d pos %.3f %.3f %.3f vel %.3f %.3f %.3f %s%s%s%s%s%s%s hp %.2f", frame,
                      static_cast<double>(player.pos.x), static_cast<double>(player.pos.y),
                      static_cast<double>(player.pos.z), static_cast<double>(player.vel.x),
                      static_cast<double>(player.vel.y), static_cast<double>(player.vel.z),
                      player.onGround ? "G" : "-", player.inLiquid ? "L" : "-", player.sprinting ? "S" : "-",
                      player.sneaking ? "K" : "-", player.flying ? "F" : "-", player.crawling ? "C" : "-",
                      player.sliding ? "D" : "-", static_cast<double>(player.health));
        // Copied out before buf is used again for the mode's own tail.
        std::string out = buf;
        // Sol, Ultra and Terra bodies add their own state; a mode that is none of these keeps the
        // plain row.
        if (gmIsSol(player.mode)) {
            std::snprintf(buf, sizeof buf, " | %s t %.3f fwd %.3f face %.2f chain %d kicks %d",
                          solActionName(controller.sol.action), static_cast<double>(controller.sol.actionTime),
                          static_cast<double>(controller.sol.forwardSpeed),
                          static_cast<double>(controller.sol.facingYaw), controller.sol.jumpChain,
                          controller.sol.wallKicks);
            out += buf;
        } else if (gmIsUltra(player.mode)) {
            std::snprintf(buf, sizeof buf, " | %s t %.3f dash %d %.3f style %.2f slam %.3f",
                          ultraActionName(controller.ultra.action),
                          static_cast<double>(controller.ultra.actionTime), controller.ultra.dashCharges,
                          static_cast<double>(controller.ultra.dashRecharge),
                          static_cast<double>(controller.ultra.style),
                          static_cast<double>(controller.ultra.slamStorage));
            out += buf;
        } else if (gmIsTerra(player.mode)) {
            std::snprintf(buf, sizeof buf, " | terra %s%s speed %.3f", controller.terra.ducked ? "D" : "-",
                          controller.terra.surfing ? "S" : "-", static_cast<double>(controller.terra.speed));
            out += buf;
        }
        return out;
    }

    World world;
    Inventory inventory;
    Player player;
    // Declared after player, which it is built from; members are built in the order they are
    // declared.
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
};

class MoveTrace : public ::testing::Test {
protected:
    // The registries are filled before the test body builds a Course, which places blocks.
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

// Across the ice, over the pit's edge and against the wall, then the mirrored sides.
const std::vector<Step> kLaneScript = {
    {6, ""},     {24, "f"},    {12, "fs"},  {1, "fsj"},  {30, "fs"},  {1, "fj"},  {40, "f"},
    {20, "b"},   {10, "bk"},   {1, "bkj"},  {30, ""},    {18, "l"},   {18, "r"},  {12, "fr"},
    {12, "bl"},  {1, "j"},     {20, ""},    {1, "m"},    {6, ""},     {1, "m"},   {6, ""},
    {1, "p"},    {6, ""},      {1, "p"},    {8, ""},     {20, "f", 90.0f},        {20, "f", -90.0f},
    {20, "f", 180.0f},         {1, "fj", 45.0f},         {30, "f", 45.0f},        {12, "c"},
    {20, "fc"},  {10, ""},     {1, "k"},    {1, ""},     {1, "k"},    {20, "k"},  {20, "fk"},
};

// Running at the wall, jumping at it and off it, tricks in the air, the crouched moves.
const std::vector<Step> kTrickScript = {
    {30, "f"}, {1, "fj"}, {14, "fj"}, {1, "f"}, {1, "fj"}, {20, "fj"}, {1, "f"}, {1, "fj"},
    {30, "f"}, {8, "fk"}, {1, "fkj"}, {40, ""}, {6, "k"},  {1, "kj"},  {40, ""}, {1, "j"},
    {10, ""},  {1, "m"},  {30, ""},   {1, "j"}, {12, ""},  {1, "k"},   {40, ""}, {20, "f"},
    {1, "s"},  {20, "f"}, {1, "fs"},  {20, "f"}, {12, "fb"}, {10, "b"}, {1, "bj"}, {40, ""},
    {30, "fk"}, {1, "fkj"}, {40, "f"}, {1, "fj"}, {8, "f"}, {1, "fm"}, {40, "f"},
};

// Two one-frame jumps with three empty frames between them make a double tap, and jump then stays
// down for 30 more frames as part of the second press.
const std::vector<Step> kPoolScript = {
    {10, "f"}, {30, "fj"}, {20, "k"}, {1, "j"}, {3, ""}, {1, "j"}, {30, "j"}, {20, "fs"}, {20, "k"},
    {20, "l"}, {20, "r"}, {20, "b"},
};

// Shared by both runways, which start at the same x, so their records differ through what lies
// along each line.
const std::vector<Step> kGelScript = {
    {10, ""}, {50, "f"}, {20, "fs"}, {1, "fj"}, {20, "f"}, {20, "b"}, {20, ""}, {30, "fk"},
};

// The trick script faces the wall for its first 23 steps, then turns round.
std::vector<Step> trickScriptAtTheWall()
{
    std::vector<Step> toWall = kTrickScript;
    // Indices 0 to 22 face -z, towards the wall; index 23 is the {20, "f"} that runs away along
    // +z. Adding or removing an earlier step moves the turn, so 23 must move with it.
    for (size_t i = 0; i < toWall.size(); ++i)
        toWall[i].yaw = i < 23 ? -90.0f : 90.0f;
    return toWall;
}

// Each mode over each course: across the lane, tricks at the wall, in the pool
// and flying over it, and along the propelling and the slick gel runways.
TEST_F(MoveTrace, EachModeTakesItsRecordedPathOverEveryCourse)
{
    // Routes keep a pointer to this script, so it must outlive the loop below.
    const std::vector<Step> tricks = trickScriptAtTheWall();
    struct Route {
        const std::vector<Step>* script;
        glm::vec3 feet;
    };
    const Route lane{&kLaneScript, {0.5f, 64.0f, 0.5f}};
    // The pool ends at x 6, so the run starts on stone, 2.5 blocks from the wall's face.
    const Route wall{&tricks, {8.5f, 64.0f, -9.5f}};
    // Feet one block above the pool's bottom and under its surface.
    const Route pool{&kPoolScript, {0.5f, 62.0f, -10.5f}};
    // Half a block short of the gel, which begins at x -12, so the body steps onto it from plain
    // stone.
    const Route push{&kGelScript, {-12.5f, 64.0f, 4.5f}};
    const Route slick{&kGelScript, {-12.5f, 64.0f, 6.5f}};
    struct Case {
        const char* record;
        const Route& route;
        GameMode mode;
    };
    const Case cases[] = {
        {"move_lane_survival", lane, GameMode::Survival},
        {"move_lane_creative", lane, GameMode::Creative},
        {"move_lane_adventure", lane, GameMode::Adventure},
        {"move_lane_sol", lane, GameMode::Sol},
        {"move_lane_sol_quorrin", lane, GameMode::SolQuorrin},
        {"move_lane_ultra", lane, GameMode::Ultra},
        {"move_lane_terra", lane, GameMode::Terra},
        {"move_lane_spectator", lane, GameMode::Spectator},
        {"move_tricks_survival", wall, GameMode::Survival},
        {"move_tricks_creative", wall, GameMode::Creative},
        {"move_tricks_adventure", wall, GameMode::Adventure},
        {"move_tricks_sol", wall, GameMode::Sol},
        {"move_tricks_sol_quorrin", wall, GameMode::SolQuorrin},
        {"move_tricks_ultra", wall, GameMode::Ultra},
        {"move_tricks_terra", wall, GameMode::Terra},
        {"move_tricks_spectator", wall, GameMode::Spectator},
        {"move_pool_survival", pool, GameMode::Survival},
        {"move_pool_creative", pool, GameMode::Creative},
        {"move_pool_adventure", pool, GameMode::Adventure},
        {"move_pool_sol", pool, GameMode::Sol},
        {"move_pool_sol_quorrin", pool, GameMode::SolQuorrin},
        {"move_pool_ultra", pool, GameMode::Ultra},
        {"move_pool_terra", pool, GameMode::Terra},
        {"move_pool_spectator", pool, GameMode::Spectator},
        {"move_gel_push_survival", push, GameMode::Survival},
        {"move_gel_push_creative", push, GameMode::Creative},
        {"move_gel_push_adventure", push, GameMode::Adventure},
        {"move_gel_push_sol", push, GameMode::Sol},
        {"move_gel_push_sol_quorrin", push, GameMode::SolQuorrin},
        {"move_gel_push_ultra", push, GameMode::Ultra},
        {"move_gel_push_terra", push, GameMode::Terra},
        {"move_gel_push_spectator", push, GameMode::Spectator},
        {"move_gel_slick_survival", slick, GameMode::Survival},
        {"move_gel_slick_creative", slick, GameMode::Creative},
        {"move_gel_slick_adventure", slick, GameMode::Adventure},
        {"move_gel_slick_sol", slick, GameMode::Sol},
        {"move_gel_slick_sol_quorrin", slick, GameMode::SolQuorrin},
        {"move_gel_slick_ultra", slick, GameMode::Ultra},
        {"move_gel_slick_terra", slick, GameMode::Terra},
        {"move_gel_slick_spectator", slick, GameMode::Spectator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new Course per case keeps changed blocks, speed, timers and the clock from reaching
        // the next one.
        auto course = std::make_unique<Course>();
        course->start(c.mode, c.route.feet);
        testsupport::expectMatchesRecord(c.record, course->run(*c.route.script));
    }
}

} // namespace
} // namespace tevak2
