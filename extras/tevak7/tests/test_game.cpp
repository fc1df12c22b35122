// Keys, options, QA staging, audio bookkeeping and drawing details.
#include "audio.h"
#include "draw.h"
#include "game.h"
#include "options.h"
#include "render.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every call returns the same static Game, reset by game_init. References taken from earlier calls
// therefore alias the newest one: in a test that calls this several times, finish checking one
// state before asking for the next.
Game& fresh()
{
    static Game g;
    game_init(&g, 1);
    return g;
}

TEST(Keys, TitleIgnoresRepeatsQuitsOnEscapeAndShiftOnlyFastForwards)
{
    Game& g = fresh();
    game_key_down(&g, SDLK_RETURN, 1);
    EXPECT_EQ(g.screen, SCREEN_TITLE) << "an auto-repeat does nothing";
    game_key_down(&g, SDLK_LSHIFT, 0);
    EXPECT_EQ(g.screen, SCREEN_TITLE);
    EXPECT_EQ(g.fast_forward, 1);
    game_key_up(&g, SDLK_LSHIFT);
    EXPECT_EQ(g.fast_forward, 0);
    game_key_down(&g, SDLK_q, 0);
    EXPECT_EQ(g.screen, SCREEN_MENU) << "any other key opens the menu";
    // The letter key above has left the title, so the test goes back there before checking what
    // Escape does on that screen.
    game_go(&g, SCREEN_TITLE, -1);
    game_key_down(&g, SDLK_ESCAPE, 0);
    EXPECT_EQ(g.running, 0);
}

TEST(Keys, TheRecapActsOnConfirmKeysOnly)
{
    // A confirm key leaves the recap, so each one gets its own reset game and its own trip through
    // the last scene.
    for (int32_t confirm : {SDLK_RETURN, SDLK_SPACE, SDLK_z}) {
        Game& g = fresh();
        playback_start(&g, 0, 4);
        playback_skip_scene(&g);
        ASSERT_EQ(g.screen, SCREEN_RECAP);
        // These keys come before the confirm key in the same recap, which also shows that they
        // leave the cursor on the first item.
        for (int32_t other : {SDLK_t, SDLK_q, SDLK_LSHIFT}) {
            game_key_down(&g, other, 0);
            EXPECT_EQ(g.screen, SCREEN_RECAP) << other;
        }
        game_key_down(&g, confirm, 0);
        EXPECT_EQ(g.screen, SCREEN_PLAY) << confirm;
        EXPECT_EQ(g.play.episode, 1) << "the recap's first item is the next episode";
    }
}

TEST(Keys, CreditsScrollFasterWhileShiftIsHeld)
{
    Game& g = fresh();
    game_go(&g, SCREEN_CREDITS, -1);
    game_update(&g, 0.05f);
    EXPECT_NEAR(g.credits_scroll, 62.0f * 0.05f, 1e-4);
    game_key_down(&g, SDLK_RSHIFT, 0);
    // The expected value is the sum of two steps, not of two rates: 62 * 0.05 = 3.1 from the first
    // update plus 260 * 0.05 = 13 from this one, 16.1 in all. Holding Shift replaces the rate of
    // 62 with 260.
    game_update(&g, 0.05f);
    EXPECT_NEAR(g.credits_scroll, (62.0f + 260.0f) * 0.05f, 1e-4);
    // The step is capped, so five seconds add 260 * 0.1 = 26 rather than 1300.
    game_update(&g, 5.0f);  // a long stall counts as 0.1 s
    EXPECT_NEAR(g.credits_scroll, (62.0f + 260.0f) * 0.05f + 26.0f, 1e-3);
}

