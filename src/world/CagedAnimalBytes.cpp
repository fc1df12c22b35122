/*
 * Stores a caged animal as a fixed run of 32 bytes and reads it back; the bytes carry no tag,
 * version or length, so both functions must keep the same fields in the same order and widths.
 */
#include "world/CagedAnimalBytes.h"

#include "block/CagedAnimalData.h"
#include "world/ByteIO.h"

namespace tevak2 {

void writeCagedAnimal(ByteWriter& w, const CagedAnimalData& a)
{
    // Six single bytes, two floats, three u32 ids and six trait bytes make 6 + 8 + 12 + 6 = 32,
    // which kCagedAnimalBytes has to match.
    w.u8(a.type);
    w.u8(a.flags);
    w.u8(a.variant);
    w.u8(a.familyGeneration);
    w.u8(a.traitOriginDimension);
    w.u8(a.traitOriginBiome);
    w.f32(a.health);
    w.f32(a.age);
    w.u32(a.familyId);
    w.u32(a.parentFamilyA);
    w.u32(a.parentFamilyB);
    w.u8(a.traits.meatYield);
    w.u8(a.traits.moveSpeed);
    w.u8(a.traits.bodySize);
    w.u8(a.traits.agingSpeed);
    w.u8(a.traits.ephedrineYield);
    w.u8(a.traits.manureRate);
}

CagedAnimalData readCagedAnimalBytes(ByteReader& r)
{
    CagedAnimalData a;
    a.type = r.u8();
    a.flags = r.u8();
    a.variant = r.u8();
    a.familyGeneration = r.u8();
    a.traitOriginDimension = r.u8();
    a.traitOriginBiome = r.u8();
    a.health = r.f32();
    a.age = r.f32();
    a.familyId = r.u32();
    a.parentFamilyA = r.u32();
    a.parentFamilyB = r.u32();
    a.traits.meatYield = r.u8();
    a.traits.moveSpeed = r.u8();
    a.traits.bodySize = r.u8();
    a.traits.agingSpeed = r.u8();
    a.traits.ephedrineYield = r.u8();
    a.traits.manureRate = r.u8();
    return a;
}

} // namespace tevak2
