#pragma once

#include "audio/MidiFile.h"
#include "audio/ProceduralScore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tevak2 {

class AudioFileStream;
class SoundFontSynth;

// A soundtrack file: its title and its path under the "music/" asset folder.
struct SoundtrackEntry {
    const char* title;
    const char* file;
};

extern const SoundtrackEntry rurezadaTracks[6];

namespace rovedurar {
enum class Track : uint8_t {
    PocketsOfLight = 0,
    KettleHillMorning,
    TheLongWayRound,
    MothRadio,
    SaturdayNeverEnds,
    FarawayKitchenLights,
    WeatherOverNowhere,
    BrimstoneProcession,
    AshWaltz,
    OrbitOfPearls,
    SaltOfTheVoid,
    LavenderTerraces,
    LanternGrid,
    RetroFunHaze,
    CouchLockPolka,
    FortyDays,
    GopherWoodShanty,
    SewerSerenade,
    ScatlingDimension,
    CatDungeonCrawl,
    TorchlitRooms,
    NavyCanopy,
    GlowcapLullaby,
    FoamOnTheHorizon,
    LiminalBossa,
    TestSubjectShuffle,
    PleaseRemainCalm,
    InfiniteLeftovers,
    StaticBetweenWorlds,
    SolMembrane,
    ItGrowsTowardYou,
    PressureFront,
    PinkTide,
    VantoshUnlocked,
    SleepyStar,
    FirehouseRush,
};
inline constexpr int kTrackCount = 36;
// Entries 0-6 are the shared tracks, part of the music library.
inline constexpr int kSharedTrackCount = 7;
// Indexed by Track.
extern const SoundtrackEntry tracks[kTrackCount];
} // namespace rovedurar

// The soundtrack files (relative to "music/") that suit a place, best first;
// repeats weigh the ambient choice. Empty where the place has no soundtrack.
std::vector<const char*> soundtrackOrder(const ProceduralScore::Context& context);
bool soundtrackGrassyBiome(uint8_t biome);
// The cue file (relative to "music/") of a boss kind 1..5; nullptr for others.
const char* bossCueFile(int kind);

// The music layer of the mix: one source at a time (a MIDI sequence through a
// SoundFont or the built-in fallback synthesizer, a decoded audio file, or the
// procedural score), with playlists, cross-fades, cues, the ambient
// exploration cycle and the trip effect. `render` runs on the audio thread;
// everything else on the game thread. One mutex guards all state except the
// two atomics; render holds it for the whole block.
class MusicPlayer {
public:
    static constexpr double kAmbientFirstMinMs = 5000.0;
    static constexpr double kAmbientFirstMaxMs = 25000.0;
    static constexpr double kAmbientGapMinMs = 120000.0;
    static constexpr double kAmbientGapMaxMs = 360000.0;

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Replaces the SoundFont on success; a failure keeps the old one and logs nothing.
    bool loadSoundFont(const std::string& path);
    // ".wav", ".flac" and ".mp3" (any case) are decoded; anything else is read as MIDI.
    bool playFile(const std::string& path);
    // Standard MIDI File bytes held in memory.
    bool playMemory(const std::vector<uint8_t>& smf);
    void setPlaylist(const std::vector<std::string>& paths);
    // Cross-fades to the file after `delayMs`.
    void scheduleTransition(double delayMs, const std::string& path);
    void stop();

    bool playing();
    std::string currentFile();
    std::string cueFile();
    bool ambientActive();
    // The silence left before the next ambient song; 0 unless waiting in ambient mode.
    double ambientSilenceMs();

    // Output gain of every rendered sample (the audio manager sets master x music).
    void setVolume(float gain) { gain_.store(gain); }
    float volume() const { return gain_.load(); }
    // Strength of the trip effect, 0..1.
    void setTripDistortion(float amount);
    float tripDistortion();
    bool lowNotesOnly();
    void setLowNotesOnly(bool on);

    // Soundtrack choice for the place the player explores.
    void playExploration(const ProceduralScore::Context& context);
    // Where exploration songs are looked up, ending in '/'; the "music/" asset folder unless set.
    void setSongFolder(const std::string& folder);
    void playProcedural(const ProceduralScore::Context& context);
    // Loops a cue file (an asset path) until something else is chosen.
    void playCue(const std::string& path);
    void setScoreAmbience(float night, float storm, float danger);
    static bool isAmbientContext(const ProceduralScore::Context& context);