TEST(Keys, SceneSelectWithNothingSeenDoesNothing)
{
    Game& g = fresh();
    game_go(&g, SCREEN_SCENES, -1);
    // With an empty list, moving must leave the cursor at 0 and confirming must not start
    // playback.
    for (int32_t key : {SDLK_DOWN, SDLK_UP, SDLK_RETURN, SDLK_SPACE}) {
        game_key_down(&g, key, 0);
    }
    EXPECT_EQ(g.screen, SCREEN_SCENES);
    EXPECT_EQ(g.scene_cursor, 0);
    // The later scene is unlocked first on purpose: the list is ordered by episode and scene, so
    // (0, 0) has index 0 and (1, 3) has index 1, whatever the order of unlocking.
    g.progress.seen[1][3] = 1;
    g.progress.seen[0][0] = 1;
    int e = -1, s = -1;
    EXPECT_EQ(unlocked_scene_count(&g), 2);
    ASSERT_EQ(scene_at_index(&g, 1, &e, &s), 1);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(s, 3);
    // Two scenes are unlocked, so index 2 is one past the end and the lookup reports failure with
    // 0.
    EXPECT_EQ(scene_at_index(&g, 2, &e, &s), 0);
    // One step down moves the cursor from 0 to 1, and confirming then starts the scene that index
    // 1 resolved to above.
    game_key_down(&g, SDLK_DOWN, 0);
    game_key_down(&g, SDLK_RETURN, 0);
    EXPECT_EQ(g.screen, SCREEN_PLAY);
    EXPECT_EQ(g.play.episode, 1);
    EXPECT_EQ(g.play.scene, 3);
}

TEST(Keys, PauseKeepsThePlaybackAndToggleShowsANotice)
{
    Game& g = fresh();
    playback_start(&g, 1, 1);
    // A recognisable value: if pausing or resuming restarted the clock, the last check would find
    // far less than 3.
    g.screen_time = 3.0f;
    int beat = g.play.beat;
    game_key_down(&g, SDLK_ESCAPE, 0);
    EXPECT_EQ(g.screen, SCREEN_PAUSE);
    game_update(&g, 0.5f);
    EXPECT_EQ(g.play.beat, beat) << "the story waits while paused";
    // Two steps down from the item where the pause menu opens reach the auto-advance toggle. The
    // menu stays open after the toggle, so Escape is still needed to resume.
    game_key_down(&g, SDLK_DOWN, 0);
    game_key_down(&g, SDLK_DOWN, 0);
    game_key_down(&g, SDLK_RETURN, 0);
    EXPECT_EQ(g.progress.auto_advance, 1);
    EXPECT_STREQ(g.notice, "AUTO ADVANCE ON");
    game_key_down(&g, SDLK_ESCAPE, 0);
    EXPECT_EQ(g.screen, SCREEN_PLAY);
    EXPECT_GT(g.screen_time, 3.0f) << "pausing keeps the screen time";
}

