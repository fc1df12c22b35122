/*
 * Converts a chunk to and from its run-length byte record, and checks whether bytes form such a
 * record. The layout is a version byte, then for each section a presence byte, block runs, a state
 * flag and optional state runs, and in version 3 a counted list of chisel volumes. serializeChunk
 * writes it, deserializeChunk reads it leniently, cutting or dropping what does not fit, and
 * chunkRecordWellFormed accepts only the strict form. The three walk the same fields in the same
 * order, so a change of layout has to reach all of them.
 */
#include "world/ChunkRecord.h"

#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kSectionCells = ChunkSection::VOL;
// The record's volume count is 16 bits wide; a chunk has one more cell than that.
constexpr size_t kMaxChiselVolumes = 0xFFFF;
// Block ids that deserializeChunk turns into SweetPotatoCrop0 with state 1 and 2.
constexpr uint16_t kLegacySweetPotato1 = 71;
constexpr uint16_t kLegacySweetPotato2 = 72;

// Appends maximal runs of one value: u16 length then the value's bytes.
template <typename ValueAt, typename WriteValue>
void writeRuns(ByteWriter& w, ValueAt valueAt, WriteValue writeValue)
{
    // The number of runs is known only after the walk, so a zero holds its place and is patched at
    // the end, low byte first. An offset is kept rather than a pointer because the vector may
    // reallocate while it grows.
    const size_t countAt = w.data.size();
    w.u16(0);
    uint16_t runs = 0;
    int i = 0;
    while (i < kSectionCells) {
        const auto v = valueAt(i);
        int j = i + 1;
        while (j < kSectionCells && valueAt(j) == v)
            ++j;
        w.u16(static_cast<uint16_t>(j - i));
        writeValue(v);
        ++runs;
        i = j;
    }
    w.data[countAt] = static_cast<uint8_t>(runs);
    w.data[countAt + 1] = static_cast<uint8_t>(runs >> 8);
}

// Reads `count` runs into cells [0, 4096) in order: empty runs are skipped and
// a run past the last cell is cut. Runs are consumed even when nothing is left
// to fill, so the reader stays in step with the record.
template <typename ReadValue, typename Fill>
void readRuns(ByteReader& r, unsigned count, ReadValue readValue, Fill fill)
{
    int at = 0;
    // Past the end every run reads as length 0, so stopping there changes nothing.
    for (unsigned k = 0; k < count && r.remaining() > 0; ++k) {
        const int len = r.u16();
        const auto v = readValue();
        if (len == 0 || at >= kSectionCells)
            continue;
        // With 4000 cells filled, a run of 200 is cut to the last 96.
        const int end = std::min(at + len, kSectionCells);
        fill(at, end, v);
        at = end;
    }
}

// Runs of one section as the writer makes them: at least one, none empty,
// covering exactly the section's cells.
bool runsCoverSection(ByteReader& r, bool wideValues)
{
    const unsigned count = r.u16();
    unsigned cells = 0;
    for (unsigned k = 0; k < count && !r.overran; ++k) {
        const unsigned len = r.u16();
        if (wideValues)
            r.u16();
        else
            r.u8();
        // Testing the sum at each run ends the walk as soon as it passes 4096, whatever count the
        // bytes claim. As no run may be empty, at most 4096 runs can be accepted.
        if (len == 0 || (cells += len) > static_cast<unsigned>(kSectionCells))
            return false;
    }
    return !r.overran && count > 0 && cells == static_cast<unsigned>(kSectionCells);
}

} // namespace

