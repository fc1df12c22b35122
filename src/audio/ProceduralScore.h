#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

// Music composed and synthesised as it plays: from a seed and a place it picks
// key, scale, tempo, progression and motif, schedules a sixteenth at a time for
// pads, bass, stabs, melody, arpeggio, bells and percussion, and renders them
// with 40 table-driven voices, a small reverb, a beat echo, a DC blocker and a
// soft clipper. The same context always gives the same music.
// No lock of its own: the music player calls it under its mutex.
class ProceduralScore {
public:
    // The place music is made for. Two contexts are the same piece when all but
    // the biome are equal and the score is handed the same combat flag; the
    // theme is dimension mod 14.
    struct Context {
        uint32_t seed = 1;
        uint8_t dimension = 0; // a dimension 0..14, or a menu theme
        uint8_t biome = 0xFF;  // 0xFF: none
        bool dream = false;
        bool menu = false;
        bool combat = false; // for the soundtrack choice; callers hand it to the score beside the context
    };

    enum class Instrument : uint8_t {
        Keys = 0,
        Pluck = 1,
        Bell = 2,
        Pad = 3,
        Flute = 4,
        WarmPad = 5,
        Bass = 6,
        Glass = 7,
        Mallet = 8,
        Organ = 9,
        Strings = 10,
        Stab = 11,
        Reed = 12,
        Brass = 13,
        Shaker = 14,
        Kick = 15,
        Snare = 16,
        Tom = 17,
        Cymbal = 18,
    };
    static constexpr int kInstrumentCount = 19;
    static constexpr int kVoiceCount = 40;
    static constexpr int kThemeCount = 14;

    struct Stats {
        uint64_t frames = 0;
        uint64_t notes = 0;
        uint64_t bars = 0;
        uint32_t fingerprint = 0x811C9DC5u;
        int voices = 0;
        uint32_t instruments = 0; // bit n: instrument n has played
        float peak = 0.0f;
        float tempo = 76.0f;
    };

    ProceduralScore();

    void prepareRate(int sampleRate);
    // combat: the player is fighting; the score plays faster and fuller.
    void start(const Context& context, bool combat);
    // Starts when idle; otherwise the change waits for the next phrase boundary.
    void request(const Context& context, bool combat);
    void stop();
    // Night, storm and danger levels, each 0..1.
    void ambience(float a, float b, float c);

    // Adds `frames` interleaved stereo frames into `out`; returns the peak level.
    // Adds nothing for a rate outside 8000..96000, a null buffer or a stopped score.
    float render(int16_t* out, uint32_t frames, int sampleRate, float gain, bool lowNotesOnly);

    const Stats& stats() const { return stats_; }
    const Context& context() const { return context_; }
    bool playing() const { return playing_; }

    static const char* themeName(uint8_t dimension);
    static const char* trackName(uint8_t dimension, int index);

    // Renders `seconds` (1..1800) of a fresh score for the context into a
    // 44.1 kHz stereo 16-bit WAV file; false on a bad length or a failed write.
    static bool exportWav(const std::string& path, const Context& context, bool combat, int seconds);

    // Exposed for the checks of the composition rules.
    int tone(int degree) const;
    float wave(int table, float phase) const;
    float sine(float phase) const;
    uint32_t random();

private:
    struct Voice {
        bool active = false;
        int instrument = 0;
        int key = 60;
        int startDelay = 0; // samples
        float time = 0.0f;
        float length = 1.0f;
        float release = 1.0f;
        float attack = 0.01f;
        float frequency = 440.0f;
        float amplitude = 0.0f;
        float leftGain = 0.7f;
        float rightGain = 0.7f;
        float phase = 0.0f;
        float phase2 = 0.0f;
        float envelope = 0.0f;
        float noiseFilter = 0.0f;
    };

    static constexpr int kTableSize = 2048;
    static constexpr int kReverbMax = 8192;
    static constexpr int kEchoSize = 65536;

    void configure(const Context& context, bool combat);
    void note(Instrument instrument, int key, float beats, float velocity, float pan);
    void composeTick();
    void clearEffects();
    float voiceSound(Voice& v);
    bool samePiece(const Context& a, bool combatA, const Context& b, bool combatB) const;

    // Composition steps of one sixteenth.
    struct Step;
    void composeHarmony(const Step& st);
    bool composeMelody(const Step& st);
    void composeArpeggio(const Step& st);
    void composeCounterAndBell(const Step& st);
    void composePercussion(const Step& st);

    std::array<std::array<float, kTableSize + 1>, kThemeCount> tables_{};
    std::array<float, kTableSize + 1> sineTable_{};

    int rate_ = 44100;
    Context context_;
    bool combat_ = false;
    Context requested_;
    bool requestedCombat_ = false;
    bool playing_ = false;
    bool pending_ = false;
    Stats stats_;
    int movement_ = 0;
    float tempo_ = 76.0f;
    uint32_t rng_ = 1;
    uint32_t noise_ = 1;
    int root_ = 50;
    int scale_ = 0;
    int motif_ = 0;
    int progressionOffset_ = 0;
    std::array<int, 4> chord_ = {57, 60, 64, 69};
    uint64_t step_ = 0;
    uint64_t phraseStart_ = 0;
    double tickCountdown_ = 0.0;
    std::array<float, 3> ambience_{};
    std::array<float, 3> ambienceTarget_{};
    float transitionGain_ = 0.0f;
    std::array<float, 4> dc_{}; // input and output history, left then right
    std::array<Voice, kVoiceCount> voices_{};

    std::array<std::array<float, kReverbMax>, 4> reverb_{};
    std::array<int, 4> reverbIndex_{};
    std::array<int, 4> reverbLength_{};
    std::array<float, 4> damping_{};
    std::array<std::array<float, kEchoSize>, 2> echo_{};
    int echoIndex_ = 0;
};

} // namespace tevak2
