#pragma once

// The genome file of a pocket's folder and the roll inputs it stores. Declared
// with no effect until the genome file lands: a default genome of the address,
// nothing read or written, no bytes, and nothing decodes.

#include "world/gen/JorvGenome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The genome kept in a pocket's folder, else a new one (stored when persistent).
JorvGenome loadJorvGenomeFor(const std::string& folder, uint32_t address, bool persistent);

// A genome's roll inputs as bytes, and back.
std::vector<uint8_t> serializeJorvGenomeInputs(const JorvGenome&);
bool deserializeJorvGenomeInputs(const uint8_t*, size_t, JorvGenome&);

} // namespace tevak2
