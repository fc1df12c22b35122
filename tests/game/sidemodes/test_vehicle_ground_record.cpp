// The ground check the car and the bus share, over a fixed terrain of steps and walls: every way of
// driving at every ledge, wall and hint, and the body's rest on the ground under it, written out whole.

#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/VehicleProbe.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2::vehicleground {

// Ground rises by x in steps of 0.5 from x = 0, with a pillar of solid cells at x = 6 (one high) and
// x = 8 (two high); every query is written down with the hint it carried.
struct Terrain {
    // Holds the queries in the order they were made. Both probe callbacks append to it and take()
    // empties it, so the record fixes the order and number of queries as well as their answers.
    std::vector<std::string> asked;

    // Height depends on the whole block of x: 1.5 floors to 1 and gives 64.5, while any x below
    // zero stays at 64. The bank adds 2 only where z is below -4, so -3.5 is low ground and -4.5
    // is on the bank.
    static float height(float x, float z)
    {
        const float rise = x < 0.0f ? 0.0f : std::floor(x) * 0.5f;
        return 64.0f + rise + (z < -4.0f ? 2.0f : 0.0f);
    }

    // Both callbacks keep a pointer to this Terrain, so it must outlive the probe and stay where
    // it is.
    VehicleWorldProbe probe()
    {
        VehicleWorldProbe p;
        p.groundHeight = [this](float x, float z, int hint) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "g(%.2f,%.2f,%d)", x, z, hint);
            asked.emplace_back(buf);
            return height(x, z);
        };
        p.solidAt = [this](int x, int y, int z) {
            // The query is logged before any early return, so cells found empty are in the record
            // too.
            asked.push_back("s(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")");
            // The pillars stand only in the row z = 0; a vehicle at z = 1.5 passes beside them.
            if (z != 0)
                return false;
            // Ground at x = 6 is 64 + 3 = 67, so the cell at 67 is the single one standing above
            // it. At x = 8 the ground is 68, and cells 68 and 69 stand above it.
            if (x == 6)
                return y <= 67;
            if (x == 8)
                return y <= 69;
            return false;
        };
        return p;
    }

    // Hands over the log and clears it, so each row of text holds just the queries made since the
    // last call.
    std::string take()
    {
        std::string out;
        for (const std::string& a : asked)
            out += " " + a;
        asked.clear();
        return out;
    }
};

