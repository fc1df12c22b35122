#pragma once

#include "block/BlockId.h"

namespace tevak2 {

class ArkProgression {
public:
    // The gate's frame, seal, passage and sockets: no unforced edit may touch
    // them. The world applies the same test (isArkGateBlock) on its own.
    static bool protectedBlock(BlockId id);
};

} // namespace tevak2