TEST(Options, CommandLineOverEnvironment)
{
    // One command line and environment with the outcome expected from them. The fields after
    // result are compared only when result is OPTIONS_RUN; in the other rows they are fillers.
    struct Row {
        std::vector<const char*> args;
        std::vector<std::pair<const char*, const char*>> env;
        OptionsResult result;
        int max_frames;
        const char* screen;
        int episode;
        int autoplay;
        int fixed;
    };
    // The rows pin defaults and precedence. A screenshot alone implies 3 frames on the play
    // screen, but an explicit --max-frames 40 wins over the 3. Episode 2 from the arguments beats
    // episode 3 from the environment, and an empty variable counts as no value, leaving max_frames
    // at 0.
    const std::vector<Row> rows = {
        {{}, {}, OPTIONS_RUN, 0, nullptr, 1, 0, 0},
        {{"--screenshot", "a.bmp"}, {}, OPTIONS_RUN, 3, "play", 1, 0, 1},
        {{"--screenshot", "a.bmp", "--max-frames", "40"}, {}, OPTIONS_RUN, 40, "play", 1, 0, 1},
        {{"--max-frames"}, {}, OPTIONS_BAD, 0, nullptr, 1, 0, 0},
        {{"--frobnicate"}, {}, OPTIONS_BAD, 0, nullptr, 1, 0, 0},
        {{"--help"}, {}, OPTIONS_DONE, 0, nullptr, 1, 0, 0},
        {{}, {{"TEVAK7_MAX_FRAMES", "5"}, {"TEVAK7_EPISODE", "3"}, {"TEVAK7_AUTOPLAY", "1"}}, OPTIONS_RUN, 5, nullptr, 3, 1, 1},
        {{"--episode", "2"}, {{"TEVAK7_EPISODE", "3"}, {"TEVAK7_AUTOPLAY", "0"}}, OPTIONS_RUN, 0, nullptr, 2, 0, 0},
        {{}, {{"TEVAK7_SCREEN", "credits"}, {"TEVAK7_MAX_FRAMES", ""}}, OPTIONS_RUN, 0, "credits", 1, 0, 1},
    };
    const char* vars[] = {"TEVAK7_MAX_FRAMES", "TEVAK7_SCREENSHOT", "TEVAK7_SCREEN", "TEVAK7_EPISODE",
                          "TEVAK7_SCENE", "TEVAK7_BEAT", "TEVAK7_AUTOPLAY"};
    for (const Row& r : rows) {
        // Clearing the whole list first keeps values from the previous row, or from the shell that
        // runs the tests, out of this row. A new TEVAK7 variable that options_read honours belongs
        // in vars too.
        for (const char* v : vars) unsetenv(v);
        for (const auto& e : r.env) setenv(e.first, e.second, 1);
        std::vector<char*> argv = {(char*)"tevak7"};
        for (const char* a : r.args) argv.push_back((char*)a);
        Options o;
        // GoogleTest allows one capture per stream at a time, so both must be collected below
        // before the next row starts new ones, whatever the result was.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        OptionsResult result = options_read((int)argv.size(), argv.data(), &o);
        testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string trace = r.args.empty() ? "(no arguments)" : r.args[0];
        EXPECT_EQ(result, r.result) << trace;
        if (result == OPTIONS_BAD) {
            // Searching with rfind from position 0 can match only at the start, so this tests for
            // a prefix. A --max-frames without its value gets the same message as an unknown flag.
            EXPECT_EQ(err.rfind("unknown argument: ", 0), 0u) << err;
        }
        if (result != OPTIONS_RUN) continue;
        EXPECT_EQ(o.max_frames, r.max_frames) << trace;
        // EXPECT_STREQ accepts null pointers and treats two of them as equal, which covers the
        // rows where no screen was chosen.
        EXPECT_STREQ(o.screen, r.screen) << trace;
        EXPECT_EQ(o.episode, r.episode) << trace;
        EXPECT_EQ(o.autoplay, r.autoplay) << trace;
        EXPECT_EQ(options_fixed_step(&o), r.fixed) << trace;
    }
    // The environment belongs to the whole process, so the last row's variables must not reach
    // later tests.
    for (const char* v : vars) unsetenv(v);
}

