#pragma once

// The bytes of a caged animal, one layout for the level file and the wire.

#include <cstddef>

namespace tevak2 {

struct ByteReader;
struct ByteWriter;
struct CagedAnimalData;

inline constexpr size_t kCagedAnimalBytes = 32;

void writeCagedAnimal(ByteWriter& w, const CagedAnimalData& animal);
// Reads kCagedAnimalBytes; a short reader gives zeros past its end.
CagedAnimalData readCagedAnimalBytes(ByteReader& r);

} // namespace tevak2
