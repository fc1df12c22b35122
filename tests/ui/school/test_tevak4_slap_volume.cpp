// The teacher's ruler slap is heard louder the nearer the teacher stands, by the volume the
// distance gives it.

#include "audio/AudioManager.h"
#include "input/Input.h"
#include "support/AudioTestSupport.h"
#include "ui/school/Tevak4Game.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

struct Slap {
    double loudness = 0.0; // the summed size of every sample of the first second
    float distance = 0.0f; // where the teacher stands after its step
};

// What one step of an awake teacher `cells` from the player sounds like.
Slap slapAt(float cells)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    for (int i = 0; i < 500 && !audio->bankReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Tevak4Game g;
    g.debugBeginRun(100.0);
    Input in;
    g.update(in, *audio, 100.016, 0.016f);
    std::vector<int16_t> buf(2 * 4096);
    audio->mix(buf.data(), 4096); // whatever the start played
    g.teacherIsAwake = true;
    g.teacherPos = g.playerPos + glm::vec2(cells, 0.0f);
    g.teacherNextStep = 0.0;
    g.update(in, *audio, 100.032, 0.016f);
    Slap slap;
    slap.distance = glm::length(g.teacherPos - g.playerPos);
    for (int k = 0; k < 11; ++k) {
        audio->mix(buf.data(), 4096);
        for (const int16_t s : buf)
            slap.loudness += std::abs(static_cast<double>(s));
    }
    return slap;
}

// The slap's volume: a floor of 0.12 rising to 1 as the teacher closes in from sixteen cells.
double slapVolume(float distance)
{
    const double v = std::clamp(1.0 - static_cast<double>(distance) / 16.0, 0.0, 1.0);
    return 0.12 + 0.88 * v;
}

TEST(Tevak4SlapVolume, ANearerSlapIsLouderByItsVolume)
{
    const Slap near = slapAt(3.0f);
    ASSERT_GT(near.loudness, 0.0);
    for (const float cells : {7.0f, 12.0f}) {
        const Slap s = slapAt(cells);
        const double want = slapVolume(s.distance) / slapVolume(near.distance);
        EXPECT_NEAR(s.loudness / near.loudness, want, 0.1 * want) << cells << " cells, at " << s.distance;
    }
    EXPECT_EQ(slapAt(30.0f).loudness, 0.0) << "beyond sixteen cells the slap is not heard";
}

} // namespace
} // namespace tevak2
