#include "audio/MusicPlayer.h"

#include "audio/AudioFileStream.h"
#include "audio/SoundFontSynth.h"
#include "util/Paths.h"
#include "util/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {
namespace {

constexpr double kHangingNoteMs = 12000.0;
constexpr uint32_t kReservedFrames = 4096;
constexpr int kMaxRestartsPerBlock = 16;

std::string lowerExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Velocity scale of a note by its channel's program (the drum channel is not scaled).
float velocityScale(int program)
{
    if (program >= 88 && program <= 103)
        return 0.58f;
    if (program >= 8 && program <= 15)
        return 0.72f;
    if (program >= 80 && program <= 87)
        return 0.5f;
    switch (program) {
    case 46:
    case 48:
    case 49: return 0.7f;
    default: return 1.0f;
    }
}

} // namespace

MusicPlayer::MusicPlayer() : m_songFolder(paths::assetPath("music/"))
{
    prepareLines(44100);
    resetSynth();
    m_scratch.reserve(kReservedFrames * 2);
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::setSongFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_songFolder = folder;
}

// Loading

bool MusicPlayer::loadSoundFont(const std::string& path)
{
    std::unique_ptr<SoundFontSynth> synth = SoundFontSynth::load(path, 44100);
    if (!synth)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_synth = std::move(synth);
    logInfo("music: soundfont loaded (%s)", path.c_str());
    return true;
}

bool MusicPlayer::loadAudioFile(const std::string& path)
{
    auto stream = std::make_unique<AudioFileStream>();
    int code = 0;
    if (!stream->open(path, 2, 44100, code)) {
        logWarn("music: failed to load audio file %s (%d)", path.c_str(), code);
        return false;
    }
    clearMidi();
    m_decoder = std::move(stream);
    m_midiTime = 0.0;
    logInfo("music: audio file loaded (%s)", path.c_str());
    return true;
}

bool MusicPlayer::loadMidi(const std::string& path)
{
    std::optional<std::vector<MidiMessage>> messages = loadMidiFile(path);
    if (!messages) {
        logWarn("music: failed to load %s", path.c_str());
        return false;
    }
    startSequence(std::move(*messages));
    logInfo("music: MIDI loaded (%s)", path.c_str());
    return true;
}

bool MusicPlayer::loadLocked(const std::string& path)
{
    const std::string ext = lowerExtension(path);
    const bool decoded = ext == ".flac" || ext == ".wav" || ext == ".mp3";
    if (!(decoded ? loadAudioFile(path) : loadMidi(path)))
        return false;
    stopScore();
    m_currentFile = path;
    return true;
}

void MusicPlayer::startSequence(std::vector<MidiMessage> messages)
{
    clearWav();
    m_midi = std::make_unique<std::vector<MidiMessage>>(std::move(messages));
    m_cursor = 0;
    m_midiTime = 0.0;
    resetSynth();
    // The held-note table was just cleared: notes of the previous sequence
    // would otherwise ring on with nothing left to release them.
    silenceSoundFont();
}

void MusicPlayer::clearWav() { m_decoder.reset(); }

void MusicPlayer::clearMidi()
{
    m_midi.reset();
    m_cursor = 0;
}

void MusicPlayer::resetSynth()
{
    for (FallbackVoice& v : m_voices)
        v.active = false;
    m_channelProgram.fill(0);
    m_channelVolume.fill(100);
    m_channelPan.fill(64);
    std::fill(m_echo.begin(), m_echo.end(), 0.0f);
    m_echoIndex = 0;
    for (HeldNote& h : m_held)
        h = HeldNote{};
}

void MusicPlayer::silenceSoundFont()
{
    if (m_synth)
        m_synth->noteOffAll();
}

void MusicPlayer::leaveAmbient()
{
    m_ambientActive = false;
    m_fadeOutRemaining = 0.0;
    m_fadeIn = 1.0f;
}

void MusicPlayer::stopScore()
{
    if (m_score)
        m_score->stop();
}

bool MusicPlayer::scorePlaying() const { return m_score && m_score->playing(); }

bool MusicPlayer::sourcePresent() const { return m_midi || m_decoder || scorePlaying(); }

// Commands of the game thread

bool MusicPlayer::playFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    leaveAmbient();
    m_lowNotesOnly = false;
    if (!loadLocked(path))
        return false;
    m_transitionPending = false;
    m_transitionRunning = false;
    m_playlistActive = false;
    return true;
}