namespace {

bool recordWellFormed(ByteReader& r, const uint8_t* bytes, size_t size)
{
    const uint8_t version = r.u8();
    // Version 1, which deserializeChunk would read as blocks without states, is refused because
    // serializeChunk writes only 2 and 3.
    if (version != 2 && version != 3)
        return false;
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const uint8_t present = r.u8();
        if (r.overran || present > 1)
            return false;
        if (present == 0)
            continue;
        if (!runsCoverSection(r, true))
            return false;
        const uint8_t states = r.u8();
        if (r.overran || states > 1 || (states == 1 && !runsCoverSection(r, false)))
            return false;
    }
    if (version == 3) {
        const unsigned count = r.u16();
        for (unsigned k = 0; k < count && !r.overran; ++k) {
            r.u16();
            BitVolume volume;
            // Chisel::decode advances a position of its own, so the reader's is copied out and put
            // back once the volume has decoded.
            size_t pos = r.pos;
            if (r.overran || !Chisel::decode(bytes, size, pos, volume))
                return false;
            r.pos = pos;
        }
    }
    return !r.overran && r.remaining() == 0;
}

} // namespace

bool chunkRecordWellFormed(const uint8_t* bytes, size_t size, size_t* examined)
{
    ByteReader r(bytes, size);
    const bool ok = recordWellFormed(r, bytes, size);
    // The cap makes a record read to its end report size rather than size + 1.
    if (examined != nullptr)
        *examined = std::min(r.pos + 1, size);
    return ok;
}

std::vector<uint8_t> RegionManager::serializeChunk(const Chunk& chunk)
{
    ByteWriter w;
    w.data.reserve(512);
    const Chunk::ChiselMap& chisels = chunk.chisels();
    // Version 3 differs only by the chisel list at the end, so a chunk without chisels stays at
    // version 2.
    w.u8(chisels.empty() ? 2 : 3);

    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = chunk.section(s);
        if (sec.empty()) {
            w.u8(0);
            continue;
        }
        w.u8(1);
        // With neither index array the whole section is one block, so its single run of 4096 cells
        // is written without a walk.
        if (!sec.idx && !sec.wide) {
            w.u16(1);
            w.u16(static_cast<uint16_t>(kSectionCells));
            w.u16(static_cast<uint16_t>(sec.palette[0]));
        } else {
            writeRuns(
                w, [&](int i) { return sec.getIndex(i); }, [&](BlockId id) { w.u16(static_cast<uint16_t>(id)); });
        }
        const uint8_t* states = sec.states.get();
        // States that are all zero are written as absent; the reader then allocates none for the
        // section.
        const bool anyState = states && std::any_of(states, states + kSectionCells, [](uint8_t v) { return v != 0; });
        w.u8(anyState ? 1 : 0);
        if (anyState)
            writeRuns(
                w, [&](int i) { return states[i]; }, [&](uint8_t v) { w.u8(v); });
    }

    if (!chisels.empty()) {
        // Null volumes are left out before the count is written, so the count matches what follows
        // and each key below leads to a volume that can be dereferenced. Sorting makes the bytes
        // independent of the map's iteration order.
        std::vector<uint16_t> keys;
        keys.reserve(chisels.size());
        for (const auto& [key, volume] : chisels)
            if (volume)
                keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        // The count is 16 bits wide and must match the volumes that follow; only a
        // chunk whose every cell is chiseled has more.
        if (keys.size() > kMaxChiselVolumes) {
            logWarn("region: chunk %d,%d has %zu chiseled cells; its record keeps the shapes of the first %zu",
                    chunk.pos().x, chunk.pos().z, keys.size(), kMaxChiselVolumes);
            keys.resize(kMaxChiselVolumes);
        }
        w.u16(static_cast<uint16_t>(keys.size()));
        for (uint16_t key : keys) {
            w.u16(key);
            Chisel::encode(*chisels.at(key), w.data);
        }
    }
    // A member of a local is not moved implicitly on return; without std::move the buffer would be
    // copied.
    return std::move(w.data);
}

