/*
 * Fills the sound bank, opens the SDL device and turns play requests into entries of the voice,
 * tone, engine and loop arrays, which `mix` reads under the same mutex. One-shot effects go
 * through `start` and `startLocked`; before the bank is ready they wait in a small queue that the
 * generation thread empties right after it swaps the bank in. Engine and loop calls mostly set
 * targets, and the mixer glides towards them. Music requests go straight to the music player.
 * `shutdown` joins the generation thread before it closes the device, and the destructor calls it.
 */
#include "audio/AudioManager.h"

#include "audio/MixerMath.h"
#include "util/Log.h"
#include "util/Numeric.h"
#include "util/Paths.h"

#include <SDL.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace tevak2 {
namespace {

// Stands in for a zero random state: xorshift maps zero to zero and would stay there.
constexpr uint32_t kVariationSeed = 0xA2D10F5Bu;

AudioManager::LoopParams clampParams(const AudioManager::LoopParams& p)
{
    // The mixer uses these values without checking them again; a rate of 3 becomes 2, a negative
    // gain becomes 0.
    return {std::clamp(p.leftGain, 0.0f, 2.0f), std::clamp(p.rightGain, 0.0f, 2.0f),
            std::clamp(p.rate, 0.5f, 2.0f), std::clamp(p.brightness, 0.0f, 1.0f), std::clamp(p.width, 0.0f, 1.0f)};
}

#if defined(__linux__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card the ALSA library prints a dozen lines of
// its own configuration errors while the device is opened. The game goes on
// silent and says so once in its log, so those lines are hushed through the
// library's error hook. The library stays loaded: the audio layer opens the
// same copy, so the hook holds for it.
void quietAlsaErrors()
{
#if defined(__linux__)
    // A static initialiser runs once per process, so later calls do not look the library up again.
    static const bool done = [] {
        // Looking the library up at run time lets a machine without it carry on: a null handle
        // just ends the attempt.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) {
            return false;
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(&ignoreAlsaMessage) == 0;
    }();
    (void)done;
#endif
}

} // namespace

void dataCallback(void* userdata, uint8_t* stream, int len)
{
    auto* manager = static_cast<AudioManager*>(userdata);
    // A stereo frame is two 16-bit samples, 4 bytes, so 4096 bytes are 1024 frames. A negative
    // length counts as no frames.
    manager->mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len > 0 ? len / 4 : 0));
}

AudioManager::AudioManager()
{
    // The mixer uses this field as the engine's current gain, so the first start glides from 1
    // towards its target instead of rising from silence.
    engine_.voice.leftGain = 1.0f;
}

AudioManager::~AudioManager()
{
    // A device left open would call into a destroyed object.
    shutdown();
}

void AudioManager::prepareBank(const std::string& soundsFolder, bool synthesise)
{
    if (synthesise)
        bank_.generate(kSampleRate);
    // Loaded after the synthesis, so that generating cannot replace a recording.
    bank_.loadOverrides(soundsFolder, kSampleRate);
    bankReady_.store(true);
}

void AudioManager::startBankGeneration(const std::string& soundsFolder)
{
    stopBank_.store(false);
    // The folder name is copied because the caller's string may be gone before the thread reads
    // it. `this` is a plain pointer, so the thread must be joined before the object dies.
    bankThread_ = std::thread([this, soundsFolder] {
        // Built apart from `bank_`, so the slow synthesis runs without the mutex and the device
        // thread is held up only for the swap.
        auto fresh = std::make_unique<SoundBank>();
        fresh->generate(kSampleRate, stopBank_);
        // A stopped synthesis may be incomplete; it is dropped, and the bank stays marked as not
        // ready.
        if (stopBank_.load())
            return;
        fresh->loadOverrides(soundsFolder, kSampleRate);
        // Until now no voice, loop or engine could start: every take was empty.
        std::lock_guard<std::mutex> lock(mutex_);
        // Voices and loops keep pointers to sounds in the bank, so it must not be replaced once
        // one of them plays.
        bank_ = std::move(*fresh);
        // Set while the mutex is held, and `start` tests it under the same mutex: a request is
        // either already in the queue below or starts directly, and none falls between.
        bankReady_.store(true);
        // What was asked for meanwhile plays now, a little late rather than never.
        for (size_t i = 0; i < waitingCount_; ++i) {
            const Waiting& w = waiting_[i];
            // The mutex is already held here; `start` would try to lock it a second time.
            startLocked(w.id, w.left, w.right, w.loop);
        }
        waitingCount_ = 0;
    });
}

