#pragma once

// Shared conventions of the block tile painter's family bodies: the hashes and the
// family entry points that paintTile dispatches to. Each family returns true when it
// painted the tile and writes nothing otherwise.

#include "block/Tile.h"
#include "painter/Painter.h"

#include <cstddef>
#include <cstdint>

namespace tevak2 {

// cellHash under the tile painter's name.
inline uint32_t pixelHash(int x, int y, int seed)
{
    return cellHash(x, y, seed);
}

// A signed offset from -amplitude to +amplitude.
inline int tileNoise(int x, int y, int seed, int amplitude)
{
    return static_cast<int>(pixelHash(x, y, seed) % static_cast<uint32_t>(2 * amplitude + 1)) - amplitude;
}

// The hash of a counter: speckle rounds, per-column and per-pixel choices.
inline uint32_t seqHash(uint32_t start, uint32_t step, uint32_t i)
{
    return mix32(start + i * step);
}

// Paints every template character that an ink names over what the layer holds; other
// characters keep the pixel.
void overlayTemplate(Painter& p, const char* const rows[16], const Ink* inks, int inkCount);
// One colour of a fixed pixel figure, with its own alpha.
struct FigureInk {
    char symbol;
    int r, g, b, a;
};

// Paints every figure character that an ink names; others keep the pixel. With clearFirst
// the layer is cleared before, so unnamed characters end transparent.
void drawFigure(Painter& p, const char* const rows[16], const FigureInk* inks, size_t inkCount, bool clearFirst);

template <size_t N>
inline void paintFigure(Painter& p, const char* const (&rows)[16], const FigureInk (&inks)[N])
{
    drawFigure(p, rows, inks, N, true);
}

template <size_t N>
inline void overlayFigure(Painter& p, const char* const (&rows)[16], const FigureInk (&inks)[N])
{
    drawFigure(p, rows, inks, N, false);
}

// A filled rectangle, both corners included.
void fillRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b);

bool paintGroundTile(Painter& p, Tile tile);        // terrain, stone and ores
bool paintCrackFluidTile(Painter& p, Tile tile);    // crack stages, fluids, glass, portals
bool paintWoodTile(Painter& p, Tile tile);          // wood, foliage, furniture
bool paintInfernoTile(Painter& p, Tile tile);       // inferno, second dimension, TNT, spawner
bool paintPlantTile(Painter& p, Tile tile);         // plants, cactus, torch
bool paintFirstIconTile(Painter& p, Tile tile);     // the first item icons
bool paintToolArmourTile(Painter& p, Tile tile);    // tool sprites and armour
bool paintKitIconTile(Painter& p, Tile tile);       // orbs, fish, meat, buckets, meals
bool paintSpeckledFaceTile(Painter& p, Tile tile);  // speckled soils, wool, campfire, mounds
bool paintPatternedFaceTile(Painter& p, Tile tile); // forges, asphalt, hay, rack, palm and jungle wood
bool paintShapedIconTile(Painter& p, Tile tile);    // powders, rods, strands and blobs
bool paintFigureIconTile(Painter& p, Tile tile);    // figure icons and crops
bool paintStorageFaceTile(Painter& p, Tile tile);   // storage blocks, speckled faces, ice, sludge, schist
bool paintHashedIconTile(Painter& p, Tile tile);    // round icons, portals, corn, ingots
bool paintLatticeFaceTile(Painter& p, Tile tile);   // speckled, grass-side and lattice faces
bool paintWoodWaterFaceTile(Painter& p, Tile tile); // vein and sakura wood, kelp, waters, marble, slogan faces
bool paintFramedFaceTile(Painter& p, Tile tile);    // frames, altars, sign, gate, ball, bucket, battery, coral
bool paintComputedIconTile(Painter& p, Tile tile);  // stars, mushrooms, shell, lead, pearl, silk, seal, shard
bool paintNoiseBlockTile(Painter& p, Tile tile);    // altar, fence, stool, bricks, pipe, deposit
bool paintTntVariantTile(Painter& p, Tile tile);    // the pal family of explosive blocks
bool paintMasonryFaceTile(Painter& p, Tile tile);   // bricks, bookcase, cloud, cage, ore, pipe, valve
bool paintFurnitureFoodTile(Painter& p, Tile tile); // furniture faces, fire, garlic crop, food icons
bool paintHandDrawnIconTile(Painter& p, Tile tile); // power plant, stew, chip, bus, compass, magnet
bool paintStarShardIconTile(Painter& p, Tile tile);  // minimap, star, ingots, shards, emblems, sandwich
bool paintPixelArtFirstTile(Painter& p, Tile tile);  // tail, blade, stack, rod, helmet, lens, key
bool paintPixelArtSecondTile(Painter& p, Tile tile); // compass, charm, loaf, map, relic, vial, ephedra, pill
bool paintFramedPanelTile(Painter& p, Tile tile);    // the eight framed panels
bool paintScienceGadgetIconTile(Painter& p, Tile tile); // viewer, balloon, orbs, book, dna, vial, rose gold, boots
bool paintSewerFaceTile(Painter& p, Tile tile);      // vents, pumps, sewer bricks and machines, branded turfs
bool paintSewerIconTile(Painter& p, Tile tile);      // canisters, sewer fish, raft kits, relics, trophy, key
bool paintFarmStreetIconTile(Painter& p, Tile tile); // slurry crop, sack, cage, feed, wire, street gear
bool paintSoftbodyGadgetTile(Painter& p, Tile tile); // tetrominoes, soft ball, teaser wand, gadgets, keepsakes
bool paintArkMachineFaceTile(Painter& p, Tile tile); // ark frame, passage, sockets, console, ice cream machines
bool paintFloraTile(Painter& p, Tile tile);         // 1024..1068: templates, ground and masonry

using TilePainterFn = bool (*)(Painter&, Tile);
// The painter of the family whose row of the family table names the tile. It returns
// false when it left the tile unpainted; then the tile gets the missing picture.
TilePainterFn tileFamilyPainter(int tile);

} // namespace tevak2
