#pragma once

namespace tevak2 {

class Chunk;

// The test-chamber wing (GenMode::Aperture).
namespace aperture {

// Writes the wing's blocks into a freshly generated chunk.
void generate(Chunk& chunk);

} // namespace aperture
} // namespace tevak2