void AudioManager::stopBankGeneration()
{
    // The flag goes first, or the join would wait for the whole synthesis. Do not call this with
    // the audio mutex held, because the thread needs it to finish.
    stopBank_.store(true);
    if (bankThread_.joinable())
        bankThread_.join();
}

bool AudioManager::init()
{
    // The bank is made whatever becomes of the device, so that a silent output,
    // the self-checks and the exports all see the same effects.
    if (!bankReady_.load() && !bankThread_.joinable())
        startBankGeneration(paths::assetPath("sounds"));
    quietAlsaErrors();
    // SDL would turn SIGINT and SIGTERM into quit events that this GLFW loop never
    // reads, so the game could no longer be stopped by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Failure leaves `running_` false, which makes the effect, tone, engine and loop calls return
    // early.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn("audio: device init failed (continuing silent)");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    // Samples in the machine's own byte order, so the callback can treat the stream as `int16_t`.
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 0; // the library's default period
    want.callback = dataCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last argument allows no change of format, so SDL converts where the hardware differs and
    // the callback can rely on 44.1 kHz 16-bit stereo.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        logWarn("audio: device init failed (continuing silent)");
        // Balances the successful SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = dev;
    running_.store(true);
    // SDL opens a device paused; the callback starts to run from here on.
    SDL_PauseAudioDevice(dev, 0);
    logInfo("audio initialized (%d Hz, SDL)", kSampleRate);
    return true;
}

void AudioManager::initOffline(const std::string& soundsFolder, bool synthesise)
{
    // The bank is ready before `running_` is set, so offline requests start at once and do not go
    // through the waiting queue.
    prepareBank(soundsFolder, synthesise);
    running_.store(true);
}

void AudioManager::shutdown()
{
    stopBankGeneration();
    if (device_ != 0) {
        // SDL lets a running callback finish before this returns, so `mix` is not called by the
        // device afterwards. The zeroed id below makes a second shutdown skip this block.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    running_.store(false);
}

void AudioManager::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& right)
{
    // No lock is needed, since only `play3D` and `loopAt` read these, on the game thread. Both
    // directions should have unit length, because they enter dot products that are taken as
    // cosines.
    listener_ = position;
    forward_ = forward;
    right_ = right;
}

std::pair<float, float> AudioManager::nextPlaybackVariation(uint32_t& state)
{
    const uint32_t h = xorshift32(state != 0 ? state : kVariationSeed);
    const uint32_t l = xorshift32(h != 0 ? h : kVariationSeed);
    state = l;
    // The low 16 bits map to -1..1: 0 gives a pitch of 0.97 and 65535 gives 1.03. The volume below
    // spans 0.94 to 1.06 in the same way, from the second random number.
    const float pitch = 1.0f + 0.03f * (static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f);
    const float volume = 1.0f + 0.06f * (static_cast<float>(l & 0xFFFFu) / 32767.5f - 1.0f);
    return {pitch, volume};
}

void AudioManager::start(SoundId id, float left, float right, bool loop)
{
    if (!running_.load())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!bankReady_.load()) {
        // The oldest waiting effects are kept; a burst beyond the voices would be cut anyway.
        if (waitingCount_ < waiting_.size())
            waiting_[waitingCount_++] = Waiting{id, left, right, loop};
        return;
    }
    startLocked(id, left, right, loop);
}

