/*
 * Turns a track number and a sample position into music, adds short gliding voices on top, and
 * feeds the sum to an SDL audio device. The game side changes the shared ENGINE under the device
 * lock, and audio_callback reads it block by block, calling synth_music and then voice_step for
 * each frame. The sample counter is both the music's position and the clock that audio_music_time
 * reports. audio_init must succeed first: until it sets ready, the calls that set music, volume,
 * pause or voices do nothing. The device opens paused, and a track change or a new voice starts
 * it.
 */
#include "audio.h"

#include <math.h>
#include <string.h>

// Static storage starts it zeroed, so ready is 0 before audio_init. The callback reaches the same
// object through userdata.
AudioEngine ENGINE;

namespace {

// Arguments for one voice_start call. The pitch glides from frequency to frequency * end_ratio
// over duration seconds: the portal row goes from 180 Hz to 180 * 7.5 = 1350 Hz in 0.6 s.
struct EffectDef {
    int waveform;
    float frequency;
    float end_ratio;
    float duration;
    float gain;
};

// The row index is the id given to audio_effect, so rows must keep their order; the first three
// match SOUND_MOVE, SOUND_CONFIRM and SOUND_BACK.
const EffectDef EFFECTS[] = {
    {0, 520.0f, 1.0f, 0.045f, 0.16f},   // menu cursor move
    {1, 720.0f, 1.9f, 0.13f, 0.2f},     // confirm
    {1, 400.0f, 0.55f, 0.11f, 0.18f},   // back
    {2, 180.0f, 7.5f, 0.6f, 0.2f},      // portal
    {3, 90.0f, 0.65f, 0.42f, 0.3f},     // thump
    {1, 196.0f, 0.5f, 1.1f, 0.24f},     // low fall
    {4, 62.0f, 0.55f, 0.34f, 0.34f},    // red flash
    {3, 1400.0f, 0.25f, 0.26f, 0.2f},   // glitch
    {3, 2600.0f, 0.2f, 0.09f, 0.22f},   // white flash
    {3, 240.0f, 0.35f, 0.28f, 0.3f},    // shake
};

constexpr double TAU = 6.283185307179586;

// The result lies in 0 to 1 for negative input too, since floor rounds down: -0.25 gives 0.75.
double frac(double x)
{
    return x - floor(x);
}

// Folds the upper 16 bits onto the lower and scales 0 to 65535 onto -1 to 1, both ends included.
float fold(uint32_t x)
{
    return (float)((double)((x & 0xFFFFu) ^ (x >> 16)) / 32767.5 - 1.0);
}

float voice_hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return fold(x);
}

// Deterministic noise of a sample index, one stream per key.
double noise(uint64_t n, uint32_t key)
{
    uint32_t x = (uint32_t)n;
    x = x ^ (x >> 16);
    x ^= key;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return fold(x);
}

// Equal-tempered frequency of a MIDI note; the tracks only use whole notes, so a table.
double note(int m)
{
    static const struct Notes {
        double hz[128];
        Notes()
        {
            for (int i = 0; i < 128; ++i) {
                hz[i] = 440.0 * pow(2.0, (i - 69.0) / 12.0);
            }
        }
    } NOTES;
    return m >= 0 && m < 128 ? NOTES.hz[m] : 440.0 * pow(2.0, (m - 69.0) / 12.0);
}

// Oscillators with no stored phase: each works from the time t in seconds, so a sample can be
// computed alone and in any order. The triangle is 1 at phase 0, 0 at a quarter and -1 at a half;
// duty is the share of a cycle for which the square is high.
struct Osc {
    double t;
    double phase(double f) const { return frac(f * t); }
    double sine(double f) const { return sin(TAU * phase(f)); }
    double tri(double f) const { return 4.0 * fabs(phase(f) - 0.5) - 1.0; }
    double saw(double f) const { return 2.0 * phase(f) - 1.0; }
    double sq(double f, double duty) const { return phase(f) < duty ? 1.0 : -1.0; }
};

int beat_of(double b)
{
    return (int)floor(b);
}

// Unlike %, this stays in 0 to n - 1 for negative v, so it can index a table: wrap(-1, 4) is 3.
int wrap(int v, int n)
{
    int r = v % n;
    return r < 0 ? r + n : r;
}

