/*
 * Turns menu events and loading progress into tones for the audio manager, from a fixed table of
 * chimes or a linear pitch formula.
 */
#include "main/MenuTones.h"

#include "audio/AudioManager.h"

namespace tevak2 {

namespace {

struct Note {
    float hz, seconds, volume;
};

// The array has room for three notes; count tells how many are real, so the empty third entry of a
// two-note chime is not played.
struct ChimeNotes {
    Note notes[3];
    int count;
};

// clang-format off
constexpr ChimeNotes kChimes[] = {
    {{{783.99f, 0.18f, 0.08f}, {1174.66f, 0.3f, 0.058f}, {1567.98f, 0.38f, 0.032f}}, 3}, // confirm
    {{{739.99f, 0.2f, 0.066f}, {493.88f, 0.31f, 0.052f}, {}}, 2},                         // back
    {{{659.25f, 0.25f, 0.07f}, {987.77f, 0.4f, 0.052f}, {1318.51f, 0.54f, 0.035f}}, 3},  // title
    {{{587.33f, 0.16f, 0.04f}, {1174.66f, 0.24f, 0.028f}, {}}, 2},                        // move
    {{{293.66f, 0.48f, 0.018f}, {880.0f, 0.62f, 0.013f}, {}}, 2},                          // main menu tick
};
// clang-format on

} // namespace

void playMenuChime(AudioManager& audio, bool capture, MenuChime chime)
{
    if (capture)
        return;
    // The enum value is the row number, so MenuChime and the table must keep the same order and
    // length.
    const ChimeNotes& c = kChimes[static_cast<int>(chime)];
    for (int i = 0; i < c.count; ++i)
        audio.playMenuTone(c.notes[i].hz, c.notes[i].seconds, c.notes[i].volume);
}

void playLoadingStep(AudioManager& audio, bool capture, bool joining, int step)
{
    if (capture)
        return;
    // Each step adds a fixed number of hertz: joining at step 2 gives 523.25 + 130.8 = 654.05 Hz.
    const float hz = joining ? 523.25f + 65.4f * static_cast<float>(step) : 493.88f + 61.7f * static_cast<float>(step);
    audio.playMenuTone(hz, 0.16f, 0.03f);
}

} // namespace tevak2