bool MusicPlayer::playMemory(const std::vector<uint8_t>& smf)
{
    std::optional<std::vector<MidiMessage>> messages = parseMidi(smf.data(), smf.size());
    if (!messages) {
        logWarn("music: failed to parse in-memory MIDI");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    leaveAmbient();
    m_lowNotesOnly = false;
    startSequence(std::move(*messages));
    stopScore();
    m_transitionPending = false;
    m_transitionRunning = false;
    m_playlistActive = false;
    m_currentFile.clear();
    return true;
}

void MusicPlayer::setPlaylist(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    leaveAmbient();
    m_lowNotesOnly = false;
    m_explorationList = false;
    m_playlist = paths;
    m_playlistIndex = 0;
    m_playlistActive = !m_playlist.empty();
    if (m_playlist.empty())
        return;
    if (loadLocked(m_playlist.front())) {
        m_transitionPending = false;
        m_transitionRunning = false;
    } else {
        logWarn("music: failed to load playlist item %s", m_playlist.front().c_str());
    }
}

void MusicPlayer::scheduleTransition(double delayMs, const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    leaveAmbient();
    m_lowNotesOnly = false;
    m_transitionPending = true;
    m_transitionDelay = delayMs;
    m_transitionFile = path;
    m_transitionRunning = false;
    m_transitionElapsed = 0.0;
    m_playlistActive = false;
}

void MusicPlayer::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cueFile.clear();
    leaveAmbient();
    m_lowNotesOnly = false;
    stopScore();
    clearMidi();
    clearWav();
    resetSynth();
    silenceSoundFont();
    m_transitionPending = false;
    m_transitionRunning = false;
    m_playlistActive = false;
    m_currentFile.clear();
}

bool MusicPlayer::playing()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sourcePresent();
}

std::string MusicPlayer::currentFile()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentFile;
}

std::string MusicPlayer::cueFile()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cueFile;
}

bool MusicPlayer::ambientActive()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ambientActive;
}

double MusicPlayer::ambientSilenceMs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_silenceRemaining;
}

void MusicPlayer::setTripDistortion(float amount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tripAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

float MusicPlayer::tripDistortion()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tripAmount;
}

bool MusicPlayer::lowNotesOnly()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lowNotesOnly;
}

void MusicPlayer::setLowNotesOnly(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lowNotesOnly = on;
}

void MusicPlayer::setScoreAmbience(float night, float storm, float danger)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_score)
        m_score->ambience(night, storm, danger);
}

// MIDI events

void MusicPlayer::handleEvent(const MidiMessage& m)
{
    const int ch = m.channel & 15;
    const bool noteOn = m.type == midi::kNoteOn && m.value > 0;
    const bool noteOff = m.type == midi::kNoteOff || (m.type == midi::kNoteOn && m.value == 0);
    if (m_lowNotesOnly && (noteOn || noteOff) && ch != 9 && m.key > 52)
        return;
    const float scale = ch == 9 ? 1.0f : velocityScale(m_channelProgram[static_cast<size_t>(ch)]);

    if (noteOff) {
        if (m_synth)
            m_synth->noteOff(ch, m.key);
        else
            releaseFallback(ch, m.key);
        forgetHeld(ch, m.key);
        return;
    }
    if (noteOn) {
        if (m_synth) {
            m_synth->releaseKey(ch, m.key);
            m_synth->noteOn(ch, m.key, static_cast<float>(m.value) / 127.0f * scale);
        } else {
            FallbackVoice* voice = nullptr;
            for (FallbackVoice& v : m_voices) {
                if (v.active && v.channel == ch && v.key == m.key) {
                    voice = &v;
                    break;
                }
            }
            if (!voice) {
                for (FallbackVoice& v : m_voices) {
                    if (!v.active) {
                        voice = &v;
                        break;
                    }
                }
            }
            if (!voice) {
                voice = &m_voices[0];
                for (FallbackVoice& v : m_voices) {
                    if (v.level < voice->level)
                        voice = &v;
                }
            }
            FallbackVoice& v = *voice;
            v.active = true;
            v.channel = ch;
            v.key = m.key;
            v.program = m_channelProgram[static_cast<size_t>(ch)];
            v.frequency = 440.0f * std::pow(2.0f, (static_cast<float>(m.key) - 69.0f) / 12.0f);
            v.amplitude = static_cast<float>(m.value) / 127.0f * scale;
            v.phase1 = 0.0f;
            v.phase2 = 0.23f;
            v.level = 0.0f;
            v.time = 0.0f;
            v.noiseFilter = 0.0f;
            v.stage = 0;
        }
        rememberHeld(ch, m.key, m_midiTime);
        return;
    }
    switch (m.type) {
    case midi::kControlChange:
        if (m_synth) {
            m_synth->control(ch, m.key, m.value);
        } else if (m.key == 7) {
            m_channelVolume[static_cast<size_t>(ch)] = m.value;
        } else if (m.key == 10) {
            m_channelPan[static_cast<size_t>(ch)] = m.value;
        }
        break;
    case midi::kProgramChange:
        m_channelProgram[static_cast<size_t>(ch)] = m.key;
        if (m_synth)
            m_synth->setProgram(ch, m.key, ch == 9);
        break;
    case midi::kPitchBend:
        if (m_synth)
            m_synth->pitchWheel(ch, m.pitchBend);
        break;
    default: break;
    }
}

