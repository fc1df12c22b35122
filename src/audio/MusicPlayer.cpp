/*
 * Adds one block of music at a time to a 16-bit stereo buffer, from state that commands change
 * between blocks. Commands lock the mutex and then call helpers that expect it held; it is not
 * recursive, so a helper must not call a locking method. File loads meet in loadLocked, and each
 * kind of load drops the other kind's source, so a sequence and a decoder are not both kept.
 * render moves the clocks and fades on first, then picks the score, the decoder or the sequence,
 * in that order. Sequence events go to the SoundFont if one is loaded, otherwise to the fallback
 * voices.
 */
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

// Measured in sequence time, not wall time. A note whose note-off never comes would otherwise
// sound without end.
constexpr double kHangingNoteMs = 12000.0;
// Blocks up to this size fit the scratch memory reserved in the constructor, so resizing for them
// on the audio thread does not allocate.
constexpr uint32_t kReservedFrames = 4096;
constexpr int kMaxRestartsPerBlock = 16;

std::string lowerExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = path.substr(dot);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char gives for non-ASCII bytes.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Velocity scale of a note by its channel's program (the drum channel is not scaled).
float velocityScale(int program)
{
    // The factor multiplies the normalised velocity: velocity 100 on program 90 gives 100 / 127 x
    // 0.58, about 0.46.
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

MusicPlayer::MusicPlayer() : songFolder_(paths::assetPath("music/"))
{
    prepareLines(44100);
    resetSynth();
    // Only capacity is set aside here; the size stays 0 until a render path grows it to the block
    // it needs.
    scratch_.reserve(kReservedFrames * 2);
}

// Defined here because the header only forward-declares the synthesizer and stream classes, and
// unique_ptr needs the complete types to delete them.
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::setSongFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    songFolder_ = folder;
}

// Loading

bool MusicPlayer::loadSoundFont(const std::string& path)
{
    // Loading happens before the lock is taken, so the audio thread does not wait for the file;
    // only the pointer swap is guarded.
    std::unique_ptr<SoundFontSynth> synth = SoundFontSynth::load(path, 44100);
    if (!synth)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    synth_ = std::move(synth);
    logInfo("music: soundfont loaded (%s)", path.c_str());
    return true;
}

bool MusicPlayer::loadAudioFile(const std::string& path)
{
    auto stream = std::make_unique<AudioFileStream>();
    int code = 0;
    // The new stream is opened before any state changes, so on failure the present source plays
    // on.
    if (!stream->open(path, 2, 44100, code)) {
        logWarn("music: failed to load audio file %s (%d)", path.c_str(), code);
        return false;
    }
    clearMidi();
    decoder_ = std::move(stream);
    midiTime_ = 0.0;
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

// Changes source, score and currentFile_ only once the new file has loaded; after a failure all
// three stand as they were.
bool MusicPlayer::loadLocked(const std::string& path)
{
    const std::string ext = lowerExtension(path);
    const bool decoded = ext == ".flac" || ext == ".wav" || ext == ".mp3";
    if (!(decoded ? loadAudioFile(path) : loadMidi(path)))
        return false;
    // render prefers a playing score to the other sources, so the file just loaded would stay
    // unheard if the score were not stopped.
    stopScore();
    currentFile_ = path;
    return true;
}

void MusicPlayer::startSequence(std::vector<MidiMessage> messages)
{
    // The decoder has to go, since render would choose it before the sequence.
    clearWav();
    midi_ = std::make_unique<std::vector<MidiMessage>>(std::move(messages));
    cursor_ = 0;
    midiTime_ = 0.0;
    resetSynth();
    // The held-note table was just cleared: notes of the previous sequence
    // would otherwise ring on with nothing left to release them.
    silenceSoundFont();
}

void MusicPlayer::clearWav() { decoder_.reset(); }

void MusicPlayer::clearMidi()
{
    midi_.reset();
    cursor_ = 0;
}

// Returns channels, fallback voices, echo and held-note table to their starting state. Voices are
// cut at once, not released, and nothing is sent to the SoundFont; that is why callers that may
// have one sounding pair this with silenceSoundFont.
void MusicPlayer::resetSynth()
{
    for (FallbackVoice& v : voices_)
        v.active = false;
    channelProgram_.fill(0);
    channelVolume_.fill(100);
    channelPan_.fill(64);
    std::fill(echo_.begin(), echo_.end(), 0.0f);
    echoIndex_ = 0;
    for (HeldNote& h : held_)
        h = HeldNote{};
}

void MusicPlayer::silenceSoundFont()
{
    if (synth_)
        synth_->noteOffAll();
}

void MusicPlayer::leaveAmbient()
{
    ambientActive_ = false;
    fadeOutRemaining_ = 0.0;
    fadeIn_ = 1.0f;
}

void MusicPlayer::stopScore()
{
    if (score_)
        score_->stop();
}

bool MusicPlayer::scorePlaying() const { return score_ && score_->playing(); }

bool MusicPlayer::sourcePresent() const { return midi_ || decoder_ || scorePlaying(); }

// Commands of the game thread

bool MusicPlayer::playFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    leaveAmbient();
    lowNotesOnly_ = false;
    // Ambient mode and the low-note filter have ended by now even if the load fails; a playlist or
    // transition is cancelled only on success.
    if (!loadLocked(path))
        return false;
    transitionPending_ = false;
    transitionRunning_ = false;
    playlistActive_ = false;
    return true;
}

