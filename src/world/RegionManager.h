#pragma once

#include "world/ChunkPos.h"
#include "world/KeptCopies.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Chunk;

// The chunks of one dimension on disk: one file per 32 x 32 chunk region,
// parsed regions cached in memory, files written whole by a writer thread.
// Lock order: mtx before writeMtx; the writer thread takes only writeMtx.
class RegionManager {
public:
    static constexpr size_t kMaxCachedRegions = 24;

    // The chunk record (see world/ChunkRecord.h). No lock is taken: the caller
    // keeps the chunk from being edited meanwhile.
    static std::vector<uint8_t> serializeChunk(const Chunk& chunk);
    // Replaces the chunk's blocks, states and chisels by the record's; does not
    // mark it dirty. No lock is taken: the caller owns the chunk privately or
    // holds its lock exclusively.
    static void deserializeChunk(Chunk& chunk, const std::vector<uint8_t>& bytes);

    struct Region {
        bool loaded = false; // the file was read, or found missing
        bool dirty = false;  // records changed since the last flush
        bool damaged = false; // its file could not be read whole: keep it aside before it is replaced
        uint64_t lastUse = 0;
        std::unordered_map<uint16_t, std::vector<uint8_t>> records; // chunk index -> chunk record
        // Chunks a damaged file named in entries that could not be read whole,
        // and whether some damaged stretch named none that could be read.
        std::unordered_set<uint16_t> lost;
        bool lostUnnamed = false;
        // Whole copies kept aside whose cells were put into these records: each
        // is removed once the region's file is written.
        std::vector<std::string> taken;
        // Where two saves changed one cell differently, the earlier save's
        // cells (records of the terrain with those cells), written as
        // setAsidePath before the region's file.
        std::unordered_map<uint16_t, std::vector<uint8_t>> setAside;
        std::string setAsidePath;
        // A bring-back file whose cells were put back: removed once the region's file is written.
        std::string bringBack;
    };

    // What the player is told about one region file, once per path.
    struct FileNotice {
        std::string path;
        // Refused as damaged: the chunks it held that could not be read whole,
        // made anew; what the session changes in them is saved.
        std::vector<ChunkPos> lost;
        bool lostUnnamed = false;
        bool damaged = false;
        // Whole copies an older build kept aside, oldest first, whose cells
        // were put together with the file's; the file was of the older step,
        // or missing.
        std::vector<std::string> putTogether;
        bool olderStep = false;
        bool missing = false;
        // Cells two saves changed differently: the later save's stand and the
        // earlier's are set aside in setAsidePath, in these chunks.
        int setAsideCells = 0;
        std::vector<ChunkPos> setAsideChunks;
        std::string setAsidePath;
        // A bring-back file put back (its cells), or refused as not whole.
        std::string bringBack;
        int broughtBackCells = 0;
        bool bringBackRefused = false;
        bool tells() const { return !putTogether.empty() || !bringBack.empty(); }
    };

    // Makes the terrain of a chunk as its generator gives it, before anything
    // changed it: the ground two saves of the chunk are put together over.
    using TerrainMaker = std::function<void(Chunk&)>;

    struct WriteJob {
        std::string path;
        std::vector<uint8_t> bytes; // a whole file image
    };

    explicit RegionManager(std::string folder);
    // Lets the writer drain its queue; regions still dirty in memory are not flushed.
    ~RegionManager();
    RegionManager(const RegionManager&) = delete;
    RegionManager& operator=(const RegionManager&) = delete;

    // Set once, before the first load; without one the ground is air.
    void setTerrainMaker(TerrainMaker maker) { terrain_ = std::move(maker); }

