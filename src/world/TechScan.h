#pragma once

// The tech scanner. Declared with no effect until the machines land: no item
// counts as technology yet.

namespace tevak2 {

class TechScan {
public:
    // Takes the item id as an int; false for no item and retired items.
    static bool isTechItem(int item) { return false; }
};

} // namespace tevak2
