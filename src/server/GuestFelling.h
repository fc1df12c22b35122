#pragma once

// The host's memory of a guest's tree fell. A fell breaks a whole grown tree at
// once, leaves first and top down, so its far cells reach the host before the
// cell the guest aimed at: the host takes a far cell only as part of the fell
// its own flood fill makes from a tree cell within the guest's ordinary reach,
// each cell once, and only while that fell's requests can still be arriving.
// Main thread (the host step).

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace tevak2 {

class World;

namespace net {
struct ClientEdit;
}

struct GuestFelling {
    uint8_t dimension = 0;
    std::set<std::tuple<int32_t, int32_t, int32_t>> cells; // not yet broken
    double until = 0.0; // host clock
};

// One guest's latest fells, oldest first, and the host's searches of a tree
// for one in the current second (a search walks up to two trees, so a guest
// gets few).
struct GuestFells {
    std::vector<GuestFelling> recent;
    double searchWindow = -1.0e9;
    int searches = 0;
};

// By player id.
using GuestFellings = std::map<uint8_t, GuestFells>;

// Whether the guest's request breaks a cell of a fell it made: a grown tree
// cell, the leaf-heart axe in hand, the tree within its ordinary reach. Asked
// of every break, so that a fell is known from its first cell, while the
// tree is still whole.
bool felledCell(GuestFellings& fellings, const World& world, const net::ClientEdit& edit, const glm::vec3& eye,
                float bodyScale, double now);

// How long the requests of a fell of that many cells keep arriving: the host
// takes a guest's edits at a fixed rate, plus a margin for the path.
double fellingSeconds(size_t cells);

} // namespace tevak2
