/*
 * Plays a SoundFont through FluidSynth and trims its notes for music. Loading creates the
 * settings, the synthesizer and the font in that order, then sets gain, polyphony and the channel
 * state; from then on note and control calls steer the synthesizer and render pulls the audio out.
 * The program and bank arrays mirror what each channel was told, because the envelope rules are
 * chosen from them. Program and bank changes refresh the channel offsets, while the release cap is
 * applied to voices as they start.
 */
#include "audio/SoundFontSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

namespace tevak2 {
namespace {

constexpr int kMinVoices = 40;
// Voices past this many in the library's list are neither shaped nor released by key. The arrays
// have one zeroed entry more, so the list always ends in a null.
constexpr int kMaxVoiceScan = 512;
// Linear output gain: a General MIDI set then sounds about as loud as the
// built-in synthesizer playing the same notes, with headroom for dense parts.
constexpr float kOutputGain = 0.4f;
// SoundFonts keep percussion in bank 128. Here any nonzero bank also exempts the channel from the
// envelope rules.
constexpr int kDrumBank = 128;

fluid_synth_t* fluidOf(void* p) { return static_cast<fluid_synth_t*>(p); }

// The library reports load failures itself; the music player decides what is logged.
void quietLibraryLog()
{
    // The log functions are global to the process, so setting them once serves every instance.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// Limits for an inclusive range of zero-based programs. Program 81 matches the row 80 to 87: its
// release is cut to 0.28 s, its sustain stays and it plays 5 dB quieter.
struct EnvelopeRule {
    int firstProgram;
    int lastProgram;
    float maxRelease;    // seconds
    float maxSustain;    // level 0..1; 1 leaves it alone
    float extraAttenDb;
};

// The first matching row applies; the last row catches every other program.
const EnvelopeRule kEnvelopeRules[] = {
    {8, 15, 0.38f, 1.0f, 0.0f},   // chromatic percussion
    {46, 47, 0.45f, 1.0f, 0.0f},  // harp, timpani
    {80, 87, 0.28f, 1.0f, 5.0f},  // synth leads
    {88, 103, 0.42f, 0.55f, 6.0f}, // pads and synth effects
    {48, 55, 0.55f, 1.0f, 0.0f},  // ensembles
    {0, 127, 1.1f, 1.0f, 0.0f},
};
static_assert(std::size(kEnvelopeRules) == 6);

const EnvelopeRule& ruleFor(int program)
{
    for (const EnvelopeRule& r : kEnvelopeRules) {
        if (program >= r.firstProgram && program <= r.lastProgram)
            return r;
    }
    // Reached only for a program outside 0 to 127, which the mask in setProgram keeps out.
    return kEnvelopeRules[std::size(kEnvelopeRules) - 1];
}

// SoundFont envelope times are logarithmic: 1 s is 0, 0.5 s is -1200 and 0.28 s is about -2204.
// The argument must be above zero.
float secondsToTimecents(float s) { return 1200.0f * std::log2(s); }
// Tenths of a decibel below full level: 1 gives 0 and 0.55 gives about 52, or 5.2 dB.
float levelToCentibels(float level) { return -200.0f * std::log10(level); }

} // namespace

std::unique_ptr<SoundFontSynth> SoundFontSynth::load(const std::string& path, int sampleRate)
{
    // Comes before the file check so that the check is silent too.
    quietLibraryLog();
    // Only SoundFont 2 files: other instrument formats go through loaders that report on their own.
    if (!fluid_is_soundfont(path.c_str()))
        return nullptr;
    // From here on an early return destroys this object, whose destructor frees whatever has been
    // stored so far. That is why each pointer is stored as soon as it is known to be valid.
    std::unique_ptr<SoundFontSynth> s(new SoundFontSynth());
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return nullptr;
    s->settings_ = settings;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate > 0 ? sampleRate : 44100);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth)
        return nullptr;
    s->synth_ = synth;
    // The last argument resets the presets, so that the channels take their instruments from the
    // font just loaded.
    if (fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    s->prepareMusicSoundFont(sampleRate);
    return s;
}

SoundFontSynth::~SoundFontSynth()
{
    // The synthesizer goes first because it uses the settings for as long as it lives.
    if (synth_)
        delete_fluid_synth(fluidOf(synth_));
    if (settings_)
        delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

void SoundFontSynth::prepareMusicSoundFont(int sampleRate)
{
    (void)sampleRate; // fixed when the synthesizer was made
    fluid_synth_set_gain(fluidOf(synth_), kOutputGain);
    // Raises a low polyphony to the minimum and keeps a higher one.
    const int voices = std::max(fluid_synth_get_polyphony(fluidOf(synth_)), kMinVoices);
    fluid_synth_set_polyphony(fluidOf(synth_), voices);
    program_.fill(0);
    bank_.fill(0);
    // Channel 9, counted from zero, is the General MIDI drum channel.
    bank_[9] = kDrumBank;
    for (int ch = 0; ch < 16; ++ch)
        shapeChannel(ch);
    // Room for 4096 stereo frames, so that renders up to that size do not allocate.
    scratch_.reserve(4096 * 2);
}

// One key can start several voices that share an id. The first pass finds the newest id among the
// key's voices and the second shapes only those, so older notes still ringing on the key keep
// their envelopes.
void SoundFontSynth::shapeNewVoices(int channel, int key)
{
    if (bank_[static_cast<size_t>(channel)] != 0)
        return;
    const EnvelopeRule& rule = ruleFor(program_[static_cast<size_t>(channel)]);
    fluid_voice_t* voices[kMaxVoiceScan + 1] = {};
    fluid_synth_get_voicelist(fluidOf(synth_), voices, kMaxVoiceScan, -1);
    // The voices of the note just started carry the newest id of their key.
    unsigned newest = 0;
    for (int i = 0; i < kMaxVoiceScan && voices[i]; ++i) {
        fluid_voice_t* v = voices[i];
        if (fluid_voice_get_channel(v) == channel && fluid_voice_get_key(v) == key && fluid_voice_is_on(v))
            newest = std::max(newest, fluid_voice_get_id(v));
    }
    const float releaseCap = secondsToTimecents(rule.maxRelease);
    for (int i = 0; i < kMaxVoiceScan && voices[i]; ++i) {
        fluid_voice_t* v = voices[i];
        if (fluid_voice_get_channel(v) != channel || fluid_voice_get_key(v) != key ||
            fluid_voice_get_id(v) != newest)
            continue;
        // Only lowers the value, so a font's own shorter release survives. The update call is
        // needed for the new value to reach a voice that is already running.
        if (fluid_voice_gen_get(v, GEN_VOLENVRELEASE) > releaseCap) {
            fluid_voice_gen_set(v, GEN_VOLENVRELEASE, releaseCap);
            fluid_voice_update_param(v, GEN_VOLENVRELEASE);
        }
    }
}

void SoundFontSynth::shapeChannel(int channel)
{
    const auto ch = static_cast<size_t>(channel);
    float attenuation = 0.0f;
    float sustain = 0.0f;
    if (bank_[ch] == 0) {
        const EnvelopeRule& rule = ruleFor(program_[ch]);
        attenuation = rule.extraAttenDb * 10.0f;
        // Most sustains of these programs are full level, so lowering them all by
        // the cap's amount keeps each at or under it.
        if (rule.maxSustain < 1.0f)
            sustain = levelToCentibels(rule.maxSustain);
    }
    // Both offsets are written even when they are zero, which clears what an earlier program left
    // behind, such as the 50 centibels of a lead.
    fluid_synth_set_gen(fluidOf(synth_), channel, GEN_ATTENUATION, attenuation);
    fluid_synth_set_gen(fluidOf(synth_), channel, GEN_VOLENVSUSTAIN, sustain);
}

void SoundFontSynth::noteOn(int channel, int key, float velocity)
{
    if (channel < 0 || channel > 15)
        return;
    // At least 1, since a MIDI note-on with velocity 0 means note off. A velocity of 0.5 becomes
    // 64.
    const int vel = std::clamp(static_cast<int>(std::lround(velocity * 127.0f)), 1, 127);
    if (fluid_synth_noteon(fluidOf(synth_), channel, key & 0x7F, vel) == FLUID_OK)
        shapeNewVoices(channel, key & 0x7F);
}

void SoundFontSynth::noteOff(int channel, int key)
{
    if (channel >= 0 && channel <= 15)
        fluid_synth_noteoff(fluidOf(synth_), channel, key & 0x7F);
}

// Searches the voice list itself; a channel or key that no voice has simply matches nothing.
void SoundFontSynth::releaseKey(int channel, int key)
{
    fluid_voice_t* voices[kMaxVoiceScan + 1] = {};
    fluid_synth_get_voicelist(fluidOf(synth_), voices, kMaxVoiceScan, -1);
    for (int i = 0; i < kMaxVoiceScan && voices[i]; ++i) {
        fluid_voice_t* v = voices[i];
        if (fluid_voice_get_channel(v) == channel && fluid_voice_get_key(v) == key && fluid_voice_is_on(v))
            fluid_synth_stop(fluidOf(synth_), fluid_voice_get_id(v));
    }
}

void SoundFontSynth::control(int channel, int controller, int value)
{
    if (channel < 0 || channel > 15)
        return;
    fluid_synth_cc(fluidOf(synth_), channel, controller & 0x7F, value & 0x7F);
    // Controller 0 is the MIDI bank select. A nonzero bank ends the shaping and bank 0 restores
    // it, while channel 9 keeps its drum mark.
    if (controller == 0 && channel != 9) {
        bank_[static_cast<size_t>(channel)] = value & 0x7F;
        shapeChannel(channel);
    }
}

void SoundFontSynth::setProgram(int channel, int program, bool drums)
{
    if (channel < 0 || channel > 15)
        return;
    program_[static_cast<size_t>(channel)] = program & 0x7F;
    // Without the flag the channel keeps the bank recorded earlier.
    if (drums)
        bank_[static_cast<size_t>(channel)] = kDrumBank;
    fluid_synth_program_change(fluidOf(synth_), channel, program & 0x7F);
    shapeChannel(channel);
}

void SoundFontSynth::pitchWheel(int channel, int value)
{
    // The wheel has 14 bits, with its centre at 8192.
    if (channel >= 0 && channel <= 15)
        fluid_synth_pitch_bend(fluidOf(synth_), channel, std::clamp(value, 0, 16383));
}

void SoundFontSynth::noteOffAll()
{
    fluid_synth_all_notes_off(fluidOf(synth_), -1);
}

void SoundFontSynth::render(int16_t* out, uint32_t frames)
{
    const size_t n = static_cast<size_t>(frames) * 2;
    if (scratch_.size() < n)
        scratch_.resize(n);
    float* buf = scratch_.data();
    // Left and right go to the same buffer at offsets 0 and 1 with a stride of 2, which
    // interleaves them.
    fluid_synth_write_float(fluidOf(synth_), static_cast<int>(frames), buf, 0, 2, buf, 1, 2);
    // Clamped before the cast, so a peak of 1.2 becomes 32767 and does not wrap.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp(buf[i] * 32767.0f, -32767.0f, 32767.0f));
}

} // namespace tevak2
