#pragma once

// The stage builders of the demo stage: the Jade technology set, the wildlife
// sets, the chisel showroom, the explosives set and the creature sets (the
// mob gallery, the armed neighbours, a cow family, the lineup). Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

struct Session;

// The winter quest and wildlife village captures of --wildlife: -1 when the
// text names neither, 0 when staged, 5 (its error line printed) when the
// village or its caves are missing.
int stageWildlifeCapture(Session& s);

// The builder that the switches pick over the stage column (sx, sy, sz); false
// when none applies.
bool stageDemoSet(Session& s, int sx, int sy, int sz);

// The preview switches of the chain that come in three places of it: the item
// render before the boss; the wildfire, the bus and the tosko ride after it;
// and after the lube the mode and tuning wheels, the inventory and the machine
// screens.
enum class PreviewPhase { ItemRender, Scenery, Screens };
void stagePreviewSwitches(Session& s, int sx, int sy, int sz, PreviewPhase phase);

// The mob types of a gallery page: six of every mob type from 0 to 156 but 5
// and 25, in order; a page past the end gives the last one.
std::vector<int> galleryPage(int page);
// The last page of the creature gallery; a later page shows this one.
int lastGalleryPage();
// The four armour items of a neighbour's tier, head first: tier t >= 0 the set
// 494 + 4t onwards, -1 an iron helmet and diamond boots, below that none.
std::array<uint16_t, 4> neighbourArmour(int tier);

} // namespace tevak2