TEST(Options, StagingClampsAndPreparesEachScreen)
{
    Game& g = fresh();
    // Indices start at zero and are clamped at both ends: 8 becomes the last episode, 4, and scene
    // -1 becomes 0.
    game_prepare_qa(&g, "PLAY", 8, -1, 0);  // episode 9, scene 0
    EXPECT_EQ(g.screen, SCREEN_PLAY);
    EXPECT_EQ(g.play.episode, 4);
    EXPECT_EQ(g.play.scene, 0);

    Game& r = fresh();
    game_prepare_qa(&r, "recap", 4, 0, 0);
    EXPECT_EQ(r.screen, SCREEN_RECAP);
    EXPECT_EQ(r.progress.watched[4], 1);
    EXPECT_EQ(r.progress.started[4], 1);

    Game& s = fresh();
    game_prepare_qa(&s, "scenes", 0, 0, 0);
    // fresh() has just cleared the seen flags, so all 25 unlocked scenes come from the staging.
    EXPECT_EQ(unlocked_scene_count(&s), 25);

    Game& p = fresh();
    game_prepare_qa(&p, "pause", 1, 1, 6);
    EXPECT_EQ(p.screen, SCREEN_PAUSE);
    // The check is "at least 6" because a seek may pass beats that do not stop playback and settle
    // on a later one.
    EXPECT_GE(p.play.beat, 6);

    Game& h = fresh();
    game_prepare_qa(&h, "sheet", 1, 0, 0);
    EXPECT_EQ(h.gallery_cursor, 4);
    // This stages over the sheet without a reset in between, so the screen time must be restarted
    // by the staging itself.
    game_prepare_qa(&h, "nonsense", 0, 2, 0);
    EXPECT_EQ(h.screen, SCREEN_PLAY) << "an unknown name stages the play screen";
    EXPECT_EQ(h.screen_time, 0.0f);
}

// Runs the mixer's bookkeeping on the global ENGINE without opening a device. SetUp shuts the
// engine down before filling in its fields, because a shutdown clears ready; TearDown stops the
// next test from finding an engine that claims to be ready.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio_shutdown();
        ENGINE.rate = AUDIO_RATE;
        ENGINE.channels = 2;
        ENGINE.volume = 0.8f;
        ENGINE.ready = 1;  // no device: the lock calls do nothing
    }
    void TearDown() override { audio_shutdown(); }
};

TEST_F(AudioEngineTest, ANinthVoiceReplacesTheOneClosestToItsEnd)
{
    // Each voice gets its own frequency, 100 plus its index, so the checks below can tell which
    // one was replaced.
    for (int i = 0; i < VOICE_COUNT; ++i) {
        voice_start(1, 100.0f + i, 1.0f, 0.5f, 0.1f);
    }
    // Voices 2 and 5 tie for the fewest samples left, and the lower index must be taken.
    ENGINE.voices[5].remaining = 10;
    ENGINE.voices[2].remaining = 10;
    voice_start(0, 999.0f, 1.0f, 0.5f, 0.1f);
    EXPECT_EQ(ENGINE.voices[2].frequency, 999.0f) << "the lowest of the two closest to their end";
    EXPECT_EQ(ENGINE.voices[5].frequency, 105.0f);
    // At 48000 samples a second, 0.00001 s is 0.48 of a sample, which would round down to nothing;
    // the length is raised to 1.
    voice_start(0, 50.0f, 1.0f, 0.00001f, 0.1f);
    bool one_sample = false;
    for (const Voice& v : ENGINE.voices) one_sample |= v.frequency == 50.0f && v.total == 1;
    EXPECT_TRUE(one_sample) << "a duration under two samples still plays one";
}

TEST_F(AudioEngineTest, TracksRestartOnlyWhenTheyChangeAndVolumeClamps)
{
    audio_set_music(3);
    // Moves the play position by hand to one second at 48000 samples a second, so that a restart
    // would show as a drop to 0.
    ENGINE.samples.store(48000);
    audio_set_music(3);
    EXPECT_EQ(ENGINE.samples.load(), 48000u) << "the same track keeps playing";
    EXPECT_DOUBLE_EQ(audio_music_time(), 1.0);
    audio_set_music(4);
    EXPECT_EQ(ENGINE.samples.load(), 0u);
    // A track number outside the known range selects track 0 instead of being kept.
    audio_set_music(12);
    EXPECT_EQ(ENGINE.track, 0);
    audio_set_volume(11);
    EXPECT_FLOAT_EQ(ENGINE.volume, 1.0f);
    audio_set_volume(-3);
    EXPECT_FLOAT_EQ(ENGINE.volume, 0.0f);
}