void RegionManager::deserializeChunk(Chunk& chunk, const std::vector<uint8_t>& bytes)
{
    ByteReader r(bytes);
    const uint8_t version = r.u8();
    chunk.bumpGeometryRevision();
    chunk.setAuthoritative(true);
    // The record replaces the chunk's content, so shapes from before must not outlive their
    // blocks. Sections are cleared one by one below for the same reason.
    chunk.clearChisels();

    uint16_t raw[kSectionCells];
    uint8_t states[kSectionCells];
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        ChunkSection& sec = chunk.section(s);
        sec.clear();
        // A record that ends early leaves its remaining sections empty.
        if (r.remaining() == 0 || r.u8() == 0)
            continue;

        // Cells that no run reaches stay air.
        std::fill(raw, raw + kSectionCells, static_cast<uint16_t>(BlockId::Air));
        bool haveStates = false;
        // Zeroes the state buffer on first use only. Legacy ids may have set states before the
        // state runs are read, and a second fill would wipe them.
        auto ensureStates = [&] {
            if (!haveStates) {
                std::fill(states, states + kSectionCells, uint8_t{0});
                haveStates = true;
            }
        };

        const unsigned blockRuns = r.u16();
        readRuns(
            r, blockRuns, [&] { return r.u16(); },
            [&](int begin, int end, uint16_t id) {
                uint8_t legacyState = 0;
                if (id == kLegacySweetPotato1 || id == kLegacySweetPotato2) {
                    legacyState = id == kLegacySweetPotato1 ? 1 : 2;
                    id = static_cast<uint16_t>(BlockId::SweetPotatoCrop0);
                } else if (id >= kBlockCount) {
                    // An id this build does not know becomes air rather than an out-of-range
                    // block.
                    id = static_cast<uint16_t>(BlockId::Air);
                }
                std::fill(raw + begin, raw + end, id);
                if (legacyState != 0) {
                    ensureStates();
                    std::fill(states + begin, states + end, legacyState);
                }
            });

        if (version >= 2) {
            // A flag and a run count take three bytes. With fewer left there can be no state runs,
            // so only the flag is consumed, as when a record ends in a section without states.
            if (r.remaining() < 3) {
                r.u8();
            } else if (r.u8() != 0) {
                ensureStates();
                const unsigned stateRuns = r.u16();
                readRuns(
                    r, stateRuns, [&] { return r.u8(); },
                    [&](int begin, int end, uint8_t v) { std::fill(states + begin, states + end, v); });
            }
        }

        sec.setBlocksFromRaw(raw);
        // An all-air section is never written, so it keeps no states either.
        if (haveStates && !sec.empty()) {
            sec.states = std::make_unique<uint8_t[]>(kSectionCells);
            std::memcpy(sec.states.get(), states, sizeof states);
        }
    }

    // Chisels come after the sections because each one is checked against the block already placed
    // in its cell.
    if (version >= 3 && r.remaining() >= 2) {
        const unsigned count = r.u16();
        for (unsigned k = 0; k < count && r.remaining() >= 2; ++k) {
            // The key is read as two bytes: z in the high and x in the low four bits of the first,
            // y in the second. A first byte of 0x5A means x 10, z 5.
            const uint8_t zx = r.u8();
            const uint8_t y = r.u8();
            BitVolume volume;
            size_t pos = r.pos;
            // The length of a volume is known only by decoding it, so after a failure the next one
            // cannot be found. Volumes already stored are kept.
            if (!Chisel::decode(bytes.data(), bytes.size(), pos, volume))
                break;
            r.pos = pos;
            const int x = zx & 15;
            const int z = zx >> 4;
            // A shape is kept only if its cell holds ChiseledBlock and the volume is not empty;
            // otherwise it is dropped and reading goes on.
            if (chunk.getBlock(x, y, z) == BlockId::ChiseledBlock && volume.filled() > 0)
                chunk.putChisel(Chunk::cellKey(x, y, z), std::make_shared<const BitVolume>(std::move(volume)));
        }
    }

    // Runs last, when every section has its final blocks.
    chunk.computeHeightmap();
}

} // namespace tevak2
