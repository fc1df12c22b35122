#pragma once

namespace tevak2 {

// The self-checks of the inventory screen; a friend of the screen, so that
// fixtures can reach its state.
class InventoryScreenTestAccess {
public:
    static void emptyBackpackDrop();
    static void creativeDragging();
    static void reachablePanes();
    static void equipmentPane();
    static void searchFocus();
    static void consoleCrafting();
    static void padFocus();
    static void noteBoard();
    static void machineLayout();
    static void machineShiftClick();
    static void tooltipText();
    static void containerTransfers();
};

} // namespace tevak2
