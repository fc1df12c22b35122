#pragma once

namespace tevak2 {

class Chunk;
class WorldGen;

// The generator of Jorv pockets made from a version 1 genome.
class JorvPocketGenerator {
public:
    explicit JorvPocketGenerator(const WorldGen& owner) : wg_(owner) {}

    // Arrival height of the installed genome; 112 without one.
    int arrivalY() const;
    void generate(Chunk& chunk) const;

private:
    const WorldGen& wg_;
};

} // namespace tevak2