// B counts beats at 66 per minute; the root changes every four beats and the step on each beat. On
// beat 5 the root is 45 and the step 7, so the pluck plays note 45 + 7 + 24 = 76.
double track_title(const Osc& o, uint64_t n)
{
    double B = o.t * 66.0 / 60.0;
    int k = beat_of(B);
    static const int ROOTS[] = {45, 45, 43, 40};
    static const int STEPS[] = {0, 7, 12, 16};
    int r = ROOTS[wrap(k / 4, 4)];
    double pluck = o.sine(note(r + STEPS[wrap(k, 4)] + 24)) * exp(-2.6 * frac(B)) * 0.1;
    double pad = (0.045 * o.tri(note(r + 12)) + 0.03 * o.tri(note(r + 19))) * (0.7 + 0.3 * sin(0.4 * o.t));
    double bass = 0.13 * o.sine(note(r - 12));
    return pluck + pad + bass + noise(n, 0x7717) * 0.006;
}

double track_menu(const Osc& o, uint64_t n)
{
    double B = o.t * 88.0 / 60.0;
    int k = beat_of(B);
    static const int ROOTS[] = {41, 45, 43, 38};
    static const int STEPS[] = {0, 3, 7, 5};
    int r = ROOTS[wrap(k / 4, 4)];
    // The arpeggio moves every second beat, and its decay uses frac(B / 2) so that it restarts
    // exactly when the note changes.
    double arp = o.sine(note(r + STEPS[wrap(k / 2, 4)] + 24)) * exp(-1.6 * frac(B / 2.0)) * 0.055;
    double pad = 0.035 * o.tri(note(r + 15)) + 0.028 * o.tri(note(r + 19));
    double bass = (0.6 * o.sine(note(r)) + 0.4 * o.tri(note(r))) * 0.15;
    double hat = noise(n, 0x4854) * exp(-30.0 * frac(2.0 * B)) * 0.03;
    double kick = o.sine(44.0 + 46.0 * exp(-14.0 * frac(B))) * exp(-11.0 * frac(B)) * (wrap(k, 2) ? 0.14 : 0.34);
    return arp + pad + bass + hat + kick;
}

// Runs on 4.4 s cells instead of beats. tau is the time since the cell's bell was struck, and a
// quieter note an octave higher answers after 0.62 s.
double track_bells(const Osc& o, uint64_t n)
{
    int cell = (int)floor(o.t / 4.4);
    double tau = o.t - cell * 4.4;
    static const int ROOTS[] = {60, 63, 58, 60};
    int r = ROOTS[wrap(cell, 4)];
    double s = o.sine(note(r)) * exp(-1.1 * tau) * 0.085;
    if (tau >= 0.62) {
        s += o.sine(note(r + 12)) * exp(-1.7 * (tau - 0.62)) * 0.03;
    }
    return s + 0.045 * o.sine(65.40638732910156) + noise(n, 0x5748) * 0.004;
}

double track_drive(const Osc& o, uint64_t n)
{
    double B = o.t * 132.0 / 60.0;
    int k = beat_of(B);
    static const int ROOTS[] = {40, 45, 38, 43};
    static const int LEAD[] = {0, 7, 12, 10, 12, 7, 3, 0};
    int r = ROOTS[wrap(k / 4, 4)];
    // Four steps a beat, so the eight-step lead spans two beats. At B = 5.5 the root is 45 and the
    // step 22 mod 8 = 6: the bass jumps to 52 and the lead plays 45 + 3 + 24 = 72.
    int step = wrap((int)floor(4.0 * B), 8);
    double s = 0.0;
    if (wrap(k, 4) == 2) {
        s += (0.7 * noise(n, 0x534E) + 0.3 * o.sine(178.0)) * exp(-17.0 * frac(B)) * 0.34;
    }
    s += o.sine(50.0 + 70.0 * exp(-16.0 * frac(B))) * exp(-13.0 * frac(B)) * (wrap(k, 4) == 0 ? 0.62 : 0.26);
    s += noise(n, 0x4148) * exp(-34.0 * frac(4.0 * B)) * 0.05;
    s += o.sq(note(step == 6 ? r + 7 : r), 0.5) * exp(-3.0 * frac(4.0 * B)) * 0.16;
    s += o.saw(note(r + LEAD[step] + 24)) * exp(-4.2 * frac(2.0 * B)) * 0.075;
    return s;
}

double track_pulse(const Osc& o, uint64_t n)
{
    double B = o.t * 104.0 / 60.0;
    int k = beat_of(B);
    // Alternates between 0 and 2 every eight beats, lifting bass, pad and tone together by two
    // semitones.
    int q = 2 * wrap(k / 8, 2);
    double bass = o.sq(note(33 + q), 0.28) * exp(-5.5 * frac(2.0 * B)) * 0.15;
    double pad = 0.035 * o.tri(note(46 + q));
    double hat = noise(n, 0x5443) * exp(-42.0 * frac(4.0 * B)) * 0.045;
    double tone = o.sine(note(57 + q)) * (0.02 + 0.02 * sin(0.6 * o.t)) * (0.5 + 0.5 * frac(B));
    return bass + pad + hat + tone;
}

