// The host's chat log, guests' command lines and the skin exchange over a
// sealed loopback session with raw guests.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

// Body order is sequence number, text, epoch, world. The defaults, epoch 1 and world 0, are the
// pair the host accepts as current for a fresh guest, so a test passes others only to be turned
// down.
std::vector<uint8_t> chatSendPacket(uint32_t seq, const std::string& text, uint32_t epoch = 1, uint8_t dim = 0)
{
    ByteWriter w = gamePacket(packet::ChatSend);
    w.u32(seq);
    w.str(text);
    w.u32(epoch);
    w.u8(dim);
    return w.data;
}

struct ChatSeen {
    // Counted per guest, not per log entry: a line told to one guest takes a number from that
    // guest alone, so the same broadcast can carry 3 for one reader and 1 for another.
    uint32_t seq = 0;
    uint8_t clientId = 0;
    // The number the sender gave its own line, echoed back so that it can match the echo to what
    // it sent; 0 on lines the host wrote.
    uint32_t clientSeq = 0;
    std::string line;
};

// Returns every copy received, resends included, in order of arrival. Tests that acknowledge
// nothing should therefore compare the first entry or a set rather than a count.
std::vector<ChatSeen> chatLinesOf(const ReplGuest& g)
{
    std::vector<ChatSeen> out;
    for (const auto& p : g.ofType(packet::ChatLine)) {
        // The first two bytes are the game marker and the packet type; the body starts after them.
        ByteReader r(p.data() + 2, p.size() - 2);
        ChatSeen s;
        s.seq = r.u32();
        s.clientId = r.u8();
        s.clientSeq = r.u32();
        const size_t n = r.u16();
        // The stated length is capped at the bytes left, so a length running past the packet gives
        // a shorter line instead of a read beyond its end.
        s.line.assign(reinterpret_cast<const char*>(r.data + r.pos), std::min(n, r.remaining()));
        out.push_back(s);
    }
    return out;
}

// Finds the host's side of a guest's link by the guest's peer id. The result is a live reference,
// which lets tests read cursors and pending sends and also rewind timers.
Host::Conn& chatConn(ReplBench& b, ReplGuest& g)
{
    Host::Conn* c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    EXPECT_NE(c, nullptr);
    return *c;
}

// Builds a skin whose hash matches its pixels and model. Values wrap at 256: with shade 1, pixel 5
// is 36 and pixel 40 is 281 - 256 = 25. Another shade changes every pixel, so each shade is a
// different skin.
PlayerSkinData chatSkin(uint8_t shade, uint8_t model = 0)
{
    PlayerSkinData s;
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<uint8_t>(i * 7 + shade);
    s.model = model;
    s.hash = Host::skinHash(s.pixels, model);
    return s;
}

// Cuts one 1024-byte slice from the pixels: index 3 carries bytes 3072 to 4095. The index must
// stay below 16. The owner byte is 0 whoever uploads; the host files the skin under the sending
// connection's id.
std::vector<uint8_t> skinFramePacket(const PlayerSkinData& s, uint8_t index)
{
    ByteWriter w = gamePacket(packet::SkinFrame);
    w.u8(0);
    w.data.insert(w.data.end(), s.hash.begin(), s.hash.end());
    w.u8(s.model);
    w.u8(index);
    w.u8(16);
    w.u16(1024);
    w.data.insert(w.data.end(), s.pixels.begin() + index * 1024, s.pixels.begin() + (index + 1) * 1024);
    return w.data;
}

// The next count says how many frames have arrived in order, so it is also the index of the frame
// wanted next, and 16 means the whole skin.
std::vector<uint8_t> skinAckPacket(uint8_t owner, const std::array<uint8_t, 16>& hash, uint8_t next)
{
    ByteWriter w = gamePacket(packet::SkinAck);
    w.u8(owner);
    w.data.insert(w.data.end(), hash.begin(), hash.end());
    w.u8(next);
    return w.data;
}

