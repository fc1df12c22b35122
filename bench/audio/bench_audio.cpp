// Sound and music hot paths: synthesising the bank, one mixer block with every
// voice busy, the procedural score per second of audio and MIDI rendering.

#include "audio/AudioManager.h"
#include "audio/ProceduralScore.h"
#include "audio/SynthKit.h"
#include "audio/WavFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace tevak2;

namespace {

// Drives the sound code by direct calls and keeps the results in memory. The mixer case goes
// through MixFixture, which writes tone() takes as WAV files into a ScratchDir, hands that
// directory to an AudioManager and starts its voices; fill() and renewBeds() are then repeated as
// blocks pass to keep the load up. The MIDI case plays a file that phrase() assembles in memory.
// Block buffers hold two samples per frame, so kBlock frames take 2048 samples.
constexpr uint32_t kBlock = 1024;
const char* const kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Owns one temporary directory for its lifetime. mkdtemp overwrites the six X characters in place,
// so path is taken from the string only after the call succeeds and stays empty otherwise.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tevak2_bench_XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            path = tmpl;
    }
    ~ScratchDir()
    {
        // The error_code overload reports a failed removal through ec instead of throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Returns n mono samples of a sine at 44100 per second. The level must stay within 0 to 1 for the
// result to fit 16 bits; 0.3 peaks at about 9830.
std::vector<int16_t> tone(size_t n, float hz, float level)
{
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(level * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / 44100.0f));
    return v;
}

