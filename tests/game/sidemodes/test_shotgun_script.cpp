// The pump shotgun through a whole fight: shots, pumps, reloads with ordinary and drill shells
// and a cancelled reload, each tick's state, pose, kick and pellet fan written out; and the
// damage by distance across the range and past it.

#include "game/sidemodes/Shotgun.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Packs one frame's state and what the shotgun's query functions derive from it into a single
// line. The phase is written as its enum number, so reordering the phases changes the record even
// when play does not.
std::string stateRow(int frame, const ShotgunState& s)
{
    char buf[320];
    // The pose inputs come from the frame number alone: 4.3 and 0 swap after 20 frames, shouldered
    // and not after 30, so any 60 frames in a row hold all four pairings. Frame 0 has 4.3 and
    // shouldered, frame 20 zero and shouldered, frame 30 zero and not, frame 40 4.3 and not.
    const ShotgunPose pose = shotgunPose(s, 0.05f * static_cast<float>(frame), frame % 40 < 20 ? 4.3f : 0.0f,
                                         frame % 60 < 30);
    const glm::vec3 pumpJoint = shotgunJointOffset("Pump", s, 1.5f);
    const glm::vec3 trigger = shotgunJointOffset("Trigger", s, 1.5f);
    const glm::vec3 shell = shotgunJointOffset("Shell", s, 1.5f);
    // A fourth joint name besides the three written out in full; its offset is folded into one sum
    // at one decimal.
    const glm::vec3 other = shotgunJointOffset("Stock", s, 1.5f);
    std::snprintf(buf, sizeof buf,
                  "f %3d shells %d drill %d phase %d t %.3f recoil %.3f pump %.3f bloom %.3f spread %.4f kick %.3f "
                  "fire %d | pose %.3f %.3f %.3f rot %.2f %.2f %.2f s %.3f | joints %.3f,%.3f,%.3f %.3f,%.3f,%.3f "
                  "%.3f,%.3f,%.3f %.1f",
                  frame, s.shells, s.drillShells, static_cast<int>(s.phase), static_cast<double>(s.phaseTime),
                  static_cast<double>(s.recoil), static_cast<double>(s.pump), static_cast<double>(s.bloom),
                  static_cast<double>(shotgunSpreadRadians(s)), static_cast<double>(shotgunCameraKickDeg(s)),
                  shotgunCanFire(s) ? 1 : 0, static_cast<double>(pose.offset.x), static_cast<double>(pose.offset.y),
                  static_cast<double>(pose.offset.z), static_cast<double>(pose.eulerDeg.x),
                  static_cast<double>(pose.eulerDeg.y), static_cast<double>(pose.eulerDeg.z),
                  static_cast<double>(pose.scale), static_cast<double>(pumpJoint.x),
                  static_cast<double>(pumpJoint.y), static_cast<double>(pumpJoint.z), static_cast<double>(trigger.x),
                  static_cast<double>(trigger.y), static_cast<double>(trigger.z), static_cast<double>(shell.x),
                  static_cast<double>(shell.y), static_cast<double>(shell.z),
                  static_cast<double>(other.x + other.y + other.z));
    return buf;
}

