#pragma once

// The placeholder picture of a tile whose painter has not landed yet: a simple
// picture chosen from the words of the tile's name. Declared with no effect on the
// finished sets; the themed sets' own painters replace it.

namespace tevak2 {

struct Painter;

// Clears the Painter's layer and paints the placeholder picture of its tile.
void paintPlaceholderTile(Painter& p);

} // namespace tevak2
