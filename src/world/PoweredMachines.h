#pragma once

// The elen-powered machines. Declared with no effect until the machines land:
// the refinery makes nothing yet.

#include "block/ItemIds.h"

namespace tevak2 {

class PoweredMachines {
public:
    // What the refinery makes of one item, and how many; none and 0 for the rest.
    static ItemId refineryResult(ItemId item) { return ITEM_NONE; }
    static int refineryResultCount(ItemId item) { return 0; }
};

} // namespace tevak2
