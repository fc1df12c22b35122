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

constexpr uint32_t kVariationSeed = 0xA2D10F5Bu;

AudioManager::LoopParams clampParams(const AudioManager::LoopParams& p)
{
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
    static const bool done = [] {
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
    manager->mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len > 0 ? len / 4 : 0));
}

AudioManager::AudioManager()
{
    m_engine.voice.leftGain = 1.0f;
}

AudioManager::~AudioManager()
{
    // A device left open would call into a destroyed object.
    shutdown();
}

void AudioManager::prepareBank(const std::string& soundsFolder, bool synthesise)
{
    if (synthesise)
        m_bank.generate(kSampleRate);
    m_bank.loadOverrides(soundsFolder, kSampleRate);
    m_bankReady.store(true);
}

void AudioManager::startBankGeneration(const std::string& soundsFolder)
{
    m_stopBank.store(false);
    m_bankThread = std::thread([this, soundsFolder] {
        auto fresh = std::make_unique<SoundBank>();
        fresh->generate(kSampleRate, m_stopBank);
        if (m_stopBank.load())
            return;
        fresh->loadOverrides(soundsFolder, kSampleRate);
        // Until now no voice, loop or engine could start: every take was empty.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bank = std::move(*fresh);
        m_bankReady.store(true);
        // What was asked for meanwhile plays now, a little late rather than never.
        for (size_t i = 0; i < m_waitingCount; ++i) {
            const Waiting& w = m_waiting[i];
            startLocked(w.id, w.left, w.right, w.loop);
        }
        m_waitingCount = 0;
    });
}

void AudioManager::stopBankGeneration()
{
    m_stopBank.store(true);
    if (m_bankThread.joinable())
        m_bankThread.join();
}

bool AudioManager::init()
{
    // The bank is made whatever becomes of the device, so that a silent output,
    // the self-checks and the exports all see the same effects.
    if (!m_bankReady.load() && !m_bankThread.joinable())
        startBankGeneration(paths::assetPath("sounds"));
    quietAlsaErrors();
    // SDL would turn SIGINT and SIGTERM into quit events that this GLFW loop never
    // reads, so the game could no longer be stopped by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn("audio: device init failed (continuing silent)");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 0; // the library's default period
    want.callback = dataCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        logWarn("audio: device init failed (continuing silent)");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = dev;
    m_running.store(true);
    SDL_PauseAudioDevice(dev, 0);
    logInfo("audio initialized (%d Hz, SDL)", kSampleRate);
    return true;
}

void AudioManager::initOffline(const std::string& soundsFolder, bool synthesise)
{
    prepareBank(soundsFolder, synthesise);
    m_running.store(true);
}

void AudioManager::shutdown()
{
    stopBankGeneration();
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_device = 0;
    }
    m_running.store(false);
}

void AudioManager::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& right)
{
    m_listener = position;
    m_forward = forward;
    m_right = right;
}

std::pair<float, float> AudioManager::nextPlaybackVariation(uint32_t& state)
{
    const uint32_t h = xorshift32(state != 0 ? state : kVariationSeed);
    const uint32_t l = xorshift32(h != 0 ? h : kVariationSeed);
    state = l;
    const float pitch = 1.0f + 0.03f * (static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f);
    const float volume = 1.0f + 0.06f * (static_cast<float>(l & 0xFFFFu) / 32767.5f - 1.0f);
    return {pitch, volume};
}

void AudioManager::start(SoundId id, float left, float right, bool loop)
{
    if (!m_running.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bankReady.load()) {
        // The oldest waiting effects are kept; a burst beyond the voices would be cut anyway.
        if (m_waitingCount < m_waiting.size())
            m_waiting[m_waitingCount++] = Waiting{id, left, right, loop};
        return;
    }
    startLocked(id, left, right, loop);
}

