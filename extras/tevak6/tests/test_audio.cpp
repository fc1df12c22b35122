// The audio engine on SDL's silent driver: song clock, count-in ticks, volume,
// and every operation a no-op without a device.
#include "audio.h"
#include "game.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SilentAudio : testing::Test {
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(audio_init(), 1) << SDL_GetError();
    }
    void TearDown() override
    {
        audio_shutdown();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // One buffer rendered by hand while the device is paused, from a given frame
    // (or where the position stands) and with the tick restarted when asked.
    std::vector<float> render(int frames, long long start = -1, bool fresh_tick = false)
    {
        audio_pause(1);
        std::vector<float> buffer((size_t)frames * (size_t)ENGINE.channels);
        SDL_LockAudioDevice(ENGINE.device);
        if (start >= 0) {
            ENGINE.position.store((uint64_t)start);
        }
        if (fresh_tick) {
            ENGINE.tick_left = ENGINE.tick_length;
        }
        audio_callback(&ENGINE, (Uint8*)buffer.data(), (int)(buffer.size() * sizeof(float)));
        SDL_UnlockAudioDevice(ENGINE.device);
        return buffer;
    }
};

TEST_F(SilentAudio, SongTimeFollowsRenderedFramesLessTheLatency)
{
    EXPECT_EQ(ENGINE.volume, 0.8f);
    audio_play_menu();
    EXPECT_EQ(audio_song_time(), -1.0) << "no song in the menu";
    audio_play_song(3);
    render(1000, 0);  // 0.0208 s: still inside the latency
    EXPECT_EQ(audio_song_time(), 0.0);
    render(48000 - 1000);
    EXPECT_NEAR(audio_song_time(), 1.0 - 0.025, 1e-9);
    audio_stop();
    EXPECT_EQ(audio_song_time(), -1.0);
}

TEST_F(SilentAudio, CountInTicksHaveTheirPitchesAndLength)
{
    const struct {
        int n;
        float pitch;
    } ticks[] = {{3, 520.0f}, {2, 520.0f}, {1, 660.0f}, {0, 880.0f}, {-4, 880.0f}};
    for (const auto& t : ticks) {
        audio_countdown_tick(t.n);
        audio_pause(1);
        EXPECT_EQ(ENGINE.tick_pitch, t.pitch) << t.n;
        EXPECT_EQ(ENGINE.tick_length, ENGINE.rate / 9);
    }
    // The tick sounds alone while the song is stopped, and stops after its length.
    audio_stop();
    audio_countdown_tick(0);
    std::vector<float> b = render(ENGINE.rate / 9 + 200, 0, true);
    float loud = 0.0f;
    for (int i = 0; i < ENGINE.rate / 9; ++i) {
        loud = std::max(loud, std::abs(b[(size_t)i * ENGINE.channels]));
    }
    EXPECT_GT(loud, 0.1f);
    EXPECT_EQ(b[b.size() - 1], 0.0f);
    EXPECT_EQ(ENGINE.tick_left, 0);
}

TEST_F(SilentAudio, VolumeIsClampedAndScalesTheOutput)
{
    const struct {
        int level;
        float volume;
    } cases[] = {{-3, 0.0f}, {0, 0.0f}, {4, 0.4f}, {10, 1.0f}, {15, 1.0f}};
    for (const auto& c : cases) {
        audio_set_volume(c.level);
        EXPECT_FLOAT_EQ(ENGINE.volume, c.volume) << c.level;
    }
    audio_play_song(8);
    audio_set_volume(10);
    std::vector<float> full = render(256, 48000);
    audio_set_volume(5);
    std::vector<float> half = render(256, 48000);
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] / 2.0f, 1e-6f);
        ASSERT_LE(std::abs(full[i]), 1.0f) << "the limiter keeps samples within -1 .. 1";
    }
}

// The audio thread renders while the game thread reads the clock and changes what
// plays; run under the thread sanitizer too.
TEST_F(SilentAudio, ThreadRendersWhileTheGameReadsTheClock)
{
    audio_play_song(5);
    double last = 0.0;
    const Uint32 start = SDL_GetTicks();
    int reads = 0;
    // At least 300 ms of reads; on a loaded machine up to 5 s for the device to render.
    while (SDL_GetTicks() - start < 300 || (last <= 0.05 && SDL_GetTicks() - start < 5000)) {
        const double t = audio_song_time();
        ASSERT_GE(t, last) << "the song clock never runs backwards";
        last = t;
        if (++reads % 1000 == 0) {
            audio_countdown_tick(reads / 1000 % 4);
            audio_set_volume(reads / 1000 % 11);
        }
    }
    EXPECT_GT(last, 0.05) << "the device rendered the song";
    audio_play_menu();
    EXPECT_EQ(audio_song_time(), -1.0);
    audio_stop();
}

TEST(NoAudio, EveryOperationIsANoOpAndTheSongRunsOnFrameTime)
{
    audio_shutdown();
    audio_play_song(2);
    audio_countdown_tick(0);
    audio_set_volume(3);
    audio_pause(0);
    EXPECT_EQ(ENGINE.open, 0);
    EXPECT_EQ(ENGINE.mode, AUDIO_SILENT);
    EXPECT_EQ(ENGINE.tick_left, 0);
    EXPECT_EQ(audio_song_time(), -1.0);

    static Game g;
    game_init(&g, 0);  // not qa: the clock would follow the audio if there were any
    game_start_song(&g, 1, DIFFICULTY_EASY, 0, -1, 0, 0);
    g.play.lead_in = 0.0f;
    g.play.song_time = 0.0f;
    for (int i = 0; i < 30; ++i) {
        game_update(&g, 1.0f / 60.0f);
    }
    EXPECT_NEAR(g.play.song_time, 0.5f, 1e-4f);
}

}  // namespace
