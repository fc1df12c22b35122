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
    m_chatAckDue = true;
    if (seq <= m_chatCursor)
        return;
    m_bufferedChats.try_emplace(seq, BufferedChat{sender, senderSeq, text});
    m_bufferedChats.erase(m_bufferedChats.begin(), m_bufferedChats.upper_bound(m_chatCursor));
    for (auto it = m_bufferedChats.find(m_chatCursor + 1); it != m_bufferedChats.end();
         it = m_bufferedChats.find(m_chatCursor + 1)) {
        m_chatLines.push_back(it->second.text);
        if (it->second.sender == m_myId && it->second.senderSeq != 0) {
            const uint32_t echoed = it->second.senderSeq;
            std::erase_if(m_pendingChats, [echoed](const PendingChat& c) { return c.id <= echoed; });
        }
        ++m_chatCursor;
        m_bufferedChats.erase(it);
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
    SkinReceive& s = m_skinReceives[owner];
    if (s.hash != hash || s.model != model) {
        s = SkinReceive{};
        s.hash = hash;
        s.model = model;
    }
    if (index == s.next) {
        std::memcpy(s.pixels.data() + static_cast<size_t>(index) * kSkinFrameBytes, r.data + r.pos, kSkinFrameBytes);
        s.next = static_cast<uint8_t>(index + 1);
        if (index + 1 == kSkinFrames) {
            PlayerSkinData skin;
            skin.playerId = owner;
            skin.hash = hash;
            skin.model = model;
            skin.pixels = s.pixels;
            m_skins.push_back(std::move(skin));
        }
    }
    sendSkinAck(owner, hash, s.next);
}

void Client::handleSkinAck(ByteReader& r)
{
    if (!m_skinUploadActive)
        return;
    const uint8_t owner = r.u8();
    std::array<uint8_t, 16> hash{};
    std::memcpy(hash.data(), r.data + r.pos, hash.size());
    r.pos += hash.size();
    const uint8_t frames = r.u8();
    if (owner != m_myId || hash != m_localSkin.hash || frames > kSkinFrames)
        return;
    // Fewer than it held before: the host dropped the upload (a second skin
    // too soon after the last). Start again from what it holds, on the resend clock.
    if (frames < m_skinFramesAcked) {
        m_skinFramesAcked = frames;
        m_skinNextFrame = kSkinFrames;
        m_skinUploadStamp = m_lastUpdateAt;
        return;
    }
    m_skinFramesAcked = std::max(m_skinFramesAcked, frames);
    m_skinNextFrame = std::max(m_skinNextFrame, m_skinFramesAcked);
    if (m_skinFramesAcked == kSkinFrames)
        m_skinUploadActive = false;
}

void Client::pumpSkinUpload(double now)
{
    if (!m_skinUploadActive || !m_welcomed || m_skinFramesAcked >= kSkinFrames)
        return;
    m_skinNextFrame = std::max(m_skinNextFrame, m_skinFramesAcked);
    const uint8_t end = static_cast<uint8_t>(std::min<uint8_t>(m_skinFramesAcked, kSkinFrames - 2) + 2);
    if (m_skinNextFrame >= end && (m_skinUploadStamp < 0.0 || now - m_skinUploadStamp >= kSkinResend))
        m_skinNextFrame = m_skinFramesAcked;
    for (int sent = 0; sent < 2 && m_skinNextFrame < end; ++sent, ++m_skinNextFrame) {
        ByteWriter w = gamePacket(packet::SkinFrame);
        w.u8(m_myId);
        w.data.insert(w.data.end(), m_localSkin.hash.begin(), m_localSkin.hash.end());
        w.u8(m_localSkin.model);
        w.u8(m_skinNextFrame);
        w.u8(kSkinFrames);
        w.u16(static_cast<uint16_t>(kSkinFrameBytes));
        const auto* from = m_localSkin.pixels.data() + static_cast<size_t>(m_skinNextFrame) * kSkinFrameBytes;
        w.data.insert(w.data.end(), from, from + kSkinFrameBytes);
        sendPacket(w.data);
        m_skinUploadStamp = now;
    }
}

bool PortalPreview::append(uint32_t index, uint32_t count, const uint8_t* data, size_t length)
{
    if (count < 1 || count > kMaxPreviewFrames || index >= count || length > kPreviewFrameSize ||
        (index + 1 < count && length != kPreviewFrameSize) || (total != 0 && total != count) ||
        bytes.size() + length > kMaxPreviewSize)
        return false;
    if (index != next)
        return true;
    total = count;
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
    PortalPreview& p = m_portalPreparation;
    if (p.id == 0 || id != p.id)
        return;
    // No frames at all: the host refused the pair.
    if (count == 0 && index == 0 && length == 0 && p.total == 0) {
        p.refused = true;
        return;
    }
    if (r.remaining() < length || !p.append(index, count, r.data + r.pos, length))
        return;
    ByteWriter ack = gamePacket(packet::PortalPreviewAck);
    ack.u32(id);
    ack.u32(p.next);
    sendPacket(ack.data);
    if (p.complete() && !p.delivered) {
        p.delivered = true;
        m_previews.push_back(p);
    }
}

} // namespace tevak2::net
