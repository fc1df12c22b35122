#pragma once

// What the loop keeps for drawing its screens: the controller prompt bar and the
// credits page's picture (the page's open flag and the action menu belong to the
// screen input). Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

enum class GameMode : int32_t;

// The prompt bar's memory: whether a gamepad was active last frame, and since when.
struct PromptBarState {
    bool padActive = false;
    double start = 0.0;
};

// What the bar needs of the game this frame.
struct PromptBarView {
    bool covered = false; // an open screen or overlay, or a hidden HUD
    GameMode mode{};
    bool inVehicle = false; // in a car or on the bus
};

struct WorldScreensState {
    PromptBarState promptBar;
    bool creditsPictureShown = false; // its picture was made when it opened
    std::string creditsFont;          // the installed font's name; empty: the built-in fallback
    uint32_t bookcasePages = 0;       // pages opened at a bookcase, mixed into each page's font seed
};

} // namespace tevak2
