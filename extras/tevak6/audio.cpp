/*
 * Synthesizes music and countdown ticks sample by sample, with no recorded sound. One global
 * engine is shared between the game's calls and the SDL audio callback: mode, song, tick and
 * volume change under the device lock, while the position is atomic so that the song time can be
 * read without it. Each sample is computed from the song and the time alone, then joined by the
 * tick, limited and scaled by the volume. audio_init must succeed first; until then the playback
 * calls do nothing.
 */
#include "audio.h"

#include "songs.h"

#include <math.h>
#include <string.h>

AudioEngine ENGINE;

namespace {

constexpr double TAU = 6.283185307179586;

// Equal-tempered pitch of a note number, single precision; songs use 34 to 84.
struct NoteTable {
    float hz[128];
    NoteTable()
    {
        for (int m = 0; m < 128; ++m) {
            // Note 69 is 440 Hz and twelve steps double it, so note 81 is 880 Hz.
            hz[m] = powf(2.0f, (float)(m - 69) / 12.0f) * 440.0f;
        }
    }
};

float pitch(int m)
{
    // Built once, on the first call. Notes outside the table are computed directly with the same
    // formula.
    static const NoteTable TABLE;
    return m >= 0 && m < 128 ? TABLE.hz[m] : powf(2.0f, (float)(m - 69) / 12.0f) * 440.0f;
}

double frac(double x)
{
    // floor keeps the result in 0 to 1 for negative input too: -0.25 gives 0.75.
    return x - floor(x);
}

double tri(double p)
{
    // Starts at 1, crosses zero at a quarter and reaches -1 at half a cycle.
    return 4.0 * fabs(frac(p) - 0.5) - 1.0;
}

double saw(double p)
{
    return 2.0 * frac(p) - 1.0;
}

double sine(double p)
{
    return sin(TAU * frac(p));
}

// Low 16 bits of the lowbias32 hash, mapped to -1 .. 1.
double noise(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    uint32_t v = (x ^ (x >> 16)) & 0xFFFFu;
    return (double)v / 32767.5 - 1.0;
}

// Takes no lock, so it may run only while no callback can: before the device is opened or after it
// is closed.
void reset_engine()
{
    ENGINE.device = 0;
    ENGINE.rate = 0;
    ENGINE.channels = 0;
    ENGINE.mode = AUDIO_SILENT;
    ENGINE.song = 0;
    ENGINE.volume = 0.0f;
    ENGINE.position.store(0, std::memory_order_release);
    ENGINE.tick_left = 0;
    ENGINE.tick_length = 0;
    ENGINE.tick_pitch = 0.0f;
    ENGINE.open = 0;
}

// Mode, song and position change together, under the device lock.
void set_mode(int mode, int song)
{
    // The callback cannot run while the lock is held, so it never pairs a new song with the old
    // position. Clearing the tick also cuts off one still sounding.
    SDL_LockAudioDevice(ENGINE.device);
    ENGINE.mode = mode;
    ENGINE.song = song;
    ENGINE.tick_left = 0;
    ENGINE.tick_length = 0;
    ENGINE.tick_pitch = 0.0f;
    ENGINE.position.store(0, std::memory_order_release);
    SDL_UnlockAudioDevice(ENGINE.device);
}

}  // namespace

