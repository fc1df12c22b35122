// Synthesised sound: the menu loop or the current song, computed sample by sample
// from closed formulas, plus the count-in tick. The audio position is the song clock.
#pragma once

#include <SDL.h>
#include <stdint.h>

#include <atomic>

enum {
    AUDIO_RATE = 48000,
    AUDIO_SILENT = 0,
    AUDIO_MENU = 1,
    AUDIO_SONG = 2,
};

// The one engine. The audio thread reads it while the device runs; the main thread
// changes mode, song, volume and tick only under SDL_LockAudioDevice. The position
// is written by the audio thread (release) and read by the main thread (acquire).
struct AudioEngine {
    SDL_AudioDeviceID device;
    int32_t rate;
    int32_t channels;
    int32_t mode;
    int32_t song;
    float volume;
    std::atomic<uint64_t> position;  // frames rendered since the last mode change
    int32_t tick_left;
    int32_t tick_length;
    float tick_pitch;
    int32_t open;
};

extern AudioEngine ENGINE;

int audio_init();
void audio_shutdown();
void audio_play_menu();
void audio_play_song(int song);
void audio_stop();
void audio_pause(int paused);
void audio_set_volume(int level);
// Seconds into the song, -1 when no song is playing.
double audio_song_time();
void audio_countdown_tick(int n);

void audio_callback(void* engine, Uint8* stream, int length);
// One mono sample before the limiter.
float synth_song(int song, uint64_t n, double t);
float synth_menu(uint64_t n, double t);
float audio_sample_for_test(int song, double t);
