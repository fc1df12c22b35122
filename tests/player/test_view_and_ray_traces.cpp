// The view bob through walking, sprinting, sneaking, a jump and its landing, swimming and riding,
// with the hand pose it gives; and rays cast every way through a small room of blocks, water and
// creatures, each hit written out.

#include "player/Raycast.h"
#include "player/ViewBob.h"

#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Writes out two long traces and compares each with a stored record. The first walks a ViewBob
// through a script of Stretch entries, each a number of frames with one gait, speed and vertical
// velocity, and samples the camera and hand as it goes. The second builds a closed room and casts
// rays from one point in a fan of directions, against blocks, liquids and creatures. Since the
// whole text is compared, a change to a script, step or format changes the record too.
struct Stretch {
    int frames;
    const char* what; // g ground, a air, l liquid, f flying, s sprint, k sneak, r riding, d detached
    float speed;
    float vy;
};

// One ViewBob lives through the whole script, so each stretch starts from the blends, dip and lag
// the last one left. The order of the stretches matters: a landing, for example, is a "g" stretch
// that follows an "a" one.
TEST(ViewAndRayTraces, TheViewBobFollowsEachGaitAsRecorded)
{
    const Stretch script[] = {
        {30, "g", 0.0f, 0.0f},  {60, "g", 4.3f, 0.0f},   {60, "gs", 5.6f, 0.0f}, {40, "gk", 1.3f, 0.0f},
        {20, "a", 4.3f, 6.0f},  {25, "a", 4.3f, -9.0f},  {30, "g", 0.0f, 0.0f},  {60, "l", 2.0f, 0.0f},
        {30, "f", 10.0f, 0.0f}, {30, "gr", 6.0f, 0.0f},  {30, "gd", 4.3f, 0.0f}, {20, "a", 0.0f, -20.0f},
        {40, "g", 0.0f, 0.0f},
    };
    ViewBob bob;
    bob.reset();
    std::string text;
    char buf[320];
    int frame = 0;
    for (const Stretch& s : script) {
        ViewBobInput in;
        in.dt = 1.0f / 60.0f;
        const std::string w = s.what;
        // Each letter switches on one flag, so "gs" is grounded and sprinting. No line looks for
        // "a": being in the air is simply the absence of "g".
        in.onGround = w.find('g') != std::string::npos;
        in.inLiquid = w.find('l') != std::string::npos;
        in.flying = w.find('f') != std::string::npos;
        in.sprinting = w.find('s') != std::string::npos;
        in.sneaking = w.find('k') != std::string::npos;
        in.riding = w.find('r') != std::string::npos;
        in.detached = w.find('d') != std::string::npos;
        in.speed = s.speed;
        in.verticalVelocity = s.vy;
        for (int i = 0; i < s.frames; ++i, ++frame) {
            // The view keeps turning slowly, by at most 1 degree of yaw a frame (20 * 0.05), so
            // the look sway is part of the trace as well.
            in.yaw = 20.0f * std::sin(0.05f * static_cast<float>(frame));
            in.pitch = 10.0f * std::cos(0.03f * static_cast<float>(frame));
            bob.update(in);
            // The bob is updated on all 475 frames, but one in five is written, which makes 95
            // lines.
            if (frame % 5 != 0)
                continue;
            const glm::vec3 o = bob.cameraOffset();
            // Multiples of 5 are all that get this far, so the swing is 0.5 on frames 5, 35, 65
            // and so on, and 0 on the rest.
            const HandPose h = bob.handPose(frame % 30 < 10 ? 0.1f * static_cast<float>(frame % 10) : 0.0f);
            std::snprintf(buf, sizeof buf,
                          "%3d %-2s cam %.4f %.4f %.4f roll %.3f | hand %.4f %.4f %.4f rot %.2f %.2f %.2f | amp %.3f "
                          "dip %.4f lag %.4f swim %.3f sprint %.3f sneak %.3f",
                          frame, s.what, static_cast<double>(o.x), static_cast<double>(o.y),
                          static_cast<double>(o.z), static_cast<double>(bob.cameraRollDeg()),
                          static_cast<double>(h.offset.x), static_cast<double>(h.offset.y),
                          static_cast<double>(h.offset.z), static_cast<double>(h.pitchDeg),
                          static_cast<double>(h.yawDeg), static_cast<double>(h.rollDeg),
                          static_cast<double>(bob.amplitude), static_cast<double>(bob.dip),
                          static_cast<double>(bob.airLag), static_cast<double>(bob.swim),
                          static_cast<double>(bob.sprintBlend), static_cast<double>(bob.sneakBlend));
            text += std::string(buf) + "\n";
        }
    }
    testsupport::expectMatchesRecord("view_bob_gaits", text);
}

