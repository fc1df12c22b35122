#include "world/RegionCopies.h"

#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/ChunkMerge.h"
#include "world/ChunkRecord.h"
#include "world/KeptCopies.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

using Records = std::unordered_map<uint16_t, std::vector<uint8_t>>;

struct KeptCopy {
    std::string path;
    struct timespec written {};
    int n = 0;
    std::vector<uint8_t> bytes;
};

ChunkPos chunkAt(int rx, int rz, uint16_t index)
{
    return {rx * 32 + (index & 31), rz * 32 + (index >> 5)};
}

std::unique_ptr<Chunk> terrainAt(const RegionManager::TerrainMaker& terrain, ChunkPos pos)
{
    auto chunk = std::make_unique<Chunk>(pos);
    if (terrain)
        terrain(*chunk);
    return chunk;
}

// The whole copies among those kept beside a live file (paths), in the order
// they were live: by the time they were last written (a kept copy keeps the
// time of the file it was), then by number. A copy already read is not read again.
std::vector<KeptCopy> wholeCopiesOf(const std::string& path, const std::vector<std::string>& paths, KeptCopyImage read)
{
    std::vector<KeptCopy> copies;
    const std::string file = fs::path(path).filename().string();
    for (const std::string& at : paths) {
        KeptCopy copy;
        copy.path = at;
        copy.n = damagedCopyNumber(fs::path(at).filename().string(), file);
        struct stat st {};
        if (copy.n == 0 || ::lstat(copy.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        copy.written = st.st_mtim;
        copy.bytes = at == read.path ? std::move(read.bytes) : RegionManager::readImage(copy.path);
        // A copy kept for damage stays as it is, for whoever can mend it.
        if (!RegionManager::wholeImage(copy.bytes))
            continue;
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
        if (a.written.tv_sec != b.written.tv_sec)
            return a.written.tv_sec < b.written.tv_sec;
        if (a.written.tv_nsec != b.written.tv_nsec)
            return a.written.tv_nsec < b.written.tv_nsec;
        return a.n < b.n;
    });
    return copies;
}

// What putting saves together set aside, per chunk index, with the cells counted.
struct SetAside {
    Records records;
    int cells = 0;
};

void setAsideToo(SetAside& aside, uint16_t index, const Chunk& base, std::vector<uint8_t> record, int cells)
{
    auto it = aside.records.find(index);
    if (it == aside.records.end()) {
        aside.records.emplace(index, std::move(record));
        aside.cells += cells;
        return;
    }
    // A cell set aside twice keeps the later loser, and counts once.
    const int before = cellsApartFrom(base, it->second);
    it->second = mergeChunkSaves(base, it->second, record).record;
    aside.cells += cellsApartFrom(base, it->second) - before;
}

// Puts the later save's records over the earlier ones (into earlier), chunk by
// chunk and, where both hold a chunk, cell by cell: over the terrain, or over
// the records the later save began from (from) where it was made from them.
void putLaterOver(Records& earlier, Records later, int rx, int rz, const RegionManager::TerrainMaker& terrain,
                  SetAside& aside, const Records* from = nullptr)
{
    for (auto& [index, record] : later) {
        auto it = earlier.find(index);
        if (it == earlier.end() || it->second == record) {
            earlier[index] = std::move(record);
            continue;
        }
        const std::unique_ptr<Chunk> ground = terrainAt(terrain, chunkAt(rx, rz, index));
        std::unique_ptr<Chunk> began;
        if (from != nullptr && from->count(index) != 0) {
            began = std::make_unique<Chunk>(chunkAt(rx, rz, index));
            RegionManager::deserializeChunk(*began, from->at(index));
        }
        ChunkMerge merged = mergeChunkSaves(began ? *began : *ground, it->second, record, ground.get());
        it->second = std::move(merged.record);
        if (merged.conflicts > 0)
            setAsideToo(aside, index, *ground, std::move(merged.setAside), merged.conflicts);
    }
}

struct Save {
    Records records;
    bool plain = false; // of the older step
};

// Puts the saves together, oldest first. A save is another build's own work
// over fresh land, as a build that could not read the file before it made
// it, but for one pattern: a file of today's step after a whole copy of the
// older step that follows one of today's step. The build of today's step that
// wrote it had put that copy's records under those of the one before it,
// chunk by chunk, so its cells are put over that, and in a cell the two
// copies changed each its own way what that build showed stands.
Records putSavesTogether(std::vector<Save>& saves, int rx, int rz, const RegionManager::TerrainMaker& terrain,
                         SetAside& aside)
{
    Records together = saves[0].records;
    for (size_t i = 1; i < saves.size(); ++i) {
        const bool cameOver = i + 1 < saves.size() && saves[i].plain && !saves[i - 1].plain && !saves[i + 1].plain;
        if (!cameOver) {
            putLaterOver(together, saves[i].records, rx, rz, terrain, aside);
            continue;
        }
        Records from = saves[i].records;
        for (const auto& [index, record] : saves[i - 1].records)
            from[index] = record;
        Records under = saves[i].records;
        putLaterOver(under, std::move(together), rx, rz, terrain, aside);
        putLaterOver(under, saves[i + 1].records, rx, rz, terrain, aside, &from);
        together = std::move(under);
        ++i;
    }
    return together;
}

void noteSetAside(RegionManager::Region& region, const SetAside& aside, const std::string& path, int rx, int rz,
                  RegionManager::FileNotice& notice)
{
    if (aside.records.empty())
        return;
    for (const auto& [index, record] : aside.records) {
        // A later set-aside of the same chunk in this read keeps the later loser.
        region.setAside[index] = record;
        notice.setAsideChunks.push_back(chunkAt(rx, rz, index));
    }
    std::sort(notice.setAsideChunks.begin(), notice.setAsideChunks.end(),
              [](ChunkPos a, ChunkPos b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    notice.setAsideChunks.erase(std::unique(notice.setAsideChunks.begin(), notice.setAsideChunks.end()),
                                notice.setAsideChunks.end());
    notice.setAsideCells += aside.cells;
    if (region.setAsidePath.empty())
        region.setAsidePath = freeCopyName(path, kSetAsideCopy);
    notice.setAsidePath = region.setAsidePath;
}

} // namespace

std::string freeCopyName(const std::string& path, const char* kind)
{
    struct stat st {};
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string name = keptCopyName(path, kind, n);
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT)
            return name;
    }
    return {};
}