TEST_F(AudioEngineTest, MixingPlaysVoicesOutAndStaysInRange)
{
    ENGINE.track = 9;
    for (int id = 0; id < 10; ++id) audio_effect(id);
    // Room for 1024 stereo frames, two floats each. The callback takes its length in bytes, hence
    // the multiplication by sizeof(float) below.
    std::vector<float> buffer(2 * 1024);
    for (int block = 0; block < 60; ++block) {
        audio_callback(&ENGINE, (Uint8*)buffer.data(), (int)(buffer.size() * sizeof(float)));
        for (size_t i = 0; i < buffer.size(); i += 2) {
            // The bound is the volume set by the fixture: music and all the effects together must
            // not exceed it.
            ASSERT_LE(fabsf(buffer[i]), 0.8f);
            ASSERT_EQ(buffer[i], buffer[i + 1]) << "both channels carry the same sample";
        }
    }
    for (const Voice& v : ENGINE.voices) EXPECT_EQ(v.active, 0) << "1.28 s outlasts every effect";
    // The counter advances once per stereo frame, not once per float: 60 blocks of 1024 give
    // 61440, which is the 1.28 s named above.
    EXPECT_EQ(ENGINE.samples.load(), 60u * 1024u);
}

// A software renderer drawing into memory, so tests can read pixels back. It owns both handles and
// frees them in its destructor, so pass it by reference rather than copying it. Call
// SDL_RenderFlush before at(), since SDL may still hold queued drawing.
struct Surface {
    SDL_Surface* surface;
    SDL_Renderer* r;
    Surface(int w, int h)
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        r = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    ~Surface()
    {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
    // The pitch is in bytes, so dividing by 4 gives the row length in pixels. The mask drops alpha
    // and leaves 0xRRGGBB; x and y are not range-checked.
    uint32_t at(int x, int y) const { return ((const uint32_t*)surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF; }
};

TEST(Drawing, TextBlockReportsOneLineMoreWhenItRunsOut)
{
    Surface s(400, 200);
    EXPECT_EQ(text_block(s.r, 0, 0, 10, 3, "", COL_WHITE, 1, 10), 0);
    EXPECT_EQ(text_block(s.r, 0, 0, 10, 3, nullptr, COL_WHITE, 1, 10), 0);
    EXPECT_EQ(text_block(s.r, 0, 0, 10, 3, "one two three four", COL_WHITE, 1, 10), 20);
    // Ten columns wrap this text into four rows, but only two are allowed. The result is 30, three
    // rows of 10, so a caller can tell that text was left over.
    EXPECT_EQ(text_block(s.r, 0, 0, 10, 2, "one two three four five six seven", COL_WHITE, 1, 10), 30);
    // Four columns keep "abcd" and drop the rest of the word, then "ij" takes the second row,
    // giving 20. Carrying "efgh" over would have made it 30.
    EXPECT_EQ(text_block(s.r, 0, 0, 4, 3, "abcdefgh ij", COL_WHITE, 1, 10), 20) << "a long word is cut to its row";
}

TEST(Drawing, OpaqueAndTranslucentFillsLookAsBlended)
{
    Surface s(20, 20);
    fill_rect(s.r, 0, 0, 20, 20, colour_rgba(200, 100, 50));
    fill_rect(s.r, 0, 0, 10, 20, colour_rgba(0, 0, 0, 128));
    disc(s.r, 15, 10, 3, colour_rgba(10, 20, 30));
    SDL_RenderFlush(s.r);
    EXPECT_EQ(s.at(15, 19), 0xC86432u);
    // Alpha 128 leaves 127/255 of the red below: 200 * 127 / 255 is about 99.6. The tolerance
    // covers the renderer's rounding.
    EXPECT_NEAR((int)(s.at(2, 2) >> 16), 100, 2) << "half black over red";
    EXPECT_EQ(s.at(15, 10), 0x0A141Eu);
    Uint8 a = 0;
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(s.r, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "blending is back for the text that follows";
    (void)a;
}

// In a window of another size the logical size scales the canvas: the sheet's
// figures and the shaken stage must keep that scale and letterbox.
TEST(Drawing, SheetAndShakeKeepTheLogicalScaleAndLetterbox)
{
    Surface s(2560, 1600);  // twice the canvas, with bars above and below
    SDL_RenderSetLogicalSize(s.r, 1280, 720);
    float sx = 0, sy = 0;
    // The scale and viewport that SDL derived from the logical size serve as the baseline; drawing
    // may change them but must put them back.
    SDL_RenderGetScale(s.r, &sx, &sy);
    SDL_Rect viewport;
    SDL_RenderGetViewport(s.r, &viewport);

    Game& g = fresh();
    game_prepare_qa(&g, "sheet", 0, 0, 0);
    render_game(s.r, &g);
    float ax = 0, ay = 0;
    SDL_RenderGetScale(s.r, &ax, &ay);
    EXPECT_EQ(ax, sx);
    EXPECT_EQ(ay, sy);
    SDL_RenderFlush(s.r);
    // TEVAK's white shirt under the NEUTRAL heading: logical (196, 252 - 0.52 * 110).
    int bar = (1600 - 1440) / 2;
    // Converts logical to surface pixels: x is 2 * 196 = 392, and y is the 80 px bar plus 2 * 195,
    // which is 470.
    EXPECT_EQ(s.at(2 * 196, bar + 2 * (252 - 57)), 0xF8F8FAu);

    Game& p = fresh();
    playback_seek(&p, 0, 3, 16);
    // Full shake makes the renderer displace the stage, so the viewport checks below cover the
    // path that has to restore it.
    p.play.shake = 1.0f;
    render_game(s.r, &p);
    SDL_Rect after;
    SDL_RenderGetViewport(s.r, &after);
    EXPECT_EQ(after.x, viewport.x);
    EXPECT_EQ(after.y, viewport.y);
    EXPECT_EQ(after.w, viewport.w);
    EXPECT_EQ(after.h, viewport.h);
}

}  // namespace

namespace {

// The game thread changes track, voices and volume while SDL's audio thread mixes.
TEST(AudioThread, GameThreadChangesWhileTheDeviceMixes)
{
    // SDL picks its audio driver when the subsystem starts, so this must come first. The dummy
    // driver runs the callback without any hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Drops whatever earlier tests left in ENGINE, so that audio_init starts from a closed engine.
    audio_shutdown();
    ASSERT_EQ(audio_init(), 1) << SDL_GetError();
    for (int i = 0; i < 200; ++i) {
        audio_set_music(1 + i % 9);
        audio_blip(i % 4, 200.0f + (float)i);
        audio_set_volume(i % 11);
        audio_effect(i % 10);
        // The short sleep spreads the changes over many callbacks instead of finishing them before
        // the first one.
        SDL_Delay(1);
    }
    double played = 0.0;
    // The last track change set the position back to 0, so this waits for the mixer to move it,
    // giving up after 200 * 5 ms, about one second.
    for (int wait = 0; wait < 200 && played <= 0.0; ++wait) {
        SDL_Delay(5);
        played = audio_music_time();
    }
    EXPECT_GT(played, 0.0) << "the device ran the mixer";
    // The engine must close its device before the audio subsystem is shut down.
    audio_shutdown();
    EXPECT_EQ(ENGINE.ready, 0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

namespace {

// Pixels of one colour at or right of a column, within a band of rows.
int count_from_column(const Surface& s, uint32_t colour, int x0, int y0, int y1)
{
    // The colour constants keep red in the low byte while at() returns it in the high one, so the
    // two are swapped: 0x3264C8 becomes 0xC86432.
    const uint32_t want = ((colour & 255) << 16) | (colour & 0xFF00) | ((colour >> 16) & 255);
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < 1280; ++x) {
            // Only exact matches count, so pixels blended with the background are ignored. The
            // surface must be at least 1280 wide and y1 high.
            n += s.at(x, y) == want;
        }
    }
    return n;
}

}  // namespace

// Both text panels end at x 1196 with their accent line 3 px inside: the words
// wrap before it, for every episode's synopsis and for the production note.
TEST(Drawing, EpisodeSynopsisAndProductionNoteStayInsideTheirPanels)
{
    Surface s(1280, 720);
    for (int episode = 0; episode < EPISODE_COUNT; ++episode) {
        SCOPED_TRACE(episode);
        Game& g = fresh();
        game_prepare_qa(&g, "episodes", episode, 0, 0);
        render_game(s.r, &g);
        SDL_RenderFlush(s.r);
        // The accent line sits at about 1193, so starting at 1190 also catches words that come
        // within a few pixels of it.
        EXPECT_EQ(count_from_column(s, COL_LIGHT, 1190, 320, 500), 0);
    }
    Game& g = fresh();
    game_prepare_qa(&g, "extras", 0, 0, 0);
    render_game(s.r, &g);
    SDL_RenderFlush(s.r);
    EXPECT_EQ(count_from_column(s, COL_HINT, 1190, 286, 500), 0);
}

// The pause menu's panel and the help's panel below it: the dialogue underneath,
// shown in full or not at all, leaves their pixels the same to within a level of
// rounding, so no line shows through behind "AUTO ADVANCE: OFF" or the help.
TEST(Drawing, PausePanelsHideTheDialogueUnderThem)
{
    Surface bare(1280, 720);
    Surface full(1280, 720);
    Game& g = fresh();
    game_prepare_qa(&g, "pause", 1, 1, 6);
    // The game is not updated between the two renders, so its clocks and animations agree and the
    // amount of dialogue shown is the only difference.
    g.play.shown = 0;
    render_game(bare.r, &g);
    SDL_RenderFlush(bare.r);
    g.play.shown = 511;
    render_game(full.r, &g);
    SDL_RenderFlush(full.r);
    // Without a long enough line both pictures would match trivially and the comparison would
    // prove nothing.
    ASSERT_TRUE(g.play.text && strlen(g.play.text) > 40) << "the beat has a line that reaches the help's rows";
    const struct {
        const char* name;
        int x0, y0, x1, y1;
    } panels[] = {
        {"pause menu", 404, 164, 876, 556},
        {"help", 212, 578, 1068, 652},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        int worst = 0;
        int differing = 0;
        for (int y = p.y0; y < p.y1; ++y) {
            for (int x = p.x0; x < p.x1; ++x) {
                const uint32_t a = bare.at(x, y), b = full.at(x, y);
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    // Takes the largest difference of the three colour channels, so an error in
                    // one is not averaged away.
                    d = std::max(d, abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255)));
                }
                worst = std::max(worst, d);
                differing += a != b;
            }
        }
        EXPECT_LE(worst, 1) << differing << " pixels differ";
    }
}

// The ending box after the last episode ends at x 1196 with its accent line 3 px
// inside: the ending's two summary lines wrap before it, for every ending.
TEST(Drawing, RecapEndingSummaryStaysInsideItsBox)
{
    Surface s(1280, 720);
    for (int ending = 0; ending < ENDING_COUNT; ++ending) {
        SCOPED_TRACE(ending);
        Game& g = fresh();
        game_prepare_qa(&g, "recap", EPISODE_COUNT - 1, 0, 0);
        // Set after the staging so that it overrides the ending chosen there, letting the loop
        // visit each one.
        g.play.ending = ending;
        render_game(s.r, &g);
        SDL_RenderFlush(s.r);
        EXPECT_EQ(count_from_column(s, COL_LIGHT, 1190, 600, 660), 0);
        // The positive check: counting from column 764 must find the text, or the zero above could
        // mean that nothing was drawn.
        EXPECT_GT(count_from_column(s, COL_LIGHT, 764, 600, 660), 0) << "the summary is drawn";
    }
}
