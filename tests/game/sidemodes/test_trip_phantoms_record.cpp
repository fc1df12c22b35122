// The figures a strong trip brings: a fixed-seed trip at two strengths walked for a while beside
// the player, every figure's place and heading and every line or sound it makes written out,
// with the looks and visuals the trip gives at a few moments.

#include "game/sidemodes/MushroomTrip.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

std::string tripRun(float intensity, bool comingDown)
{
    MushroomTrip trip(4242u);
    trip.debugSimulate(intensity, comingDown, 99u);
    const std::vector<std::string> history = {"anyone seen the lantern road", "the gold is under the fountain",
                                              "meet at the kiln after dark", "who took my pickaxe"};
    TripSenses senses;
    senses.groundHeight = [](float x, float z) { return 64.0f + std::floor(0.1f * x + 0.05f * z); };
    senses.playerName = "Wren";
    std::string text;
    char buf[200];
    for (int frame = 0; frame < 1800; ++frame) {
        senses.position = {0.02f * static_cast<float>(frame), 64.0f, 3.0f * std::sin(0.01f * frame)};
        senses.forward = {std::cos(0.004f * frame), 0.0f, std::sin(0.004f * frame)};
        senses.chatHistory = frame == 0 ? &history : nullptr;
        for (const TripEvent& e : trip.update(1.0f / 20.0f, senses)) {
            std::snprintf(buf, sizeof buf, "f %4d %s %d at %.2f,%.2f,%.2f gain %.3f ", frame,
                          e.kind == TripEvent::ChatEvent ? "chat" : "sound", static_cast<int>(e.sound),
                          static_cast<double>(e.pos.x), static_cast<double>(e.pos.y), static_cast<double>(e.pos.z),
                          static_cast<double>(e.gain));
            text += buf + e.text + "\n";
        }
        if (frame % 60 != 0)
            continue;
        std::snprintf(buf, sizeof buf, "f %4d intensity %.4f smooth %.4f load %.4f", frame,
                      static_cast<double>(trip.intensity()), static_cast<double>(trip.smoothedIntensity()),
                      static_cast<double>(trip.load()));
        text += buf;
        for (const TripPhantom& p : trip.phantoms()) {
            std::snprintf(buf, sizeof buf, " | %u %s %.2f,%.2f,%.2f yaw %.1f v %.2f chat %.2f%s", p.id,
                          p.name.c_str(), static_cast<double>(p.pos.x), static_cast<double>(p.pos.y),
                          static_cast<double>(p.pos.z), static_cast<double>(p.yawDegrees),
                          static_cast<double>(p.speed), static_cast<double>(p.chatTimer), p.leaving ? " leaving" : "");
            text += buf;
        }
        const MobLook look = trip.mobLook(7u, 0.05 * frame);
        const TripVisuals v = trip.visuals();
        std::snprintf(buf, sizeof buf, " | look %.3f %.3f %.3f %d %.3f | swap %.3f post %.3f %.3f", static_cast<double>(look.scale.x),
                      static_cast<double>(look.scale.y), static_cast<double>(look.scale.z), look.morph,
                      static_cast<double>(look.hue), static_cast<double>(v.swapAmount),
                      static_cast<double>(v.post.x), static_cast<double>(v.post.y));
        text += std::string(buf) + "\n";
    }
    return text;
}

TEST(TripPhantomsRecord, AStrongTripsFiguresWalkAndTalkAsRecorded)
{
    std::string text = "strong\n" + tripRun(1.6f, false);
    text += "overwhelming, coming down\n" + tripRun(2.6f, true);
    testsupport::expectMatchesRecord("trip_phantoms", text);
}