double track_strum(const Osc& o, uint64_t n)
{
    int cell = (int)floor(o.t / 3.2);
    double tau = o.t - cell * 3.2;
    static const int ROOTS[] = {45, 41, 43, 38};
    int r = ROOTS[wrap(cell, 4)];
    double s = o.sine(note(r + 12)) * exp(-0.9 * tau) * 0.075;
    // The second and third notes enter 0.1 s and 0.2 s after the first. Each decay counts from its
    // own entry, so it begins at full level.
    if (tau >= 0.1) {
        s += o.sine(note(r + 15)) * exp(-0.9 * (tau - 0.1)) * 0.055;
    }
    if (tau >= 0.2) {
        s += o.sine(note(r + 19)) * exp(-0.9 * (tau - 0.2)) * 0.045;
    }
    return s + 0.1 * o.sine(note(r - 12)) + noise(n, 0x5341) * 0.005;
}

double track_walk(const Osc& o, uint64_t n)
{
    double B = o.t * 96.0 / 60.0;
    int k = beat_of(B);
    static const int ROOTS[] = {43, 48, 45, 41};
    // The melody takes eight beats while the root changes every four, so its second half sounds
    // over the next root. On beat 6 that is 48 + 9 = 57.
    static const int MELODY[] = {12, 16, 19, 16, 14, 12, 9, 12};
    int r = ROOTS[wrap(k / 4, 4)];
    double melody = o.sine(note(r + MELODY[wrap(k, 8)])) * exp(-2.1 * frac(B)) * 0.085;
    double f = note(r - 12);
    double bass = (0.7 * o.sine(f) + 0.3 * o.tri(f)) * exp(-2.2 * frac(B)) * 0.16;
    double pad = 0.03 * o.tri(note(r + 16)) + 0.024 * o.tri(note(r + 19));
    double hat = noise(n, 0x5741) * exp(-28.0 * frac(2.0 * B)) * 0.022;
    return melody + bass + pad + hat;
}

double track_ambient(const Osc& o, uint64_t n)
{
    // Two sines 0.9 Hz apart drift in and out of phase, so the drone swells about every 1.1 s.
    double drone = 0.13 * o.sine(41.0) + 0.1 * o.sine(41.9);
    double pulse = 0.16 * o.sine(58.0) * exp(-6.0 * frac(o.t / 2.6));
    double hiss = noise(n, 0x484F) * (0.012 + 0.01 * sin(0.33 * o.t));
    double whine = o.tri(620.0 + 40.0 * sin(0.21 * o.t)) * (0.006 + 0.006 * fabs(sin(0.17 * o.t)));
    return drone + pulse + hiss + whine;
}

double track_credits(const Osc& o, uint64_t n)
{
    double B = o.t * 112.0 / 60.0;
    int k = beat_of(B);
    static const int ROOTS[] = {45, 45, 41, 41, 48, 48, 43, 43};
    static const int MELODY[] = {12, 14, 16, 19, 21, 19, 16, 14};
    // The root index moves every two beats, but the table holds each root twice, so the heard root
    // changes every four.
    int r = ROOTS[wrap(k / 2, 8)];
    double melody = o.sine(note(r + MELODY[wrap(k, 8)])) * exp(-2.0 * frac(B)) * 0.085;
    double bass = o.sq(note(r - 12), 0.45) * exp(-2.4 * frac(B)) * 0.15;
    double kick = o.sine(48.0 + 60.0 * exp(-15.0 * frac(B))) * exp(-12.0 * frac(B)) * 0.44;
    double hat = noise(n, 0x4352) * exp(-30.0 * frac(2.0 * B)) * 0.038;
    double pad = 0.032 * o.tri(note(r + 15)) + 0.026 * o.tri(note(r + 19));
    return melody + bass + kick + hat + pad;
}

float voice_wave(const Voice& v, uint64_t n, double phi)
{
    switch (v.waveform) {
    case 0: return phi < 0.5 ? 1.0f : -1.0f;
    case 1: return (float)(4.0 * fabs(phi - 0.5) - 1.0);
    case 2: return (float)(2.0 * phi - 1.0);
    // Hashed noise at 0.6 plus a pulse at 0.4 stays within -1 to 1. The pitch affects only the
    // pulse, and the seed gives voices sounding together different noise.
    case 3: return 0.6f * voice_hash(v.noise_seed ^ (uint32_t)n) + (phi < 0.35 ? 0.4f : -0.4f);
    default: return (float)sin(TAU * phi);
    }
}

