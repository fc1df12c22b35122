#pragma once

// Shared by the crafting sources and the screens of src/ui over them: the rule
// tables are written with item resource names and resolved once the item
// table is filled, and whole-inventory counts for walks over the table.

#include "crafting/Crafting.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tevak2::Crafting {

// The item with this resource name; ITEM_NONE (logged) for a name the item
// table lacks. Needs the item table.
ItemId itemByName(std::string_view name);

// What an inventory holds of every item, over the stacks Inventory::count
// reads: one pass over the inventory instead of one per ingredient.
class HeldCounts {
public:
    explicit HeldCounts(const Inventory& inventory);
    int64_t operator[](ItemId id) const { return id < items::Count ? n_[id] : 0; }

private:
    std::array<int64_t, items::Count> n_;
};

// Appends the shipped rows, in table order.
void appendShippedRecipes(std::vector<Recipe>& table);

} // namespace tevak2::Crafting
