// Playback behaviour the built-in self-test does not pin.
#include "audio.h"
#include "game.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

namespace {

// All tests in this fixture share one static Game, which SetUp resets each time. TearDown shuts
// audio down because fake_audio leaves the global ENGINE marked ready.
class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { game_init(&g, 1); }
    void TearDown() override { audio_shutdown(); }

    // An audio engine without a device: voices fill in but nothing plays.
    static void fake_audio()
    {
        // The shutdown must precede the assignments, since it clears ready.
        audio_shutdown();
        ENGINE.rate = AUDIO_RATE;
        ENGINE.channels = 2;
        ENGINE.volume = 0.8f;
        ENGINE.ready = 1;
    }

    static Game g;
};

Game PlaybackTest::g;

TEST_F(PlaybackTest, SpeakersTakeFreeSlotsInOrderThenReplaceTheLeastRecent)
{
    Playback& p = g.play;
    // Empties the stage that game_init left, so that all five slots are free for the arrivals.
    memset(&p.stage, 0, sizeof p.stage);
    const struct {
        int character;
        int slot;
        // Slots fill from the middle outwards, 2, 1, 3, 0, 4. Figures in the middle or to its left
        // face 1, those to its right face -1.
        int facing;
    } arrivals[] = {{1, 2, 1}, {2, 1, 1}, {3, 3, -1}, {4, 0, 1}, {5, 4, -1}};
    for (const auto& a : arrivals) {
        present_text(&g, a.character, SMUG, "hello", 0);
        // This is an index into actors, which follows the order of arrival, and not the slot:
        // character 1 is actor 0 but stands in slot 2.
        int i = p.speaking_actor;
        ASSERT_GE(i, 0);
        EXPECT_EQ(p.stage.actors[i].character, a.character);
        EXPECT_EQ(p.stage.actors[i].slot, a.slot);
        EXPECT_EQ(p.stage.actors[i].facing, a.facing);
    }
    // Character 1 speaks again, so 2 is now the one who spoke least recently.
    present_text(&g, 1, HAPPY, "again", 0);
    EXPECT_EQ(p.stage.actors[0].emotion, HAPPY);
    // Marks the actor as fully on stage, so that the reset to 0 for the newcomer can be seen.
    p.presence[1] = 1.0f;
    present_text(&g, 6, TIRED, "newcomer", 0);
    // Character 2 arrived second, so it is actor 1 that gets reused.
    ASSERT_EQ(p.speaking_actor, 1);
    const StageActor& replaced = p.stage.actors[1];
    EXPECT_EQ(replaced.character, 6);
    EXPECT_EQ(replaced.slot, 1) << "the slot stays";
    EXPECT_EQ(replaced.facing, 1) << "the facing stays";
    EXPECT_EQ(replaced.emotion, TIRED);
    EXPECT_EQ(p.presence[1], 0.0f) << "the newcomer slides in";
    // Narration never touches the stage.
    present_text(&g, 4, SAD, "told", 1);
    EXPECT_EQ(p.speaking_actor, -1);
    EXPECT_EQ(p.speaker, NARRATOR);
    EXPECT_EQ(p.stage.count, 5);
}

TEST_F(PlaybackTest, TypewriterBlipsOnEveryThirdLetterThatIsNotASpace)
{
    fake_audio();
    game_go(&g, SCREEN_PLAY, -1);
    present_text(&g, 2, NEUTRAL, "abcde fghij", 0);  // letters 3 and 9 blip, 6 is a space
    ASSERT_EQ(g.play.shown, 0);
    // The limit of 60 frames, one second, turns a stuck typewriter into a failed check instead of
    // an endless loop.
    for (int frame = 0; frame < 60 && g.play.shown < g.play.length; ++frame) {
        game_update(&g, 1.0f / 60.0f);
    }
    EXPECT_EQ(g.play.shown, 11);
    int started = 0;
    float pitches[VOICE_COUNT];
    // No callback runs here, so started voices never finish and the active ones add up to the
    // number of blips.
    for (const Voice& v : ENGINE.voices) {
        if (v.active) {
            EXPECT_EQ(v.waveform, WAVE_SQUARE);
            pitches[started++] = v.frequency;
        }
    }
    ASSERT_EQ(started, 2);
    // Character 2 speaks at a base of 302 Hz, varied by letter: the first blip is at 302 * 1.04 =
    // 314.08 and the second at the base itself.
    EXPECT_NEAR(pitches[0], 302.0f * 1.04f, 0.01f);
    EXPECT_NEAR(pitches[1], 302.0f * 1.00f, 0.01f);
}

