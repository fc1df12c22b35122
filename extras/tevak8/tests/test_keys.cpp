// Key presses reach the race and the sound queue is topped up to its target.
#include "audio.h"
#include "game.h"
#include "input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>

namespace {

// Puts a Game into a known scene with game_debug_scene, sends it one key through input_key and
// looks at the input flags or the phase straight away. No tick runs in between, since game_update
// would clear jump and dive again. The sound test at the end uses a race scene too, but measures
// the bytes queued on an SDL audio device.
struct KeyCase {
    SDL_Keycode key;
    bool paused;
    bool jump;
    bool dive;
};

TEST(Keys, JumpAndDiveKeysActOnlyWhileUnpaused)
{
    const KeyCase cases[] = {
        {SDLK_SPACE, false, true, false},  {SDLK_LSHIFT, false, false, true}, {SDLK_RSHIFT, false, false, true},
        {SDLK_SPACE, true, false, false},  {SDLK_LSHIFT, true, false, false}, {SDLK_RSHIFT, true, false, false},
        {SDLK_a, false, false, false},
    };
    for (const KeyCase& c : cases) {
        static Game g;
        // The static object outlives each pass, so this assignment is what stops one case from
        // leaking into the next.
        g = Game{};
        game_debug_scene(g, "race");
        g.paused = c.paused;
        g.in = InputState{0, 0, false, false};
        input_key(g, c.key);
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + (c.paused ? " paused" : ""));
        EXPECT_EQ(g.in.jump, c.jump);
        EXPECT_EQ(g.in.dive, c.dive);
    }
}

TEST(Keys, EnterLeavesTheMenusAndRRestartsOnlyAStartedShow)
{
    const struct {
        const char* scene;
        SDL_Keycode key;
        Phase before, after;
    } cases[] = {
        {"title", SDLK_RETURN, Phase::Title, Phase::Intro},    {"title", SDLK_KP_ENTER, Phase::Title, Phase::Intro},
        {"result", SDLK_RETURN, Phase::Result, Phase::Intro},
        {"title", SDLK_r, Phase::Title, Phase::Title},         {"race", SDLK_r, Phase::Race, Phase::Intro},
    };
    for (const auto& c : cases) {
        static Game g;
        g = Game{};
        game_debug_scene(g, c.scene);
        SCOPED_TRACE(std::string(c.scene) + " " + SDL_GetKeyName(c.key));
        // Confirms the scene's starting phase first; otherwise a key without effect could pass
        // unnoticed.
        ASSERT_EQ(g.phase, c.before);
        input_key(g, c.key);
        EXPECT_EQ(g.phase, c.after);
    }
}

TEST(Sound, OneUpdateFillsTheQueueToItsTarget)
{
    // Must be set before the device is opened, so that the test needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    static Audio a;
    a = Audio{};
    audio_open(a);
    ASSERT_NE(a.dev, 0u);
    SDL_PauseAudioDevice(a.dev, 1);  // nothing drains the queue while it is measured
    static Game g;
    g = Game{};
    game_debug_scene(g, "race");
    audio_update(a, g);
    // SDL counts the queue in bytes, so the target is in bytes as well. The upper limit allows
    // less than one block of floats beyond it: filling has to stop with the block that reaches the
    // target.
    EXPECT_GE(SDL_GetQueuedAudioSize(a.dev), AUDIO_QUEUE_TARGET);
    EXPECT_LT(SDL_GetQueuedAudioSize(a.dev), AUDIO_QUEUE_TARGET + AUDIO_BLOCK * sizeof(float));
    audio_close(a);
    SDL_Quit();
}

}  // namespace
