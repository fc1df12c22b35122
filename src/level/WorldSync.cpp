/*
 * Turns a world's seed, genome, containers and graves into one byte buffer and reads such a buffer
 * back. The format has no field tags: reader and writer agree only through the order magic, seed,
 * genome, chunks, containers, graves, so a field added on one side must be added at the same place
 * on the other. One ByteReader is handed from list to list, and each list starts where the one
 * before it stopped. Both lists of stacks use the same item routines.
 */
#include "level/WorldSync.h"

#include "block/ItemIds.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"
#include "world/CagedAnimalBytes.h"

namespace tevak2 {

namespace {

// Two bytes of id, two of count and one for the caged flag: the least an item can take.
constexpr size_t kItemHead = 5;
constexpr size_t kPlaceHead = 14; // x, y, z and the stack count

void readChunks(ByteReader& r, WorldSyncPayload& out)
{
    const uint32_t n = r.remaining() >= 4 ? r.u32() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (r.remaining() < 12)
            return;
        WorldSyncChunk c;
        c.pos.x = r.i32();
        c.pos.z = r.i32();
        const uint32_t len = r.u32();
        // The length comes from the payload, so it is checked before the copy, which would
        // otherwise run past the buffer.
        if (len > r.remaining())
            return;
        c.record.assign(r.data + r.pos, r.data + r.pos + len);
        r.pos += len;
        out.chunks.push_back(std::move(c));
    }
}

void readContainers(ByteReader& r, WorldSyncPayload& out)
{
    const uint32_t n = r.u32();
    for (uint32_t i = 0; i < n && r.remaining() >= kPlaceHead; ++i) {
        WorldSyncContainer c;
        c.x = r.i32();
        c.y = r.i32();
        c.z = r.i32();
        const uint16_t stacks = r.u16();
        for (uint16_t k = 0; k < stacks && r.remaining() >= kItemHead; ++k) {
            const ItemStack s = readSyncItem(r);
            // Stacks beyond the 27 slots are still read, to bring the reader to the next
            // container, and then dropped. A count of 30 stores 27 and skips three.
            if (k < c.slots.size())
                c.slots[k] = s;
        }
        out.containers.push_back(std::move(c));
    }
}

void readGraves(ByteReader& r, WorldSyncPayload& out)
{
    const uint32_t n = r.u32();
    for (uint32_t i = 0; i < n && r.remaining() >= kPlaceHead; ++i) {
        WorldSyncGrave g;
        g.x = r.i32();
        g.y = r.i32();
        g.z = r.i32();
        const uint16_t stacks = r.u16();
        // Bounded by what the remaining bytes could hold: a claimed 65,535 stacks with 50 bytes
        // left reserves room for 10.
        g.slots.reserve(std::min<size_t>(stacks, r.remaining() / kItemHead));
        for (uint16_t k = 0; k < stacks && r.remaining() >= kItemHead; ++k)
            g.slots.push_back(readSyncItem(r));
        // A grave with nothing in it leaves the client's grave there alone.
        if (!g.slots.empty())
            out.graves.push_back(std::move(g));
    }
}

// An id past the item table names nothing this game has: the slot stays empty.
ItemStack knownItemOrEmpty(const ItemStack& s)
{
    return s.id == ITEM_NONE || s.id < items::Count ? s : ItemStack{};
}

} // namespace

void writeSyncItem(ByteWriter& w, const ItemStack& s)
{
    w.u16(s.id);
    w.u16(static_cast<uint16_t>(s.count));
    // An animal follows only for a cage whose type is not 0xFF; every other item ends at its flag
    // byte.
    const bool caged = s.id == items::AnimalCage && s.caged.type != 0xFF;
    w.u8(caged ? 1 : 0);
    if (caged)
        writeCagedAnimal(w, s.caged);
}