TEST_F(PlaybackTest, ConfirmTakesDownACardOrFinishesAHalfTypedLine)
{
    playback_start(&g, 0, 0);
    ASSERT_EQ(g.play.card_up, 1);
    EXPECT_STREQ(g.play.card_kicker, "EPISODE ONE");
    EXPECT_STREQ(g.play.card_title, "PILOT LIGHT");
    // One confirm removes the card and runs the script on to its next line at beat 3. The next
    // confirm only completes that line, and a third one moves on.
    playback_advance(&g);
    EXPECT_EQ(g.play.card_up, 0);
    ASSERT_NE(g.play.text, nullptr) << "the script continued to the next line";
    EXPECT_EQ(g.play.beat, 3);
    EXPECT_EQ(g.play.shown, 0);
    playback_advance(&g);
    EXPECT_EQ(g.play.shown, g.play.length) << "the line is completed";
    EXPECT_EQ(g.play.beat, 3) << "and nothing else happens";
    playback_advance(&g);
    EXPECT_EQ(g.play.beat, 4);
}

TEST_F(PlaybackTest, ConditionsSelectBeatsByChoiceAndEnding)
{
    g.play.episode = 2;
    g.play.ending = -1;
    Beat b{};
    b.kind = BEAT_LINE;
    // Condition slots count from 1, with 0 meaning no condition, so slot 2 reads choice[2][1]. The
    // option counts from 0 while the stored choice counts from 1, so option 1 matches a stored 2.
    b.cond_slot = 2;
    b.cond_option = 1;
    g.progress.choice[2][1] = 2;
    EXPECT_EQ(beat_is_visible(&g, &b), 1);
    g.progress.choice[2][1] = 1;
    EXPECT_EQ(beat_is_visible(&g, &b), 0);
    b.cond_slot = 4;
    EXPECT_EQ(beat_is_visible(&g, &b), 0) << "a slot beyond the three never matches";
    b.cond_slot = 0;
    // Ending conditions count from 1 and play.ending from 0 with -1 for none, so condition 2
    // matches ending 1.
    b.cond_ending = 2;
    EXPECT_EQ(beat_is_visible(&g, &b), 0) << "no ending yet";
    g.play.ending = 1;
    EXPECT_EQ(beat_is_visible(&g, &b), 1);
    EXPECT_EQ(beat_is_visible(nullptr, &b), 0);
    EXPECT_EQ(beat_is_visible(&g, nullptr), 0);
}

TEST_F(PlaybackTest, AnEarlierEndingDrivesTheFinaleUntilItIsSettledAgain)
{
    // The saved ending counts from 1 and the playing one from 0: a stored 1 starts the finale with
    // ending 0.
    g.progress.last_ending = 1;  // THE FLASK last time
    playback_start(&g, 4, 3);
    EXPECT_EQ(g.play.ending, 0);
    // Bonds now lean home: the ending settled at effect 11 changes.
    g.progress.bond[3] = 9;
    // Seeking to 12 carries out the effect at 11, which settles the ending anew from the bonds. It
    // then passes the beats written for other endings and stops at 25.
    playback_seek(&g, 4, 3, 12);
    EXPECT_EQ(g.play.ending, 1);
    EXPECT_EQ(g.progress.last_ending, 2);
    EXPECT_EQ(g.progress.ending_found[1], 1);
    EXPECT_EQ(g.play.beat, 25) << "the first visible beat of THE PICNIC's block";
}

TEST_F(PlaybackTest, BondsSaturateInsteadOfWrapping)
{
    // One below the 16-bit maximum: adding 3 would give 32769, so the bond has to stop at 32767.
    g.progress.bond[6] = 32766;
    playback_seek(&g, 4, 3, 9);
    ASSERT_EQ(g.play.choice_pending, 1);
    choice_commit(&g, 0);  // MAREN +3
    EXPECT_EQ(g.progress.bond[6], 32767);
    // Option 0 is stored as 1, because 0 in the progress table has to mean that no choice was made
    // yet.
    EXPECT_EQ(g.progress.choice[4][2], 1);
    EXPECT_EQ(g.play.reply_shown, 1);
}

TEST_F(PlaybackTest, ChoiceOptionsAreClampedAndRepliesAreNotSkipped)
{
    playback_seek(&g, 0, 1, 18);
    ASSERT_EQ(g.play.choice_pending, 1);
    // With three options, 9 becomes index 2, which is stored as 3.
    choice_commit(&g, 9);  // clamped to the last option
    EXPECT_EQ(g.progress.choice[0][0], 3);
    EXPECT_EQ(g.progress.bond[7], 1);
    ASSERT_NE(g.play.text, nullptr);
    EXPECT_EQ(g.play.speaker, 7);
    // Committing the choice has already moved the beat on, so leaving the reply must not advance
    // it again, or a beat would be skipped.
    int beat = g.play.beat;
    playback_advance(&g);  // complete the reply
    playback_advance(&g);  // and leave it: the choice beat was already passed
    EXPECT_EQ(g.play.beat, beat);
    EXPECT_EQ(g.play.reply_shown, 0);
}

