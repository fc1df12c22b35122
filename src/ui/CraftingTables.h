#pragma once

// Shared by the crafting sources only: the rule tables are written with item
// resource names and resolved once the item table is filled.

#include "ui/Crafting.h"

#include <string_view>
#include <vector>

namespace tevak2::Crafting {

// The item with this resource name; ITEM_NONE (logged) for a name the item
// table lacks. Needs the item table.
ItemId itemByName(std::string_view name);

// Appends the shipped rows, in table order.
void appendShippedRecipes(std::vector<Recipe>& table);

} // namespace tevak2::Crafting