// Keeps no state between samples, so any moment can be computed by itself and the same input gives
// the same sound. `song` must be a valid index; the callers see to that.
float synth_song(int song, uint64_t n, double t)
{
    const SongDef& def = *song_def(song);
    const uint32_t seed = def.seed;
    const uint32_t n32 = (uint32_t)n;
    // Time in beats: at 120 per minute, 1.5 seconds is beat 3.0. The whole part drives the
    // pattern, the fraction the decay within a beat.
    const double c = (double)def.bpm * t / 60.0;
    const double beat_f = floor(c);
    const double fr = c - beat_f;
    const int64_t beat = (int64_t)beat_f;
    static const int R[4] = {0, -3, 5, -5};
    // The root changes every four beats: beat 9 is in bar 2 and adds 5. Adding 4 before the second
    // modulo keeps the index from going negative.
    const int base = 39 + 2 * (song % 4) + R[((beat / 4) % 4 + 4) % 4];
    const int in_bar = (int)((beat % 4 + 4) % 4);

    // Falls from 1 at the start of the beat and shapes both the kick's loudness and its pitch
    // term, from 124 down towards 48.
    double e = exp(-15.0 * fr);
    double g = in_bar == 0 ? 0.78 : in_bar == 2 ? 0.48 : 0.18;
    double kick = sin(TAU * (48.0 + 76.0 * e) * t) * e * g;

    double snare = 0.0;
    if (in_bar == 1 || in_bar == 3) {
        double es = exp(-19.0 * fr);
        // The noise comes from the sample number, not a generator, so it repeats exactly.
        snare = (0.72 * noise(seed ^ n32) + 0.28 * sin(TAU * 181.0 * t)) * es * 0.42;
    }

    const bool busy = song >= 5;
    double hf = frac(c * (busy ? 4.0 : 2.0));
    double hat = noise(seed ^ n32 ^ 0x484154u) * exp(-36.0 * hf) * (busy ? 0.09 : 0.065);

    double pb = (double)pitch(base) * t;
    double bass = (0.55 + 0.45 * exp(-4.0 * fr)) * (0.68 * sine(pb) + 0.32 * tri(pb)) * 0.23;

    double lfo = 0.72 + 0.28 * sin(0.73 * t);
    double pad = lfo * (0.045 * tri((double)pitch(base + 12) * t) + 0.034 * tri((double)pitch(base + 15) * t) +
                        0.038 * tri((double)pitch(base + 19) * t));

    const double c2 = 2.0 * c;
    const double e8_f = floor(c2);
    const double f8 = c2 - e8_f;
    const int64_t e8 = (int64_t)e8_f;
    // Hashes the number of the half-beat to pick one of four chord steps, so the melody seems free
    // but is fixed for each song.
    uint32_t k = seed ^ (uint32_t)((uint64_t)e8 * 0x9E3779B9u);
    k ^= k >> 16;
    k *= 0x7FEB352Du;
    k ^= k >> 15;
    static const int C[4] = {0, 3, 7, 10};
    // Every eight half-beats the lead swaps register and waveform.
    const bool odd_phrase = ((e8 / 8) % 2) != 0;
    const int note = base + (odd_phrase ? 24 : 17) + C[k % 4];
    const double env = exp(-(song >= 6 ? 3.2 : 4.2) * f8);
    const double p = (double)pitch(note) * t;
    double tone;
    double gain;
    if (!odd_phrase) {
        tone = 0.55 * sine(p) + 0.45 * saw(p);
        gain = 0.16;
    } else {
        tone = 0.55 * (frac(p) < 0.43 ? 1.0 : -1.0) + 0.45 * tri(p / 2.0);
        gain = 0.17;
    }
    // Drops one half-beat in eleven to a fifth of its level, so that the line breathes.
    double lead = tone * env * gain * ((e8 + song) % 11 == 0 ? 0.2 : 1.0);

    double mix = kick + snare + hat + bass + pad + lead;
    if (song >= 7) {
        mix += sin(TAU * (song + 31) * t) * (0.025 + 0.018 * sin(0.41 * t));
    }
    return (float)((0.78 + 0.035 * song) * mix);
}

// Like synth_song but with a fixed tempo and no seed; the arpeggio walks its four chord steps in
// order.
float synth_menu(uint64_t n, double t)
{
    const double c = 102.0 * t / 60.0;
    const double beat_f = floor(c);
    const double fr = c - beat_f;
    const int64_t beat = (int64_t)beat_f;
    const double h = frac(2.0 * c);
    static const int M[4] = {45, 41, 48, 43};
    static const int C[4] = {0, 3, 7, 10};
    const int root = M[((beat / 4) % 4 + 4) % 4];
    double kick = sin(TAU * (54.0 + 58.0 * exp(-16.0 * fr)) * t) * exp(-13.0 * fr) * (beat % 2 == 0 ? 0.56 : 0.24);
    double hat = noise((uint32_t)n ^ 0x6D656E75u) * exp(-31.0 * h) * 0.055;
    double bass = sin(TAU * (double)pitch(root) * t) * 0.18;
    double pad = 0.045 * tri((double)pitch(root + 12) * t) + 0.035 * tri((double)pitch(root + 19) * t);
    int step = (int)(((int64_t)floor(2.0 * c)) % 4);
    double arp = tri((double)pitch(root + 24 + C[(step + 4) % 4]) * t) * exp(-3.8 * h) * 0.075;
    return (float)(hat + kick + bass + pad + arp);
}

float audio_sample_for_test(int song, double t)
{
    // A negative song becomes a large unsigned number and is refused, and the negated comparison
    // also refuses NaN.
    if ((unsigned)song >= SONG_COUNT || !(t >= 0.0)) {
        return 0.0f;
    }
    return synth_song(song, (uint64_t)floor(t * (double)AUDIO_RATE), t);
}

