#pragma once

#include <cstdint>

namespace tevak2 {

class Chunk;
class WorldGen;
enum class Biome : uint8_t;
struct ZodazedColumn;

// The generators of the themed worlds: the Weed world's blended biomes and
// the Revav Ari, Scatling and Zodazed worlds.
class ThemedWorldGenerator {
public:
    explicit ThemedWorldGenerator(const WorldGen& owner) : wg_(owner) {}

    // Primary biome of the Weed world's blend (the arrival square is decided by the caller).
    Biome weedBiomeAt(int x, int z) const;
    void weed(Chunk& chunk) const;
    void revavAri(Chunk& chunk) const;
    void scatling(Chunk& chunk) const;
    void zodazed(Chunk& chunk) const;

private:
    void zodazedWilderness(const ZodazedColumn& c, int x, int z, int w) const;
    void zodazedFourTrees(const ZodazedColumn& c, int x, int z) const;
    void zodazedCeilingAndSpires(const ZodazedColumn& c, int x, int z) const;
    void zodazedLatteGate(Chunk& chunk, int x0, int z0) const;

    const WorldGen& wg_;
};

} // namespace tevak2