// The next counts of the host's acknowledgements of uploads, in order.
std::vector<uint8_t> skinAcksOf(const ReplGuest& g)
{
    std::vector<uint8_t> out;
    // The count follows the two header bytes, the owner byte and the 16-byte hash, hence offset 2
    // + 17.
    for (const auto& p : g.ofType(packet::SkinAck))
        out.push_back(p[2 + 17]);
    return out;
}

// (owner, index) of the skin frames a guest received.
std::vector<std::pair<uint8_t, uint8_t>> skinFramesOf(const ReplGuest& g)
{
    std::vector<std::pair<uint8_t, uint8_t>> out;
    // The index sits one byte further on than in an acknowledgement's count, because the model
    // byte comes between the hash and it.
    for (const auto& p : g.ofType(packet::SkinFrame))
        out.emplace_back(p[2], p[2 + 18]);
    return out;
}

// Removes acknowledgements only, so skin frames already received stay available for the checks at
// the end of a test.
void dropSkinAcks(ReplGuest& g)
{
    std::erase_if(g.packets, [](const std::vector<uint8_t>& p) { return p[1] == packet::SkinAck; });
}

// Sends all 16 frames without waiting for acknowledgements. The steps are short so that little
// time passes for the upload limit and the resend timers.
void uploadWholeSkin(ReplBench& b, ReplGuest& g, const PlayerSkinData& s)
{
    for (uint8_t i = 0; i < 16; ++i)
        g.sendGame(skinFramePacket(s, i));
    b.step(2, 0.01);
}

} // namespace

TEST(HostChat, ClientLinesAreCleanedPrefixedAndTakenOnce)
{
    ReplBench b;
    ReplGuest& alice = b.join("Alice");
    ReplGuest& bob = b.join("Bob");
    std::vector<std::string> heard;
    b.host.onChat = [&](uint8_t, const std::string& line) { heard.push_back(line); };

    // All three copies carry number 1, so only the first may become a line; the newline inside it
    // must come out as a space.
    for (int resend = 0; resend < 3; ++resend)
        alice.sendGame(chatSendPacket(1, "hello\nworld"));
    // Nothing is left of this text once the white space is trimmed, and the next one is too long
    // at 257 characters. Neither may reach the log.
    alice.sendGame(chatSendPacket(2, " \t\n  "));
    alice.sendGame(chatSendPacket(3, std::string(257, 'x')));
    b.step(4);
    ASSERT_EQ(heard, std::vector<std::string>{"<Alice> hello world"});
    for (ReplGuest* g : {&alice, &bob}) {
        // Nothing is acknowledged in this test, so the list may hold repeats; only the first entry
        // is compared.
        const std::vector<ChatSeen> lines = chatLinesOf(*g);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().line, "<Alice> hello world");
        EXPECT_EQ(lines.front().clientSeq, 1u);
        EXPECT_EQ(lines.front().clientId, 1u);
    }
    ASSERT_EQ(b.host.chatLog().size(), 1u);

    // A host line is unprefixed and numbered 0 for its sender.
    b.host.broadcastChatLine("Server maintenance soon");
    b.step(2);
    const std::vector<ChatSeen> lines = chatLinesOf(bob);
    EXPECT_EQ(lines.back().line, "Server maintenance soon");
    EXPECT_EQ(lines.back().clientId, 0u);
    EXPECT_EQ(lines.back().clientSeq, 0u);
}

