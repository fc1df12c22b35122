#pragma once

// Nine stitched chunks around the origin, the marks an edit leaves on them, read and
// cleared, and the same text for the marks a test expects.

#include "world/Chunk.h"
#include "world/World.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

// Nine stitched, empty chunks about the origin's chunk.
inline std::unique_ptr<tevak2::World> nineStitchedChunks()
{
    auto w = std::make_unique<tevak2::World>();
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<tevak2::Chunk>(tevak2::ChunkPos{cx, cz});
            c->setState(tevak2::Chunk::State::Stitched);
            w->insertChunk(c);
        }
    return w;
}

// Dirty, authoritative, mesh-dirty and fluid-only flags of the nine chunks,
// one group of four per chunk in z, then x order; cleared afterwards.
inline std::string takeChunkMarks(tevak2::World& w)
{
    std::string out;
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            std::shared_ptr<tevak2::Chunk> c = w.getChunk({cx, cz});
            out += c->dirty() ? 'd' : '.';
            out += c->hasAuthoritativeData() ? 'a' : '.';
            out += c->meshDirty() ? 'm' : '.';
            out += c->fluidMeshOnly() ? 'f' : '.';
            out += ' ';
            c->setDirty(false);
            c->setAuthoritative(false);
            c->setMeshDirty(false);
            c->setFluidMeshOnly(false);
        }
    return out;
}

// What takeChunkMarks shows when only the named chunks (0..8) carry marks.
inline std::string chunkMarksOf(std::initializer_list<std::pair<int, std::string>> marks)
{
    std::string want[9] = {"....", "....", "....", "....", "....", "....", "....", "....", "...."};
    for (const auto& [at, m] : marks)
        want[at] = m;
    std::string out;
    for (const std::string& f : want)
        out += f + " ";
    return out;
}

} // namespace testsupport
