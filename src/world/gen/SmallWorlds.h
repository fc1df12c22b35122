#pragma once

namespace tevak2 {

class Chunk;
class WorldGen;

// The generators of the small worlds: the sky island, the block grid in the
// void, the superflat layers, the dungeon maze and the second dimension's island.
class SmallWorldGenerator {
public:
    explicit SmallWorldGenerator(const WorldGen& owner) : wg_(owner) {}

    void skyblock(Chunk& chunk) const;
    void skygrid(Chunk& chunk) const;
    void superflat(Chunk& chunk) const;
    void dungeon(Chunk& chunk) const;
    void second(Chunk& chunk) const;

private:
    const WorldGen& wg_;
};

} // namespace tevak2