void audio_callback(void* userdata, Uint8* stream, int length)
{
    AudioEngine* e = (AudioEngine*)userdata;
    float* out = (float*)stream;
    const int channels = e->channels > 0 ? e->channels : 1;
    // `length` is in bytes: 8192 bytes at four per float and two channels make 1024 frames.
    const int frames = length / 4 / channels;
    const uint64_t start = e->position.load(std::memory_order_relaxed);
    const double rate = e->rate > 0 ? (double)e->rate : (double)AUDIO_RATE;
    for (int i = 0; i < frames; ++i) {
        const uint64_t n = start + (uint64_t)i;
        const double t = (double)n / rate;
        double s = 0.0;
        if (e->mode == AUDIO_SONG) {
            s = synth_song(e->song, n, t);
        } else if (e->mode == AUDIO_MENU) {
            s = synth_menu(n, t);
        }
        if (e->tick_left > 0 && e->tick_length > 0) {
            // Runs from 0 towards 1 over the tick and fades it out in a straight line. Multiplied
            // by the length and divided by the rate, it gives the seconds elapsed.
            double done = 1.0 - (double)e->tick_left / (double)e->tick_length;
            s += 0.38 * (1.0 - done) * sin(TAU * e->tick_pitch * done * e->tick_length / rate);
            e->tick_left -= 1;
        }
        // tanh bends loud sums smoothly, so the output stays within plus or minus the volume.
        const float v = (float)(tanh(0.82 * s) * e->volume);
        for (int ch = 0; ch < channels; ++ch) {
            out[i * channels + ch] = v;
        }
    }
    // Published once per buffer, so readers see the position advance in steps of a whole buffer.
    e->position.store(start + (uint64_t)frames, std::memory_order_release);
}

int audio_init()
{
    reset_engine();
    SDL_AudioSpec want;
    SDL_AudioSpec have;
    memset(&want, 0, sizeof want);
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    want.userdata = &ENGINE;
    // With 0 for allowed changes SDL converts to the requested format itself. The device opens
    // paused, so the fields below can be set without the lock.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        return 0;
    }
    ENGINE.device = device;
    ENGINE.rate = have.freq;
    ENGINE.channels = have.channels;
    ENGINE.volume = 0.8f;
    ENGINE.open = 1;
    return 1;
}

void audio_shutdown()
{
    if (ENGINE.device != 0) {
        // Closing ends the callback, which makes the reset after it possible without a lock.
        SDL_CloseAudioDevice(ENGINE.device);
    }
    reset_engine();
}

void audio_play_menu()
{
    if (!ENGINE.open) {
        return;
    }
    set_mode(AUDIO_MENU, 0);
    SDL_PauseAudioDevice(ENGINE.device, 0);
}

void audio_play_song(int song)
{
    if (!ENGINE.open) {
        return;
    }
    // An unknown song number plays song 0. The mode is set before unpausing so that the first
    // buffer already belongs to the new song.
    set_mode(AUDIO_SONG, (unsigned)song < SONG_COUNT ? song : 0);
    SDL_PauseAudioDevice(ENGINE.device, 0);
}

void audio_stop()
{
    if (!ENGINE.open) {
        return;
    }
    // Unlike audio_pause, this forgets the song and its position.
    set_mode(AUDIO_SILENT, 0);
    SDL_PauseAudioDevice(ENGINE.device, 1);
}

void audio_pause(int paused)
{
    if (!ENGINE.open) {
        return;
    }
    SDL_PauseAudioDevice(ENGINE.device, paused ? 1 : 0);
}

void audio_set_volume(int level)
{
    if (!ENGINE.open) {
        return;
    }
    // Levels 0 to 10 map to 0.0 to 1.0, so the starting volume equals level 8.
    level = level < 0 ? 0 : level > 10 ? 10 : level;
    SDL_LockAudioDevice(ENGINE.device);
    ENGINE.volume = (float)level / 10.0f;
    SDL_UnlockAudioDevice(ENGINE.device);
}

// Gives -1 when no song is playing. The position counts rendered frames, which run ahead of what
// is heard; 0.025 seconds are taken off, and the result stays at 0 until that much has been
// rendered.
double audio_song_time()
{
    if (!ENGINE.open || ENGINE.mode != AUDIO_SONG || ENGINE.rate < 1) {
        return -1.0;
    }
    double t = (double)ENGINE.position.load(std::memory_order_acquire) / (double)ENGINE.rate;
    return t > 0.025 ? t - 0.025 : 0.0;
}

void audio_countdown_tick(int n)
{
    if (!ENGINE.open) {
        return;
    }
    SDL_LockAudioDevice(ENGINE.device);
    // A ninth of a second: 5333 frames at 48000 Hz.
    ENGINE.tick_length = ENGINE.rate / 9;
    ENGINE.tick_left = ENGINE.tick_length;
    ENGINE.tick_pitch = n <= 0 ? 880.0f : n == 1 ? 660.0f : 520.0f;
    SDL_UnlockAudioDevice(ENGINE.device);
    // Also wakes a paused or stopped device so the tick can sound; a paused song resumes with it.
    SDL_PauseAudioDevice(ENGINE.device, 0);
}
