// The music choice of the world frame: a normal run always chooses, a capture
// run keeps still unless it drives the trip by hand, and the journey's two
// songs follow its contact.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/Args.h"
#include "session/world/Music.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(MusicChoice, ACaptureRunChoosesOnlyWhenItDrivesTheTrip)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    struct Case {
        const char* what;
        bool capture;
        bool tripInteractive;
        bool chooses;
    };
    const Case cases[] = {
        {"a normal run", false, false, true},
        {"a normal run driving the trip", false, true, true},
        {"a capture run", true, false, false},
        {"a capture run driving the trip", true, true, true},
    };
    for (const Case& c : cases) {
        Args args;
        args.screenshot = c.capture ? sounds.file("shot.png") : "";
        args.tripInteractive = c.tripInteractive;
        FractalJourney journey;
        int fractalTrack = -1;
        uint8_t lastBiome = 255;
        MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, lastBiome};
        MusicPlace place{DimId::Fractal};
        chooseMusic(choice, place, false, false);
        EXPECT_EQ(fractalTrack, c.chooses ? 0 : -1) << c.what;
    }
    audio->shutdown();
}

} // namespace
} // namespace tevak2
