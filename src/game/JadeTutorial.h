#pragma once

// The five stages of the Jade factory tutorial (survey, power, cable, drill,
// refine). Declared with no effect until the Jade progression lands: the stage
// never advances.

#include <cstdint>

namespace tevak2 {

class JadeTutorial {
public:
    // What the world, the scan and the inventory have shown so far.
    struct Signals {
        bool survey = false;
        bool power = false;
        bool cable = false;
        bool drill = false;
        bool refine = false;
    };
    // The stage after this one given the signals; 5 once the chain runs.
    static uint8_t advance(uint8_t stage, const Signals&) { return stage; }
};

} // namespace tevak2