// A trip worn off in its own time: every figure joins while it is strong and goes as it fades,
// some in sight of the player and some behind, each arrival and leaving written with the count.
TEST(TripPhantomsRecord, FiguresLeaveInSightAndBehindAsTheTripWearsOff)
{
    std::string text;
    // Turning: figures come from behind and leave both in view and out of it. Staged, looking one
    // way and walking after them: they stand in front and walk off in sight.
    for (const bool staged : {false, true}) {
        MushroomTrip trip(777u);
        trip.debugSimulate(1.9f, false, 31u);
        TripSenses senses;
        senses.staged = staged;
        senses.position = {0.0f, 64.0f, 0.0f};
        senses.groundHeight = [](float, float) { return 64.0f; };
        char buf[160];
        int joined = 0;
        int left = 0;
        std::vector<uint32_t> before;
        text += staged ? "staged, looking one way\n" : "turning\n";
        for (int step = 0; step < 1400 && trip.load() > 0.0f; ++step) {
            const float yaw = staged ? 0.3f : 0.01f * static_cast<float>(step);
            senses.forward = {std::cos(yaw), 0.0f, std::sin(yaw)};
            if (staged)
                senses.position = senses.forward * (0.5f * static_cast<float>(step)) + glm::vec3(0.0f, 64.0f, 0.0f);
            trip.tick(0.25f);
            for (const TripEvent& e : trip.update(0.25f, senses)) {
                if (e.kind != TripEvent::ChatEvent)
                    continue;
                const bool joins = e.text.find(" joined the game") != std::string::npos;
                const bool leaves = e.text.find(" left the game") != std::string::npos;
                if (!joins && !leaves)
                    continue;
                joined += joins ? 1 : 0;
                left += leaves ? 1 : 0;
                std::snprintf(buf, sizeof buf, "step %4d smooth %.3f ", step,
                              static_cast<double>(trip.smoothedIntensity()));
                text += buf + e.text + "\n";
            }
            // Every figure gone, on the step it went, whether it said so or not.
            std::vector<uint32_t> now;
            for (const TripPhantom& p : trip.phantoms())
                now.push_back(p.id);
            for (const uint32_t id : before)
                if (std::find(now.begin(), now.end(), id) == now.end())
                    text += "step " + std::to_string(step) + " gone " + std::to_string(id) + "\n";
            before = now;
            if (step % 40 != 0)
                continue;
            int leaving = 0;
            std::string near;
            for (const TripPhantom& p : trip.phantoms()) {
                leaving += p.leaving ? 1 : 0;
                std::snprintf(buf, sizeof buf, " %u:%.1f%s", p.id, static_cast<double>(p.leaveTimer),
                              p.leaving ? "L" : "");
                near += buf;
            }
            std::snprintf(buf, sizeof buf, "step %4d smooth %.3f figures %zu leaving %d down %d |", step,
                          static_cast<double>(trip.smoothedIntensity()), trip.phantoms().size(), leaving,
                          trip.comingDown() ? 1 : 0);
            text += buf + near + "\n";
        }
        EXPECT_GT(joined, 2) << staged;
        EXPECT_GT(left, 0) << staged;
        EXPECT_TRUE(trip.phantoms().empty()) << "every figure has gone once the trip wore off";
    }
    testsupport::expectMatchesRecord("trip_phantoms_leaving", text);
}

// The names a crowd of figures takes, each from its own trip: every way a name is built, from
// words of every length the chat knows.
TEST(TripPhantomsRecord, ACrowdOfFiguresTakesTheRecordedNames)
{
    std::string text;
    TripSenses senses;
    senses.staged = true;
    senses.position = {10.0f, 70.0f, -5.0f};
    senses.forward = {0.0f, 0.0f, 1.0f};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        MushroomTrip trip(seed * 7919u);
        trip.debugSimulate(2.9f, false, seed);
        trip.update(0.05f, senses);
        std::string row = "seed " + std::to_string(seed) + ":";
        char buf[96];
        for (const TripPhantom& p : trip.phantoms()) {
            std::snprintf(buf, sizeof buf, " %s%s@%.1f,%.1f", p.name.c_str(), p.slim ? "/slim" : "",
                          static_cast<double>(p.pos.x), static_cast<double>(p.pos.z));
            row += buf;
        }
        text += row + "\n";
    }
    testsupport::expectMatchesRecord("trip_phantom_names", text);
}

// Figures beside a player who stands with no ground under them and one who runs off: the staged
// trip's figures in view, the stragglers turning back, and those left far behind dropped.
TEST(TripPhantomsRecord, FiguresBesideAStandingAndARunningPlayerReadAsRecorded)
{
    std::string text;
    for (const bool running : {false, true}) {
        MushroomTrip trip(5150u);
        trip.debugSimulate(running ? 2.2f : 1.4f, false, 17u);
        TripSenses senses;
        senses.staged = !running;
        senses.playerName = running ? "" : "Oska";
        senses.forward = {0.0f, 0.0f, -1.0f};
        if (running)
            senses.groundHeight = [](float x, float z) { return 60.0f + 0.25f * std::floor(0.2f * (x - z)); };
        text += running ? "running\n" : "standing\n";
        char buf[160];
        for (int step = 0; step < 600; ++step) {
            senses.position = {running ? 0.35f * static_cast<float>(step) : 2.0f, 64.0f, -1.0f};
            for (const TripEvent& e : trip.update(0.1f, senses)) {
                std::snprintf(buf, sizeof buf, "step %3d %s %d at %.2f,%.2f,%.2f gain %.3f ", step,
                              e.kind == TripEvent::ChatEvent ? "chat" : "sound", static_cast<int>(e.sound),
                              static_cast<double>(e.pos.x), static_cast<double>(e.pos.y), static_cast<double>(e.pos.z),
                              static_cast<double>(e.gain));
                text += buf + e.text + "\n";
            }
            if (step % 25 != 0)
                continue;
            std::snprintf(buf, sizeof buf, "step %3d", step);
            text += buf;
            for (const TripPhantom& p : trip.phantoms()) {
                std::snprintf(buf, sizeof buf, " | %u %.2f,%.2f,%.2f yaw %.1f v %.2f walk %.2f%s", p.id,
                              static_cast<double>(p.pos.x), static_cast<double>(p.pos.y), static_cast<double>(p.pos.z),
                              static_cast<double>(p.yawDegrees), static_cast<double>(p.speed),
                              static_cast<double>(p.walkPhase), p.leaving ? " leaving" : "");
                text += buf;
            }
            text += "\n";
        }
    }
    testsupport::expectMatchesRecord("trip_phantoms_standing_and_running", text);
}

} // namespace
} // namespace tevak2