// A guest's command line that the game refuses (issue 118 asked that refusals
// stay with their sender), and a line told to one guest, reach that guest
// alone: a witness guest and the host's own chat see nothing of them, and each
// guest's numbers stay gap-free, so the lines after them still arrive
// everywhere, through a trim of the log and for a late joiner. A command line
// the game runs is everyone's to read.
TEST(HostChat, RefusedCommandLinesAndToldLinesReachTheirGuestAlone)
{
    ReplBench b;
    ReplGuest& alice = b.join("Alice");
    ReplGuest& bob = b.join("Bob");
    std::vector<std::string> heard;
    b.host.onChat = [&](uint8_t, const std::string& line) { heard.push_back(line); };
    // Stands in for the game's verdict: lines that start with "/tp" are refused, and other
    // commands, such as "/seed", are run.
    b.host.commandRefused = [](uint8_t, const std::string& line) { return line.rfind("/tp", 0) == 0; };
    const uint8_t aliceId = chatConn(b, alice).playerId;
    // Sets fold resent copies together, so these two helpers compare which lines and numbers
    // arrived, not how often.
    const auto numbers = [](const std::vector<ChatSeen>& lines) {
        std::set<uint32_t> n;
        for (const ChatSeen& l : lines)
            n.insert(l.seq);
        return n;
    };
    const auto texts = [](const std::vector<ChatSeen>& lines) {
        std::set<std::string> t;
        for (const ChatSeen& l : lines)
            t.insert(l.line);
        return t;
    };

    alice.sendGame(chatSendPacket(1, "/tp Bob"));
    b.step(2);
    b.host.tellChatLine(aliceId, "[WORLD 1] No such player: Bob");
    b.step(2);
    EXPECT_TRUE(heard.empty()) << "the host's chat is not told a guest's command line";
    EXPECT_TRUE(chatLinesOf(bob).empty()) << "the witness sees neither the command nor its answer";
    const std::vector<ChatSeen> own = chatLinesOf(alice);
    EXPECT_EQ(texts(own), (std::set<std::string>{"<Alice> /tp Bob", "[WORLD 1] No such player: Bob"}));
    EXPECT_EQ(numbers(own), (std::set<uint32_t>{1, 2}));
    for (const ChatSeen& l : own)
        if (l.line == "<Alice> /tp Bob") {
            EXPECT_EQ(l.clientSeq, 1u) << "the sender's echo confirms its line";
        }

    b.host.broadcastChatLine("everyone");
    alice.sendGame(chatSendPacket(2, "hi all"));
    b.step(3);
    std::vector<ChatSeen> bobs = chatLinesOf(bob);
    EXPECT_EQ(texts(bobs), (std::set<std::string>{"everyone", "<Alice> hi all"}));
    EXPECT_EQ(numbers(bobs), (std::set<uint32_t>{1, 2})) << "the witness's numbers have no gap";
    // Alice's two private lines took 1 and 2, so "everyone" is 3 for her while it is 1 for Bob.
    EXPECT_EQ(numbers(chatLinesOf(alice)), (std::set<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(heard, std::vector<std::string>{"<Alice> hi all"});

    // Acknowledged in each guest's own numbers, nothing is sent again.
    for (auto [g, upTo] : {std::pair<ReplGuest*, uint32_t>{&alice, 4}, {&bob, 2}}) {
        ByteWriter ack = gamePacket(packet::ChatAck);
        ack.u32(upTo);
        g->sendGame(ack.data);
    }
    b.step(2);
    alice.packets.clear();
    bob.packets.clear();
    // These steps are longer than the resend interval, so a line still counted as unread would
    // show up again here.
    b.step(2, 0.15);
    EXPECT_TRUE(chatLinesOf(alice).empty());
    EXPECT_TRUE(chatLinesOf(bob).empty());
    // The cursor is kept in the log's numbering: Bob acknowledged his own number 2, and the host
    // has to translate that to the log's newest entry, past the two lines he was not sent.
    EXPECT_EQ(chatConn(b, bob).chatCursor, b.host.chatLog().back().seq);

    // 130 answers for Alice push everything out of the log: Bob skips them
    // without a gap, and a late joiner starts after them.
    for (int i = 0; i < 130; ++i)
        b.host.tellChatLine(aliceId, "answer " + std::to_string(i));
    alice.packets.clear();
    ReplGuest& late = b.join("Late");
    b.host.broadcastChatLine("after the answers");
    b.step(3);
    bobs = chatLinesOf(bob);
    EXPECT_EQ(texts(bobs), std::set<std::string>{"after the answers"});
    EXPECT_EQ(numbers(bobs), std::set<uint32_t>{3});
    const std::vector<ChatSeen> lates = chatLinesOf(late);
    ASSERT_EQ(texts(lates), std::set<std::string>{"after the answers"});
    ByteReader welcome(late.ofType(packet::Welcome).back().data() + 2, late.ofType(packet::Welcome).back().size() - 2);
    // The reads must follow the packet's order: one byte, one 32-bit number and three floats, 17
    // bytes in all, come before the chat number.
    welcome.u8();
    welcome.u32();
    for (int i = 0; i < 3; ++i)
        welcome.f32();
    EXPECT_EQ(lates.front().seq, welcome.u32() + 1) << "the late joiner's first line follows its welcome's number";
    // Alice lost her three oldest unread answers to the trim; her next line keeps its own number.
    const std::vector<ChatSeen> alices = chatLinesOf(alice);
    ASSERT_FALSE(alices.empty());
    // The log keeps 128 lines. The 130 answers and the broadcast make 131, so answers 0, 1 and 2
    // are gone.
    EXPECT_EQ(alices.front().line, "answer 3");
    // Alice had four lines before, so answer 0 was her number 5 and answer 3 is 8. Trimming does
    // not renumber what remains.
    EXPECT_EQ(alices.front().seq, 8u);

    heard.clear();
    for (ReplGuest* g : {&alice, &bob, &late})
        g->packets.clear();
    alice.sendGame(chatSendPacket(3, "/seed"));
    b.step(3);
    // (Alice's own copy waits behind her unread answers.)
    for (ReplGuest* g : {&bob, &late})
        EXPECT_EQ(texts(chatLinesOf(*g)).count("<Alice> /seed"), 1u) << "a command the game runs is read by all";
    EXPECT_EQ(heard, std::vector<std::string>{"<Alice> /seed"});
}

TEST(HostChat, RateWindowLogTrimAndLateJoiners)
{
    ReplBench b;
    ReplGuest& alice = b.join("Alice");
    Host::Conn& c = chatConn(b, alice);
    // Puts the start of the one-second window inside the coming 0.02 s step, so that all seven
    // lines are counted in the same window.
    c.chatWindowStart = b.now + 0.01;
    for (uint32_t seq = 1; seq <= 7; ++seq)
        alice.sendGame(chatSendPacket(seq, "line " + std::to_string(seq)));
    b.step(1, 0.02);
    EXPECT_EQ(b.host.chatLog().size(), 6u) << "the seventh line within a second is refused";
    b.step(1, 1.1);
    // The same number is used again on purpose: a line refused for its rate must not count as
    // taken, or this resend would be dropped as a duplicate.
    alice.sendGame(chatSendPacket(7, "line 7"));
    b.step(1, 0.02);
    EXPECT_EQ(b.host.chatLog().back().line, "<Alice> line 7") << "its resend after the window gets through";

    for (int i = 0; i < 130; ++i)
        b.host.broadcastChatLine("filler " + std::to_string(i));
    // Seven lines from Alice and 130 fillers make 137, so the nine oldest are dropped. Host lines
    // are not held to the guests' rate limit.
    EXPECT_EQ(b.host.chatLog().size(), 128u);
    EXPECT_GT(b.host.chatLog().front().seq, 1u);
    // Alice has acknowledged nothing, so her cursor must be moved up to the trim point; left
    // behind, it would wait for lines that no longer exist.
    EXPECT_GE(chatConn(b, alice).chatCursor, b.host.chatLog().front().seq - 1);

    ReplGuest& late = b.join("Late");
    b.host.broadcastChatLine("after the join");
    b.step(3);
    std::set<std::string> seen;
    for (const ChatSeen& l : chatLinesOf(late))
        seen.insert(l.line);
    EXPECT_EQ(seen, std::set<std::string>{"after the join"}) << "a new client only gets lines written after it joined";
}

TEST(HostChat, PumpResendsUntilAcknowledgedFourAtATime)
{
    ReplBench b;
    ReplGuest& g = b.join("Reader");
    for (int i = 0; i < 6; ++i)
        b.host.broadcastChatLine("news " + std::to_string(i));
    b.step(1);
    // Six lines wait, but only four may be unacknowledged at once; the last two are held back.
    EXPECT_EQ(chatLinesOf(g).size(), 4u);
    b.step(1, 0.11);
    EXPECT_EQ(chatLinesOf(g).size(), 8u) << "the same four go again until acknowledged";
    ByteWriter ack = gamePacket(packet::ChatAck);
    // Only six lines exist. Taken literally, 1000 would put the cursor ahead of lines not yet
    // written; capped, it lands on the sixth.
    ack.u32(1000);
    g.sendGame(ack.data);
    g.packets.clear();
    b.step(3);
    EXPECT_TRUE(chatLinesOf(g).empty()) << "an acknowledgement past the newest line counts as the newest";
    EXPECT_EQ(chatConn(b, g).chatCursor, b.host.chatLog().back().seq);
}

TEST(HostChat, CommandsNeedTheCurrentWorldAndAGap)
{
    ReplBench b;
    ReplGuest& g = b.join("Builder");
    g.sendGame(chatSendPacket(1, "/setblock ~ ~ ~ stone"));
    b.step(1, 0.01);
    // Only about 0.01 s after the first command, so the half-second gap is what stops this one.
    g.sendGame(chatSendPacket(2, "/time set day"));
    b.step(1, 0.01);
    // Lets the gap run out, so that the next command can fail for its epoch alone.
    b.step(1, 0.6);
    g.sendGame(chatSendPacket(3, "/weather clear", 7));
    b.step(1, 0.6);
    // The epoch is current and only the world differs, which gives a different reason from the
    // stale epoch before it.
    g.sendGame(chatSendPacket(4, "/weather rain", 1, 1));
    b.step(1, 0.01);
    const std::vector<InCommand> cmds = b.host.drainCommands();
    ASSERT_EQ(cmds.size(), 1u) << "a second command within 0.5 s, a stale epoch and another world are chat only";
    EXPECT_EQ(cmds[0].text, "/setblock ~ ~ ~ stone");
    EXPECT_EQ(cmds[0].epoch, 1u);
    EXPECT_EQ(cmds[0].clientId, 1u);
    // The lines not run stay chat, and their sender alone is told why.
    std::vector<std::string> told;
    size_t shown = 0;
    for (const Host::ChatRecord& r : b.host.chatLog()) {
        // A record addressed to 0 is for everyone; otherwise it holds the one player's id.
        if (r.to == 0)
            ++shown;
        else if (r.to == chatConn(b, g).playerId)
            told.push_back(r.line);
    }
    // All four typed lines stay public, the refused ones too; the three explanations are extra
    // records for the sender.
    EXPECT_EQ(shown, 4u);
    // A stale epoch in the same world is a placement the host made since (a set-back, a teleport), not a trip.
    EXPECT_EQ(told, (std::vector<std::string>{
                        "[MULTIPLAYER] The host did not run that command: wait half a second between commands.",
                        "[MULTIPLAYER] The host did not run that command: it was typed before the host moved you.",
                        "[MULTIPLAYER] The host did not run that command: it was typed in the world you have left.",
                    }));
}

TEST(HostSkins, UploadsAreCheckedKeptAndForwardedToOthers)
{
    ReplBench b;
    ReplGuest& a = b.join("A");
    ReplGuest& c = b.join("C");
    b.host.setLocalSkin(chatSkin(9));
    const PlayerSkinData skinA = chatSkin(1);

    // Out of order: frame 3 while 1 is next is not stored.
    a.sendGame(skinFramePacket(skinA, 0));
    a.sendGame(skinFramePacket(skinA, 3));
    b.step(2, 0.01);
    // Frame 0 moves the count to 1. Frame 3 is answered with 1 again, which tells the sender where
    // to resume.
    EXPECT_EQ(skinAcksOf(a), (std::vector<uint8_t>{1, 1}));
    dropSkinAcks(a);
    // Starts again from frame 0, which the host already has; the repeat must not upset the upload.
    uploadWholeSkin(b, a, skinA);
    ASSERT_EQ(skinAcksOf(a).back(), 16);
    const std::vector<PlayerSkinData> drained = b.host.drainSkins();
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].owner, 1u);
    EXPECT_EQ(drained[0].pixels, skinA.pixels);

    // A second upload within 10 s, and pixels that do not match their hash, are discarded.
    dropSkinAcks(a);
    uploadWholeSkin(b, a, chatSkin(2));
    EXPECT_EQ(skinAcksOf(a).back(), 0);
    // Moves the last upload far into the past, so the forged skin gets by the 10 s limit and can
    // fail only on its hash.
    chatConn(b, a).lastSkinUploadTime = -100.0;
    PlayerSkinData forged = chatSkin(3);
    // Flips one bit after the hash was computed, leaving the old hash in place.
    forged.pixels[5] ^= 1;
    dropSkinAcks(a);
    uploadWholeSkin(b, a, forged);
    EXPECT_EQ(skinAcksOf(a).back(), 0);
    EXPECT_TRUE(b.host.drainSkins().empty());

    // Each guest gets the other skins in full, acknowledged as they come, never its own.
    for (int i = 0; i < 40; ++i) {
        // Each round acknowledges whatever the host has sent so far, read from its own send state.
        // A needs 16 frames and C needs 32; at four per tick those 48 take at least 12 ticks, well
        // within the 40 rounds.
        for (ReplGuest* g : {&a, &c})
            for (const auto& [key, send] : chatConn(b, *g).skinSends)
                g->sendGame(skinAckPacket(key, send.skin->hash, send.nextFrame));
        b.step(1);
    }
    auto owners = [](const ReplGuest& g) {
        std::map<uint8_t, std::set<uint8_t>> out;
        for (const auto& [owner, index] : skinFramesOf(g))
            out[owner].insert(index);
        return out;
    };
    const auto toA = owners(a), toC = owners(c);

    EXPECT_EQ(toA.count(1), 0u);
    EXPECT_EQ(toA.at(0).size(), 16u);
    EXPECT_EQ(toC.at(0).size(), 16u);
    EXPECT_EQ(toC.at(1).size(), 16u);
    // A fully acknowledged skin leaves the send list, so it is not offered again.
    EXPECT_TRUE(chatConn(b, c).skinSends.empty());
}

