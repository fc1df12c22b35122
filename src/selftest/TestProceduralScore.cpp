/*
 * Checks the generated music by rendering it into memory and reading the score's statistics, with
 * no sound device. The same score object passes through the call-size, theme and transition
 * checks; the latter two begin with a start of their own, so they do not build on the music played
 * before. A last check drives the score through MusicPlayer, where volume and switching to other
 * music come in. Most runs use a 12 kHz rate, which keeps long stretches of music cheap to render.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "audio/Chiptune.h"
#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The dimension and biome choose the music and the seed varies it; two calls with equal arguments
// give contexts that must produce equal sound.
ProceduralScore::Context scoreContext(uint32_t seed, uint8_t dimension, uint8_t biome, bool dream = false)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = dimension;
    c.biome = biome;
    c.dream = dream;
    return c;
}

// Renders a run of frames at 12 kHz in cleared blocks of 512.
void renderScoreRun(ProceduralScore& score, uint64_t frames)
{
    std::vector<int16_t> block(1024);
    while (frames > 0) {
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(frames, 512));
        std::fill(block.begin(), block.end(), 0);
        score.render(block.data(), n, 12000, 1.0f, false);
        frames -= n;
    }
}

// The output must not depend on how the caller cuts up its requests, since an audio callback may
// ask for any number of frames. One second is rendered once as a whole and once in pieces of 137
// frames, and the samples must match exactly.
void checkScoreCallSizes(ProceduralScore& a, ProceduralScore& b)
{
    std::vector<int16_t> whole(44100 * 2, 0), split(44100 * 2, 0);
    a.start(scoreContext(1337, 0, 2), false);
    b.start(scoreContext(1337, 0, 2), false);
    a.render(whole.data(), 44100, 44100, 1.0f, false);
    // 321 full pieces cover 43977 frames, so the last one is cut to 123. The offset is doubled
    // because a frame holds two samples.
    for (uint32_t at = 0; at < 44100; at += 137)
        b.render(split.data() + 2 * at, std::min<uint32_t>(137, 44100 - at), 44100, 1.0f, false);
    CHECK(whole == split);
    CHECK(a.stats().frames == 44100 && a.playing());
    CHECK(a.stats().notes > 0 && a.stats().peak > 0.0f);
    CHECK(a.stats().peak < 0.86f);
}

// Plays 18 seconds for each dimension from 0 to 13 (216000 frames at 12 kHz) and requires sound
// within the voice and peak limits.
void checkScoreThemes(ProceduralScore& a)
{
    std::set<uint32_t> identities;
    for (uint8_t d = 0; d < 14; ++d) {
        a.start(scoreContext(1337, d, 255), false);
        renderScoreRun(a, 216000);
        const ProceduralScore::Stats& s = a.stats();
        CHECK(s.notes > 12 && s.voices <= 40);
        CHECK(s.peak > 0.005f && s.peak < 0.86f);
        CHECK(s.bars >= 4);
        identities.insert(s.fingerprint);
        CHECK(std::string(ProceduralScore::themeName(d)).size() > 4);
    }
    // A set drops duplicates, so 14 entries mean that no two dimensions gave the same fingerprint.
    // The names below work alike: 14 dimensions with 3 tracks each must give 42 different names.
    CHECK(identities.size() == 14);
    std::set<std::string> trackNames;
    for (uint8_t d = 0; d < 14; ++d)
        for (int t = 0; t < 3; ++t)
            trackNames.insert(ProceduralScore::trackName(d, t));
    CHECK(trackNames.size() == 42);
}

// Covers what changes while the music runs: instruments entering, requests for another context,
// ambience, stopping, and variation over minutes.
void checkScoreTransitions(ProceduralScore& a)
{
    a.start(scoreContext(1337, 1, 255), false);
    renderScoreRun(a, 540000);
    const uint32_t mask = a.stats().instruments;
    // Each bit stands for one instrument heard so far; these four must all have come in within 45
    // seconds.
    CHECK((mask & (1u << 9)) != 0);
    CHECK((mask & (1u << 10)) != 0);
    CHECK((mask & (1u << 11)) != 0);
    CHECK((mask & (1u << 17)) != 0);
    CHECK(a.stats().tempo > 100.0f && a.stats().voices <= 40);

    a.start(scoreContext(1337, 0, 2), false);
    renderScoreRun(a, 60000);
    const uint64_t before = a.stats().frames;
    // Unlike start, request only queues the new context: directly after the call the old biome
    // still plays. The change comes during the next 16 seconds of rendering, and the frame count
    // runs on.
    a.request(scoreContext(1337, 0, 3), false);
    CHECK(a.stats().frames == before && a.context().biome == 2);
    renderScoreRun(a, 192000);
    CHECK(a.context().biome == 3 && a.stats().frames > before);

    const uint64_t bars = a.stats().bars;
    a.request(scoreContext(9876, 12, 255, true), false);
    renderScoreRun(a, 216000);
    CHECK(a.context().dimension == 12 && a.context().dream);
    CHECK(a.stats().bars > bars && a.stats().tempo >= 48.0f);

    a.ambience(1.0f, 1.0f, 1.0f);
    renderScoreRun(a, 48000);
    CHECK(a.stats().peak < 0.86f && a.stats().voices <= 40);

    a.stop();
    // The block is filled with 123 to show that render on a stopped score leaves the buffer as it
    // was and does not write silence into it.
    std::vector<int16_t> block(1024, 123);
    a.render(block.data(), 512, 44100, 1.0f, false);
    CHECK(!a.playing() && block[0] == 123 && block[1023] == 123);

    a.start(scoreContext(88, 3, 255), false);
    renderScoreRun(a, 2160000);
    // A copy, not a reference, so that the next minute of rendering cannot change the values it is
    // compared with.
    const ProceduralScore::Stats first = a.stats();
    renderScoreRun(a, 720000);
    CHECK(a.stats().bars > 64 && a.stats().notes > first.notes);
    CHECK(a.stats().fingerprint != first.fingerprint && a.stats().voices <= 40);
}

void checkScoreThroughPlayer()
{
    auto player = std::make_unique<MusicPlayer>();
    player->playProcedural(scoreContext(1337, 0, 2));
    CHECK(player->playing());
    std::vector<int16_t> block(1024, 0);
    // At volume 0 the cleared block must stay all zero although the score is playing; the same
    // call at 0.8 must then leave sound in it.
    player->setVolume(0.0f);
    player->render(block.data(), 512, 44100);
    CHECK(std::all_of(block.begin(), block.end(), [](int16_t v) { return v == 0; }));
    player->setVolume(0.8f);
    player->setScoreAmbience(1.0f, 1.0f, 0.0f);
    std::fill(block.begin(), block.end(), 0);
    player->render(block.data(), 512, 44100);
    CHECK(!std::all_of(block.begin(), block.end(), [](int16_t v) { return v == 0; }));
    player->playProcedural(scoreContext(1234, 5, 255));
    CHECK(player->playing());
    // Plain chiptune data must be accepted while a procedural score is still playing, and one stop
    // must end playback.
    CHECK(player->playMemory(Chiptune::generate(1337)));
    player->stop();
    CHECK(!player->playing());
}

} // namespace

void testProceduralScore()
{
    selftest::describe("living score: deterministic composition, bounded DSP, transitions");
    auto a = std::make_unique<ProceduralScore>();
    auto b = std::make_unique<ProceduralScore>();
    checkScoreCallSizes(*a, *b);
    checkScoreThemes(*a);
    checkScoreTransitions(*a);
    checkScoreThroughPlayer();
}

} // namespace tevak2