void AudioManager::startLocked(SoundId id, float left, float right, bool loop)
{
    const Sound* take = bank_.pick(id, random_);
    if (!take || take->pcm.empty())
        return;
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    // With every voice busy the first one is taken over, which cuts its sound.
    Voice& v = it != voices_.end() ? *it : voices_[0];
    const auto [pitch, gain] = nextPlaybackVariation(random_);
    v.sound = take;
    v.position = 0.0;
    // The rate changes pitch and length together: at 1.03 the effect also ends about 3% sooner.
    v.rate = pitch;
    v.leftGain = left * gain;
    v.rightGain = right * gain;
    v.loop = loop;
    v.active = true;
}

void AudioManager::play(SoundId id, float volume)
{
    // Counted before any test of the device, so the count also rises while the game is silent.
    if (id == SoundId::Hurt)
        hurtCount_.fetch_add(1);
    start(id, volume, volume, false);
}

void AudioManager::play3D(SoundId id, const glm::vec3& position, float volume)
{
    if (id == SoundId::Hurt)
        hurtCount_.fetch_add(1);
    const glm::vec3 offset = position - listener_;
    const float d = glm::length(offset);
    // Falls with the squared distance: 1 at the listener, about 0.45 at 10 units. Beyond roughly
    // 64 units it drops below 0.02 and no voice is spent.
    const float g = 1.0f / (1.0f + 0.012f * d * d);
    if (g < 0.02f)
        return;
    float pan = 0.0f;
    // A sound at the listener has no direction; it stays centred and the division by zero is
    // avoided.
    if (d > 0.01f)
        pan = std::clamp(glm::dot(offset / d, right_), -1.0f, 1.0f);
    // The factor 2 gives both sides the full level at pan 0. At pan 1 the left gets nothing and
    // the right twice the level, so the sum of the two stays the same.
    const float left = g * volume * (0.5f - 0.5f * pan) * 2.0f;
    const float right = g * volume * (0.5f + 0.5f * pan) * 2.0f;
    start(id, left, right, false);
}

void AudioManager::startTone(float f0, float f1, float duration, float volume, bool menu)
{
    // Both frequencies must be positive because the mixer takes the logarithm of their ratio.
    // Tones do not need the bank, so they sound before it is ready.
    if (!running_.load() || f0 <= 0.0f || f1 <= 0.0f || duration <= 0.0f)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(tones_.begin(), tones_.end(), [](const Tone& t) { return !t.active; });
    Tone& t = it != tones_.end() ? *it : tones_[0];
    t = Tone{f0, f1, 0.0f, 0.0f, duration, volume, menu, true};
}

void AudioManager::playTone(float frequency, float duration, float volume)
{
    if (!running_.load() || frequency <= 0.0f || duration <= 0.0f)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto [pitch, gain] = nextPlaybackVariation(random_);
    auto it = std::find_if(tones_.begin(), tones_.end(), [](const Tone& t) { return !t.active; });
    Tone& t = it != tones_.end() ? *it : tones_[0];
    const float f = frequency * pitch;
    // Dividing the duration by the pitch keeps the number of cycles: 440 Hz for 0.5 s is 220
    // cycles with any variation.
    t = Tone{f, f, 0.0f, 0.0f, duration / pitch, volume * gain, false, true};
}

void AudioManager::playInstrumentTone(float frequency, float duration, float volume)
{
    startTone(frequency, frequency, duration, volume, false);
}

void AudioManager::playMenuTone(float frequency, float duration, float volume)
{
    startTone(frequency, frequency, duration, volume, true);
}

void AudioManager::playMenuSweep(float startFrequency, float endFrequency, float duration, float volume)
{
    startTone(startFrequency, endFrequency, duration, volume, true);
}