// Four bars of a lead, a held chord and a drum: channel 0, 1 and 9 at 120 BPM.
std::vector<uint8_t> phrase()
{
    std::vector<uint8_t> t;
    // The delta goes out as a single byte, so it must stay below 128; a longer MIDI delta needs
    // several bytes, with the top bit marking continuation.
    auto ev = [&](uint8_t delta, std::initializer_list<uint8_t> bytes) {
        t.push_back(delta);
        t.insert(t.end(), bytes);
    };
    ev(0, {0xC1, 48});
    for (int bar = 0; bar < 4; ++bar) {
        ev(0, {0x91, 48, 90});
        ev(0, {0x91, 55, 90});
        for (int beat = 0; beat < 4; ++beat) {
            const auto key = static_cast<uint8_t>(60 + 2 * beat + bar);
            ev(0, {0x90, key, 100});
            ev(0, {0x99, static_cast<uint8_t>(beat % 2 ? 38 : 36), 110});
            // Only this event advances time. The drum therefore ends together with the lead note,
            // and the chord opened before the beats sounds for 4 x 96 = 384 ticks.
            ev(0x60, {0x80, key, 0}); // 96 ticks: a quarter at 96 per quarter
            ev(0, {0x89, static_cast<uint8_t>(beat % 2 ? 38 : 36), 0});
        }
        ev(0, {0x81, 48, 0});
        ev(0, {0x81, 55, 0});
    }
    ev(0, {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    // The track header stores its byte count big-endian, so it can be built only once the events
    // are complete. Here that is 3 + 4 x 80 + 4 = 327 bytes, written as 0, 0, 1, 71.
    const auto n = static_cast<uint32_t>(t.size());
    smf.insert(smf.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    smf.insert(smf.end(), t.begin(), t.end());
    return smf;
}

// Long takes for the effects, the beds and the engine-free voice pool.
struct MixFixture {
    // Declared before audio so that it is destroyed after it: the directory outlives the manager
    // that was given it.
    ScratchDir dir;
    std::unique_ptr<AudioManager> audio = std::make_unique<AudioManager>();
    std::vector<int16_t> out = std::vector<int16_t>(kBlock * 2);

    MixFixture()
    {
        // Fifty seconds make 2205000 samples, over ten times the 204800 frames mixed between two
        // timed-loop calls of fill().
        const std::vector<int16_t> take = tone(44100 * 50, 330.0f, 0.3f);
        for (const char* name : {"pickup", "explode", "splash", "hurt", "crucible_hum", "jorv_hum", "revavari_hum",
                                 "portal_hum_crucible", "portal_hum_jorv", "portal_hum_inferno"})
            writeWav(dir.file(std::string(name) + ".wav"), take.data(), take.size(), 1, 44100);
        audio->initOffline(dir.path.string());
        audio->setListener({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    }

    // Every one-shot voice, every tone and every loop slot busy.
    void fill()
    {
        const SoundId shots[] = {SoundId::Pickup, SoundId::Explode, SoundId::Splash, SoundId::Hurt};
        for (int i = 0; i < AudioManager::kVoices; ++i)
            audio->play3D(shots[i % 4], {static_cast<float>(i % 9) - 4.0f, 0.0f, 2.0f}, 0.3f);
        for (int i = 0; i < AudioManager::kToneVoices; ++i)
            audio->playMenuSweep(200.0f + 20.0f * static_cast<float>(i), 900.0f, 20.0f, 0.05f);
        renewBeds();
    }
    // The slot number indexes beds, so kLoopSlots must not exceed its six entries.
    void renewBeds()
    {
        const SoundId beds[] = {SoundId::CrucibleHum,       SoundId::JorvHum,         SoundId::RevavariHum,
                                SoundId::PortalHumCrucible, SoundId::PortalHumJorv,   SoundId::PortalHumInferno};
        for (int s = 0; s < AudioManager::kLoopSlots; ++s)
            audio->setLoop(s, beds[s], audio->loopAt({static_cast<float>(s), 0.0f, 3.0f}, 1.0f, 16.0f));
    }
};

void BM_SoundBankGenerate(benchmark::State& state)
{
    for (auto _ : state) {
        // A new bank each round keeps generate() from finding earlier results; its allocation and
        // destruction count in the measured time.
        auto bank = std::make_unique<SoundBank>();
        bank->generate(44100);
        benchmark::DoNotOptimize(bank.get());
    }
}
BENCHMARK(BM_SoundBankGenerate)->Unit(benchmark::kMillisecond);

// Arg 0: effects only; 1: with the trip distortion; 2: with the procedural score playing too.
void BM_MixFullBlock(benchmark::State& state)
{
    MixFixture f;
    if (state.range(0) == 1)
        f.audio->setTripDistortion(1.0f);
    if (state.range(0) == 2)
        f.audio->playGeneratedMusic(5);
    f.fill();
    int64_t n = 0;
    for (auto _ : state) {
        f.audio->mix(f.out.data(), kBlock);
        benchmark::DoNotOptimize(f.out.data());
        // The full refill stays outside the timing, while the renewal on every other eighth block
        // is measured with the mix. Block 200 is also a multiple of 8, but needs only the first
        // branch because fill() renews the beds itself.
        if (++n % 200 == 0) {
            state.PauseTiming();
            f.fill();
            state.ResumeTiming();
        } else if (n % 8 == 0) {
            f.renewBeds();
        }
    }
    state.SetItemsProcessed(n * kBlock);
}
BENCHMARK(BM_MixFullBlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One second of the procedural score at 44.1 kHz, in device-sized blocks.
void BM_ScoreSecond(benchmark::State& state)
{
    auto score = std::make_unique<ProceduralScore>();
    ProceduralScore::Context c;
    c.seed = 1337;
    c.dimension = static_cast<uint8_t>(state.range(0));
    score->start(c, c.combat);
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        // 43 full blocks cover 44032 frames, and min cuts the last one to 68 so that a round is
        // exactly one second. The score is not restarted between rounds.
        for (uint32_t done = 0; done < 44100; done += kBlock)
            score->render(out.data(), std::min(kBlock, 44100 - done), 44100, 0.8f, false);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScoreSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One block of MIDI: Arg 0 through the built-in synthesizer, 1 through the General MIDI SoundFont.
void BM_MidiBlock(benchmark::State& state)
{
    MusicPlayer mp;
    // The argument is tested first, so Arg 0 does not try to load the font. A failed load marks
    // the case as an error and leaves before the timed loop.
    if (state.range(0) == 1 && !mp.loadSoundFont(kGeneralMidiFont)) {
        state.SkipWithError("no SoundFont");
        return;
    }
    mp.playMemory(phrase());
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        mp.render(out.data(), kBlock, 44100);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MidiBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Toolkit pieces the effect recipes lean on.
void BM_SplashTake(benchmark::State& state)
{
    for (auto _ : state) {
        Sound s = synth::voiceSound(44100.0f, 23066, 0.8f,
                                    [](synth::Buffer& b, synth::Rng& r) { synth::splashInto(b, 44100.0f, r, 1.0f, 0.4f); });
        benchmark::DoNotOptimize(s.pcm.data());
    }
}
BENCHMARK(BM_SplashTake)->Unit(benchmark::kMillisecond);

void BM_VoiceTake(benchmark::State& state)
{
    // Built once outside the loop, so only the synthesis is timed. The first formant moves from
    // 600 at t = 0 to 800 at t = 1 while the other three hold still.
    synth::VoiceSpec spec;
    spec.duration = 1.0f;
    spec.pitch = synth::glide(180.0f, 120.0f, 1.0f);
    spec.formants = [](float t) { return std::array<float, 4>{600 + 200 * t, 1100, 2500, 3400}; };
    for (auto _ : state) {
        Sound s = synth::voiceSound(44100.0f, 8296, 0.7f,
                                    [&](synth::Buffer& b, synth::Rng& r) { synth::addVoice(b, 44100.0f, 0, spec, r); });
        benchmark::DoNotOptimize(s.pcm.data());
    }
}
BENCHMARK(BM_VoiceTake)->Unit(benchmark::kMillisecond);

} // namespace
