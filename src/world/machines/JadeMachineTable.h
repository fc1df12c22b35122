#pragma once

// The Jade machine table, one row per machine block.

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

enum class JadeMachineKind : uint8_t { None, Processor, Generator, Battery, Multiblock, Other };

struct JadeMachineRow {
    uint16_t id;
    const char* title;
    const char* action;
    JadeMachineKind kind;
    int32_t capacity;
    int32_t rate;
    int8_t inputs;
    int8_t outputs;
    int32_t ticks;
    int32_t elenPerTick;
};

// The row of a machine; for any other id the defaults (kind None).
const JadeMachineRow& jadeMachineRow(BlockId id);

} // namespace tevak2
