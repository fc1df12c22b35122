// Portal preparations: a client's pair whose exit lies in another world, handed
// to the game, and the preview of the exit side streamed back in frames.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace tevak2::net {

namespace {

// Keeps at most one portal request per client and moves it through three stages: asked, prepared
// by the game, and streamed. The request number on the connection ties the stages together, and a
// number of 0 means there is none. Empty preview bytes mean the game has not finished yet, and
// several methods depend on that reading. Once the bytes are in, pumpPortalPreview sends them
// through a sliding window that handlePreviewAck moves forward.
constexpr size_t kPreviewFrameBytes = 1000;
// 16u << 20 is 16777216 bytes, which makes at most 16778 frames of 1000 bytes.
constexpr size_t kMaxPreviewBytes = 16u << 20;
constexpr uint32_t kPreviewWindow = 8;
constexpr double kPreviewResend = 0.25;
constexpr float kPreparationReach = 160.0f;
constexpr uint8_t kPreviewPocketDim = 13;

} // namespace

void Host::handlePortalPreparation(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint32_t id = r.u32();
    PortalOpening entrance, exit;
    // One asked in a world the guest is leaving, an older one or a resend is
    // no refusal: the guest asks again from where it is.
    if (id == 0 || c.transitionCountdown != 0 || epoch != c.worldEpoch)
        return;
    // The signed difference keeps the order across wrap-around: after 0xFFFFFFFE, number 5 is 7
    // ahead and is taken, while number 4 after 6 gives -2 and is dropped.
    if (id == c.preparationId || (c.preparationId != 0 && static_cast<int32_t>(id - c.preparationId) <= 0))
        return;
    if (!readPortalOpening(r, entrance) || !readPortalOpening(r, exit))
        return refusePortalPreparation(c, id, "a portal pair that does not read", now);
    if (!entrance.open || !exit.open || entrance.anchorEntity != 0 || exit.anchorEntity != 0)
        return refusePortalPreparation(c, id, "a portal pair that is not two standing openings", now);
    if (entrance.dim != c.dimension)
        return refusePortalPreparation(c, id, "an entrance in a world the host does not see it in", now);
    // Written as a negated <=, so a distance that comes out NaN is refused as well.
    if (!(glm::distance(entrance.center, c.state.pos) <= kPreparationReach))
        return refusePortalPreparation(c, id, "an entrance out of its sight", now);
    // Another pocket within seconds of the last waits: the guest asks again.
    if (exit.dim == kPreviewPocketDim && !allowPocket(c, exit.address, now))
        return;
    // From here the new pair replaces the old one. Clearing the bytes marks its preview as
    // unfinished, and acknowledgements or payloads under the old number no longer match.
    c.preparationId = id;
    c.preparationEpoch = epoch;
    c.preparationEntrance = entrance;
    c.preparationExit = exit;
    c.previewBytes.clear();
    c.previewAcked = 0;
    c.previewFrameCount = 0;
    c.previewLastSend = -1.0;
    c.previewNext = 0;
    const uint8_t player = c.playerId;
    // A pair of this player's that the game has not drained yet is dropped, so the queue holds at
    // most one per player.
    std::erase_if(portalPreparations_, [player](const InPortalPrepare& p) { return p.player == player; });
    portalPreparations_.push_back(InPortalPrepare{player, id, entrance, exit});
}

void Host::refusePortalPreparation(Conn& c, uint32_t id, const char* why, double now)
{
    noteRefusedIntent(c, "portal preview", why, now);
    // A preview of no frames: the guest stops asking, and a trip through the
    // pair is refused as one whose far side it was never shown.
    ByteWriter w = gamePacket(packet::PortalPreviewFrame);
    // Same field order as in pumpPortalPreview: request number, frame index, frame count, byte
    // length.
    w.u32(id);
    w.u32(0);
    w.u32(0);
    w.u16(0);
    sendPacket(c.route, w.data.data(), w.data.size());
}