bool MusicPlayer::playMemory(const std::vector<uint8_t>& smf)
{
    // Parsed before locking, so unreadable data leaves the playing music and all modes untouched.
    std::optional<std::vector<MidiMessage>> messages = parseMidi(smf.data(), smf.size());
    if (!messages) {
        logWarn("music: failed to parse in-memory MIDI");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    leaveAmbient();
    lowNotesOnly_ = false;
    startSequence(std::move(*messages));
    stopScore();
    transitionPending_ = false;
    transitionRunning_ = false;
    playlistActive_ = false;
    currentFile_.clear();
    return true;
}

void MusicPlayer::setPlaylist(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(mutex_);
    leaveAmbient();
    lowNotesOnly_ = false;
    explorationList_ = false;
    playlist_ = paths;
    playlistIndex_ = 0;
    playlistActive_ = !playlist_.empty();
    if (playlist_.empty())
        return;
    // A failed first item leaves the list active and the previous source playing; when that source
    // ends, the renderer steps on to index 1, or back to 0 in a list of one. An empty list also
    // leaves the source alone.
    if (loadLocked(playlist_.front())) {
        transitionPending_ = false;
        transitionRunning_ = false;
    } else {
        logWarn("music: failed to load playlist item %s", playlist_.front().c_str());
    }
}

// Only records the request; render counts the delay down and transitionFactor loads the file at
// the middle of the fade. A fade already running is abandoned.
void MusicPlayer::scheduleTransition(double delayMs, const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    leaveAmbient();
    lowNotesOnly_ = false;
    transitionPending_ = true;
    transitionDelay_ = delayMs;
    transitionFile_ = path;
    transitionRunning_ = false;
    transitionElapsed_ = 0.0;
    playlistActive_ = false;
}

// Volume, loop flag and trip strength are not touched, so they still apply to whatever plays next.
void MusicPlayer::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    cueFile_.clear();
    leaveAmbient();
    lowNotesOnly_ = false;
    stopScore();
    clearMidi();
    clearWav();
    resetSynth();
    silenceSoundFont();
    transitionPending_ = false;
    transitionRunning_ = false;
    playlistActive_ = false;
    currentFile_.clear();
}

bool MusicPlayer::playing()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sourcePresent();
}

std::string MusicPlayer::currentFile()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return currentFile_;
}

std::string MusicPlayer::cueFile()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cueFile_;
}

bool MusicPlayer::ambientActive()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ambientActive_;
}

double MusicPlayer::ambientSilenceMs()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return silenceRemaining_;
}

void MusicPlayer::setTripDistortion(float amount)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // clamp would let NaN through, hence the test before it. Infinity also becomes 0, not 1.
    tripAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

float MusicPlayer::tripDistortion()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return tripAmount_;
}

bool MusicPlayer::lowNotesOnly()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lowNotesOnly_;
}

void MusicPlayer::setLowNotesOnly(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lowNotesOnly_ = on;
}

void MusicPlayer::setScoreAmbience(float night, float storm, float danger)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The values are not stored, so a call made while there is no score has no effect.
    if (score_)
        score_->ambience(night, storm, danger);
}

// MIDI events

