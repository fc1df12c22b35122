#pragma once

// The copies kept beside a region file and what a read makes of them. A build
// that cannot read a file keeps it aside whole as "<file>.damaged[-N]" and
// saves what it made over the live name; this one puts every such whole copy
// together with the live file, oldest first, cell by cell over the terrain,
// and removes it once the result is written. Where two saves
// changed one cell differently, the later one stands and the earlier one goes
// to "<file>.set-aside[-N]"; the player renames that to "<file>.bring-back" to
// put those cells back in place of the ones that stood, which are set aside
// in their turn.

#include "world/RegionManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

inline constexpr const char* kSetAsideCopy = ".set-aside";
inline constexpr const char* kBringBackFile = ".bring-back";

// A kept copy's path and the bytes a read already took from it.
struct KeptCopyImage {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Puts the whole ones of the copies kept beside path (kept, as the folder
// lists them), oldest first, and then the region's own records (those read
// from the live file, none when it is missing) together into the region,
// filling the notice; false when there is none. The copy at read.path is
// taken as read.bytes rather than read again.
bool takeInKeptCopies(RegionManager::Region& region, const std::string& path, int rx, int rz,
                      const RegionManager::TerrainMaker& terrain, RegionManager::FileNotice& notice,
                      const std::vector<std::string>& kept, KeptCopyImage read = {});

// Puts the cells of "<path>.bring-back" in place of the region's, setting the
// ones they replace aside; a file there that is not whole is left and told.
void bringBackSetAside(RegionManager::Region& region, const std::string& path, int rx, int rz,
                       const RegionManager::TerrainMaker& terrain, RegionManager::FileNotice& notice);

// The first "<path><kind>[-N]" name nothing uses; empty when all are taken.
std::string freeCopyName(const std::string& path, const char* kind);

} // namespace tevak2
