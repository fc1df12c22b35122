#include "audio/AudioManager.h"
#include "input/Input.h"
#include "ui/school/Tevak4Game.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

using namespace tevak2;

// One walking frame: whether the player sprints follows shift, with a gap between the
// stamina needed to start and the stamina that stops it.
TEST(Tevak4Sprint, ShiftAndStaminaDecideRunning)
{
    struct Case {
        const char* what;
        bool shift;
        float stamina;
        bool wasRunning;
        bool runs;
    };
    const Case cases[] = {
        {"no shift stops a sprint", false, 60.0f, true, false},
        {"no shift stays walking", false, 60.0f, false, false},
        {"shift with plenty starts", true, 60.0f, false, true},
        {"shift just above the start line", true, 25.5f, false, true},
        {"shift at the start line does not start", true, 25.0f, false, false},
        {"shift below the line keeps a sprint", true, 10.0f, true, true},
        {"shift below the line does not start", true, 10.0f, false, false},
        {"shift with nothing left stops", true, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tevak4Game g;
        Input in;
        AudioManager audio;
        g.debugBeginRun(100.0);
        g.stamina = c.stamina;
        g.running = c.wasRunning;
        in.keyNow[87] = 1; // W: moving
        if (c.shift)
            in.keyNow[static_cast<size_t>(kKeyLeftShift)] = 1;
        g.update(in, audio, 100.1, 0.1f);
        EXPECT_EQ(g.running, c.runs);
        // A sprint drains 22/s, walking refills 9/s.
        const float expected = c.runs ? c.stamina - 2.2f : c.stamina + 0.9f;
        EXPECT_NEAR(g.stamina, expected < 0.0f ? 0.0f : expected, 1e-3f);
    }
}
