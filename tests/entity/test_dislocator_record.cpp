// A scripted bout with the dislocator, frame by frame, held against its
// record: draw, shots held and tapped while walking, aiming and sprinting,
// the reload, the fan of globs and their damage over the range, the camera
// kick and every part of the pose.

#include "support/RecordedText.h"

#include "entity/Dislocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace tevak2 {
namespace {

std::string gunFigure(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::abs(v) < 0.00005f ? 0.0f : v);
    return buf;
}

std::string gunVec(const glm::vec3& v) { return gunFigure(v.x) + "," + gunFigure(v.y) + "," + gunFigure(v.z); }

// Position, then the rotation with w first. The record depends on this order.
std::string gunXform(const VmXform& x)
{
    return gunVec(x.pos) + "|" + gunFigure(x.rot.w) + "," + gunFigure(x.rot.x) + "," + gunFigure(x.rot.y) + "," +
           gunFigure(x.rot.z);
}

// Eight seconds at 30 frames per second from a fixed script. The inputs depend on the frame number
// alone, so the text is the same on each run; any change to the script or the print format needs a
// new record.
TEST(DislocatorRecord, AScriptedBoutFrameByFrame)
{
    std::ostringstream out;
    DislocatorState s;
    dislocatorEquip(s);
    for (int i = 0; i < 240; ++i) {
        DislocatorInput in;
        in.dt = 1.0f / 30.0f;
        // Held in frames 20 to 69, then tapped for single frames every twelfth: 156, 168 and so on
        // to 228.
        in.trigger = (i >= 20 && i < 70) || (i >= 150 && i % 12 == 0);
        in.reload = i == 100 || i == 210;
        in.aim = i >= 120 && i < 180;
        in.sprint = i >= 190;
        // In the air from frame 200 to 220, both included, while sprinting.
        in.grounded = i < 200 || i > 220;
        in.moveSpeed = i < 120 ? 4.3f : (in.sprint ? 7.0f : 1.0f);
        in.lookYaw = std::sin(0.2f * static_cast<float>(i)) * 6.0f;
        in.lookPitch = std::cos(0.15f * static_cast<float>(i)) * 3.0f;
        const DislocatorTick t = tickDislocator(s, in);
        // Each sixth frame is a sample, and a frame with an event is written as well, since an
        // event lasts one tick and would often fall between samples.
        if (i % 6 == 0 || t.fired || t.cycled || t.reloadStarted || t.vialOut || t.vialIn || t.reloaded) {
            const DislocatorPose p = dislocatorPose(s, 0.033f * static_cast<float>(i));
            const DislocatorLook& l = p.look;
            // State, events, transforms and look go out in a fixed order; the labels help to find
            // the value that moved.
            out << i << " ph" << int(s.phase) << " " << gunFigure(s.phaseTime) << " n" << s.loaded << " shots "
                << s.shotCount << " ev" << t.fired << t.cycled << t.reloadStarted << t.vialOut << t.vialIn
                << t.reloaded << " can " << dislocatorCanFire(s) << " kick " << gunFigure(s.kick) << " side "
                << s.side << " ads " << gunFigure(s.ads) << " sprint " << gunFigure(s.sprint) << " sway "
                << gunFigure(s.swayX) << "," << gunFigure(s.swayY) << " walk " << gunFigure(s.walkPhase) << "/"
                << gunFigure(s.walkAmount) << " slosh " << gunFigure(s.slosh) << " ear " << gunFigure(s.ear)
                << " heat " << gunFigure(s.heat) << " spread " << gunFigure(dislocatorSpreadRadians(s))
                << " cam " << gunFigure(dislocatorCameraKickDeg(s)) << "\n  gun " << gunXform(p.gun) << " r "
                << gunXform(p.rightHand) << " l " << gunXform(p.leftHand) << " v " << gunXform(p.vial)
                << "\n  look " << gunFigure(l.pump) << " " << gunFigure(l.earLeft) << " " << gunFigure(l.earRight)
                << " " << gunFigure(l.legSwing) << " " << gunFigure(l.squirm) << " " << gunFigure(l.nose) << " "
                << gunFigure(l.blink) << " " << gunFigure(l.vialOffset) << " " << gunFigure(l.vialLevel) << " "
                << gunFigure(l.flash) << " " << gunFigure(l.drip) << " " << l.vialAttached << "\n";
        }
        if (t.fired) {
            // The seed comes from the frame number, so a shot at frame 156 has seed 255 whatever
            // was fired before it.
            uint32_t seed = 99u + static_cast<uint32_t>(i);
            std::vector<glm::vec3> dirs;
            dislocatorFan(s, {0.0f, 0.0f, -1.0f}, seed, dirs);
            out << "  fan";
            for (const glm::vec3& d : dirs)
                out << " " << gunVec(d);
            out << "\n";
        }
    }
    out << "damage";
    for (float d : {0.0f, 9.0f, 12.0f, 19.5f, 30.0f, 45.0f})
        out << " " << gunFigure(dislocatorGlobDamage(d));
    out << "\nfanAt";
    // Here spread and seed are given directly, which holds the fan's shape apart from the gun's
    // heat.
    for (const glm::vec3& d : dislocatorFanAt({1.0f, 0.0f, 0.0f}, 0.12f, 5u))
        out << " " << gunVec(d);
    out << "\n";
    // The whole bout is compared as one text at the end, so the loop itself fails nothing.
    testsupport::expectMatchesRecord("dislocator_bout", out.str());
}

} // namespace
} // namespace tevak2
