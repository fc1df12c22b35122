#pragma once

#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"

#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tevak2 {

// The game's single audio object. It owns the playback device (44.1 kHz,
// stereo, 16-bit, opened through SDL), the sound bank and the music player,
// and mixes everything itself on the device thread: music, then up to 32
// one-shot effects, the engine loop, six positional loop beds and up to 16
// tones, with an optional trip distortion over the effects.
// Every call but `mix` comes from the game thread. The audio mutex guards the
// voices, tones, engine, loop slots, trip state and the playback random
// state; it is never held together with the music player's mutex.
class AudioManager {
public:
    // Left and right gain 0..2, rate 0.5..2, brightness 0..1 (1 fully open),
    // width 0..1 (decorrelated copy fed to the right channel).
    struct LoopParams {
        float leftGain = 0.0f;
        float rightGain = 0.0f;
        float rate = 1.0f;
        float brightness = 1.0f;
        float width = 0.0f;
    };

    static constexpr int kSampleRate = 44100;
    static constexpr int kVoices = 32;
    static constexpr int kToneVoices = 16;
    static constexpr int kLoopSlots = 6;

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Synthesises the bank (on a thread of its own, also when no device opens),
    // applies the recordings of the "sounds" asset folder and starts the device.
    // False (and silent play calls) when no device opens; the music player
    // still takes commands.
    bool init();
    // The bank and recordings as `init` makes them (recordings from `soundsFolder`),
    // but no device: the caller pulls `mix` itself, for offline rendering. Without
    // `synthesise` only the recordings are loaded, every other effect stays silent.
    void initOffline(const std::string& soundsFolder, bool synthesise = true);
    // True once the effects are in place; effects asked for earlier wait for it.
    bool bankReady() const { return bankReady_.load(); }
    void shutdown();

    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& right);
    void play(SoundId id, float volume);
    void play3D(SoundId id, const glm::vec3& position, float volume);

    void playTone(float frequency, float duration, float volume);
    void playInstrumentTone(float frequency, float duration, float volume);
    void playMenuTone(float frequency, float duration, float volume);
    void playMenuSweep(float startFrequency, float endFrequency, float duration, float volume);

    void setEngine(bool on, float rate, float gain);
    // The engine loop stops at once, without its fade (the menus have no vehicle).
    void silenceEngine();
    bool engineSounding();
    // Keeps a bed alive: a slot not renewed for a quarter second fades out.
    void setLoop(int slot, SoundId id, const LoopParams& params);
    void stopLoop(int slot);
    LoopParams loopAt(const glm::vec3& position, float volume, float radius) const;

    void playGeneratedMusic(uint32_t seed);
    void playDimensionMusic(uint32_t seed, uint8_t dimension, bool dream, uint8_t biome);
    void playMenuMusic(int menu);

    void setTripDistortion(float amount);
    void setMasterVolume(float v);
    void setMusicVolume(float v);
    void setSfxVolume(float v);
    void mute();
    uint64_t hurtSoundCount() const { return hurtCount_.load(); }

    MusicPlayer& music() { return music_; }
    // Read it only once bankReady(): `init` fills it on a thread of its own.
    const SoundBank& bank() const { return bank_; }
    bool running() const { return running_.load(); }

    // Mixes `frames` stereo frames into `out` (device thread; allocates nothing).
    void mix(int16_t* out, uint32_t frames);

    // The random pitch and volume factors of one play; advances `state`.
    static std::pair<float, float> nextPlaybackVariation(uint32_t& state);
    static float distortSfxSample(float sample, float amount, float phase);

private:
    struct Voice {
        const Sound* sound = nullptr;
        double position = 0.0;
        float rate = 1.0f;
        float leftGain = 1.0f;
        float rightGain = 1.0f;
        bool loop = false;
        bool active = false;
    };
    struct Tone {
        float startFrequency = 440.0f;
        float endFrequency = 440.0f;
        float phase = 0.0f;
        float time = 0.0f;
        float duration = 0.75f;
        float volume = 0.65f;
        bool menu = false;
        bool active = false;
    };
    struct EngineVoice {
        Voice voice;
        float targetGain = 0.0f;
    };
    struct LoopSlot {
        const Sound* sound = nullptr;
        int current = static_cast<int>(SoundId::None);
        int pending = static_cast<int>(SoundId::None);
        double position = 0.0;
        LoopParams now{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        LoopParams target{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        float filterLeft = 0.0f;
        float filterRight = 0.0f;
        uint32_t framesSinceSet = 0;
        bool active = false;
    };

    void prepareBank(const std::string& soundsFolder, bool synthesise);
    // Synthesises the bank off the calling thread and swaps it in under the mutex.
    void startBankGeneration(const std::string& soundsFolder);
    void stopBankGeneration();
    void start(SoundId id, float left, float right, bool loop);
    void startLocked(SoundId id, float left, float right, bool loop); // audio mutex held
    void startTone(float f0, float f1, float duration, float volume, bool menu);

    // Mixer steps, audio mutex held.
    void mixVoices(int16_t* out, uint32_t frames, float sfx);
    void mixEngine(int16_t* out, uint32_t frames, float sfx);
    void mixLoops(int16_t* out, uint32_t frames, float sfx);
    void mixTones(int16_t* out, uint32_t frames, float sfx);

    SoundBank bank_; // replaced once under mutex_ by the generation thread
    MusicPlayer music_;

    std::mutex mutex_;
    std::array<Voice, kVoices> voices_{};
    std::array<Tone, kToneVoices> tones_{};
    EngineVoice engine_{};
    std::array<LoopSlot, kLoopSlots> loops_{};
    float tripAmount_ = 0.0f;
    float tripPhase_ = 0.0f;
    uint32_t random_ = 0xA2D10F5Bu;
    // Effects asked for before the bank is in, started by the generation thread once it is.
    struct Waiting {
        SoundId id = SoundId::None;
        float left = 0.0f;
        float right = 0.0f;
        bool loop = false;
    };
    std::array<Waiting, kVoices> waiting_{};
    size_t waitingCount_ = 0;

    // Game thread only.
    glm::vec3 listener_{0.0f, 0.0f, 0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    glm::vec3 right_{1.0f, 0.0f, 0.0f};
    float master_ = 0.8f;
    bool muted_ = false;

    std::atomic<float> effectiveMaster_{0.8f};
    std::atomic<float> musicVolume_{0.55f};
    std::atomic<float> sfxVolume_{0.8f};
    std::atomic<uint64_t> hurtCount_{0};
    std::atomic<bool> running_{false};
    uint32_t device_ = 0; // SDL audio device id; 0 for none
    // Start-up synthesis: the thread is started and joined by the game thread,
    // which sets the stop flag; the ready flag is set by the thread.
    std::thread bankThread_;
    std::atomic<bool> stopBank_{false};
    std::atomic<bool> bankReady_{false};
};

// The device's data callback: mixes into the stream for the AudioManager in `userdata`.
void dataCallback(void* userdata, uint8_t* stream, int len);

} // namespace tevak2
