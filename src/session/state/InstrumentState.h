#pragma once

// The instrument keyboard's record over the world: open, and the note last
// played with its highlight. Main thread only.

namespace tevak2 {

struct InstrumentState {
    bool open = false;
    int lastNote = -1;          // the note last played
    double highlightUntil = 0.0; // its highlight ends
};

inline constexpr int kInstrumentNotes = 37;

} // namespace tevak2
