#pragma once

namespace tevak2 {

class Chunk;

// The test-chamber wing (GenMode::Crucible).
namespace crucible {

// Writes the wing's blocks into a freshly generated chunk.
void generate(Chunk& chunk);

} // namespace crucible
} // namespace tevak2