void MusicPlayer::handleEvent(const MidiMessage& m)
{
    // The mask keeps the channel within the 16-entry channel arrays.
    const int ch = m.channel & 15;
    const bool noteOn = m.type == midi::kNoteOn && m.value > 0;
    // By MIDI convention a note-on with velocity 0 is a note-off.
    const bool noteOff = m.type == midi::kNoteOff || (m.type == midi::kNoteOn && m.value == 0);
    // Keys above 52 are dropped outside the drum channel, index 9. Control and program changes
    // still pass, so channels have the right settings when the filter is lifted.
    if (lowNotesOnly_ && (noteOn || noteOff) && ch != 9 && m.key > 52)
        return;
    const float scale = ch == 9 ? 1.0f : velocityScale(channelProgram_[static_cast<size_t>(ch)]);

    if (noteOff) {
        if (synth_)
            synth_->noteOff(ch, m.key);
        else
            releaseFallback(ch, m.key);
        forgetHeld(ch, m.key);
        return;
    }
    if (noteOn) {
        if (synth_) {
            // A key struck again without a note-off is released first, so that the two strikes do
            // not pile up.
            synth_->releaseKey(ch, m.key);
            synth_->noteOn(ch, m.key, static_cast<float>(m.value) / 127.0f * scale);
        } else {
            FallbackVoice* voice = nullptr;
            // A voice is chosen in three steps: the one already sounding this channel and key,
            // then a free one, then the quietest. On equal levels the strict comparison keeps the
            // earliest slot.
            for (FallbackVoice& v : voices_) {
                if (v.active && v.channel == ch && v.key == m.key) {
                    voice = &v;
                    break;
                }
            }
            if (!voice) {
                for (FallbackVoice& v : voices_) {
                    if (!v.active) {
                        voice = &v;
                        break;
                    }
                }
            }
            if (!voice) {
                voice = &voices_[0];
                for (FallbackVoice& v : voices_) {
                    if (v.level < voice->level)
                        voice = &v;
                }
            }
            FallbackVoice& v = *voice;
            v.active = true;
            v.channel = ch;
            v.key = m.key;
            // The voice keeps its own copy, so a later program change on the channel does not
            // alter the stored program of a sounding note.
            v.program = channelProgram_[static_cast<size_t>(ch)];
            // Equal temperament around key 69 at 440 Hz: key 57 is twelve semitones lower and
            // gives 220 Hz.
            v.frequency = 440.0f * std::pow(2.0f, (static_cast<float>(m.key) - 69.0f) / 12.0f);
            v.amplitude = static_cast<float>(m.value) / 127.0f * scale;
            v.phase1 = 0.0f;
            v.phase2 = 0.23f;
            v.level = 0.0f;
            v.time = 0.0f;
            v.noiseFilter = 0.0f;
            v.stage = 0;
        }
        // midiTime_ is still the start of the block here, because renderMidi advances it after the
        // events; a start time can be early by up to one block.
        rememberHeld(ch, m.key, midiTime_);
        return;
    }
    switch (m.type) {
    case midi::kControlChange:
        if (synth_) {
            // For a control change, key carries the controller number and value its setting. The
            // fallback follows just 7 (volume) and 10 (pan).
            synth_->control(ch, m.key, m.value);
        } else if (m.key == 7) {
            channelVolume_[static_cast<size_t>(ch)] = m.value;
        } else if (m.key == 10) {
            channelPan_[static_cast<size_t>(ch)] = m.value;
        }
        break;
    case midi::kProgramChange:
        // Stored even when a SoundFont plays, because velocityScale reads it for later notes.
        channelProgram_[static_cast<size_t>(ch)] = m.key;
        if (synth_)
            synth_->setProgram(ch, m.key, ch == 9);
        break;
    case midi::kPitchBend:
        if (synth_)
            synth_->pitchWheel(ch, m.pitchBend);
        break;
    default: break;
    }
}

void MusicPlayer::releaseFallback(int channel, int key)
{
    for (FallbackVoice& v : voices_) {
        // The voice stays active and enters its release stage, so its slot is not yet free for the
        // next note.
        if (v.active && v.channel == channel && v.key == key && v.stage <= 2)
            v.stage = 3;
    }
}

