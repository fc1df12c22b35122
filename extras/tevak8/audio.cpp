/*
 * Computes the game's sound sample by sample: a tune that depends only on time, plus one voice of
 * gliding tones for events. audio_update compares the game with the phase, second and bean kept in
 * Audio, starts a tone on a change, then tops up the SDL queue. It needs audio_open first; while
 * dev is 0 it does nothing.
 */
#include "audio.h"

#include <SDL.h>
#include <math.h>
#include <stdio.h>

namespace {

const int MELODY[32] = {72, 76, 79, 76, 74, 77, 81, 77, 76, 79, 84, 79, 74, 71, 67, 71,
                        72, 79, 76, 84, 81, 77, 74, 77, 79, 76, 72, 76, 74, 71, 74, 67};
const int BASS[4] = {48, 53, 57, 55};

constexpr double TWO_PI = 6.283185307179586;

double note_hz(int n)
{
    // Note 69 is 440 Hz and 12 steps double it, so 72 is about 523 Hz.
    return 440.0 * pow(2.0, (n - 69) / 12.0);
}

// Pitches of the tables, computed once.
struct NoteTable {
    double melody[32];
    double bass[4];
    NoteTable()
    {
        for (int i = 0; i < 32; ++i) melody[i] = note_hz(MELODY[i]);
        for (int i = 0; i < 4; ++i) bass[i] = note_hz(BASS[i]);
    }
};

const NoteTable& notes()
{
    static const NoteTable table;
    return table;
}

void sweep_start(Audio& a, float freq, float slope)
{
    // There is one voice, so a new tone cuts off the last. The slope is in Hz per second: 880 with
    // 800 ends near 1080 after its quarter second.
    a.sfxT = 0.25f;
    a.sfxFreq = freq;
    a.sfxSweep = slope;
}

void react_to_phase(Audio& a, const Game& g)
{
    int phase = (int)g.phase;
    if (phase == a.lastPhase) {
        return;
    }
    switch (g.phase) {
    case Phase::Race: sweep_start(a, 880, 800); break;
    case Phase::Winner: sweep_start(a, 1046, 1200); break;
    case Phase::Result:
        if (g.playerQualifiedLast) {
            sweep_start(a, 660, 0);
        } else {
            sweep_start(a, 220, 0);
        }
        break;
    default: break;
    }
    a.lastPhase = phase;
    // Makes react_to_bean only record the bean on this frame, so it is not compared with one from
    // the phase before.
    a.havePrev = false;
}

void react_to_bean(Audio& a, const Game& g)
{
    const Bean* b = game_followed(g);
    if (!b) {
        return;
    }
    if (a.havePrev && !g.paused) {
        const Bean& p = a.prev;
        // Each match restarts the one voice: the last match of a frame is heard.
        if (b->vel.y > 6 && p.vel.y <= 0) sweep_start(a, 400, 1400);
        // A timer that jumps up by more than the margin marks a new event; one that runs down does
        // not.
        if (b->diveT > p.diveT + 0.1f) sweep_start(a, 600, -1600);
        if (b->tumbleT > p.tumbleT + 0.2f || b->bumpCd > p.bumpCd + 0.2f) sweep_start(a, 180, -450);
        if (b->stun > p.stun + 0.2f) sweep_start(a, 300, 500);
        if (b->qualified && !p.qualified) sweep_start(a, 880, 1800);
    }
    a.prev = *b;
    a.havePrev = true;
}

}  // namespace

float music_sample(double t)
{
    const NoteTable& n = notes();
    double b = 2 * t;
    double e = 4 * t;
    // Seconds since the last melody step. At t = 1.3, e is 5.2, so note 5 has sounded for 0.05 s.
    // 32 steps of a quarter second, like 4 bass notes of 2 s, repeat every 8 s.
    double tm = (e - floor(e)) * 0.25;
    double tb = (b - floor(b)) * 0.5;
    double fm = n.melody[(long long)e % 32];
    double melody = (sin(TWO_PI * fm * tm) + 0.25 * sin(3 * TWO_PI * fm * tm)) * fmin(1.0, 180 * tm) * exp(-13 * tm) *
                    0.075;
    double fb = n.bass[((long long)b / 4) % 4];
    double bass = sin(TWO_PI * fb * tb) * exp(-6 * tb) * fmin(1.0, 100 * tb) * 0.07;
    double kick = sin(TWO_PI * ((1 - exp(-35 * tb)) * 1.5 + 52 * tb)) * exp(-28 * tb) * 0.09;
    double hat = sin(TWO_PI * 6701 * tm) * sin(TWO_PI * 8923 * tm) * exp(-95 * tm) * 0.025;
    return (float)(melody + bass + kick + hat);
}

void audio_render_block(Audio& a, float* out, int count)
{
    for (int i = 0; i < count; ++i) {
        float v = music_sample((double)(a.samplePos + (uint64_t)i) / AUDIO_RATE);
        if (a.sfxT > 0) {
            float tau = 0.25f - a.sfxT;
            // The integral of the gliding frequency; multiplying the current frequency by tau
            // would bend the pitch twice as fast.
            float phase = TAU_F * (0.5f * a.sfxSweep * tau * tau + a.sfxFreq * tau);
            v += fminf(1, 160 * tau) * (4 * a.sfxT) * sinf(phase) * 0.18f;
            a.sfxT -= 1.0f / AUDIO_RATE;
        }
        out[i] = v;
    }
    a.samplePos += (uint64_t)count;
}

void audio_open(Audio& a)
{
    a.dev = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "Audio unavailable: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32LSB;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;
    SDL_AudioSpec have;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        fprintf(stderr, "Audio unavailable: %s\n", SDL_GetError());
        return;
    }
    a.dev = dev;
    // SDL opens a device paused.
    SDL_PauseAudioDevice(dev, 0);
}

void audio_close(Audio& a)
{
    if (a.dev != 0) {
        SDL_CloseAudioDevice(a.dev);
    }
    a.dev = 0;
}

void audio_update(Audio& a, const Game& g)
{
    if (a.dev == 0) {
        return;
    }
    react_to_phase(a, g);
    if (g.phase == Phase::Intro) {
        int second = (int)g.phaseT;
        if (second != a.lastSecond) {
            sweep_start(a, 440, 0);
        }
        a.lastSecond = second;
    }
    react_to_bean(a, g);
    // Comes after the reactions, so changes during mute are noted and not played late. Clearing
    // the queue silences what was already waiting.
    if (a.muted || g.paused) {
        SDL_ClearQueuedAudio(a.dev);
        a.sfxT = 0;
        return;
    }
    float block[AUDIO_BLOCK];
    while (SDL_GetQueuedAudioSize(a.dev) < AUDIO_QUEUE_TARGET) {
        audio_render_block(a, block, AUDIO_BLOCK);
        // Without the break a failing queue would never fill and the loop would not end.
        if (SDL_QueueAudio(a.dev, block, sizeof block) != 0) {
            break;
        }
    }
}
