#pragma once

// Shared conventions of the block tile painter's family bodies: the hashes and the
// family entry points that paintTile dispatches to. Each family returns true when it
// painted the tile and writes nothing otherwise.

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

bool paintGroundTile(Painter& p, int tile);        // terrain, stone and ores
bool paintCrackFluidTile(Painter& p, int tile);    // crack stages, fluids, glass, portals
bool paintWoodTile(Painter& p, int tile);          // wood, foliage, furniture
bool paintInfernoTile(Painter& p, int tile);       // inferno, second dimension, TNT, spawner
bool paintPlantTile(Painter& p, int tile);         // plants, cactus, torch
bool paintFirstIconTile(Painter& p, int tile);     // the first item icons
bool paintToolArmourTile(Painter& p, int tile);    // tool sprites and armour
bool paintKitIconTile(Painter& p, int tile);       // orbs, fish, meat, buckets, meals
bool paintSpeckledFaceTile(Painter& p, int tile);  // speckled soils, wool, campfire, mounds
bool paintPatternedFaceTile(Painter& p, int tile); // forges, asphalt, hay, rack, palm and jungle wood
bool paintShapedIconTile(Painter& p, int tile);    // powders, rods, strands and blobs
bool paintFigureIconTile(Painter& p, int tile);    // figure icons and crops
bool paintStorageFaceTile(Painter& p, int tile);   // storage blocks, speckled faces, ice, sludge, schist
bool paintHashedIconTile(Painter& p, int tile);    // round icons, portals, corn, ingots
bool paintLatticeFaceTile(Painter& p, int tile);   // speckled, grass-side and lattice faces
bool paintWoodWaterFaceTile(Painter& p, int tile); // vein and sakura wood, kelp, waters, marble, slogan faces
bool paintFramedFaceTile(Painter& p, int tile);    // frames, altars, sign, gate, ball, bucket, battery, coral
bool paintComputedIconTile(Painter& p, int tile);  // stars, mushrooms, shell, lead, pearl, silk, seal, shard
bool paintNoiseBlockTile(Painter& p, int tile);    // altar, fence, stool, bricks, pipe, deposit
bool paintTntVariantTile(Painter& p, int tile);    // the pal family of explosive blocks
bool paintMasonryFaceTile(Painter& p, int tile);   // bricks, bookcase, cloud, cage, ore, pipe, valve
bool paintFurnitureFoodTile(Painter& p, int tile); // furniture faces, fire, garlic crop, food icons
bool paintHandDrawnIconTile(Painter& p, int tile); // power plant, stew, chip, bus, compass, magnet
bool paintStarShardIconTile(Painter& p, int tile);  // minimap, star, ingots, shards, emblems, sandwich
bool paintPixelArtFirstTile(Painter& p, int tile);  // tail, blade, stack, rod, helmet, lens, key
bool paintPixelArtSecondTile(Painter& p, int tile); // compass, charm, loaf, map, relic, vial, ephedra, pill
bool paintFramedPanelTile(Painter& p, int tile);    // the eight framed panels
bool paintScienceGadgetIconTile(Painter& p, int tile); // viewer, balloon, orbs, book, dna, vial, rose gold, slime boots
bool paintSewerFaceTile(Painter& p, int tile);      // vents, pumps, sewer bricks and machines, branded turfs
bool paintSewerIconTile(Painter& p, int tile);      // canisters, sewer fish, raft kits, relics, trophy, key
bool paintFarmStreetIconTile(Painter& p, int tile); // slurry crop, sack, cage, feed, wire, street gear
bool paintSoftbodyGadgetTile(Painter& p, int tile); // tetrominoes, soft ball, teaser wand, gadgets, keepsakes
bool paintArkMachineFaceTile(Painter& p, int tile); // ark frame, passage, sockets, console, ice cream machines
bool paintFloraTile(Painter& p, int tile);         // 1024..1068: templates, ground and masonry

using TilePainterFn = bool (*)(Painter&, int);
// The painter of the family whose row of the family table names the tile. It returns
// false when it left the tile unpainted; then the tile gets the missing picture.
TilePainterFn tileFamilyPainter(int tile);

} // namespace tevak2