TEST(HostSkins, WindowOfTwoResendAndTickBudget)
{
    ReplBench b;
    std::vector<ReplGuest*> guests;
    for (int i = 0; i < 5; ++i)
        guests.push_back(&b.join("G" + std::to_string(i)));
    for (ReplGuest* g : guests)
        g->packets.clear();
    b.host.setLocalSkin(chatSkin(4));
    b.step(1);
    size_t total = 0;
    for (ReplGuest* g : guests)
        total += skinFramesOf(*g).size();
    // Five guests with a window of two frames each could take ten, so the shared budget is the
    // limit here.
    EXPECT_EQ(total, 4u) << "four skin frames per network tick for all connections together";

    // With nothing acknowledged, frames 0 and 1 go, then again only after 0.25 s.
    ReplBench solo;
    // A separate bench with one guest, so the shared budget does not hide the window of two.
    ReplGuest& g = solo.join("Solo");
    g.packets.clear();
    solo.host.setLocalSkin(chatSkin(5));
    solo.step(1);
    // 0.12 s in total, short of the 0.25 s resend delay.
    solo.step(2, 0.06);
    EXPECT_EQ(skinFramesOf(g), (std::vector<std::pair<uint8_t, uint8_t>>{{0, 0}, {0, 1}}));
    // Brings the wait to 0.32 s, so both frames go out exactly once more.
    solo.step(2, 0.1);
    EXPECT_EQ(skinFramesOf(g).size(), 4u);

    // A leaving owner's skin is no longer sent to anyone.
    uploadWholeSkin(b, *guests[0], chatSkin(6));
    // The first guest to join has id 1, which is the key its skin is sent under.
    for (size_t i = 1; i < guests.size(); ++i)
        EXPECT_EQ(chatConn(b, *guests[i]).skinSends.count(1), 1u);
    guests[0]->sendGame({kGamePacketMarker, packet::Leave});
    b.step(2, 0.01);
    // Starts at 1 because the guest that left no longer has a connection to look up.
    for (size_t i = 1; i < guests.size(); ++i)
        EXPECT_EQ(chatConn(b, *guests[i]).skinSends.count(1), 0u);
}

} // namespace tevak2::net
