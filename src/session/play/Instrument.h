#pragma once

// The instrument keyboard (the vibraphone): 37 bars from middle C, played with
// two rows of letter keys or by clicking the drawn bars. Main thread only.

#include "session/state/InstrumentState.h"

#include <glm/vec2.hpp>

namespace tevak2 {

class HudRenderer;
struct PlayRefs;

// The note a key plays, or -1.
int instrumentNoteForKey(int key);
// Note i sounds at middle C raised by i semitones.
float instrumentFrequency(int note);
// The bar under the pointer on a W x H HUD, or -1.
int instrumentBarAt(float W, float H, glm::vec2 pointer);
// "C4".."C7" under the C bars, else empty.
const char* instrumentNoteName(int note);

// The pass's input while the keyboard is open; true when it took it.
bool instrumentStep(PlayRefs& s);
void drawInstrument(HudRenderer& hud, const InstrumentState& state, glm::vec2 pointer, double now);

} // namespace tevak2
