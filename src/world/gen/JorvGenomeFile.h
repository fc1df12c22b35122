#pragma once

// The genome file "jorv-genome.bin" of a pocket's folder and the roll inputs it
// stores; the same bytes travel from a host to its clients. Only the inputs are
// kept: every reader rolls the genome again.

#include "world/gen/JorvGenome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

inline constexpr uint32_t kJorvGenomeMagic = 0x54325247u; // "T2RG"

// The genome kept in a pocket's folder; a folder with older contents but no
// genome keeps the legacy genome, an empty or missing one gets a fresh roll
// (both stored when persistent). Never fails: an unreadable file gives the
// legacy genome and is left as it is. No folder (an empty name) gives a fresh
// roll and touches no file.
JorvGenome loadJorvGenomeFor(const std::string& folder, uint32_t address, bool persistent);

// Writes the genome's inputs to the folder's "jorv-genome.bin" through a
// temporary file; false when it could not be written. No folder writes nothing.
bool saveJorvGenome(const std::string& folder, const JorvGenome& genome);

// A genome's roll inputs as bytes (131 to 155 of them), and back. Decoding
// refuses truncated or foreign bytes and then leaves the genome untouched;
// unknown block and creature ids are dropped and the rest still loads.
std::vector<uint8_t> serializeJorvGenomeInputs(const JorvGenome& genome);
bool deserializeJorvGenomeInputs(const uint8_t* bytes, size_t size, JorvGenome& genome);

} // namespace tevak2