void AudioManager::setEngine(bool on, float rate, float gain)
{
    if (!running_.load())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    const Sound& take = bank_.get(SoundId::CarEngine);
    // Before the bank is in, the take is empty and the call is dropped, not queued; a later call
    // has to start the engine.
    if (take.pcm.empty())
        return;
    Voice& v = engine_.voice;
    v.sound = &take;
    v.loop = true;
    // The rate applies at once, while the gain glides. The position is left alone, so repeated
    // calls do not restart the loop.
    v.rate = std::clamp(rate, 0.35f, 5.0f);
    if (on) {
        engine_.targetGain = std::clamp(gain, 0.0f, 1.5f);
        v.active = true;
    } else {
        // The voice stays active here; `mixEngine` switches it off once the gain has faded.
        engine_.targetGain = 0.0f;
    }
}

void AudioManager::silenceEngine()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The current gain is kept, so a later start glides on from that value.
    engine_.voice.active = false;
    engine_.targetGain = 0.0f;
}

bool AudioManager::engineSounding()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_.voice.active;
}

void AudioManager::setLoop(int slot, SoundId id, const LoopParams& params)
{
    const int sid = static_cast<int>(id);
    if (sid > 149 || slot < 0 || slot >= kLoopSlots || !running_.load())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    LoopSlot& s = loops_[static_cast<size_t>(slot)];
    s.target = clampParams(params);
    // Restarts the quarter-second count after which `mixLoops` fades the slot out.
    s.framesSinceSet = 0;
    if (s.active) {
        // Another sound waits until the playing one has faded out. Asking for the current sound
        // again cancels a waiting switch.
        s.pending = sid == s.current ? static_cast<int>(SoundId::None) : sid;
        return;
    }
    const Sound& take = bank_.get(id);
    if (take.pcm.empty())
        return;
    random_ = xorshift32(random_);
    s.sound = &take;
    s.current = sid;
    s.pending = static_cast<int>(SoundId::None);
    s.position = static_cast<double>(random_ % take.pcm.size()); // a bed starts at a random point
    // The gains rise from zero so the bed fades in; rate, brightness and width begin at their
    // targets, so they do not sweep audibly at the start.
    s.now = {0.0f, 0.0f, s.target.rate, s.target.brightness, s.target.width};
    s.filterLeft = s.filterRight = 0.0f;
    s.active = true;
}

void AudioManager::stopLoop(int slot)
{
    if (slot < 0 || slot >= kLoopSlots || !running_.load())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    LoopSlot& s = loops_[static_cast<size_t>(slot)];
    // Only the targets change: the slot plays on until `mixLoops` has faded it, and a `setLoop`
    // before that brings it back without a restart.
    s.target.leftGain = 0.0f;
    s.target.rightGain = 0.0f;
    s.pending = static_cast<int>(SoundId::None);
}