void MusicPlayer::releaseFallback(int channel, int key)
{
    for (FallbackVoice& v : m_voices) {
        if (v.active && v.channel == channel && v.key == key && v.stage <= 2)
            v.stage = 3;
    }
}

void MusicPlayer::rememberHeld(int channel, int key, double time)
{
    HeldNote* slot = nullptr;
    for (HeldNote& h : m_held) {
        if (h.start >= 0.0 && h.channel == channel && h.key == key) {
            slot = &h;
            break;
        }
    }
    if (!slot) {
        for (HeldNote& h : m_held) {
            if (h.start < 0.0) {
                slot = &h;
                break;
            }
        }
    }
    if (!slot) {
        slot = &m_held[0];
        for (HeldNote& h : m_held) {
            if (h.start < slot->start)
                slot = &h;
        }
    }
    *slot = HeldNote{channel, key, time};
}

void MusicPlayer::forgetHeld(int channel, int key)
{
    for (HeldNote& h : m_held) {
        if (h.start >= 0.0 && h.channel == channel && h.key == key)
            h = HeldNote{};
    }
}

void MusicPlayer::releaseHangingNotes(double now)
{
    for (HeldNote& h : m_held) {
        if (h.start < 0.0 || now - h.start <= kHangingNoteMs)
            continue;
        if (m_synth)
            m_synth->releaseKey(h.channel, h.key);
        releaseFallback(h.channel, h.key);
        h = HeldNote{};
    }
}

// Rendering (audio thread)

void MusicPlayer::addBlock(int16_t* out, const int16_t* block, uint32_t frames, float g)
{
    const size_t n = static_cast<size_t>(frames) * 2;
    for (size_t i = 0; i < n; ++i) {
        const int v = out[i] + static_cast<int>(g * static_cast<float>(block[i]));
        out[i] = static_cast<int16_t>(std::clamp(v, -32767, 32767));
    }
}

float MusicPlayer::transitionFactor(double blockMs, float gain)
{
    m_transitionElapsed += blockMs;
    const double half = m_transitionLength / 2.0;
    double factor = 1.0 - m_transitionElapsed / half;
    if (m_transitionElapsed >= half) {
        if (!m_transitionFile.empty()) {
            if (loadLocked(m_transitionFile))
                silenceSoundFont();
            else
                logWarn("music transition: failed to load %s", m_transitionFile.c_str());
            m_transitionFile.clear();
        }
        factor = (m_transitionElapsed - half) / half;
    }
    if (m_transitionElapsed >= m_transitionLength) {
        m_transitionRunning = false;
        factor = 1.0;
    }
    return static_cast<float>(std::clamp(factor, 0.0, 1.0)) * gain;
}