void AudioManager::startLocked(SoundId id, float left, float right, bool loop)
{
    const Sound* take = m_bank.pick(id, m_random);
    if (!take || take->pcm.empty())
        return;
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.active; });
    Voice& v = it != m_voices.end() ? *it : m_voices[0];
    const auto [pitch, gain] = nextPlaybackVariation(m_random);
    v.sound = take;
    v.position = 0.0;
    v.rate = pitch;
    v.leftGain = left * gain;
    v.rightGain = right * gain;
    v.loop = loop;
    v.active = true;
}

void AudioManager::play(SoundId id, float volume)
{
    if (id == SoundId::Hurt)
        m_hurtCount.fetch_add(1);
    start(id, volume, volume, false);
}

void AudioManager::play3D(SoundId id, const glm::vec3& position, float volume)
{
    if (id == SoundId::Hurt)
        m_hurtCount.fetch_add(1);
    const glm::vec3 offset = position - m_listener;
    const float d = glm::length(offset);
    const float g = 1.0f / (1.0f + 0.012f * d * d);
    if (g < 0.02f)
        return;
    float pan = 0.0f;
    if (d > 0.01f)
        pan = std::clamp(glm::dot(offset / d, m_right), -1.0f, 1.0f);
    const float left = g * volume * (0.5f - 0.5f * pan) * 2.0f;
    const float right = g * volume * (0.5f + 0.5f * pan) * 2.0f;
    start(id, left, right, false);
}

void AudioManager::startTone(float f0, float f1, float duration, float volume, bool menu)
{
    if (!m_running.load() || f0 <= 0.0f || f1 <= 0.0f || duration <= 0.0f)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_tones.begin(), m_tones.end(), [](const Tone& t) { return !t.active; });
    Tone& t = it != m_tones.end() ? *it : m_tones[0];
    t = Tone{f0, f1, 0.0f, 0.0f, duration, volume, menu, true};
}

void AudioManager::playTone(float frequency, float duration, float volume)
{
    if (!m_running.load() || frequency <= 0.0f || duration <= 0.0f)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto [pitch, gain] = nextPlaybackVariation(m_random);
    auto it = std::find_if(m_tones.begin(), m_tones.end(), [](const Tone& t) { return !t.active; });
    Tone& t = it != m_tones.end() ? *it : m_tones[0];
    const float f = frequency * pitch;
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
    if (!m_running.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Sound& take = m_bank.get(SoundId::CarEngine);
    if (take.pcm.empty())
        return;
    Voice& v = m_engine.voice;
    v.sound = &take;
    v.loop = true;
    v.rate = std::clamp(rate, 0.35f, 5.0f);
    if (on) {
        m_engine.targetGain = std::clamp(gain, 0.0f, 1.5f);
        v.active = true;
    } else {
        m_engine.targetGain = 0.0f;
    }
}

void AudioManager::silenceEngine()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine.voice.active = false;
    m_engine.targetGain = 0.0f;
}

bool AudioManager::engineSounding()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine.voice.active;
}