TEST(ShotgunScript, AFightPlaysOutAsRecorded)
{
    // One letter a frame: f fire, r begin a reload, c cancel it, . nothing.
    std::string script;
    // The script runs at 60 frames a second, so these 151 frames give the first reload about 2.5 s
    // before the first shot at frame 151.
    script += "r" + std::string(150, '.');
    // The second trigger pull comes six frames, 0.1 s, after the first, and the third 51 frames
    // after that, so the record holds both a hurried pull and a patient one.
    script += "f" + std::string(5, '.') + "f" + std::string(50, '.') + "f" + std::string(40, '.');
    // The cancel falls 21 frames, 0.35 s, into the reload, and the next pull 11 frames after the
    // cancel.
    script += "r" + std::string(20, '.') + "c" + std::string(10, '.') + "f" + std::string(60, '.');
    script += "ffff" + std::string(60, '.') + "f" + std::string(60, '.') + "f" + std::string(80, '.');
    script += "r" + std::string(200, '.') + "f" + std::string(80, '.');

    // Two shells in the gun, four ordinary and two drill shells in reserve: few enough that the
    // script's reloads draw on both kinds. The fixed seed keeps the pellet fans the same from run
    // to run.
    ShotgunState s;
    s.shells = 2;
    int32_t reserve = 4;
    int32_t drill = 2;
    uint32_t seed = 12345;
    std::vector<glm::vec3> pellets;
    std::string text;
    char buf[128];
    for (int frame = 0; frame < static_cast<int>(script.size()); ++frame) {
        const char c = script[static_cast<size_t>(frame)];
        std::string events;
        if (c == 'r') {
            // The question is asked before the reload begins, while the state is still untouched.
            // Beginning is then tried whatever the answer, so a refused reload is recorded with
            // its effect on the state.
            events += shotgunCanReload(s, reserve, drill) ? " reload" : " no-reload";
            shotgunBeginReload(s, reserve, drill);
        } else if (c == 'c') {
            shotgunCancelReload(s);
            events += " cancel";
        } else if (c == 'f') {
            bool fromDrill = false;
            const bool shot = shotgunFire(s, glm::normalize(glm::vec3(0.3f, -0.1f, 1.0f)), seed, pellets, &fromDrill);
            events += shot ? (fromDrill ? " shot(drill)" : " shot") : " click";
            // The fan is written after a click as well, so whatever the call leaves in the reused
            // vector then is part of the record.
            for (const glm::vec3& p : pellets) {
                std::snprintf(buf, sizeof buf, " %.4f,%.4f,%.4f", static_cast<double>(p.x),
                              static_cast<double>(p.y), static_cast<double>(p.z));
                events += buf;
            }
        }
        // The frame's input acts before its tick, so a row shows the state one sixtieth of a
        // second after the key.
        const ShotgunTick t = tickShotgun(s, 1.0f / 60.0f, reserve, drill);
        // The tick reports a loaded shell but leaves the counts alone; the caller takes it from
        // the matching reserve here, before the next tick is handed the counts.
        if (t.shellLoaded) {
            if (t.drillLoaded)
                --drill;
            else
                --reserve;
            events += t.drillLoaded ? " loaded(drill)" : " loaded";
        }
        if (t.pumped)
            events += " pumped";
        // Quiet stretches are sampled at every sixth frame, while a frame with an event gets its
        // row wherever it falls.
        if (frame % 6 == 0 || !events.empty())
            text += stateRow(frame, s) + " |" + events + " reserve " + std::to_string(reserve) + "/" +
                    std::to_string(drill) + "\n";
    }
    testsupport::expectMatchesRecord("shotgun_fight", text);
}

TEST(ShotgunScript, PelletDamageFallsOffAcrossTheRange)
{
    // Full damage 5 at the muzzle and closer, the square of the fraction of the 42-block range
    // still ahead beyond it, nothing from the range on. Worked by hand.
    struct Case {
        float distance;
        float damage;
    };
    // At 14 blocks two thirds of the range lie ahead, so 5 * 4/9 = 2.2222; at 21 half does, so 5 /
    // 4 = 1.25. The rows must stay sorted by distance, because the loop compares neighbours.
    const Case cases[] = {
        {-1.0f, 5.0f},      {0.0f, 5.0f},    {2.0f, 4.5351f},  {4.0f, 4.0930f},  {10.0f, 2.9025f},
        {14.0f, 2.2222f},   {21.0f, 1.25f},  {30.0f, 0.4082f}, {36.0f, 0.1020f}, {41.9f, 0.0000283f},
        {42.0f, 0.0f},      {42.1f, 0.0f},   {60.0f, 0.0f},
    };
    // Starts above the full damage of 5, so the first row passes the comparison with its
    // predecessor.
    float last = 6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        const float got = shotgunPelletDamage(c.distance);
        // At 41.9 the damage is 0.0000283, less than the usual tolerance of 0.0001, so a plain
        // zero would pass there; the smallest values get a tighter one.
        EXPECT_NEAR(got, c.damage, c.damage < 0.001f ? 1e-6f : 1e-4f);
        EXPECT_LE(got, last) << "damage never grows with distance";
        // The flat parts are left out: -1 and 0 both give 5, and from 42 on the rows are all 0.
        if (c.distance > 0.0f && c.distance < 42.0f) {
            EXPECT_LT(got, last) << "strictly less inside the range";
        }
        last = got;
    }
}

} // namespace
} // namespace tevak2
