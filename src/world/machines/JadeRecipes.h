#pragma once

// The recipe a Jade processor runs this tick, built fresh from its inputs, its
// surroundings and its order, and the slot operations that test and carry it out.

#include "block/ItemRegistry.h"
#include "world/machines/JadeMachines.h"

#include <array>

namespace tevak2 {

struct JadeMachines::Recipe {
    struct Input {
        ItemId item = ITEM_NONE;
        int32_t count = 0;
        bool consume = true;
    };
    struct Output {
        ItemId item = ITEM_NONE;
        int32_t count = 0;
    };
    std::array<Input, 10> inputs{};
    std::array<Output, 8> outputs{};
    int inputCount = 0;
    int outputCount = 0;
    int ticks = 100;
    int elenPerTick = 0;
    bool valid = false;

    void addInput(ItemId item, int32_t count, bool consume = true)
    {
        if (inputCount < 10)
            inputs[static_cast<size_t>(inputCount++)] = {item, count, consume};
    }
    void addOutput(ItemId item, int32_t count)
    {
        if (outputCount < 8)
            outputs[static_cast<size_t>(outputCount++)] = {item, count};
    }
};

} // namespace tevak2