bool Host::refusePortalPreparation(uint8_t player, uint32_t requestId, const char* why)
{
    // The game can refuse only the current request, and only before its preview bytes have
    // arrived.
    Conn* c = connForPlayer(player);
    if (c == nullptr || requestId == 0 || c->preparationId != requestId || !c->previewBytes.empty())
        return false;
    // With the number cleared, portalPairOf reports no pair, and the next nonzero number is taken
    // whatever its order.
    c->preparationId = 0;
    refusePortalPreparation(*c, requestId, why, lastUpdateTime_);
    return true;
}

void Host::handlePreviewAck(Conn& c, ByteReader& r)
{
    const uint32_t id = r.u32();
    const uint32_t count = r.u32();
    // The count is how many frames have arrived in order, not an index: 8 covers frames 0 to 7.
    // One beyond previewNext would acknowledge frames that were not sent.
    if (id != c.preparationId || id == 0 || count > c.previewNext)
        return;
    // A late, smaller acknowledgement must not move the window back.
    c.previewAcked = std::max(c.previewAcked, count);
}

std::vector<InPortalPrepare> Host::drainPortalPreparations()
{
    std::vector<InPortalPrepare> out;
    out.swap(portalPreparations_);
    return out;
}

bool Host::portalPreparationCurrent(uint8_t player, uint32_t requestId) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr && requestId != 0 && c->preparationId == requestId;
}

std::optional<GuestPortalPair> Host::portalPairOf(uint8_t player) const
{
    const Conn* c = connForPlayer(player);
    if (c == nullptr || c->preparationId == 0)
        return std::nullopt;
    // The last field tells whether the game has delivered the preview, not whether the client has
    // received it.
    return GuestPortalPair{c->preparationEntrance, c->preparationExit, !c->previewBytes.empty()};
}

void Host::finishPortalPreparation(uint8_t player, uint32_t requestId, std::vector<uint8_t> payload)
{
    if (payload.empty() || payload.size() > kMaxPreviewBytes)
        return;
    Conn* c = connForPlayer(player);
    // The first payload stays. Replacing it midway would mix frames of two previews under one
    // number.
    if (c == nullptr || requestId == 0 || c->preparationId != requestId || !c->previewBytes.empty())
        return;
    c->previewBytes = std::move(payload);
    const size_t size = c->previewBytes.size();
    // Rounds up: 2500 bytes give 3 frames of 1000, 1000 and 500, while 2000 bytes give exactly 2.
    c->previewFrameCount = static_cast<uint32_t>((size + kPreviewFrameBytes - 1) / kPreviewFrameBytes);
    c->previewAcked = 0;
    c->previewLastSend = -1.0;
    c->previewNext = 0;
}

void Host::pumpPortalPreview(Conn& c, double now)
{
    if (c.previewBytes.empty() || c.previewAcked >= c.previewFrameCount)
        return;
    const uint32_t end = std::min(c.previewAcked + kPreviewWindow, c.previewFrameCount);
    // The whole window is out and nothing new was acknowledged for a quarter second, so sending
    // restarts at the first unacknowledged frame. An acknowledgement that moves the end forward
    // lets new frames go without this wait.
    if (c.previewNext >= end && now - c.previewLastSend >= kPreviewResend)
        c.previewNext = c.previewAcked;
    for (; c.previewNext < end; ++c.previewNext) {
        const size_t offset = static_cast<size_t>(c.previewNext) * kPreviewFrameBytes;
        // Only the last frame can be shorter. The index is below the frame count, so the offset
        // lies inside the bytes and the subtraction cannot wrap.
        const size_t length = std::min(kPreviewFrameBytes, c.previewBytes.size() - offset);
        ByteWriter w = gamePacket(packet::PortalPreviewFrame);
        w.u32(c.preparationId);
        w.u32(c.previewNext);
        w.u32(c.previewFrameCount);
        w.u16(static_cast<uint16_t>(length));
        w.data.insert(w.data.end(), c.previewBytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      c.previewBytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
        sendPacket(c.route, w.data.data(), w.data.size());
        c.previewLastSend = now;
    }
}

} // namespace tevak2::net
