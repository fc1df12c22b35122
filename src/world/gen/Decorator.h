#pragma once

namespace tevak2 {

class Chunk;
class WorldGen;

// Turns a freshly shaped overworld chunk into a finished one: plants,
// boulders, ponds, ores, ground cover and themed objects, then structures.
class Decorator {
public:
    static void decorate(const WorldGen& gen, Chunk& chunk);
};

} // namespace tevak2
