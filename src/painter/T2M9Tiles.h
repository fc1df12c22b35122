#pragma once

// What the T2M9 block painter and its item icons share: the element colours and the
// element symbols drawn on bricks, geodes, hearts and gadgets.

namespace tevak2 {

struct Painter;

struct ElementColour {
    int r, g, b;
};

// Fire, water, thunder, leaf, moon, sun, shiny, dusk, dawn, ice.
extern const ElementColour elementColors[10];

// The symbol of element e over what the layer holds; any index outside 0..8 draws
// the snowflake of ice.
void elementSymbol(Painter& p, int e, int r, int g, int b);
// Icons 762..866: clears the layer and paints the item's icon; false for other tiles.
bool paintT2M9Icon(Painter& p, int tile);

} // namespace tevak2
