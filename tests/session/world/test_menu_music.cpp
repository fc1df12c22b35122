// The menu music's start: outside a capture run a vehicle's engine loop stops
// at once, also when the menu music already plays.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "server/Args.h"
#include "session/world/Music.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(MenuMusic, TheEngineLoopStopsUnderTheMenusButNotInACapture)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    // The engine loop is always the generated one.
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    Args args;
    bool playing = true;
    MenuMusic menu{args, *audio, audio->music(), playing, "", ""};

    struct Case {
        const char* what;
        bool capture;
        bool onlyWhenSilent;
        bool engineAfter;
    };
    const Case cases[] = {
        {"menu music already playing", false, true, false},
        {"menu music (re)started", false, false, false},
        {"a capture run leaves the audio alone", true, false, true},
    };
    for (const Case& c : cases) {
        args.screenshot = c.capture ? sounds.file("shot.png") : "";
        audio->setEngine(true, 1.0f, 1.0f);
        ASSERT_TRUE(audio->engineSounding()) << c.what;
        setMenuMusic(menu, 0, c.onlyWhenSilent);
        EXPECT_EQ(audio->engineSounding(), c.engineAfter) << c.what;
    }
    // Driving on after the menus starts it again.
    args.screenshot.clear();
    audio->setEngine(true, 1.0f, 1.0f);
    EXPECT_TRUE(audio->engineSounding());
    audio->shutdown();
}

} // namespace
} // namespace tevak2