TEST(ViewAndRayTraces, RaysEveryWayHitWhatIsRecorded)
{
    BlockRegistry::init();
    World w;
    // Floor at y 60 and ceiling at y 68, leaving x and z from -5 to 5 and y from 61 to 67 open
    // inside the walls.
    for (int x = -6; x <= 6; ++x)
        for (int z = -6; z <= 6; ++z) {
            w.setBlock(x, 60, z, BlockId::Stone);
            w.setBlock(x, 68, z, BlockId::Stone);
        }
    // Each wall has its own block. They share the corner columns, where the last write counts: at
    // x 6, z 6 that is glass, at x -6, z 6 stone.
    for (int y = 61; y <= 67; ++y)
        for (int i = -6; i <= 6; ++i) {
            w.setBlock(6, y, i, BlockId::Planks);
            w.setBlock(-6, y, i, BlockId::Stone);
            w.setBlock(i, y, 6, BlockId::Glass);
            w.setBlock(i, y, -6, BlockId::Dirt);
        }
    for (int x = 1; x <= 3; ++x)
        for (int z = -3; z <= -1; ++z)
            w.setBlock(x, 61, z, BlockId::Water);
    w.setBlock(-2, 62, 2, BlockId::TallGrass);
    w.setBlock(2, 64, 3, BlockId::StoneSlab);

    std::vector<Entity> mobs(3);
    mobs[0].type = EntityType::Cow;
    mobs[0].pos = {2.5f, 61.0f, 0.5f};
    mobs[1].type = EntityType::Zombie;
    mobs[1].pos = {-3.5f, 61.0f, -3.5f};
    mobs[2].type = EntityType::Arrow;
    mobs[2].pos = {0.5f, 63.0f, 3.5f};
    // Ids start at 100 so that an index and a net id cannot be mistaken for each other in the
    // record. All three share one size, the arrow included, whatever their type.
    for (size_t i = 0; i < mobs.size(); ++i) {
        mobs[i].alive = true;
        mobs[i].netId = static_cast<uint32_t>(100 + i);
        mobs[i].size = {0.9f, 1.4f, 0.9f};
    }

    // The eye sits off the middle of its cell and the yaw is shifted by 7 degrees below, so no ray
    // runs along a wall or an exact diagonal, where rounding would pick the face.
    const glm::vec3 eye(0.3f, 62.6f, 0.2f);
    std::string text;
    char buf[256];
    for (int pitch = -80; pitch <= 80; pitch += 20) {
        for (int yaw = 0; yaw < 360; yaw += 30) {
            const float p = glm::radians(static_cast<float>(pitch));
            const float y = glm::radians(static_cast<float>(yaw) + 7.0f);
            // This has length 1, so the reach of 6 passed to the casts is a distance in blocks.
            const glm::vec3 dir(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
            // Each of the 108 directions is cast twice, first passing through liquids and then
            // stopping at them, so the two lines can be compared.
            for (const bool liquids : {false, true}) {
                const RaycastHit h = raycast(w, eye, dir, 6.0f, liquids);
                std::snprintf(buf, sizeof buf, "p %3d y %3d %s %s %d,%d,%d n %d,%d,%d at %.3f,%.3f,%.3f d %.3f\n", pitch,
                              yaw, liquids ? "L" : "-", h.hit ? "hit" : "miss", h.cell.x, h.cell.y, h.cell.z,
                              h.normal.x, h.normal.y, h.normal.z, static_cast<double>(h.point.x),
                              static_cast<double>(h.point.y), static_cast<double>(h.point.z),
                              static_cast<double>(h.distance));
                text += buf;
            }
            const EntityRayHit e = raycastEntitySurface(mobs, eye, dir, 6.0f);
            // Three counts side by side: creatures alone, creatures with the blocks taken into
            // account, and creatures within 2 blocks. The first and third calls get no world, so
            // walls cannot stop them.
            std::snprintf(buf, sizeof buf, "  mobs %d/%d/%d surface %d %u n %d,%d,%d d %.3f\n",
                          raycastEntities(mobs, eye, dir, 6.0f), raycastEntitiesUnobstructed(w, mobs, eye, dir, 6.0f),
                          raycastEntities(mobs, eye, dir, 2.0f), e.index, e.netId, e.normal.x, e.normal.y,
                          e.normal.z, static_cast<double>(e.distance));
            text += buf;
        }
    }
    // Starts one below the first type and ends on COUNT itself. The cast to uint8_t turns -1 into
    // 255, so both ends test a value that is no entity type.
    for (int t = -1; t <= static_cast<int>(EntityType::COUNT); t += 1)
        text += entityPickable(static_cast<uint8_t>(t)) ? '1' : '0';
    text += "\n";
    testsupport::expectMatchesRecord("ray_room", text);
}

} // namespace
} // namespace tevak2
