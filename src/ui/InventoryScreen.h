#pragma once

// The inventory, container and creative screen. Declared with no effect until
// the inventory screen lands: the hooks are kept and never called.

#include <cstdint>
#include <functional>
#include <string>

namespace tevak2 {

class Inventory;
struct Settings;

class InventoryScreen {
public:
    InventoryScreen(Inventory& inventory, Settings& settings) {}

    void enableBoardPersistence(const std::string& path) {}
    void openConsoleCrafting(bool atCraftingTable) {}

    std::function<void(uint16_t item, int32_t count)> onCrafted;
    std::function<void()> onClose;
};

} // namespace tevak2
