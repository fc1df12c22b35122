#pragma once

// What the loop keeps for drawing its screens: the controller prompt bar and the
// credits page's picture (the page's open flag and the action menu belong to the
// screen input). Main thread only.

#include "session/play/ControllerActions.h"

#include <string>

namespace tevak2 {

struct WorldScreensState {
    PromptBarState promptBar;
    bool creditsPictureShown = false; // its picture was made when it opened
    std::string creditsFont;          // the installed font's name; empty: the built-in fallback
};

} // namespace tevak2