TEST_F(PlaybackTest, RewindOnTheFirstBeatDoesNothing)
{
    playback_start(&g, 1, 0);
    playback_seek(&g, 1, 0, 0);
    int before_scene = g.play.scene;
    // A seek may settle past beats that show nothing, so the position is forced to the very first
    // beat.
    g.play.beat = 0;
    playback_rewind(&g);
    EXPECT_EQ(g.play.scene, before_scene);
    EXPECT_EQ(g.play.episode, 1);
}

TEST_F(PlaybackTest, SkippingTheLastSceneGoesToTheRecapWithItsCursor)
{
    for (int episode : {0, 4}) {
        playback_start(&g, episode, 4);
        playback_skip_scene(&g);
        EXPECT_EQ(g.screen, SCREEN_RECAP);
        EXPECT_EQ(g.progress.watched[episode], 1);
        // After an ordinary episode the first item, the next episode, is preselected. The finale
        // has no next one, so the cursor starts at 1.
        EXPECT_EQ(g.recap_cursor, episode == 4 ? 1 : 0) << "REPLAY EPISODE after the finale";
        EXPECT_STREQ(g.notice, "SCENE SKIPPED");
    }
}

TEST_F(PlaybackTest, SkippingAnEarlierSceneStartsTheNextOne)
{
    for (int episode = 0; episode < EPISODE_COUNT; ++episode) {
        const int scenes = episode_def(episode)->scene_count;
        // Stops short of the last scene, since skipping that one leads to the recap instead.
        for (int scene = 0; scene + 1 < scenes; ++scene) {
            playback_start(&g, episode, scene);
            playback_skip_scene(&g);
            EXPECT_EQ(g.screen, SCREEN_PLAY) << episode << "/" << scene;
            EXPECT_EQ(g.play.scene, scene + 1) << episode << "/" << scene;
        }
    }
}

TEST_F(PlaybackTest, EffectLevelsDecayAndTheFadeMovesWithoutOvershoot)
{
    game_go(&g, SCREEN_PLAY, -1);
    // A one-letter line that is already complete leaves the typewriter nothing to do, so only the
    // levels change.
    g.play.text = "x";
    g.play.length = 1;
    g.play.shown = 1;
    g.play.white_flash = 1.0f;
    g.play.fade = 0.0f;
    g.play.fade_target = 1;
    g.fast_forward = 1;  // four times as fast
    game_update(&g, 0.05f);
    // Fast forward turns 0.05 s into 0.2 s. The flash loses 3.4 * 0.2 = 0.68 and stands at 0.32,
    // while the fade, which takes 0.75 s in full, reaches about 0.267.
    EXPECT_NEAR(g.play.white_flash, 1.0f - 3.4f * 0.2f, 1e-5);
    EXPECT_NEAR(g.play.fade, 0.2f / 0.75f, 1e-5);
    for (int i = 0; i < 20; ++i) {
        game_update(&g, 0.1f);
    }
    // After 20 steps of 0.4 s both have long arrived. Exact equality shows that they stop at 0 and
    // 1 rather than passing them.
    EXPECT_EQ(g.play.white_flash, 0.0f);
    EXPECT_EQ(g.play.fade, 1.0f);
}

}  // namespace

// Two identical autoplay runs agree after every episode, not only after the
// finale: the presentation counter starts over with each episode.
TEST(PlaybackRuns, TwoIdenticalAutoplayRunsAgreeAfterEveryEpisode)
{
    static Game a;
    static Game b;
    for (Game* g : {&a, &b}) {
        // Each game is set up once, before the episode loop, so bonds and choices carry over and a
        // difference in an early episode can still surface in a later one.
        game_init(g, 1);
        g->autoplay = 1;
        g->autoplay_policy = 1;
    }
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        for (Game* g : {&a, &b}) {
            playback_start(g, e, 0);
            // The frame limit makes an episode that never ends fail at the check below instead of
            // hanging the run.
            for (int frame = 0; frame < 200000 && g->screen == SCREEN_PLAY; ++frame)
                game_update(g, 1.0f / 60.0f);
            ASSERT_EQ(g->screen, SCREEN_RECAP) << "episode " << e + 1;
        }
        // Equal counters would mean little if both were 0, so this first makes sure that something
        // was presented.
        EXPECT_GT(a.play.presentations, 0) << "episode " << e + 1;
        EXPECT_EQ(a.play.presentations, b.play.presentations) << "episode " << e + 1;
        EXPECT_EQ(memcmp(a.progress.bond, b.progress.bond, sizeof a.progress.bond), 0) << "episode " << e + 1;
    }
    audio_shutdown();
}