bool takeInKeptCopies(RegionManager::Region& region, const std::string& path, int rx, int rz,
                      const RegionManager::TerrainMaker& terrain, RegionManager::FileNotice& notice,
                      const std::vector<std::string>& kept, KeptCopyImage read)
{
    if (kept.empty())
        return false;
    std::vector<KeptCopy> copies = wholeCopiesOf(path, kept, std::move(read));
    if (copies.empty())
        return false;
    std::vector<Save> saves;
    for (KeptCopy& copy : copies) {
        RegionManager::Region read;
        RegionManager::parseRegionBytes(read, copy.bytes, rx, rz);
        saves.push_back({std::move(read.records), RegionManager::plainImage(copy.bytes)});
        region.taken.push_back(copy.path);
        notice.putTogether.push_back(copy.path);
    }
    // The live file is the last save of all.
    saves.push_back({std::move(region.records), notice.olderStep});
    SetAside aside;
    region.records = putSavesTogether(saves, rx, rz, terrain, aside);
    for (auto it = region.lost.begin(); it != region.lost.end();)
        it = region.records.count(*it) != 0 ? region.lost.erase(it) : std::next(it);
    region.dirty = true;
    noteSetAside(region, aside, path, rx, rz, notice);
    logWarn("region: %s put together with %zu copies kept aside beside it (the first %s): %zu records", path.c_str(),
            copies.size(), copies.front().path.c_str(), region.records.size());
    if (aside.cells > 0)
        logWarn("region: %d cells two saves changed differently are set aside in %s; renamed to %s%s while the "
                "world is closed, it puts them back",
                aside.cells, region.setAsidePath.c_str(), path.c_str(), kBringBackFile);
    return true;
}

void bringBackSetAside(RegionManager::Region& region, const std::string& path, int rx, int rz,
                       const RegionManager::TerrainMaker& terrain, RegionManager::FileNotice& notice)
{
    const std::string from = path + kBringBackFile;
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0)
        return;
    notice.bringBack = from;
    const std::vector<uint8_t> bytes = RegionManager::readImage(from);
    if (!RegionManager::wholeImage(bytes)) {
        logWarn("region: %s is not a whole region file; nothing is brought back from it", from.c_str());
        notice.bringBackRefused = true;
        return;
    }
    RegionManager::Region back;
    RegionManager::parseRegionBytes(back, bytes, rx, rz);
    SetAside displaced;
    for (auto& [index, record] : back.records) {
        const std::unique_ptr<Chunk> base = terrainAt(terrain, chunkAt(rx, rz, index));
        auto it = region.records.find(index);
        const std::vector<uint8_t> current = it != region.records.end() ? it->second : RegionManager::serializeChunk(*base);
        notice.broughtBackCells += cellsApartFrom(*base, record);
        ChunkMerge merged = mergeChunkSaves(*base, current, record);
        region.records[index] = std::move(merged.record);
        region.lost.erase(index);
        if (merged.conflicts > 0)
            setAsideToo(displaced, index, *base, std::move(merged.setAside), merged.conflicts);
    }
    region.dirty = true;
    region.bringBack = from;
    noteSetAside(region, displaced, path, rx, rz, notice);
    logWarn("region: %s: %d cells brought back from %s%s%s", path.c_str(), notice.broughtBackCells, from.c_str(),
            displaced.cells > 0 ? "; the ones they replace are set aside in " : "",
            displaced.cells > 0 ? region.setAsidePath.c_str() : "");
}

} // namespace tevak2