// Per-block state of one voice: its progress p and the exponential glide
// frequency * ratio^p, both stepped one sample at a time, so the mixer does a
// few multiplies per sample instead of a power and two divisions.
struct VoiceRun {
    double p;
    double dp;
    double glide;
    double glide_step;
    double phase_scale;  // frequency / rate
};

// Rebuilt for each block from remaining, so rounding in the stepped values cannot build up over a
// voice's life. voice_start keeps total at 1 or more, which the divisions need.
VoiceRun voice_run(const Voice& v, int rate)
{
    double total = (double)v.total;
    double p = 1.0 - (double)v.remaining / total;
    double ratio = (double)v.end_ratio;
    return VoiceRun{p, 1.0 / total, pow(ratio, p), pow(ratio, 1.0 / total), (double)v.frequency / rate};
}

// One voice's contribution to frame n; advances its phase and life.
float voice_step(Voice& v, VoiceRun& run, uint64_t n)
{
    // The envelope uses the progress from before the step, so a voice's first sample is silent and
    // it starts without a click.
    double p = run.p;
    v.phase += run.phase_scale * run.glide;
    run.glide *= run.glide_step;
    run.p += run.dp;
    double phi = frac(v.phase);
    float wave = voice_wave(v, n, phi);
    // The voice is switched off on its last sample, which still counts; the mixer then skips it
    // for the rest of the block.
    if (--v.remaining <= 0) {
        v.active = 0;
    }
    // The level rises over the first 6% of the life and falls in a straight line to the end. A
    // 1680-sample blip reaches its peak of about 0.94 after some 100 samples.
    double attack = p / 0.06;
    double envelope = (1.0 - p) * (attack < 1.0 ? attack : 1.0);
    return (float)(envelope * wave * v.gain);
}

}  // namespace

// n drives the noise and t the pitches and rhythm, so the two must describe the same moment. Track
// 0 and unknown numbers give silence.
float synth_music(int track, uint64_t n, double t)
{
    Osc o{t};
    switch (track) {
    case 1: return (float)track_title(o, n);
    case 2: return (float)track_menu(o, n);
    case 3: return (float)track_bells(o, n);
    case 4: return (float)track_drive(o, n);
    case 5: return (float)track_pulse(o, n);
    case 6: return (float)track_strum(o, n);
    case 7: return (float)track_walk(o, n);
    case 8: return (float)track_ambient(o, n);
    case 9: return (float)track_credits(o, n);
    default: return 0.0f;
    }
}

float audio_sample_for_test(int track, double t)
{
    if (track < 1 || track > 9 || t < 0.0) {
        return 0.0f;
    }
    return synth_music(track, (uint64_t)(t * 48000.0), t);
}

void audio_callback(void* userdata, Uint8* stream, int length)
{
    AudioEngine* e = (AudioEngine*)userdata;
    memset(stream, 0, (size_t)length);
    int channels = e->channels > 0 ? e->channels : 1;
    // Four bytes per float sample: 8192 bytes of stereo are 1024 frames.
    int frames = length / 4 / channels;
    float* out = (float*)stream;
    uint64_t base = e->samples.load(std::memory_order_relaxed);
    // Filled only for active voices. That is enough because voice_start needs the device lock,
    // which SDL holds during the callback, so no voice can begin in mid-block.
    VoiceRun runs[VOICE_COUNT];
    for (int k = 0; k < VOICE_COUNT; ++k) {
        if (e->voices[k].active) {
            runs[k] = voice_run(e->voices[k], e->rate);
        }
    }
    for (int i = 0; i < frames; ++i) {
        uint64_t n = base + (uint64_t)i;
        float s = synth_music(e->track, n, (double)n / e->rate);
        for (int k = 0; k < VOICE_COUNT; ++k) {
            if (e->voices[k].active) {
                s += voice_step(e->voices[k], runs[k], n);
            }
        }
        // tanh bends loud sums smoothly towards -1 and 1, so many voices at once do not clip hard.
        // Volume is applied afterwards and scales the result without changing its shape.
        float value = tanhf(0.9f * s) * e->volume;
        for (int c = 0; c < channels; ++c) {
            out[i * channels + c] = value;
        }
    }
    // Stored once per block, after mixing; the release pairs with the acquire in audio_music_time.
    e->samples.store(base + (uint64_t)frames, std::memory_order_release);
}