void AudioManager::setLoop(int slot, SoundId id, const LoopParams& params)
{
    const int sid = static_cast<int>(id);
    if (sid > 149 || slot < 0 || slot >= kLoopSlots || !m_running.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    LoopSlot& s = m_loops[static_cast<size_t>(slot)];
    s.target = clampParams(params);
    s.framesSinceSet = 0;
    if (s.active) {
        s.pending = sid == s.current ? static_cast<int>(SoundId::None) : sid;
        return;
    }
    const Sound& take = m_bank.get(id);
    if (take.pcm.empty())
        return;
    m_random = xorshift32(m_random);
    s.sound = &take;
    s.current = sid;
    s.pending = static_cast<int>(SoundId::None);
    s.position = static_cast<double>(m_random % take.pcm.size()); // a bed starts at a random point
    s.now = {0.0f, 0.0f, s.target.rate, s.target.brightness, s.target.width};
    s.filterLeft = s.filterRight = 0.0f;
    s.active = true;
}

void AudioManager::stopLoop(int slot)
{
    if (slot < 0 || slot >= kLoopSlots || !m_running.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    LoopSlot& s = m_loops[static_cast<size_t>(slot)];
    s.target.leftGain = 0.0f;
    s.target.rightGain = 0.0f;
    s.pending = static_cast<int>(SoundId::None);
}

AudioManager::LoopParams AudioManager::loopAt(const glm::vec3& position, float volume, float radius) const
{
    const LoopParams silent{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    const glm::vec3 offset = position - m_listener;
    const float d = glm::length(offset);
    if (radius <= 0.0f || d >= radius)
        return silent;
    const float h = std::clamp((radius - d) / (0.4f * radius), 0.0f, 1.0f);
    const float level = h * h * (3.0f - 2.0f * h) * volume * 2.5f / std::max(d, 2.5f);
    float pan = 0.0f, front = 1.0f;
    if (d > 0.05f) {
        const glm::vec3 dir = offset / d;
        pan = std::clamp(glm::dot(dir, m_right), -1.0f, 1.0f);
        front = glm::dot(dir, m_forward);
    }
    const float spread = 0.85f * std::min(d * 0.5f, 1.0f);
    const float angle = (spread * pan + 1.0f) * 0.78539816f;
    const float behind = std::max(-front, 0.0f);
    const float shade = 1.0f - 0.15f * behind;
    LoopParams p;
    p.leftGain = std::cos(angle) * level * 1.41421356f * shade;
    p.rightGain = std::sin(angle) * level * 1.41421356f * shade;
    p.rate = 1.0f;
    p.brightness = std::clamp(1.0f - d / (1.3f * radius), 0.2f, 1.0f) * (1.0f - 0.3f * behind);
    p.width = 0.35f * std::clamp(1.0f - d / 10.0f, 0.0f, 1.0f);
    return p;
}

void AudioManager::playGeneratedMusic(uint32_t seed)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = 0;
    c.biome = 0xFF;
    m_music.playProcedural(c);
}

void AudioManager::playDimensionMusic(uint32_t seed, uint8_t dimension, bool dream, uint8_t biome)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = dimension;
    c.biome = biome;
    c.dream = dream;
    m_music.playExploration(c);
}

void AudioManager::playMenuMusic(int menu)
{
    ProceduralScore::Context c;
    c.seed = static_cast<uint32_t>(menu) + 0x4D555349u;
    c.dimension = static_cast<uint8_t>(menu == 4 ? 13 : ((menu % 14) + 14) % 14);
    c.biome = 0xFF;
    c.menu = true;
    m_music.playProcedural(c);
}

void AudioManager::setTripDistortion(float amount)
{
    const float a = std::isfinite(amount) ? amount : 0.0f;
    m_music.setTripDistortion(std::clamp(a, 0.0f, 1.0f));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tripAmount = std::clamp(a, 0.0f, 3.0f);
}

void AudioManager::setMasterVolume(float v)
{
    m_master = v;
    const float effective = m_muted ? 0.0f : v;
    m_effectiveMaster.store(effective);
    m_music.setVolume(effective * m_musicVolume.load());
}

void AudioManager::setMusicVolume(float v)
{
    m_musicVolume.store(v);
    m_music.setVolume(v * m_effectiveMaster.load());
}

void AudioManager::setSfxVolume(float v) { m_sfxVolume.store(v); }

void AudioManager::mute()
{
    m_muted = true;
    m_effectiveMaster.store(0.0f);
    m_music.setVolume(0.0f);
}

float AudioManager::distortSfxSample(float sample, float amount, float phase)
{
    const mixmath::Distortion d = mixmath::Distortion::forAmount(amount);
    return d.on ? d.apply(sample, mixmath::Distortion::wobble(phase)) : sample;
}

} // namespace tevak2