void MusicPlayer::render(int16_t* out, uint32_t frames, int sampleRate)
{
    if (!out || frames == 0 || sampleRate <= 0)
        return;
    const double blockMs = frames * 1000.0 / sampleRate;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ambientActive)
        runAmbientClock(blockMs);
    if (!sourcePresent())
        return;

    if (m_transitionPending) {
        m_transitionDelay -= blockMs;
        if (m_transitionDelay <= 0.0) {
            m_transitionPending = false;
            m_transitionRunning = true;
            m_transitionElapsed = 0.0;
        }
    }
    const float musicGain = m_gain.load();
    float g = musicGain;
    if (m_ambientActive) {
        m_fadeIn = std::min(m_fadeIn + static_cast<float>(blockMs / 3000.0), 1.0f);
        g *= m_fadeIn;
        if (m_fadeOutRemaining > 0.0)
            g *= static_cast<float>(std::clamp(m_fadeOutRemaining / m_fadeOutLength, 0.0, 1.0));
    }
    if (m_transitionRunning)
        g = transitionFactor(blockMs, musicGain);

    if (scorePlaying()) {
        m_score->render(out, frames, sampleRate, g, m_lowNotesOnly);
    } else if (m_decoder) {
        renderDecoded(out, frames, g);
        applyTripEffect(out, frames, sampleRate);
    } else if (m_midi) {
        renderMidi(out, frames, sampleRate, blockMs, g);
        applyTripEffect(out, frames, sampleRate);
    }
}

void MusicPlayer::renderDecoded(int16_t* out, uint32_t frames, float g)
{
    const size_t n = static_cast<size_t>(frames) * 2;
    if (m_scratch.size() < n)
        m_scratch.resize(n);
    std::fill(m_scratch.begin(), m_scratch.begin() + static_cast<std::ptrdiff_t>(n), int16_t{0});
    uint32_t filled = 0;
    int restarts = 0; // a list of empty files must not spin forever
    while (filled < frames && m_decoder) {
        uint32_t got = 0;
        int code = 0;
        const AudioFileStream::Read r = m_decoder->read(m_scratch.data() + filled * 2, frames - filled, got, code);
        filled += got;
        if (r == AudioFileStream::Read::Ok)
            continue;
        if (r == AudioFileStream::Read::Error) {
            logWarn("music: WAV decode stopped (%d)", code);
            m_decoder.reset();
            break;
        }
        if (m_ambientActive) {
            ambientSongEndedLocked();
            break;
        }
        if (++restarts > kMaxRestartsPerBlock) {
            m_decoder.reset();
            break;
        }
        if (m_playlistActive && !m_playlist.empty()) {
            m_playlistIndex = (m_playlistIndex + 1) % m_playlist.size();
            const std::string& next = m_playlist[m_playlistIndex];
            if (!loadLocked(next)) {
                logWarn("music: failed to load next playlist item %s", next.c_str());
                m_decoder.reset();
            }
            continue;
        }
        // A file that yields nothing is dropped rather than rewound forever.
        if (m_loop.load() && m_decoder->produced() && m_decoder->rewind())
            continue;
        m_decoder.reset();
    }
    addBlock(out, m_scratch.data(), frames, g);
}

void MusicPlayer::renderMidi(int16_t* out, uint32_t frames, int sampleRate, double blockMs, float g)
{
    const std::vector<MidiMessage>& msgs = *m_midi;
    const double end = m_midiTime + blockMs;
    while (m_cursor < msgs.size() && msgs[m_cursor].timeMs <= end) {
        handleEvent(msgs[m_cursor]);
        ++m_cursor;
    }
    m_midiTime += blockMs;
    releaseHangingNotes(m_midiTime);

    if (m_cursor >= msgs.size()) {
        if (m_ambientActive) {
            ambientSongEndedLocked();
            return;
        }
        bool advanced = false;
        if (m_playlistActive && !m_playlist.empty()) {
            m_playlistIndex = (m_playlistIndex + 1) % m_playlist.size();
            const std::string& next = m_playlist[m_playlistIndex];
            advanced = loadLocked(next);
            if (advanced)
                silenceSoundFont();
            else
                logWarn("music: failed to load next playlist item %s", next.c_str());
        }
        if (!advanced && m_loop.load()) {
            m_cursor = 0;
            m_midiTime = 0.0;
            resetSynth();
            silenceSoundFont();
        }
        if (!m_midi)
            return;
    }

    if (m_synth) {
        const size_t n = static_cast<size_t>(frames) * 2;
        if (m_scratch.size() < n)
            m_scratch.resize(n);
        m_synth->render(m_scratch.data(), frames);
        addBlock(out, m_scratch.data(), frames, g);
    } else {
        renderFallback(out, frames, sampleRate, g);
    }
}

} // namespace tevak2
