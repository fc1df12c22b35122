/*
 * Plays and draws an on-screen vibraphone of 37 notes. While it is open, instrumentStep turns key
 * presses and clicks into notes, and play() sounds each one and records it in the frame's
 * InstrumentState, from which drawInstrument lights the bar for a moment. Clicking, hovering and
 * drawing share panelOf and barHeight, so the bar on screen is the bar that answers.
 */
#include "session/play/Instrument.h"

#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/MenuCues.h"
#include "render/HudRenderer.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

// Note 0 to 36, in order: the bottom letter row with its sharps, then the top row.
constexpr std::array<int, kInstrumentNotes> kNoteKeys = {
    'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M', ',', 'L', '.', ';', '/', 'Q', '2',
    'W', '3', 'E', 'R', '5', 'T', '6', 'Y', '7', 'U', 'I', '9', 'O', '0', 'P', '[', '=', ']',
};

constexpr float kToneLength = 0.9f;
constexpr float kToneVolume = 0.72f;
// In seconds of the world clock; play() adds it to the current time to get the moment the
// highlight ends.
constexpr double kHighlight = 0.25;

struct Panel {
    float x0, y0, w, pitch;
};

Panel panelOf(float W, float H)
{
    // On a 1280 by 720 HUD, w is 940, x0 is 170, y0 is 225 and pitch is 884 / 37, about 23.9. The
    // 56 is the 28 margin left on both sides of the bars.
    const float w = std::min(W - 72, 940.0f);
    return {(W - w) / 2, H / 2 - 135, w, (w - 56) / static_cast<float>(kInstrumentNotes)};
}

bool sharp(int note)
{
    // Note 0 is a C, so the remainder is the semitone above C; 1, 3, 6, 8 and 10 are the black
    // keys of a piano.
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

float barHeight(int i)
{
    // Higher notes get shorter bars, from 132 at note 0 down to 90.6 at note 36.
    return 132 - 1.15f * static_cast<float>(i);
}

void play(PlayRefs& s, int note)
{
    InstrumentState& st = s.frame.instrument;
    s.audio.playInstrumentTone(instrumentFrequency(note), kToneLength, kToneVolume);
    st.lastNote = note;
    st.highlightUntil = s.world.now + kHighlight;
}

} // namespace

int instrumentNoteForKey(int key)
{
    for (int i = 0; i < kInstrumentNotes; ++i)
        if (kNoteKeys[static_cast<size_t>(i)] == key)
            return i;
    return -1;
}

float instrumentFrequency(int note)
{
    // Equal temperament from middle C: each semitone multiplies by the twelfth root of 2. Note 9
    // gives about 440 Hz, and note 12 doubles the base to about 523 Hz.
    return 261.6256f * std::pow(2.0f, static_cast<float>(note) / 12.0f);
}

int instrumentBarAt(float W, float H, glm::vec2 p)
{
    const Panel panel = panelOf(W, H);
    const float bottom = panel.y0 + 220;
    // Leaves a gap of 2 between bars, where a click hits nothing, but never goes below 5 wide.
    // drawInstrument repeats this sum and the baseline of 220, so change them together.
    const float width = std::max(panel.pitch - 2, 5.0f);
    for (int i = 0; i < kInstrumentNotes; ++i) {
        const float x = panel.x0 + 28 + static_cast<float>(i) * panel.pitch;
        if (p.x >= x && p.x < x + width && p.y >= bottom - barHeight(i) && p.y < bottom)
            return i;
    }
    return -1;
}

const char* instrumentNoteName(int note)
{
    static const char* const kC[] = {"C4", "C5", "C6", "C7"};
    // Only the Cs have names: note 24 gives C6. The range is tested first, so an out-of-range note
    // gives an empty string instead of reading past the table.
    return note >= 0 && note < kInstrumentNotes && note % 12 == 0 ? kC[note / 12] : "";
}

bool instrumentStep(PlayRefs& s)
{
    InstrumentState& st = s.frame.instrument;
    // The result is true on each pass that began with the panel open, including the one in which
    // Escape closes it.
    if (!st.open)
        return false;
    s.input.consumeText();
    if (s.input.keyPressed(kKeyEscape)) {
        st.open = false;
        s.window->setCursorCaptured(true);
        s.cues.playBackCue();
        s.input.consumeKeyEdits();
        return true;
    }
    // Keys pressed in the same pass all sound, as a chord, but the highest note is the one left
    // highlighted.
    for (int i = 0; i < kInstrumentNotes; ++i)
        if (s.input.keyPressed(kNoteKeys[static_cast<size_t>(i)]))
            play(s, i);
    if (s.input.mousePressed(0)) {
        const int bar = instrumentBarAt(s.hud.width, s.hud.height, mouseToHud(s.window, s.input));
        if (bar >= 0)
            play(s, bar);
    }
    s.input.consumeKeyEdits();
    return true;
}

void drawInstrument(HudRenderer& hud, const InstrumentState& st, glm::vec2 pointer, double now)
{
    if (!st.open)
        return;
    const float W = hud.width, H = hud.height;
    const Panel p = panelOf(W, H);
    hud.rect(0, 0, W, H, {0, 0, 0, 0.3f});
    hud.rect(p.x0 - 3, p.y0 - 3, p.w + 6, 276, {0.6f, 0.92f, 0.96f, 0.95f});
    hud.rect(p.x0, p.y0, p.w, 270, {0.035f, 0.038f, 0.048f, 0.97f});
    hud.text(p.x0 + 28, p.y0 + 24, 1.65f, {0.86f, 0.96f, 1, 1}, "VIBRAPHONE");
    hud.text(p.x0 + 28, p.y0 + 55, 0.82f, {0.64f, 0.76f, 0.84f, 1}, "PLAY: Z-M / Q-P ROWS     ESC: CLOSE");
    const int hovered = instrumentBarAt(W, H, pointer);
    const float width = std::max(p.pitch - 2, 5.0f);
    const float bottom = p.y0 + 220;
    for (int i = 0; i < kInstrumentNotes; ++i) {
        const float x = p.x0 + 28 + static_cast<float>(i) * p.pitch;
        glm::vec4 colour = sharp(i) ? (i == hovered ? glm::vec4(0.22f, 0.28f, 0.34f, 1) : glm::vec4(0.1f, 0.12f, 0.15f, 1))
                                    : (i == hovered ? glm::vec4(0.82f, 0.96f, 1, 1) : glm::vec4(0.62f, 0.86f, 0.92f, 1));
        // Checked after the hover colour so that a struck bar shows even under the pointer. The
        // now passed in must run on the same clock as the world time that play() stored.
        if (i == st.lastNote && now < st.highlightUntil)
            colour = {0.98f, 0.74f, 0.22f, 1};
        hud.rect(x, bottom - barHeight(i), width, barHeight(i), colour);
        if (i % 12 == 0)
            hud.text(x, bottom + 12, 0.75f, {0.8f, 0.86f, 0.92f, 1}, instrumentNoteName(i));
    }
}

} // namespace tevak2
