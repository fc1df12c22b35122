#pragma once

// The game-mode guide cards: one per game mode with its title, tagline and
// control rows, read by the guide overlay, the mode wheel and the self-checks.

#include <cstdint>

namespace tevak2 {

enum class GameMode : int32_t;

struct ModeGuideRow {
    const char* control; // "" for a note without a key
    const char* text;
};

struct ModeGuideCard {
    const char* title;
    const char* tagline;
    ModeGuideRow rows[7];
    int rowCount;
};

// Any value outside the ten modes gives the "UNKNOWN" card with no tagline.
const ModeGuideCard& modeGuide(GameMode mode);

} // namespace tevak2
