// The three ordered streams a client receives and acknowledges: chat lines in
// the host's numbering, player skins in sixteen frames (the client's own skin
// goes up the same way), and the preview of its current portal preparation.

#include "net/Client.h"
#include "net/GamePackets.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstring>

namespace tevak2::net {

namespace {

constexpr size_t kChatLineBytes = 292;
constexpr uint8_t kSkinFrames = 16;
constexpr size_t kSkinFrameBytes = 1024;
constexpr double kSkinResend = 0.25;
// The size limit of 16777216 bytes divided by 1000 per frame is 16777.2, rounded up to 16778
// frames.
constexpr uint32_t kMaxPreviewFrames = 16778;
constexpr size_t kPreviewFrameSize = 1000;
constexpr size_t kMaxPreviewSize = 16u << 20;

} // namespace

void Client::handleChatLine(ByteReader& r)
{
    const uint32_t seq = r.u32();
    const uint8_t sender = r.u8();
    const uint32_t senderSeq = r.u32();
    const size_t n = r.u16();
    if (seq == 0 || n > kChatLineBytes || r.remaining() < n)
        return;
    const std::string text =
        sanitizeChatText(std::string(reinterpret_cast<const char*>(r.data + r.pos), n), kChatLineBytes);
    if (text.empty())
        return;
    // Set before the cursor test, so a line that was already delivered is acknowledged again;
    // otherwise a host that missed the first acknowledgement would keep repeating it.
    chatAckDue_ = true;
    if (seq <= chatCursor_)
        return;
    bufferedChats_.try_emplace(seq, BufferedChat{sender, senderSeq, text});
    bufferedChats_.erase(bufferedChats_.begin(), bufferedChats_.upper_bound(chatCursor_));
    for (auto it = bufferedChats_.find(chatCursor_ + 1); it != bufferedChats_.end();
         it = bufferedChats_.find(chatCursor_ + 1)) {
        chatLines_.push_back(it->second.text);
        if (it->second.sender == myId_ && it->second.senderSeq != 0) {
            const uint32_t echoed = it->second.senderSeq;
            // The client's own line coming back confirms it and every pending one with a lower or
            // equal id, so those need no more sending.
            std::erase_if(pendingChats_, [echoed](const PendingChat& c) { return c.id <= echoed; });
        }
        ++chatCursor_;
        bufferedChats_.erase(it);
    }
}

void Client::handleSkinFrame(ByteReader& r)
{
    const uint8_t owner = r.u8();
    std::array<uint8_t, 16> hash{};
    std::memcpy(hash.data(), r.data + r.pos, hash.size());
    r.pos += hash.size();
    const uint8_t model = r.u8();
    const uint8_t index = r.u8();
    const uint8_t count = r.u8();
    const uint16_t length = r.u16();
    if (owner > 31 || model > 1 || index >= kSkinFrames || count != kSkinFrames || length != kSkinFrameBytes ||
        r.remaining() < kSkinFrameBytes)
        return;
    SkinReceive& s = skinReceives_[owner];
    // Another hash or model means a different skin, so the frames collected so far are dropped and
    // reception starts again at frame 0.
    if (s.hash != hash || s.model != model) {
        s = SkinReceive{};
        s.hash = hash;
        s.model = model;
    }
    // Only the frame whose turn it is gets stored. After the last one next is 16, which no
    // accepted index equals, so repeats can't queue the same skin twice.
    if (index == s.next) {
        std::memcpy(s.pixels.data() + static_cast<size_t>(index) * kSkinFrameBytes, r.data + r.pos, kSkinFrameBytes);
        s.next = static_cast<uint8_t>(index + 1);
        if (index + 1 == kSkinFrames) {
            PlayerSkinData skin;
            skin.owner = owner;
            skin.hash = hash;
            skin.model = model;
            skin.pixels = s.pixels;
            skins_.push_back(std::move(skin));
        }
    }
    // Sent for frames out of turn too: the number tells the sender which frame is wanted next.
    sendSkinAck(owner, hash, s.next);
}

void Client::handleSkinAck(ByteReader& r)
{
    if (!skinUploadActive_)
        return;
    const uint8_t owner = r.u8();
    std::array<uint8_t, 16> hash{};
    std::memcpy(hash.data(), r.data + r.pos, hash.size());
    r.pos += hash.size();
    const uint8_t frames = r.u8();
    if (owner != myId_ || hash != localSkin_.hash || frames > kSkinFrames)
        return;
    // Fewer than it held before: the host dropped the upload (a second skin
    // too soon after the last). Start again from what it holds, on the resend clock.
    if (frames < skinFramesAcked_) {
        skinFramesAcked_ = frames;
        // Placed past the window so that the pump does not send at once. With 0 acknowledged the
        // window ends at 2, so 16 makes it wait out the resend interval and then fall back to
        // frame 0.
        skinNextFrame_ = kSkinFrames;
        skinUploadStamp_ = lastUpdateAt_;
        return;
    }
    skinFramesAcked_ = std::max(skinFramesAcked_, frames);
    // An acknowledgement can overtake the send position after a rewind; frames the host already
    // holds are then skipped.
    skinNextFrame_ = std::max(skinNextFrame_, skinFramesAcked_);
    if (skinFramesAcked_ == kSkinFrames)
        skinUploadActive_ = false;
}

void Client::pumpSkinUpload(double now)
{
    if (!skinUploadActive_ || !welcomed_ || skinFramesAcked_ >= kSkinFrames)
        return;
    skinNextFrame_ = std::max(skinNextFrame_, skinFramesAcked_);
    // At most two frames may be unacknowledged. With 5 acknowledged the end is 7; with 15 the
    // minimum of 14 keeps it at 16, so no frame past the last is read.
    const uint8_t end = static_cast<uint8_t>(std::min<uint8_t>(skinFramesAcked_, kSkinFrames - 2) + 2);
    // Once the window is used up and no acknowledgement has moved it for the interval, sending
    // goes back to the first unacknowledged frame. A negative stamp skips the wait.
    if (skinNextFrame_ >= end && (skinUploadStamp_ < 0.0 || now - skinUploadStamp_ >= kSkinResend))
        skinNextFrame_ = skinFramesAcked_;
    for (int sent = 0; sent < 2 && skinNextFrame_ < end; ++sent, ++skinNextFrame_) {
        ByteWriter w = gamePacket(packet::SkinFrame);
        w.u8(myId_);
        w.data.insert(w.data.end(), localSkin_.hash.begin(), localSkin_.hash.end());
        w.u8(localSkin_.model);
        w.u8(skinNextFrame_);
        w.u8(kSkinFrames);
        w.u16(static_cast<uint16_t>(kSkinFrameBytes));
        const auto* from = localSkin_.pixels.data() + static_cast<size_t>(skinNextFrame_) * kSkinFrameBytes;
        w.data.insert(w.data.end(), from, from + kSkinFrameBytes);
        sendPacket(w.data);
        skinUploadStamp_ = now;
    }
}

bool PortalPreview::append(uint32_t index, uint32_t count, const uint8_t* data, size_t length)
{
    // Every frame but the last must be full, so 2500 bytes come as 1000, 1000 and 500. The count
    // may not change between frames, and the byte limit is tested before anything is added.
    if (count < 1 || count > kMaxPreviewFrames || index >= count || length > kPreviewFrameSize ||
        (index + 1 < count && length != kPreviewFrameSize) || (total != 0 && total != count) ||
        bytes.size() + length > kMaxPreviewSize)
        return false;
    // A frame ahead of its turn is not kept, but its count binds the later frames.
    total = count;
    // Still true, so that the caller acknowledges and thereby repeats which frame it wants next.
    if (index != next)
        return true;
    bytes.insert(bytes.end(), data, data + length);
    ++next;
    return true;
}

void Client::handlePreviewFrame(ByteReader& r)
{
    const uint32_t id = r.u32();
    const uint32_t index = r.u32();
    const uint32_t count = r.u32();
    const size_t length = r.u16();
    PortalPreview& p = portalPreparation_;
    // Id 0 means that no preparation is running; frames of an earlier one carry another id and are
    // dropped without an acknowledgement.
    if (p.id == 0 || id != p.id)
        return;
    // No frames at all: the host refused the pair.
    if (count == 0 && index == 0 && length == 0 && p.total == 0) {
        p.refused = true;
        return;
    }
    if (r.remaining() < length || !p.append(index, count, r.data + r.pos, length))
        return;
    // Built after append, so next already counts this frame.
    ByteWriter ack = gamePacket(packet::PortalPreviewAck);
    ack.u32(id);
    ack.u32(p.next);
    sendPacket(ack.data);
    if (p.complete() && !p.delivered) {
        // Repeated frames after the end are still acknowledged, and this flag keeps them from
        // queueing the preview again. The queue gets a copy because the preparation has to stay
        // for those answers.
        p.delivered = true;
        previews_.push_back(p);
    }
}

} // namespace tevak2::net