    // Adds `frames` stereo frames of music into `out` (audio thread).
    void render(int16_t* out, uint32_t frames, int sampleRate);

private:
    struct FallbackVoice {
        bool active = false;
        int channel = 0;
        int key = 0;
        int program = 0;
        float frequency = 440.0f;
        float amplitude = 0.0f;
        float phase1 = 0.0f; // cycles
        float phase2 = 0.0f;
        float level = 0.0f;
        float time = 0.0f;
        float noiseFilter = 0.0f;
        int stage = 0; // 0 attack, 1 decay, 2 sustain, 3 release
    };
    struct HeldNote {
        int channel = 0;
        int key = 0;
        double start = -1.0; // MIDI ms; -1 = free
    };
    static constexpr int kFallbackVoices = 64;
    static constexpr int kHeldNotes = 96;

    // Everything below runs with the mutex held.
    bool loadLocked(const std::string& path);
    bool loadAudioFile(const std::string& path);
    bool loadMidi(const std::string& path);
    void startSequence(std::vector<MidiMessage> messages);
    void clearWav();
    void clearMidi();
    void resetSynth();
    void silenceSoundFont();
    void leaveAmbient();
    void stopScore();
    bool scorePlaying() const;
    bool sourcePresent() const;
    void handleEvent(const MidiMessage& m);
    void releaseFallback(int channel, int key);
    void rememberHeld(int channel, int key, double time);
    void forgetHeld(int channel, int key);
    void releaseHangingNotes(double now);
    void startScore(const ProceduralScore::Context& context);

    void runAmbientClock(double blockMs);
    void ambientSongEndedLocked();
    void ambientStartNextLocked();
    double ambientRandomMs(double low, double high);
    std::vector<std::string> explorationCandidates(const ProceduralScore::Context& context) const;

    float transitionFactor(double blockMs, float gain);
    void renderDecoded(int16_t* out, uint32_t frames, float g);
    void renderMidi(int16_t* out, uint32_t frames, int sampleRate, double blockMs, float g);
    void renderFallback(int16_t* out, uint32_t frames, int sampleRate, float g);
    void applyTripEffect(int16_t* out, uint32_t frames, int sampleRate);
    // Sizes the echo and trip lines for the rate, so that rendering at it never allocates.
    void prepareLines(int sampleRate);
    static void addBlock(int16_t* out, const int16_t* block, uint32_t frames, float g);

    std::mutex mutex_;
    std::unique_ptr<std::vector<MidiMessage>> midi_;
    size_t cursor_ = 0;
    double midiTime_ = 0.0;
    std::atomic<float> gain_{0.55f};
    std::atomic<bool> loop_{true};
    std::unique_ptr<ProceduralScore> score_;
    std::unique_ptr<SoundFontSynth> synth_;
    std::unique_ptr<AudioFileStream> decoder_;

    bool transitionPending_ = false;
    double transitionDelay_ = 0.0;
    std::string transitionFile_;
    bool transitionRunning_ = false;
    double transitionElapsed_ = 0.0;
    double transitionLength_ = 1500.0;

    std::vector<std::string> playlist_;
    size_t playlistIndex_ = 0;
    bool playlistActive_ = false;
    bool explorationList_ = false;
    ProceduralScore::Context place_;
    std::string currentFile_;
    std::string songFolder_;

    bool ambientActive_ = false;
    double silenceRemaining_ = 0.0;
    double liveScoreRemaining_ = 0.0;
    double fadeOutRemaining_ = 0.0;
    double fadeOutLength_ = 2500.0;
    float fadeIn_ = 1.0f;
    uint32_t ambientRandom_ = 0x6D5A3C1Bu;
    int ambientIndex_ = -1;
    std::string lastAmbientSong_;
    std::string cueFile_;

    bool lowNotesOnly_ = false;
    float tripAmount_ = 0.0f;
    float tripWobble_ = 0.0f;
    float tripSweep_ = 0.0f;
    std::vector<float> tripLineA_; // stereo frames
    std::vector<float> tripLineB_;
    size_t tripIndexA_ = 0;
    size_t tripIndexB_ = 0;

    std::array<FallbackVoice, kFallbackVoices> voices_{};
    std::array<uint8_t, 16> channelProgram_{};
    std::array<uint8_t, 16> channelVolume_{};
    std::array<uint8_t, 16> channelPan_{};
    uint32_t noise_ = 0x2545F491u;
    std::vector<float> echo_; // stereo frames
    size_t echoIndex_ = 0;
    std::array<HeldNote, kHeldNotes> held_{};

    // Scratch blocks of the rendering thread, reused between calls.
    std::vector<int16_t> scratch_;
};

} // namespace tevak2