ItemStack readSyncItem(ByteReader& r)
{
    ItemStack s;
    if (r.remaining() < kItemHead)
        return s;
    s.id = r.u16();
    s.count = r.u16();
    if (r.remaining() < 1)
        return knownItemOrEmpty(s);
    if (r.u8() == 0 || r.remaining() < 32)
        return knownItemOrEmpty(s);
    // Read whatever the id is, because the flag says the bytes are there and the next item starts
    // after them. Only a cage keeps the result.
    const CagedAnimalData c = readCagedAnimalBytes(r);
    if (s.id == items::AnimalCage)
        s.caged = c;
    return knownItemOrEmpty(s);
}

std::vector<uint8_t> buildWorldSync(uint32_t seed, const std::vector<uint8_t>& genome,
                                    const std::vector<WorldSyncContainer>& containers,
                                    const std::vector<WorldSyncGrave>& graves)
{
    ByteWriter w;
    w.u32(kWorldSyncMagic);
    w.u32(seed);
    w.u32(static_cast<uint32_t>(genome.size()));
    w.data.insert(w.data.end(), genome.begin(), genome.end());
    // The chunk count. It stays in the stream as zero because the reader expects that list before
    // the containers.
    w.u32(0);
    w.u32(static_cast<uint32_t>(containers.size()));
    for (const WorldSyncContainer& c : containers) {
        w.i32(c.x);
        w.i32(c.y);
        w.i32(c.z);
        w.u16(static_cast<uint16_t>(c.slots.size()));
        for (const ItemStack& s : c.slots)
            writeSyncItem(w, s);
    }
    w.u32(static_cast<uint32_t>(graves.size()));
    for (const WorldSyncGrave& g : graves) {
        w.i32(g.x);
        w.i32(g.y);
        w.i32(g.z);
        // The count field holds at most 65,535: never more stacks than it says.
        const size_t n = std::min<size_t>(g.slots.size(), 0xFFFF);
        w.u16(static_cast<uint16_t>(n));
        for (size_t k = 0; k < n; ++k)
            writeSyncItem(w, g.slots[k]);
    }
    // A member of a local is not moved implicitly, so without std::move the whole buffer would be
    // copied.
    return std::move(w.data);
}

WorldSyncPayload readWorldSync(const std::vector<uint8_t>& bytes)
{
    WorldSyncPayload out;
    ByteReader r(bytes);
    if (bytes.size() >= 8 && r.u32() == kWorldSyncMagic) {
        out.hasMagic = true;
        out.seed = r.u32();
        if (r.remaining() >= 4) {
            const uint32_t g = r.u32();
            if (g != 0 && g <= r.remaining()) {
                out.genome.assign(r.data + r.pos, r.data + r.pos + g);
                out.hasGenome = true;
                r.pos += g;
            }
        }
    } else {
        // The magic test may already have used four bytes. Without a magic the payload starts
        // directly with the chunk count, so reading begins again at zero.
        r.pos = 0;
    }
    readChunks(r, out);
    readContainers(r, out);
    readGraves(r, out);
    return out;
}

// The offset makes signed x and z non-negative before masking, which keeps -8,388,608 to 8,388,607
// distinct; values beyond that wrap. For y only 0 to 511 survive. Position (1, 64, -1) gives px
// 0x800001, pz 0x7FFFFF and py 0x40, so the key is 0x00407FFFFF800001.
uint64_t packBlockKey(int32_t x, int32_t y, int32_t z)
{
    const uint64_t px = (static_cast<uint32_t>(x) + 0x800000u) & 0xFFFFFFu;
    const uint64_t pz = (static_cast<uint32_t>(z) + 0x800000u) & 0xFFFFFFu;
    const uint64_t py = static_cast<uint32_t>(y) & 0x1FFu;
    return px | pz << 24 | py << 48;
}

// Takes the offset off x and z again; y has none and comes back as 0 to 511.
void unpackBlockKey(uint64_t key, int32_t& x, int32_t& y, int32_t& z)
{
    x = static_cast<int32_t>(key & 0xFFFFFFu) - 0x800000;
    z = static_cast<int32_t>((key >> 24) & 0xFFFFFFu) - 0x800000;
    y = static_cast<int32_t>((key >> 48) & 0x1FFu);
}

} // namespace tevak2