AudioManager::LoopParams AudioManager::loopAt(const glm::vec3& position, float volume, float radius) const
{
    const LoopParams silent{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    const glm::vec3 offset = position - listener_;
    const float d = glm::length(offset);
    // Also keeps a zero radius out of the divisions below.
    if (radius <= 0.0f || d >= radius)
        return silent;
    // Full level within 60% of the radius, then a smooth fall to zero. With radius 20 and distance
    // 16, h is 0.5 and the smoothstep gives 0.5; the distance factor 2.5 / 16 then makes the level
    // about 0.08 times the volume.
    const float h = std::clamp((radius - d) / (0.4f * radius), 0.0f, 1.0f);
    const float level = h * h * (3.0f - 2.0f * h) * volume * 2.5f / std::max(d, 2.5f);
    float pan = 0.0f, front = 1.0f;
    if (d > 0.05f) {
        const glm::vec3 dir = offset / d;
        pan = std::clamp(glm::dot(dir, right_), -1.0f, 1.0f);
        front = glm::dot(dir, forward_);
    }
    // Panning grows from none at the listener to 0.85 from 2 units on, so a bed does not jump
    // between the sides when the listener walks through it.
    const float spread = 0.85f * std::min(d * 0.5f, 1.0f);
    // Equal-power panning: the factor is a quarter of pi, and pan 0 gives both sides 0.7071 *
    // 1.41421, or 1. At full spread the far side still keeps about 0.17.
    const float angle = (spread * pan + 1.0f) * 0.78539816f;
    // Zero in front and at the sides, 1 straight behind, where the gain loses 15% and the
    // brightness 30%.
    const float behind = std::max(-front, 0.0f);
    const float shade = 1.0f - 0.15f * behind;
    LoopParams p;
    p.leftGain = std::cos(angle) * level * 1.41421356f * shade;
    p.rightGain = std::sin(angle) * level * 1.41421356f * shade;
    p.rate = 1.0f;
    p.brightness = std::clamp(1.0f - d / (1.3f * radius), 0.2f, 1.0f) * (1.0f - 0.3f * behind);
    // Nearby beds sound wider: 0.35 at the listener, 0.175 at 5 units, none from 10 units on.
    p.width = 0.35f * std::clamp(1.0f - d / 10.0f, 0.0f, 1.0f);
    return p;
}

void AudioManager::playGeneratedMusic(uint32_t seed)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = 0;
    c.biome = 0xFF;
    music_.playProcedural(c);
}

void AudioManager::playDimensionMusic(uint32_t seed, uint8_t dimension, bool dream, uint8_t biome)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = dimension;
    c.biome = biome;
    c.dream = dream;
    music_.playExploration(c);
}

void AudioManager::playMenuMusic(int menu)
{
    ProceduralScore::Context c;
    c.seed = static_cast<uint32_t>(menu) + 0x4D555349u;
    // The double remainder keeps negative numbers within 0..13: -1 gives 13. Menu 4 is set to 13
    // as well.
    c.dimension = static_cast<uint8_t>(menu == 4 ? 13 : ((menu % 14) + 14) % 14);
    c.biome = 0xFF;
    c.menu = true;
    music_.playProcedural(c);
}

void AudioManager::setTripDistortion(float amount)
{
    // Clamping would let a NaN through, so a non-finite amount becomes 0 first.
    const float a = std::isfinite(amount) ? amount : 0.0f;
    // Called before the audio mutex is taken, so that the two mutexes are not nested. An amount of
    // 2 reaches the music as 1 and the effects as 2.
    music_.setTripDistortion(std::clamp(a, 0.0f, 1.0f));
    std::lock_guard<std::mutex> lock(mutex_);
    tripAmount_ = std::clamp(a, 0.0f, 3.0f);
}

void AudioManager::setMasterVolume(float v)
{
    master_ = v;
    // While muted, the new volume is remembered in `master_` but the output stays at zero.
    const float effective = muted_ ? 0.0f : v;
    effectiveMaster_.store(effective);
    music_.setVolume(effective * musicVolume_.load());
}

void AudioManager::setMusicVolume(float v)
{
    musicVolume_.store(v);
    // The music player gets the finished product of both volumes, so either setter has to send it
    // again. The effect volume is multiplied in by the mixer instead.
    music_.setVolume(v * effectiveMaster_.load());
}

void AudioManager::setSfxVolume(float v) { sfxVolume_.store(v); }

void AudioManager::mute()
{
    muted_ = true;
    effectiveMaster_.store(0.0f);
    music_.setVolume(0.0f);
}

float AudioManager::distortSfxSample(float sample, float amount, float phase)
{
    // Uses the mixer's own distortion helpers, so one sample can be computed without a device; an
    // amount that leaves the distortion off returns the sample unchanged.
    const mixmath::Distortion d = mixmath::Distortion::forAmount(amount);
    return d.on ? d.apply(sample, mixmath::Distortion::wobble(phase)) : sample;
}

} // namespace tevak2