TEST(VehicleGround, EveryLedgeWallAndWayOfDrivingReadsAsRecorded)
{
    Terrain t;
    const VehicleWorldProbe probe = t.probe();
    std::string text;
    struct Case {
        const char* what;
        glm::vec3 pos;
        glm::vec3 next;
        glm::vec3 fwd;
        float speed;
        float reach;
        float maxRise;
    };
    // Several cases come in pairs that differ by a hair. From x = 0.5 with a reach of 2 the ground
    // ahead is at 65, a rise of exactly 1.0, tried against limits of 1.0 and 0.99; the bank rises
    // 2.0 against 2.0 and 1.99. The wall cases allow a rise of 9, far more than the terrain has
    // there, so only solid cells can stop them. Negative positions tell flooring from truncation:
    // -0.5 belongs to cell -1, not 0.
    const Case cases[] = {
        {"flat forward", {-5.0f, 64.0f, 0.5f}, {-4.9f, 64.0f, 0.5f}, {1, 0, 0}, 4.0f, 1.0f, 1.3f},
        {"flat reverse", {-5.0f, 64.0f, 0.5f}, {-5.1f, 64.0f, 0.5f}, {1, 0, 0}, -4.0f, 1.0f, 1.3f},
        {"standing", {-5.0f, 64.0f, 0.5f}, {-5.0f, 64.0f, 0.5f}, {1, 0, 0}, 0.0f, 1.0f, 1.3f},
        {"step up 0.5", {0.5f, 64.0f, 0.5f}, {0.6f, 64.0f, 0.5f}, {1, 0, 0}, 4.0f, 1.0f, 1.3f},
        {"rise met exactly", {0.5f, 64.0f, 0.5f}, {0.6f, 64.0f, 0.5f}, {1, 0, 0}, 4.0f, 2.0f, 1.0f},
        {"rise just past", {0.5f, 64.0f, 0.5f}, {0.6f, 64.0f, 0.5f}, {1, 0, 0}, 4.0f, 2.0f, 0.99f},
        {"rise reversing", {3.5f, 65.5f, 0.5f}, {3.4f, 65.5f, 0.5f}, {-1, 0, 0}, -4.0f, 2.0f, 0.99f},
        {"downhill reversing", {3.5f, 65.5f, 0.5f}, {3.4f, 65.5f, 0.5f}, {1, 0, 0}, -4.0f, 2.0f, 0.99f},
        {"bank met exactly", {0.5f, 64.0f, -3.5f}, {0.5f, 64.0f, -3.6f}, {0, 0, -1}, 4.0f, 1.0f, 2.0f},
        {"bank past", {0.5f, 64.0f, -3.5f}, {0.5f, 64.0f, -3.6f}, {0, 0, -1}, 4.0f, 1.0f, 1.99f},
        {"low wall", {4.5f, 66.0f, 0.5f}, {4.6f, 66.0f, 0.5f}, {1, 0, 0}, 4.0f, 1.5f, 9.0f},
        {"high wall", {6.5f, 67.0f, 0.5f}, {6.6f, 67.0f, 0.5f}, {1, 0, 0}, 4.0f, 1.5f, 9.0f},
        {"high wall reversing away", {6.5f, 67.0f, 0.5f}, {6.4f, 67.0f, 0.5f}, {1, 0, 0}, -4.0f, 1.5f, 9.0f},
        {"high wall reversing into", {9.5f, 68.5f, 0.5f}, {9.4f, 68.5f, 0.5f}, {1, 0, 0}, -4.0f, 1.3f, 9.0f},
        {"high wall off its row", {6.5f, 67.0f, 1.5f}, {6.6f, 67.0f, 1.5f}, {1, 0, 0}, 4.0f, 1.5f, 9.0f},
        {"below zero", {-0.5f, 64.0f, -0.5f}, {-0.6f, 64.0f, -0.5f}, {-1, 0, 0}, 4.0f, 0.7f, 1.3f},
    };
    for (const int hint : {64, -1}) {
        for (const Case& c : cases) {
            // The answer is stored before take() is called, so the queries of this check are
            // complete when they are written beside it.
            const bool blocked = vehicleBlockedAhead(probe, c.pos, c.next, c.fwd, c.speed, c.reach, c.maxRise, hint);
            text += std::string(c.what) + " hint " + std::to_string(hint) + ": " + (blocked ? "blocked" : "clear") +
                    t.take() + "\n";
        }
    }

    // The body's rest: set at once the first time, eased after, on the highest of middle, front and back.
    struct Rest {
        const char* what;
        glm::vec3 pos;
        glm::vec3 fwd;
        float reach;
        float rate;
        float dt;
        int steps;
    };
    // Rate times dt sets how far one step eases: 8 * 0.05 is 0.4, 8 * 0.125 is exactly 1, and 8 *
    // 0.5 is 4, more than a whole step. The last two rows cover that edge and what lies past it.
    const Rest rests[] = {
        {"front highest", {1.5f, 60.0f, 0.5f}, {1, 0, 0}, 1.0f, 8.0f, 0.05f, 4},
        {"back highest", {1.5f, 60.0f, 0.5f}, {-1, 0, 0}, 1.0f, 8.0f, 0.05f, 4},
        {"middle highest", {0.5f, 70.0f, -4.5f}, {0, 0, 1}, 1.0f, 11.0f, 0.05f, 4},
        {"flat", {-5.0f, 70.0f, 0.5f}, {1, 0, 0}, 1.5f, 11.0f, 0.05f, 3},
        {"one whole step", {2.5f, 60.0f, 0.5f}, {1, 0, 0}, 1.0f, 8.0f, 0.125f, 2},
        {"past a whole step", {2.5f, 60.0f, 0.5f}, {1, 0, 0}, 1.0f, 8.0f, 0.5f, 2},
    };
    for (const Rest& r : rests) {
        // Each case runs once as a body never placed before and once as one already at rest, since
        // the first call treats the two differently.
        for (const bool settledFirst : {false, true}) {
            // Working copies: height and settled flag carry over from step to step, while the
            // table entry stays untouched for the second run.
            glm::vec3 pos = r.pos;
            bool settled = settledFirst;
            std::string row = std::string(r.what) + (settledFirst ? " settled" : " fresh") + ":";
            for (int i = 0; i < r.steps; ++i) {
                const VehicleGround g = settleVehicleHeight(probe, pos, settled, r.fwd, r.reach, 64, r.rate, r.dt);
                char buf[96];
                std::snprintf(buf, sizeof buf, " [front %.3f back %.3f y %.4f %s]", g.front, g.back, pos.y,
                              settled ? "settled" : "loose");
                row += buf;
            }
            // One list of queries covers all the steps of the row, as take() is called only after
            // the loop.
            text += row + t.take() + "\n";
        }
    }
    testsupport::expectMatchesRecord("vehicle_ground_probe", text);
}

} // namespace tevak2::vehicleground
