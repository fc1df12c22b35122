#pragma once

// The recipe tables. Declared with no effect until crafting lands.

namespace tevak2 {

struct Crafting {
    static void init() {}
};

} // namespace tevak2