    std::string regionPath(int rx, int rz) const;
    // The whole file when it is a regular file of at most 1 GiB; empty otherwise.
    std::vector<uint8_t> readRegionFile(int rx, int rz) const;
    // Fills the region's records from a file image of either step; false when
    // the file is not whole: cut, a checksum that fails, or bytes after the
    // counted records. In the sealed step every entry whose own checksum holds
    // is kept, wherever the damage lies: the reader steps past a damaged frame
    // to the next whole entry. The plain step keeps the records before damage.
    static bool parseRegionBytes(Region& region, const std::vector<uint8_t>& bytes, int rx, int rz);
    // The whole file image of a region: magic, record count, every record with
    // its checksum, then the checksum of the file.
    static std::vector<uint8_t> regionImage(const Region& region);
    // The image is a whole file of either step, which parseRegionBytes reads
    // without a word. Checked quietly.
    static bool wholeImage(const std::vector<uint8_t>& bytes);
    // The image is of the older, plain step (entries without checksums).
    static bool plainImage(const std::vector<uint8_t>& bytes);
    // The whole regular file at path when it is at most 1 GiB; empty otherwise.
    static std::vector<uint8_t> readImage(const std::string& path);

    // Any thread. True when a record for pos was found and decoded into chunk;
    // otherwise the chunk is left untouched.
    bool loadChunk(ChunkPos pos, Chunk& chunk);
    // Stores the chunk's record in memory; nothing reaches the disk before a flush.
    void saveChunk(const Chunk& chunk);
    // Queues a whole-file image of every dirty region and returns at once.
    void flush();
    // Flushes and waits for the writer, retrying failed writes once; true when none failed.
    bool flushAndWait();
    // The system's reason for the latest write that failed; "" when none has.
    std::string lastWriteFailure();
    // Non-blocking: true once the queue is written; retries failures once per settle.
    bool writesSettled();
    size_t cachedRegions() const;
    // Any thread. The region files read as damaged, put together with kept
    // copies or given cells back, since the last call, each path once for the
    // life of the manager, for whoever can tell the player.
    std::vector<FileNotice> takeFileNotices();

private:
    // The loaded region (rx, rz), created and read from its file when it is not
    // cached; the file is read and parsed with the lock released. mtx held on
    // entry and exit.
    Region& fetchRegion(std::unique_lock<std::mutex>& lock, int rx, int rz, bool& readFile);
    // The region's records from its file, put together with the whole copies
    // kept aside beside it and a bring-back file. Takes no lock.
    Region readRegion(int rx, int rz, FileNotice& notice) const;
    // Keeps the cache at or below kMaxCachedRegions where it can; mtx held.
    void evictColdRegions(int64_t keep);
    void queueFailedWrites();
    void writerLoop();

    std::string folder_;

    mutable std::mutex mtx_;
    std::unordered_map<int64_t, Region> cache_; // guarded by mtx
    uint64_t useTick_ = 0;                      // guarded by mtx
    // Regions whose file some thread is reading without mtx; never evicted
    // meanwhile, so a read that began before a write cannot bring back old bytes.
    std::unordered_map<int64_t, int> pendingReads_; // guarded by mtx
    std::condition_variable readCv_;                // with mtx: a pending read has ended
    std::vector<FileNotice> notices_;               // guarded by mtx
    std::unordered_set<std::string> everNoticed_;   // guarded by mtx
    TerrainMaker terrain_; // set before the first load, then read by any thread
    // The copies kept beside the folder's region files; any thread, its own lock.
    mutable KeptCopies keptCopies_;

    std::thread writer_;

    std::mutex writeMtx_;
    std::condition_variable writeCv_;
    std::deque<WriteJob> writeQueue_;                                   // guarded by writeMtx
    bool stopping_ = false;                                             // guarded by writeMtx
    bool writing_ = false;                                              // guarded by writeMtx
    bool retried_ = false;                                              // guarded by writeMtx
    std::unordered_map<std::string, std::vector<uint8_t>> failedWrites_; // guarded by writeMtx
    std::unordered_map<std::string, int> inFlight_;                     // guarded by writeMtx
    // The damaged files a write replaces, kept aside by the first write of their
    // path that succeeds.
    std::unordered_set<std::string> keepAside_; // guarded by writeMtx
    // Once a region's file is written: the copies its records took in are
    // removed and a bring-back file it put back is removed; not while the
    // set-aside file it needs could not be written, which also holds the write back.
    struct AfterWrite {
        std::vector<std::string> taken;
        std::string bringBack;
        std::string needs;
    };
    std::unordered_map<std::string, AfterWrite> afterWrite_; // guarded by writeMtx
    std::string lastFailure_;                                // guarded by writeMtx
};

} // namespace tevak2