void MusicPlayer::rememberHeld(int channel, int key, double time)
{
    HeldNote* slot = nullptr;
    // One slot per channel and key: a repeated strike reuses its slot and restarts the time limit.
    for (HeldNote& h : held_) {
        if (h.start >= 0.0 && h.channel == channel && h.key == key) {
            slot = &h;
            break;
        }
    }
    if (!slot) {
        for (HeldNote& h : held_) {
            if (h.start < 0.0) {
                slot = &h;
                break;
            }
        }
    }
    // With all 96 slots taken, the note with the earliest start gives up its place.
    if (!slot) {
        slot = &held_[0];
        for (HeldNote& h : held_) {
            if (h.start < slot->start)
                slot = &h;
        }
    }
    *slot = HeldNote{channel, key, time};
}

void MusicPlayer::forgetHeld(int channel, int key)
{
    for (HeldNote& h : held_) {
        if (h.start >= 0.0 && h.channel == channel && h.key == key)
            h = HeldNote{};
    }
}

void MusicPlayer::releaseHangingNotes(double now)
{
    for (HeldNote& h : held_) {
        // Free slots carry -1 and must be skipped first, or they would look like very old notes. A
        // note begun at 1000 ms is kept at 13000 and released in the first block that ends later.
        if (h.start < 0.0 || now - h.start <= kHangingNoteMs)
            continue;
        if (synth_)
            synth_->releaseKey(h.channel, h.key);
        releaseFallback(h.channel, h.key);
        h = HeldNote{};
    }
}

// Rendering (audio thread)

void MusicPlayer::addBlock(int16_t* out, const int16_t* block, uint32_t frames, float g)
{
    const size_t n = static_cast<size_t>(frames) * 2;
    for (size_t i = 0; i < n; ++i) {
        // Summed as int so that loud passages clip instead of wrapping: 30000 + 0.5 x 20000 is
        // 40000 and becomes 32767.
        const int v = out[i] + static_cast<int>(g * static_cast<float>(block[i]));
        out[i] = static_cast<int16_t>(std::clamp(v, -32767, 32767));
    }
}

// Fades down over the first half of the transition and up over the second, swapping files between
// them. With a length of 1500 ms, 300 ms gives 1 - 300 / 750 = 0.6, and 1200 ms gives 450 / 750 =
// 0.6 again.
float MusicPlayer::transitionFactor(double blockMs, float gain)
{
    transitionElapsed_ += blockMs;
    const double half = transitionLength_ / 2.0;
    double factor = 1.0 - transitionElapsed_ / half;
    if (transitionElapsed_ >= half) {
        if (!transitionFile_.empty()) {
            if (loadLocked(transitionFile_))
                silenceSoundFont();
            else
                logWarn("music transition: failed to load %s", transitionFile_.c_str());
            // Cleared after a single attempt, so a failed load is not retried each block; the old
            // source then fades back in.
            transitionFile_.clear();
        }
        factor = (transitionElapsed_ - half) / half;
    }
    if (transitionElapsed_ >= transitionLength_) {
        transitionRunning_ = false;
        factor = 1.0;
    }
    return static_cast<float>(std::clamp(factor, 0.0, 1.0)) * gain;
}

void MusicPlayer::render(int16_t* out, uint32_t frames, int sampleRate)
{
    if (!out || frames == 0 || sampleRate <= 0)
        return;
    const double blockMs = frames * 1000.0 / sampleRate;
    std::lock_guard<std::mutex> lock(mutex_);
    // Runs before the early return because ambient mode has silent stretches without a source, and
    // its clock must go on through them.
    if (ambientActive_)
        runAmbientClock(blockMs);
    if (!sourcePresent())
        return;

    if (transitionPending_) {
        transitionDelay_ -= blockMs;
        if (transitionDelay_ <= 0.0) {
            transitionPending_ = false;
            transitionRunning_ = true;
            transitionElapsed_ = 0.0;
        }
    }
    const float musicGain = gain_.load();
    float g = musicGain;
    if (ambientActive_) {
        // A full fade-in takes 3000 ms; a 10 ms block adds about 0.0033.
        fadeIn_ = std::min(fadeIn_ + static_cast<float>(blockMs / 3000.0), 1.0f);
        g *= fadeIn_;
        // Zero remaining means no fade-out is under way, so the factor is skipped. With 1000 of
        // 2500 ms left it is 0.4.
        if (fadeOutRemaining_ > 0.0)
            g *= static_cast<float>(std::clamp(fadeOutRemaining_ / fadeOutLength_, 0.0, 1.0));
    }
    // Replaces the ambient gain instead of multiplying it. It must come before the source is
    // picked, since it may load a different one for this very block.
    if (transitionRunning_)
        g = transitionFactor(blockMs, musicGain);

    if (scorePlaying()) {
        score_->render(out, frames, sampleRate, g, lowNotesOnly_);
    } else if (decoder_) {
        renderDecoded(out, frames, g);
        applyTripEffect(out, frames, sampleRate);
    } else if (midi_) {
        renderMidi(out, frames, sampleRate, blockMs, g);
        applyTripEffect(out, frames, sampleRate);
    }
}

