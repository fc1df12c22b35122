#pragma once

// One network tick's frames for a kind of bulk transfer (whole-world syncs,
// chunks), dealt out over the connections of the tick's pass. The tick's total
// is fixed, and each connection may take an equal part of what is still left:
// one that needs less leaves the rest to those after it, and none waits for
// another to finish. Main thread only.

#include "net/Host.h"

#include <cstdint>
#include <vector>

namespace tevak2::net {

struct TransferShares {
    uint32_t left = 0;   // frames still to deal out this tick
    uint32_t takers = 0; // connections with frames to send not yet served

    // total frames shared by takers connections.
    static TransferShares forTick(uint32_t takers, uint32_t total);
    // The next taker's part: an equal share of what is left, at least one frame
    // while any is left.
    uint32_t grant() const;
    // The taker was served and sent used of its grant.
    void spend(uint32_t used);
};

// Whether a connection's world sync has frames still to be acknowledged.
bool syncFramesPending(const Host::Conn& c);
// This tick's frames for the world syncs and the chunk transfers of the pass.
void dealTransferShares(const std::vector<Host::Conn*>& conns, TransferShares& sync, TransferShares& chunks);

} // namespace tevak2::net
