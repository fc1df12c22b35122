#pragma once

// The superflat editors of the new-world form: the layer editor, its block
// chooser and the biome chooser, sharing one panel over the form. While one is
// open it takes the whole input of the pass. Main thread only.

#include "block/BlockId.h"

#include <string>
#include <vector>

namespace tevak2 {

struct ScreenRefs;
struct SuperflatLayer;

struct SuperflatEditorState {
    bool layersOpen = false;
    bool blockOpen = false;
    bool biomeOpen = false;
    int layerScroll = 0; // first visible layer
    int blockScroll = 0; // first visible chooser entry
    int target = 0;      // the layer the block chooser sets
    int biomeScroll = 0; // first visible row of biomes
};

inline constexpr int kMaxSuperflatLayers = 24;
inline constexpr int kVisibleLayers = 7;
inline constexpr int kVisibleBlocks = 30;

// Air, then every block but the corn guard's spawner, in id order.
const std::vector<BlockId>& chooserBlocks();
// The block chooser's offset after wheel steps (3 entries a step).
int scrollBlocks(int offset, int wheelSteps);
// The layer editor's first visible layer after wheel steps.
int scrollLayers(int offset, int wheelSteps, int layerCount);
// The rows of biome buttons that fit a panel of that height, and the first row shown after wheel steps.
int biomeRowsShown(float panelHeight);
int scrollBiomes(int rowOffset, int wheelSteps, int rowsShown);
// A height from the pointer over a slider track: 1..64.
int layerHeightAt(float pointerX, float trackStart, float trackLength);
// Appends a grass layer of height 1 below the cap; false when full.
bool addSuperflatLayer(std::vector<SuperflatLayer>& layers);
// Erases a layer while at least two remain; false otherwise.
bool removeSuperflatLayer(std::vector<SuperflatLayer>& layers, int index);
// The biome's display name in upper case; numbers outside 0..65 read as the nearest.
std::string biomeLabel(int biome);
// A block's registry name with blanks for underscores.
std::string blockLabel(BlockId block);

bool superflatEditorOpen(const SuperflatEditorState& st);
void superflatEditorPage(ScreenRefs& s);

} // namespace tevak2
