#pragma once

// The host's half of portal previews: a guest's ask is answered with the chunks
// around both openings once they exist, every guest crossing is checked, and
// the pockets made only for previews are let go once nobody names them. Main
// thread only.

#include "server/GameplayRequests.h"
#include "server/HostState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tevak2 {

class Dimension;
struct WorldSession;

// The host's pending asks: a newer ask of a guest replaces its older ones; the
// asks the preview rules refuse are returned, for the host to answer.
std::vector<net::InPortalPrepare> acceptPortalPreparations(HostPreviewState& st,
                                                           const std::vector<net::InPortalPrepare>& asks,
                                                           bool arkUnlocked);

// The host's dimension behind an opening: the shared one (made when missing),
// or a guest's pocket with that address.
Dimension* dimensionForPreparation(WorldSession& w, const GuestRequestReach& reach, const PortalOpening& o);

// The pocket with that address for guests: one a guest holds, one made
// before, or a new one; null for address 0.
std::shared_ptr<Dimension> hostPocketFor(WorldSession& w, const GuestRequestReach& reach, uint32_t address);

// The host's previews, once per frame; nothing without a host.
void stepHostPreviews(WorldSession& w, const GuestRequestReach& reach);

} // namespace tevak2
