/*
 * Declares a recipe table and its length, with each row's ingredients packed into one string.
 */
#pragma once

#include "crafting/Crafting.h"

#include <cstddef>

namespace tevak2::craftingfigures {

struct RecipeRow {
    int index;
    const char* out;
    int count;
    Station station;
    const char* in; // "name count name count ..."
};

extern const RecipeRow kRecipeRows[];
extern const size_t kRecipeRowCount;

} // namespace tevak2::craftingfigures