void MusicPlayer::renderDecoded(int16_t* out, uint32_t frames, float g)
{
    const size_t n = static_cast<size_t>(frames) * 2;
    if (scratch_.size() < n)
        scratch_.resize(n);
    // Zeroed first, so that whatever part of the block the decoder does not reach is silence and
    // not old samples.
    std::fill(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n), int16_t{0});
    uint32_t filled = 0;
    int restarts = 0; // a list of empty files must not spin forever
    while (filled < frames && decoder_) {
        uint32_t got = 0;
        int code = 0;
        const AudioFileStream::Read r = decoder_->read(scratch_.data() + filled * 2, frames - filled, got, code);
        filled += got;
        if (r == AudioFileStream::Read::Ok)
            continue;
        if (r == AudioFileStream::Read::Error) {
            logWarn("music: WAV decode stopped (%d)", code);
            decoder_.reset();
            break;
        }
        // Ambient songs do not loop; their end is handed to the ambient cycle and the rest of the
        // block stays silent.
        if (ambientActive_) {
            ambientSongEndedLocked();
            break;
        }
        if (++restarts > kMaxRestartsPerBlock) {
            decoder_.reset();
            break;
        }
        if (playlistActive_ && !playlist_.empty()) {
            // Wraps from the last item to the first. The next audio file goes on filling this same
            // block; if the next item is MIDI, loading it clears decoder_, which ends the loop,
            // and the sequence starts with the next block.
            playlistIndex_ = (playlistIndex_ + 1) % playlist_.size();
            const std::string& next = playlist_[playlistIndex_];
            if (!loadLocked(next)) {
                logWarn("music: failed to load next playlist item %s", next.c_str());
                decoder_.reset();
            }
            continue;
        }
        // A file that yields nothing is dropped rather than rewound forever.
        if (loop_.load() && decoder_->produced() && decoder_->rewind())
            continue;
        decoder_.reset();
    }
    addBlock(out, scratch_.data(), frames, g);
}

void MusicPlayer::renderMidi(int16_t* out, uint32_t frames, int sampleRate, double blockMs, float g)
{
    // This reference points into midi_, which a load further down may replace, so it must not be
    // used after the end-of-sequence branch.
    const std::vector<MidiMessage>& msgs = *midi_;
    const double end = midiTime_ + blockMs;
    // Every event due by the end of the block is applied before any of it is rendered, so event
    // timing is only as fine as the block length.
    while (cursor_ < msgs.size() && msgs[cursor_].timeMs <= end) {
        handleEvent(msgs[cursor_]);
        ++cursor_;
    }
    midiTime_ += blockMs;
    releaseHangingNotes(midiTime_);

    if (cursor_ >= msgs.size()) {
        if (ambientActive_) {
            ambientSongEndedLocked();
            return;
        }
        bool advanced = false;
        if (playlistActive_ && !playlist_.empty()) {
            playlistIndex_ = (playlistIndex_ + 1) % playlist_.size();
            const std::string& next = playlist_[playlistIndex_];
            advanced = loadLocked(next);
            if (advanced)
                silenceSoundFont();
            else
                logWarn("music: failed to load next playlist item %s", next.c_str());
        }
        // Reached with no playlist, or when its next item failed to load; in both cases the
        // present sequence starts again.
        if (!advanced && loop_.load()) {
            cursor_ = 0;
            midiTime_ = 0.0;
            // Since time returns to 0, the held-note table must be emptied: old start times would
            // lie in the future and reach their limit far too late.
            resetSynth();
            silenceSoundFont();
        }
        // A playlist step to an audio file has removed the sequence; the decoder takes over in the
        // next block.
        if (!midi_)
            return;
    }

    if (synth_) {
        const size_t n = static_cast<size_t>(frames) * 2;
        if (scratch_.size() < n)
            scratch_.resize(n);
        synth_->render(scratch_.data(), frames);
        addBlock(out, scratch_.data(), frames, g);
    } else {
        renderFallback(out, frames, sampleRate, g);
    }
}

} // namespace tevak2