int audio_init()
{
    SDL_AudioSpec want;
    SDL_AudioSpec got;
    SDL_zero(want);
    SDL_zero(got);
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    want.userdata = &ENGINE;
    // With no changes allowed, SDL converts for the hardware itself, so the callback can rely on
    // float samples. The device opens paused, which leaves time to fill the fields below before
    // the first callback.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        return 0;
    }
    ENGINE.device = device;
    ENGINE.rate = got.freq;
    ENGINE.channels = got.channels;
    ENGINE.track = 0;
    ENGINE.volume = 0.8f;
    ENGINE.samples.store(0);
    ENGINE.ready = 1;
    return 1;
}

void audio_shutdown()
{
    if (ENGINE.device) {
        // Closing comes first because it ends the callback; the fields below can then be cleared
        // without the lock.
        SDL_CloseAudioDevice(ENGINE.device);
    }
    ENGINE.device = 0;
    ENGINE.rate = 0;
    ENGINE.channels = 0;
    ENGINE.track = 0;
    ENGINE.volume = 0.0f;
    ENGINE.ready = 0;
    ENGINE.samples.store(0);
    memset(ENGINE.voices, 0, sizeof ENGINE.voices);
    ENGINE.seed = 0;
}

void audio_set_music(int track)
{
    if (!ENGINE.ready) {
        return;
    }
    if (track < 0 || track >= MUSIC_TRACKS) {
        track = 0;
    }
    // Asking for the current track neither restarts it nor resumes a paused device.
    if (track == ENGINE.track) {
        return;
    }
    SDL_LockAudioDevice(ENGINE.device);
    ENGINE.track = track;
    // Reset under the same lock as the track, so the callback never plays the new track from the
    // old position and the music time restarts at 0.
    ENGINE.samples.store(0);
    SDL_UnlockAudioDevice(ENGINE.device);
    SDL_PauseAudioDevice(ENGINE.device, 0);
}

void audio_set_volume(int volume)
{
    if (!ENGINE.ready) {
        return;
    }
    // Clamped to 0 to 10 and then scaled, so 11 gives 1.0 and -3 gives 0.
    int v = volume < 0 ? 0 : volume > 10 ? 10 : volume;
    SDL_LockAudioDevice(ENGINE.device);
    ENGINE.volume = (float)v / 10.0f;
    SDL_UnlockAudioDevice(ENGINE.device);
}

void audio_pause(int paused)
{
    if (ENGINE.ready) {
        SDL_PauseAudioDevice(ENGINE.device, paused ? 1 : 0);
    }
}

// Counts samples mixed, not heard, and moves a block at a time: 1024 samples at 48000 Hz are steps
// of about 21 ms. It stands still while the device is paused.
double audio_music_time()
{
    if (!ENGINE.ready || ENGINE.rate <= 0) {
        return 0.0;
    }
    return (double)ENGINE.samples.load(std::memory_order_acquire) / ENGINE.rate;
}

void voice_start(int waveform, float frequency, float end_ratio, float duration, float gain)
{
    if (!ENGINE.ready) {
        return;
    }
    SDL_LockAudioDevice(ENGINE.device);
    Voice* slot = nullptr;
    for (Voice& v : ENGINE.voices) {
        if (!v.active) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // All busy: replace the one nearest its end (the lowest slot on ties).
        slot = &ENGINE.voices[0];
        for (Voice& v : ENGINE.voices) {
            if (v.remaining < slot->remaining) {
                slot = &v;
            }
        }
    }
    memset(slot, 0, sizeof *slot);
    int32_t samples = (int32_t)((float)ENGINE.rate * duration);
    slot->active = 1;
    // At least one sample, since voice_run divides by total.
    slot->total = slot->remaining = samples < 1 ? 1 : samples;
    slot->frequency = frequency;
    slot->end_ratio = end_ratio;
    slot->gain = gain;
    slot->waveform = waveform;
    // Each start moves the seed on, so repeated noise effects do not sound identical.
    ENGINE.seed += 0x9E3779B9u;
    slot->noise_seed = ENGINE.seed;
    SDL_UnlockAudioDevice(ENGINE.device);
    // Pausing covers the whole device, so a voice started during audio_pause also lets the music
    // run on.
    SDL_PauseAudioDevice(ENGINE.device, 0);
}

void audio_blip(int waveform, float pitch)
{
    // Lasts 35 ms and drops by 6%: a pitch of 440 ends near 414 Hz.
    voice_start(waveform, pitch, 0.94f, 0.035f, 0.16f);
}

void audio_effect(int id)
{
    if (id < 0 || id >= (int)(sizeof EFFECTS / sizeof EFFECTS[0])) {
        return;
    }
    const EffectDef& e = EFFECTS[id];
    voice_start(e.waveform, e.frequency, e.end_ratio, e.duration, e.gain);
}
