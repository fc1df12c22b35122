#pragma once

// The five stages of the Jade factory tutorial (survey, power, cable, drill,
// refine): the advance rule and what the HUD shows for each stage. Pure rules;
// the tech scanner's tick fills the signals and stores the stage.

#include "block/ItemIds.h"

#include <cstdint>

namespace tevak2 {

class JadeTutorial {
public:
    // The stages; 5 and above: the chain runs.
    static constexpr uint8_t Survey = 0, Power = 1, Cable = 2, Drill = 3, Refine = 4, Done = 5;
    static constexpr uint8_t kNotStarted = 255;

    // What the world, the scan and the inventory have shown so far, in stage order.
    struct Signals {
        bool survey = false;
        bool power = false;
        bool cable = false;
        bool drill = false;
        bool refine = false;
    };

    // The signal of a stage from Survey to Refine; false for any other.
    static bool stageSatisfied(uint8_t stage, const Signals& s);
    // The first stage from this one on whose signal is clear; Done past Refine.
    // Not started counts as Survey; a later signal never skips an earlier stage.
    static uint8_t advance(uint8_t stage, const Signals& s);
    // Any stage above Refine reads as Done.
    static const char* stageTitle(uint8_t stage);
    static const char* stageGoal(uint8_t stage);
    static ItemId stageIcon(uint8_t stage);
};

} // namespace tevak2
