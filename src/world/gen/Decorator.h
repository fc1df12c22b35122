#pragma once

namespace tevak2 {

class Chunk;
class WorldGen;

// Turns a freshly shaped overworld chunk into a finished one: plants,
// boulders, ponds, ores, ground cover and themed objects, then structures.
// Keeps no state: any number of chunks may be decorated at once, each on the
// thread that generates it, and the result does not depend on their order.
class Decorator {
public:
    // Every pass in its fixed order, then the structure stamp.
    static void decorate(const WorldGen& gen, Chunk& chunk);
    // Only the hairdryer pass; the inferno places its appliances with it.
    static void decorateHairdryerFields(const WorldGen& gen, Chunk& chunk);
};

} // namespace tevak2
