/*
 * Stores portal openings as variable-length binary records and checks them when reading back. The
 * arsenal functions run the record functions over the openings in array order. No count or tag
 * precedes the records, so writer and reader must agree on that order and on the order of the
 * fields.
 */
#include "game/portalguns/PortalArsenal.h"

#include "world/ByteIO.h"

namespace tevak2 {

namespace {

// 1 flag + 4 dim + 4 address + 48 for four vectors + 24 for two cells + 1 count + 4 anchor + 12
// offset; support cells come on top.
constexpr size_t kOpenRecordBytes = 98;

void writeArsenalVec3(ByteWriter& w, const glm::vec3& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

void writeArsenalCell(ByteWriter& w, const glm::ivec3& c)
{
    w.i32(c.x);
    w.i32(c.y);
    w.i32(c.z);
}

glm::vec3 readArsenalVec3(ByteReader& r)
{
    const float x = r.f32();
    const float y = r.f32();
    return {x, y, r.f32()};
}

glm::ivec3 readArsenalCell(ByteReader& r)
{
    const int32_t x = r.i32();
    const int32_t y = r.i32();
    return {x, y, r.i32()};
}

} // namespace

void writePortalOpeningRecord(ByteWriter& w, const PortalOpening& o)
{
    w.u8(o.open ? 1 : 0);
    if (!o.open)
        return;
    w.i32(o.dim);
    w.u32(o.address);
    writeArsenalVec3(w, o.center);
    writeArsenalVec3(w, o.normal);
    writeArsenalVec3(w, o.up);
    writeArsenalVec3(w, o.right);
    writeArsenalCell(w, o.cellLow);
    writeArsenalCell(w, o.cellHigh);
    // Capped because the reader rejects a larger count.
    const uint8_t n = o.supportCount > PortalOpening::kMaxSupports ? PortalOpening::kMaxSupports : o.supportCount;
    w.u8(n);
    for (uint8_t i = 0; i < n; ++i)
        writeArsenalCell(w, o.supports[i]);
    w.u32(o.anchorEntity);
    writeArsenalVec3(w, o.anchorOffset);
}

bool readPortalOpeningRecord(ByteReader& r, PortalOpening& o)
{
    o = PortalOpening{};
    if (r.remaining() < 1)
        return false;
    const uint8_t open = r.u8();
    if (open >= 2)
        return false;
    if (open == 0)
        return true;
    // The flag byte is already consumed, so it is added back for the comparison.
    if (r.remaining() + 1 < kOpenRecordBytes)
        return false;
    o.open = 1;
    o.dim = r.i32();
    o.address = r.u32();
    o.center = readArsenalVec3(r);
    o.normal = readArsenalVec3(r);
    o.up = readArsenalVec3(r);
    o.right = readArsenalVec3(r);
    o.cellLow = readArsenalCell(r);
    o.cellHigh = readArsenalCell(r);
    const uint8_t n = r.u8();
    // Each support takes 12 bytes, and the anchor id and offset take 16: with 3 supports, 52 must
    // remain.
    if (n > PortalOpening::kMaxSupports || r.remaining() < static_cast<size_t>(n) * 12 + 16)
        return false;
    o.supportCount = n;
    for (uint8_t i = 0; i < n; ++i)
        o.supports[i] = readArsenalCell(r);
    o.anchorEntity = r.u32();
    o.anchorOffset = readArsenalVec3(r);
    o.anchorPending = o.anchorEntity != 0 ? 1 : 0;
    o.openT = 1.0f;
    return validPortalOpening(o);
}

void writePortalArsenal(ByteWriter& w, const PortalArsenal& arsenal)
{
    for (const PortalPair& pair : arsenal.gun)
        for (const PortalOpening& o : pair.p)
            writePortalOpeningRecord(w, o);
}

bool readPortalArsenal(ByteReader& r, PortalArsenal& arsenal)
{
    // Filled separately so that a failure in a late record cannot leave arsenal half replaced; r
    // has still advanced by then.
    PortalArsenal read;
    for (PortalPair& pair : read.gun)
        for (PortalOpening& o : pair.p)
            if (!readPortalOpeningRecord(r, o))
                return false;
    arsenal = read;
    return true;
}

} // namespace tevak2
