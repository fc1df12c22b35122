// Synthesised sound: nine music tracks that are pure functions of time, and up to
// eight short voices for typewriter blips and effects, mixed on SDL's audio thread.
#pragma once

#include <SDL.h>
#include <stdint.h>

#include <atomic>

enum {
    VOICE_COUNT = 8,
    MUSIC_TRACKS = 10,  // 0 silence, 1 to 9
    AUDIO_RATE = 48000,
    SOUND_MOVE = 0,
    SOUND_CONFIRM = 1,
    SOUND_BACK = 2,
};

struct Voice {
    int32_t active;
    int32_t remaining;
    int32_t total;
    float frequency;
    float end_ratio;
    float gain;
    int32_t waveform;  // 0 square, 1 triangle, 2 sawtooth, 3 noise, other sine
    double phase;
    uint32_t noise_seed;
};

// The one audio engine. The audio thread owns the voices and the sample counter
// while the device runs; the game thread changes track, voices and volume only
// under SDL_LockAudioDevice.
struct AudioEngine {
    SDL_AudioDeviceID device;
    int32_t rate;
    int32_t channels;
    int32_t track;
    float volume;
    int32_t ready;
    std::atomic<uint64_t> samples;  // of the current track, written by the audio thread
    Voice voices[VOICE_COUNT];
    uint32_t seed;
};

extern AudioEngine ENGINE;

int audio_init();
void audio_shutdown();
void audio_set_music(int track);
void audio_set_volume(int volume);
void audio_pause(int paused);
double audio_music_time();
void voice_start(int waveform, float frequency, float end_ratio, float duration, float gain);
void audio_blip(int waveform, float pitch);
void audio_effect(int id);

// The device callback: mixes music and voices into float frames.
void audio_callback(void* engine, Uint8* stream, int length);

float synth_music(int track, uint64_t sample_index, double t);
float audio_sample_for_test(int track, double t);
