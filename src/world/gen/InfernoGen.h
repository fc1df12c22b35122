#pragma once

namespace tevak2 {

class Chunk;
class WorldGen;
struct InfernoTerrain;

// The Inferno's generator: a cavern world between a bedrock floor and roof,
// with a lava sea, rock pillars, floating ledges and the industrial fields.
class InfernoGenerator {
public:
    explicit InfernoGenerator(const WorldGen& owner) : wg_(owner) {}

    InfernoTerrain terrainAt(int x, int z) const;
    bool hairdryerRegionAt(int x, int z) const;
    void generate(Chunk& chunk) const;

private:
    const WorldGen& wg_;
};

} // namespace tevak2
