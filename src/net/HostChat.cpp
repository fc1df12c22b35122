// The host's chat log and its pump to every client, guests' command lines, and
// skins: uploads checked against their hash and forwarded frame by frame.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <sodium.h>

#include <algorithm>
#include <utility>
#include <cstring>

namespace tevak2::net {

namespace {

constexpr size_t kChatTypedBytes = 256;
// Limits lines the host writes itself. A guest's line in handleChatSend is built from a name cut
// at 32 and text cut at kChatTypedBytes instead.
constexpr size_t kChatShownBytes = 292;
constexpr size_t kChatLogLimit = 128;
constexpr uint32_t kChatLinesPerSecond = 6;
constexpr size_t kQueuedCommandLimit = 64;
constexpr double kCommandGap = 0.5;
constexpr double kChatPumpGap = 0.1;
constexpr int kChatLinesPerPump = 4;
// Frames times size must equal the pixel buffer: 16 * 1024 = 16384 = 64 * 64 * 4. handleSkinFrame
// copies a whole skin out of a buffer of that size, and the 14 in pumpSkins is this count minus
// its two-frame window.
constexpr uint8_t kSkinFrameCount = 16;
constexpr size_t kSkinFrameSize = 1024;
constexpr double kSkinUploadGap = 10.0;
constexpr double kSkinResendGap = 0.25;

// The index must be below kSkinFrameCount, since the copy is not bounded here; frame 3 covers
// bytes 3072 to 4095. Each frame repeats the hash and model, so a receiver can tell which skin it
// belongs to.
void sendSkinFrame(Host& host, const Route& to, const PlayerSkinData& skin, uint8_t index)
{
    ByteWriter w = gamePacket(packet::SkinFrame);
    w.u8(skin.owner);
    w.data.insert(w.data.end(), skin.hash.begin(), skin.hash.end());
    w.u8(skin.model);
    w.u8(index);
    w.u8(kSkinFrameCount);
    w.u16(static_cast<uint16_t>(kSkinFrameSize));
    const uint8_t* from = skin.pixels.data() + static_cast<size_t>(index) * kSkinFrameSize;
    w.data.insert(w.data.end(), from, from + kSkinFrameSize);
    host.sendPacket(to, w.data.data(), w.data.size());
}

// Recipient 0 means everybody, which is why tellChatLine refuses player 0: a private line to it
// would reach every client.
bool chatFor(const Host::ChatRecord& record, uint8_t playerId)
{
    return record.to == 0 || record.to == playerId;
}

} // namespace

// The model byte is hashed after the pixels, so the same picture with another model gets a
// different hash.
std::array<uint8_t, 16> Host::skinHash(const std::array<uint8_t, 64 * 64 * 4>& pixels, uint8_t model)
{
    // sodium_init returns 1 when the library was already set up, so any value from 0 up is
    // success. The static makes the call happen once.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::array<uint8_t, 16> digest{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, digest.size());
    crypto_generichash_update(&st, pixels.data(), pixels.size());
    crypto_generichash_update(&st, &model, 1);
    crypto_generichash_final(&st, digest.data(), digest.size());
    return digest;
}

// Numbers are given out only here, so the log stays in rising seq order. handleChatAck and
// pumpChat rely on that when they skip everything up to a client's cursor.
void Host::appendChatRecord(ChatRecord record)
{
    record.seq = nextChatSeq_++;
    chatLog_.push_back(std::move(record));
    // A client that never acknowledged a line leaving the log skips it.
    while (chatLog_.size() > kChatLogLimit) {
        const ChatRecord& oldest = chatLog_.front();
        for (auto& [key, c] : conns_) {
            if (c.chatCursor >= oldest.seq)
                continue;
            c.chatCursor = oldest.seq;
            c.chatWire += chatFor(oldest, c.playerId) ? 1 : 0;
        }
        chatLog_.pop_front();
    }
}

void Host::tellChatLine(uint8_t playerId, const std::string& line)
{
    std::string clean = sanitizeChatText(line, kChatShownBytes);
    if (clean.empty() || playerId == 0 || connForPlayer(playerId) == nullptr)
        return;
    ChatRecord record;
    record.line = std::move(clean);
    record.to = playerId;
    appendChatRecord(std::move(record));
}

void Host::broadcastChatLine(const std::string& line)
{
    std::string clean = sanitizeChatText(line, kChatShownBytes);
    if (clean.empty())
        return;
    ChatRecord record;
    record.line = std::move(clean);
    appendChatRecord(std::move(record));
}

std::vector<InCommand> Host::drainCommands()
{
    // Leaves an empty queue behind, which also makes room again under kQueuedCommandLimit.
    return std::exchange(commands_, {});
}

void Host::handleChatSend(Conn& c, ByteReader& r, double now)
{
    const uint32_t clientSeq = r.u32();
    const size_t length = r.u16();
    // The length has to be checked against what remains before the text is read straight from the
    // buffer below.
    if (clientSeq == 0 || length > kChatTypedBytes || r.remaining() < length)
        return;
    const std::string typed(reinterpret_cast<const char*>(r.data + r.pos), length);
    r.pos += length;
    // Five bytes are the epoch (4) and the dimension (1) that follow the text.
    if (r.remaining() < 5)
        return;
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const std::string text = sanitizeChatText(typed, kChatTypedBytes);
    c.lastHeard = now;
    // An older or repeated number is a resend of a line already taken.
    if (text.empty() || clientSeq <= c.lastChatSeq)
        return;
    // The window starts with the first line accepted after the last one ran out. With six lines
    // taken from 10.0 on, a seventh at 10.6 is dropped, and one at 11.0 opens a new window.
    if (now - c.chatWindowStart >= 1.0) {
        c.chatWindowStart = now;
        c.chatCount = 0;
    } else if (c.chatCount >= kChatLinesPerSecond) {
        return;
    }
    ++c.chatCount;
    // Set only once the line is accepted, so a line dropped by the rate limit can be taken when it
    // is resent with the same number, provided no higher number got in first.
    c.lastChatSeq = clientSeq;

    // Every player reads a guest's line, commands too; a command the game will
    // refuse goes back to its sender alone, as its refusal does.
    const bool command = text[0] == '/';
    ChatRecord record;
    record.clientId = c.playerId;
    record.clientSeq = clientSeq;
    record.line = "<" + sanitizeProfileText(c.name, 32) + "> " + text;
    // This decides only who sees the line. A command refused here is still queued below if nothing
    // else stops it, and without a commandRefused callback every command is shown to all.
    record.to = command && commandRefused && commandRefused(c.playerId, text) ? c.playerId : 0;
    const bool shownToAll = record.to == 0;
    // Copied before the record is moved into the log, because onChat needs the text afterwards.
    // Logging the line first also puts any "did not run" notice after it.
    const std::string shown = record.line;
    appendChatRecord(std::move(record));

    const char* notRun = nullptr;
    if (command) {
        // The first reason that fits is the one reported.
        if (dim != c.dimension)
            notRun = "it was typed in the world you have left";
        else if (c.transitionCountdown != 0 || epoch != c.worldEpoch)
            notRun = "it was typed before the host moved you"; // a set-back or a teleport in the same world
        else if (now - c.lastCommandTime < kCommandGap)
            notRun = "wait half a second between commands";
        else if (commands_.size() >= kQueuedCommandLimit)
            notRun = "the host has too many commands waiting";
    }
    if (command && notRun == nullptr) {
        // Only a queued command restarts the gap. After one at 5.0, a try at 5.3 is turned down
        // but one at 5.5 runs.
        c.lastCommandTime = now;
        InCommand cmd;
        cmd.clientId = c.playerId;
        cmd.dimension = dim;
        cmd.epoch = epoch;
        cmd.text = text;
        commands_.push_back(std::move(cmd));
    }
    if (onChat && shownToAll)
        onChat(c.playerId, shown);
    // The line stays chat, but its sender must not take it as run.
    if (notRun != nullptr) {
        logInfo("net: client %u's command not run: %s", static_cast<unsigned>(c.playerId), notRun);
        tellChatLine(c.playerId, std::string("[MULTIPLAYER] The host did not run that command: ") + notRun + ".");
    }
}

void Host::handleChatAck(Conn& c, ByteReader& r, double now)
{
    const uint32_t wire = r.u32();
    c.lastHeard = now;
    // The client's number counts only the lines it was sent; walk to the one it names.
    uint32_t at = c.chatWire;
    for (const ChatRecord& record : chatLog_) {
        if (at >= wire)
            break;
        if (record.seq <= c.chatCursor || !chatFor(record, c.playerId))
            continue;
        ++at;
        c.chatCursor = record.seq;
        c.chatWire = at;
    }
}

// Sends up to four lines past the cursor but leaves cursor and count alone; only handleChatAck or
// the log limit moves them. Unacknowledged lines therefore go out again on later pumps under the
// same numbers.
void Host::pumpChat(Conn& c, double now)
{
    if (chatLog_.empty() || (c.lastChatPump >= 0.0 && now - c.lastChatPump < kChatPumpGap))
        return;
    int sent = 0;
    uint32_t wire = c.chatWire;
    for (const ChatRecord& record : chatLog_) {
        if (record.seq <= c.chatCursor || !chatFor(record, c.playerId))
            continue;
        ByteWriter w = gamePacket(packet::ChatLine);
        w.u32(++wire);
        w.u8(record.clientId);
        w.u32(record.clientSeq);
        w.str(record.line);
        sendPacket(c.route, w.data.data(), w.data.size());
        if (++sent == kChatLinesPerPump)
            break;
    }
    // An idle pump does not start the gap, so a new line after a quiet spell leaves at once.
    if (sent > 0)
        c.lastChatPump = now;
}

void Host::handleSkinFrame(Conn& c, ByteReader& r, double now)
{
    r.u8(); // the owner byte of an upload is the sender, whatever it says
    std::array<uint8_t, 16> hash{};
    std::memcpy(hash.data(), r.data + r.pos, hash.size());
    r.pos += hash.size();
    const uint8_t model = r.u8();
    const uint8_t index = r.u8();
    const uint8_t count = r.u8();
    const uint16_t size = r.u16();
    if (model > 1 || count != kSkinFrameCount || index >= kSkinFrameCount || size != kSkinFrameSize ||
        r.remaining() < kSkinFrameSize)
        return;
    // Another hash or model starts the upload over; frames of the same skin carry on where it
    // stood.
    if (c.uploadPixels.size() != kSkinFrameCount * kSkinFrameSize || hash != c.uploadHash || model != c.uploadModel) {
        c.uploadPixels.assign(kSkinFrameCount * kSkinFrameSize, 0);
        c.uploadNext = 0;
        c.uploadHash = hash;
        c.uploadModel = model;
    }
    // Frames are taken strictly in order. Any other index is not stored, but the reply below still
    // names the frame wanted next. After a finished upload that is 16, which no valid index
    // matches, so late repeats are only acknowledged.
    if (index == c.uploadNext) {
        std::memcpy(c.uploadPixels.data() + static_cast<size_t>(index) * kSkinFrameSize, r.data + r.pos,
                    kSkinFrameSize);
        c.uploadNext = static_cast<uint8_t>(index + 1);
        if (c.uploadNext == kSkinFrameCount) {
            auto skin = std::make_shared<PlayerSkinData>();
            skin->owner = c.playerId;
            skin->hash = hash;
            skin->model = model;
            std::memcpy(skin->pixels.data(), c.uploadPixels.data(), skin->pixels.size());
            // The time gap is tested first, which spares hashing an upload that comes too soon.
            // Either failure sets the next frame to 0, and the reply tells the client to begin
            // again.
            if (now - c.lastSkinUploadTime < kSkinUploadGap || skinHash(skin->pixels, model) != hash) {
                c.uploadNext = 0;
            } else {
                c.lastSkinUploadTime = now;
                std::shared_ptr<const PlayerSkinData> shared = std::move(skin);
                skins_[c.playerId] = shared;
                skinQueue_.push_back(*shared);
                queueSkinForClients(shared, c.playerId);
            }
        }
    }
    ByteWriter w = gamePacket(packet::SkinAck);
    w.u8(c.playerId);
    w.data.insert(w.data.end(), hash.begin(), hash.end());
    w.u8(c.uploadNext);
    sendPacket(c.route, w.data.data(), w.data.size());
    c.lastHeard = now;
}

void Host::handleSkinAck(Conn& c, ByteReader& r, double now)
{
    const uint8_t owner = r.u8();
    std::array<uint8_t, 16> hash{};
    std::memcpy(hash.data(), r.data + r.pos, hash.size());
    r.pos += hash.size();
    const uint8_t next = r.u8();
    auto it = c.skinSends.find(owner);
    // The hash must match because a newer skin of the same owner may have replaced the one being
    // acknowledged.
    if (it != c.skinSends.end() && it->second.skin && it->second.skin->hash == hash && next <= kSkinFrameCount) {
        // Acknowledgements can arrive out of order, so progress only goes up. The finished entry
        // is removed later by pumpSkins.
        it->second.acked = std::max(it->second.acked, next);
        it->second.nextFrame = std::max(it->second.nextFrame, it->second.acked);
    }
    c.lastHeard = now;
}

void Host::queueSkinForClients(const std::shared_ptr<const PlayerSkinData>& skin, uint8_t excluded)
{
    if (!skin)
        return;
    for (auto& [key, c] : conns_) {
        if (c.playerId == excluded || c.playerId == skin->owner)
            continue;
        Conn::SkinSend send;
        send.skin = skin;
        // Replaces any unfinished send for this owner, so the new skin starts from its first
        // frame. Clients share one copy of the pixels through the pointer.
        c.skinSends[skin->owner] = send;
    }
}

void Host::setLocalSkin(const PlayerSkinData& data)
{
    auto skin = std::make_shared<PlayerSkinData>(data);
    skin->owner = 0;
    skin->model = data.model != 0 ? 1 : 0;
    // The hash must have been made with the model as 0 or 1, since that is what is hashed here. On
    // a mismatch the earlier skin stays in place.
    if (skinHash(skin->pixels, skin->model) != data.hash)
        return;
    std::shared_ptr<const PlayerSkinData> shared = std::move(skin);
    skins_[0] = shared;
    queueSkinForClients(shared, 255);
}

std::vector<PlayerSkinData> Host::drainSkins()
{
    return std::exchange(skinQueue_, {});
}

// The budget counts frames and is lowered for the caller, so it can be shared between calls.
void Host::pumpSkins(Conn& c, uint32_t& budget, double now)
{
    for (auto it = c.skinSends.begin(); it != c.skinSends.end();) {
        Conn::SkinSend& s = it->second;
        if (!s.skin || s.acked >= kSkinFrameCount) {
            it = c.skinSends.erase(it);
            continue;
        }
        // Goes on rather than stopping, so finished sends further along are still erased.
        if (budget == 0) {
            ++it;
            continue;
        }
        s.nextFrame = std::max(s.nextFrame, s.acked);
        // At most two frames are in flight past the acknowledged count. With 0 acknowledged the
        // limit is 2 (frames 0 and 1), with 5 it is 7, and with 15 it stays at 16, leaving only
        // frame 15.
        const uint8_t limit = static_cast<uint8_t>(std::min<uint8_t>(s.acked, 14) + 2);
        if (s.nextFrame >= limit) {
            if (s.lastSendTime >= 0.0 && now - s.lastSendTime < kSkinResendGap) {
                ++it;
                continue;
            }
            // Both frames went unanswered for the resend gap, so sending returns to the first one
            // not acknowledged.
            s.nextFrame = s.acked;
        }
        while (s.nextFrame < limit && budget > 0) {
            sendSkinFrame(*this, c.route, *s.skin, s.nextFrame);
            ++s.nextFrame;
            s.lastSendTime = now;
            --budget;
        }
        ++it;
    }
}

} // namespace tevak2::net
