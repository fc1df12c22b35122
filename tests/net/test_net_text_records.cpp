// What the network's text and key helpers make of a table of good and bad
// inputs, written out whole: relay and join addresses, session codes and every
// invite form, relay message fields at their bounds, sealed frames and the
// replay window, account codes, key files and host pins, and the friends list's
// texts and files.

#include "support/RecordedText.h"
#include "support/TempHome.h"

#include "net/Account.h"
#include "net/Crypto.h"
#include "net/NetAddress.h"
#include "net/RelayProtocol.h"
#include "net/SessionCode.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::net {
namespace {

// Printable ASCII as it is, every other byte as \xNN.
std::string netShown(const std::string& s)
{
    // The loop reads unsigned char, so a byte such as 0x80 stays 128 and is neither below 0x20 nor
    // sign-extended when it is printed. The backslash is escaped as well, as \x5c, so that an
    // escape in a record can't be confused with the same characters in the input.
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        }
    }
    return out;
}

// Two lower-case digits a byte with nothing between them. With n at 0 the pointer is not read, so
// the data() of an empty vector will do.
std::string netHex(const uint8_t* data, size_t n)
{
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", data[i]);
        out += b;
    }
    return out;
}

// Takes the whole array, so keys, digests and signatures can't be given a wrong length; use the
// pointer form for just the first few bytes.
template <size_t N>
std::string netHex(const std::array<uint8_t, N>& a)
{
    return netHex(a.data(), a.size());
}

// A fixed key for each seed, so that what is derived from it comes out the same on every run. The
// sum wraps at 256: seed 1 starts 38, 49, 60, or 26 31 3c in hex. As 37 is odd, two different
// seeds differ in every byte, and as neighbouring bytes are 11 apart no seed gives an all-zero
// key.
Key32 netKey(uint8_t seed)
{
    Key32 k{};
    for (size_t i = 0; i < k.size(); ++i)
        k[i] = static_cast<uint8_t>(seed * 37 + i * 11 + 1);
    return k;
}

// Both splitters get the same inputs, so one line of the record shows where they treat a text
// differently. The ports sit on both sides of the 16-bit range: 0 and 1, 65535 and 65536.
TEST(NetTextRecords, RelayEndpointsAndJoinAddresses)
{
    const char* inputs[] = {"",           "relay",         "relay:",        "relay:0",       "relay:1",
                            "relay:65535", "relay:65536",  "relay:-1",      "relay:80x",     "relay:x80",
                            ":9000",      "a:b:7000",      "[::1]:4000",    "[::1]",         "host:00042",
                            "host: 42",   "127.0.0.1:25667"};
    std::string text;
    for (const char* in : inputs) {
        // The outputs start with recognisable values, so a splitter that gives up without writing
        // to them shows as 'stale' in the record.
        std::string host = "stale";
        uint16_t port = 1;
        splitRelayEndpoint(in, host, port);
        std::string address = "stale";
        int32_t joinPort = 0;
        splitJoinAddress(in, 30000, address, joinPort);
        text += "'" + netShown(in) + "' relay '" + netShown(host) + "' " + std::to_string(port) + " join '" +
                netShown(address) + "' " + std::to_string(joinPort) + "\n";
    }
    // The whole text is compared at once, so adding an input, moving one or rewording a line
    // changes what is compared, even where the code under test behaves as before.
    testsupport::expectMatchesRecord("net_address_splits", text);
}

// Three functions see every input: the normaliser, the validity check and the invite parser. Whole
// links are therefore also given to the first two, and bare codes to the parser.
TEST(NetTextRecords, SessionCodesAndEveryInviteForm)
{
    const std::string fp = "ABCDE23456FGHJK7MNPQ";
    // The plain codes vary around twelve characters (eleven, thirteen, grouped, with white space,
    // with look-alike letters). The links then vary one part at a time: port range, scheme, path,
    // query names, repeated and empty query values, and surrounding brackets.
    const char* inputs[] = {
        "ABCD2345WXYZ",
        "abcd-2345-wxyz",
        "oOiIlL-2345-wxyz",
        "ABCD2345WXY",
        "ABCD2345WXYZ0",
        "ABCD 2345\tWXYZ",
        "ABCD2345WXYU",
        "relay.example:28000#ABCD2345WXYZ",
        "relay.example:1#ABCD2345WXYZ",
        "relay.example:0#ABCD2345WXYZ",
        "relay.example:65535#ABCD2345WXYZ",
        "relay.example:65536#ABCD2345WXYZ",
        "a#b#ABCD2345WXYZ",
        "#ABCD2345WXYZ",
        "tevak2://join/ABCD2345WXYZ",
        "tevak2://JOIN/ABCD2345WXYZ",
        "tevak2://join",
        "tevak2://join/",
        "tevak2:/join/ABCD2345WXYZ",
        "tevak2://join/ABCD2345WXYZ?r=my.relay:28000",
        "tevak2://join/ABCD2345WXYZ?r=my.relay%3a28000&k=abcde-23456-fghjk-7mnpq",
        "tevak2://join/ABCD2345WXYZ?k=ABCDE23456FGHJK7MNP",
        "tevak2://join/ABCD2345WXYZ?k=ABCDE23456FGHJK7MNPQ&k=QPNM7KJHGF65432EDCBA",
        "tevak2://join/ABCD2345WXYZ?r=&k=ABCDE23456FGHJK7MNPQ",
        "tevak2://join/ABCD2345WXYZ?rr=x:1&kk=ABCDE23456FGHJK7MNPQ",
        "https://links.example/j/ABCD2345WXYZ",
        "http://links.example/j/ABCD2345WXYZ?r=r.example",
        "HTTPS://LINKS.EXAMPLE/J/ABCD2345WXYZ",
        "https://links.example/jj/ABCD2345WXYZ",
        "https://links.example",
        "https://links.example/",
        "https://links.example/j/",
        "ftp://links.example/j/ABCD2345WXYZ",
        " <tevak2://join/ABCD2345WXYZ> ",
        "<<ABCD2345WXYZ>>",
        "\nABCD2345WXYZ\n",
        "?r=my.relay:1",
        "ABCD2345WXYZ?r=my.relay:99999",
    };
    std::string text;
    for (const char* in : inputs) {
        text += "'" + netShown(in) + "' norm '" + netShown(normalizeSessionCode(in)) + "' valid " +
                std::to_string(validSessionCode(in) ? 1 : 0);
        // The default relay has a name and port that no input uses, so the record tells a relay
        // filled in from the defaults from one the invite named.
        const std::optional<ParsedInvite> p = parseInvite(in, "relay.default", 25667);
        if (p)
            text += " -> " + p->relayHost + ":" + std::to_string(p->relayPort) + " code " + p->code + " explicit " +
                    std::to_string(p->explicitRelay ? 1 : 0) + " k '" + p->fingerprint + "'\n";
        else
            text += " -> refused\n";
    }
    // One call of inviteLink. The defaults belong to the case because the same pair is used to
    // write the link and to read it back.
    struct Link {
        const char* code;
        const char* host;
        uint16_t port;
        const char* defaultHost;
        uint16_t defaultPort;
        std::string fingerprint;
    };
    // The first three differ just in how the relay compares with the default: the same, another
    // port, another host. The next two leave the host empty, and the last three carry a
    // fingerprint, with a grouped code, a plain one and one a character short.
    const Link links[] = {
        {"ABCD2345WXYZ", "my.relay", 28000, "my.relay", 28000, ""},
        {"ABCD2345WXYZ", "my.relay", 28000, "my.relay", 28001, ""},
        {"ABCD2345WXYZ", "my.relay", 28000, "other.relay", 28000, ""},
        {"ABCD2345WXYZ", "", 28000, "", 28000, ""},
        {"ABCD2345WXYZ", "my.relay", 28000, "", 28000, ""},
        {"abcd-2345-wxyz", "my.relay", 28000, "my.relay", 28000, fp},
        {"ABCD2345WXYZ", "my.relay", 28000, "other", 1, fp},
        {"ABCD2345WXY", "my.relay", 28000, "other", 1, fp},
    };
    for (const Link& l : links) {
        const std::string link = inviteLink(l.code, l.host, l.port, l.defaultHost, l.defaultPort, l.fingerprint);
        text += "link '" + link + "'";
        // The round trip: the link is parsed under the defaults it was written with. A link the
        // parser refuses gets no 'back' part, but its line is still ended.
        if (const std::optional<ParsedInvite> back = parseInvite(link, l.defaultHost, l.defaultPort))
            text += " back " + back->relayHost + ":" + std::to_string(back->relayPort) + " " + back->code + " k '" +
                    back->fingerprint + "'";
        text += "\n";
    }
    text += "direct '" + directAddressText("10.1.2.3", 30000, fp) + "' '" + directAddressText("::1", 1, "") + "'\n";
    const char* addressTexts[] = {"10.1.2.3:30000",
                                  "  10.1.2.3:30000?k=ABCDE-23456-FGHJK-7MNPQ \t",
                                  "10.1.2.3:30000?k=ABCDE23456",
                                  "10.1.2.3:30000?x=1&k=abcde23456fghjk7mnpq",
                                  "10.1.2.3:30000?",
                                  "?k=ABCDE23456FGHJK7MNPQ",
                                  "   "};
    for (const char* in : addressTexts) {
        // takeHostFingerprint edits the address it is given, so it works on a copy and the input
        // can still be printed. The call has a statement of its own because the operands of a
        // chain of + may be evaluated in any order, and the address has to be printed after the
        // edit.
        std::string address = in;
        const std::string k = takeHostFingerprint(address);
        text += "take '" + netShown(in) + "' -> '" + netShown(address) + "' k '" + k + "'\n";
    }
    testsupport::expectMatchesRecord("net_invite_forms", text);
}

TEST(NetTextRecords, RelayFieldsAtTheirBounds)
{
    std::string text;
    for (int code = 0; code <= 16; ++code)
        text += std::to_string(code) + " '" + refusalText(static_cast<uint8_t>(code)) + "'\n";
    text += "255 '" + std::string(refusalText(255)) + "'\n";

    // Header, key and two frames go into one writer back to back, so the record also fixes where
    // one field ends and the next begins. The empty frame at the end shows what a frame without
    // content costs.
    ByteWriter w;
    writeHeader(w, RelayMsg::CookieChallenge);
    const Key32 key = netKey(3);
    writeKey(w, key.data());
    writeFrame(w, {1, 2, 3});
    writeFrame(w, {});
    text += "written " + netHex(w.data.data(), w.data.size()) + "\n";

    // A string of n bytes after its length, read with a limit and from a cut datagram.
    for (int n : {0, 1, 5}) {
        ByteWriter s;
        s.u16(static_cast<uint16_t>(n));
        for (int i = 0; i < n; ++i)
            s.u8(static_cast<uint8_t>('a' + i));
        // One under the length, the length itself and one over. For the empty string the first
        // would be -1, which is skipped because it would turn into a huge size_t in the call.
        for (int limit : {n - 1, n, n + 1}) {
            if (limit < 0)
                continue;
            // Nothing, half the length field, the length alone, one byte short, and whole. For n =
            // 5 that is 0, 1, 2, 6 and 7 bytes; for n = 0 the last two repeat 1 and 2, so those
            // lines appear twice.
            for (int cut : {0, 1, 2, n + 1, n + 2}) {
                if (cut > static_cast<int>(s.data.size()))
                    continue;
                // The reader is told about just the first cut bytes, as if the datagram ended
                // there. Its position is recorded after failures too, since a caller that reads on
                // would start from it.
                ByteReader r(s.data.data(), static_cast<size_t>(cut));
                std::string out = "stale";
                const bool ok = readString(r, out, static_cast<size_t>(limit));
                text += "string " + std::to_string(n) + " limit " + std::to_string(limit) + " bytes " +
                        std::to_string(cut) + " -> " + std::to_string(ok ? 1 : 0) + " '" + out + "' at " +
                        std::to_string(r.pos) + "\n";
            }
        }
    }
    // Counting bytes make an offset visible: a key copied from the start shows as 00010203, one
    // copied from a byte later as 01020304. There are 40 of them so that the longest read, 33,
    // stays inside the vector.
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // One byte short, exact and one over; in the last case the position tells whether the extra
    // byte was left unread.
    for (size_t n : {31u, 32u, 33u}) {
        ByteReader r(bytes.data(), n);
        uint8_t out[32] = {};
        const bool ok = readKey(r, out);
        text += "key of " + std::to_string(n) + " -> " + std::to_string(ok ? 1 : 0) + " " + netHex(out, 4) + " at " +
                std::to_string(r.pos) + "\n";
    }
    // The length is two bytes, low byte first, so the frame is whole at 5 bytes. At 3 and 4 its
    // content is cut off, and at 6 the trailing 10 belongs to whatever follows.
    for (size_t n : {3u, 4u, 5u, 6u}) {
        // A frame of 3 bytes after a length of 3.
        const uint8_t frame[] = {3, 0, 7, 8, 9, 10};
        ByteReader r(frame, n);
        const std::vector<uint8_t> got = readFrame(r);
        text += "frame of " + std::to_string(n) + " -> " + netHex(got.data(), got.size()) + " at " +
                std::to_string(r.pos) + "\n";
    }
    testsupport::expectMatchesRecord("net_relay_fields", text);
}

// Everything here comes from fixed keys, a fixed channel id and counters that start afresh, so
// that sealed bytes can be compared literally. The steps share two channels whose counters and
// replay window carry over, so their order is part of the test.
TEST(NetTextRecords, SealedFramesKeysAndTheReplayWindow)
{
    std::string text;
    const KeyPair a = keyPairFromSecret(netKey(1));
    const KeyPair b = keyPairFromSecret(netKey(2));
    text += "public a " + netHex(a.publicKey) + "\npublic b " + netHex(b.publicKey) + "\n";
    // Each side combines its own secret with the other's public key. The label has to be the same
    // on both sides for the results to agree, as it names the direction of the traffic and not the
    // side that derives the key.
    const Key32 ab = derivePeerKey(a.secret, b.publicKey, kHostToClientLabel);
    const Key32 ba = derivePeerKey(b.secret, a.publicKey, kHostToClientLabel);
    text += "peer " + netHex(ab) + " agree " + std::to_string(ab == ba ? 1 : 0) + "\n";
    text += "sub " + netHex(deriveSubkey(ab, kPunchClientToHostLabel)) + "\n";
    text += "digest " + netHex(transcriptDigest({1, 2, 3})) + "\n";
    for (uint8_t k : {0, 1, 2, 200})
        text += "fingerprint " + std::to_string(k) + " " + keyFingerprint(netKey(k)) + " grouped " +
                groupedFingerprint(keyFingerprint(netKey(k))) + "\n";
    // Lengths at and just past a multiple of five, where a separator could be left dangling at the
    // end or be left out.
    for (const char* g : {"", "A", "ABCDE", "ABCDEF", "ABCDEFGHIJ", "ABCDEFGHIJK"})
        text += "grouped '" + std::string(g) + "' -> '" + groupedFingerprint(g) + "'\n";
    // Twenty characters plain, grouped and made of look-alikes, then 19, 21, and twenty with a U
    // at the end.
    for (const char* f : {"ABCDE23456FGHJK7MNPQ", "abcde-23456-fghjk-7mnpq", "oooooiiiiilllll22222",
                          "ABCDE23456FGHJK7MNP", "ABCDE23456FGHJK7MNPQR", "ABCDE23456FGHJK7MNPU", ""})
        text += "normalised '" + std::string(f) + "' -> '" + normalizeFingerprint(f) + "'\n";
    text += "install '" + hostScopedInstallId("install-1", netKey(4)) + "' empty '" +
            hostScopedInstallId("", netKey(4)) + "'\n";
    // The pointer and the size come from two separate temporaries. Both last until the end of the
    // statement, and the same key gives a message of the same length.
    text += "presence " + netHex(presenceMessage(netKey(5)).data(), presenceMessage(netKey(5)).size()) + "\n";
    const SigningKey signer = signingKeyFromSeed(netKey(6));
    // One signature is checked three times, with one argument changed at a time: the right key and
    // session, then another session, then another key.
    const Signature sig = signDetached(signer, presenceMessage(netKey(5)));
    text += "signer " + netHex(signer.publicKey) + " valid " + std::to_string(signer.valid ? 1 : 0) + "\n";
    text += "presence signed " + std::to_string(presenceSignatureValid(signer.publicKey, netKey(5), sig) ? 1 : 0) +
            " other session " + std::to_string(presenceSignatureValid(signer.publicKey, netKey(7), sig) ? 1 : 0) +
            " zero key " + std::to_string(presenceSignatureValid(Key32{}, netKey(5), sig) ? 1 : 0) + "\n";

    // One channel seals and the other opens. The seal before reset has to come first, as it
    // records what a channel without a key returns.
    SecureChannel out;
    SecureChannel in;
    const std::vector<uint8_t> none = out.seal(nullptr, 0, 1);
    text += "unkeyed seal " + std::to_string(none.size()) + "\n";
    out.reset(ab);
    in.reset(ab);
    std::vector<std::vector<uint8_t>> frames;
    // Frame i carries i as its first byte and counter i + 1, so counter 1 is frames[0]. All are
    // sealed up front, so that they can be opened in any order below.
    for (int i = 0; i < 140; ++i) {
        const uint8_t plain[3] = {static_cast<uint8_t>(i), 0xAA, 0x55};
        frames.push_back(out.seal(plain, sizeof plain, 0x01020304u));
    }
    text += "frame 1 " + netHex(frames[0].data(), frames[0].size()) + "\n";
    text += "frame 2 " + netHex(frames[1].data(), frames[1].size()) + "\n";
    // At the limit and one above it. This comes after the 140 frames because a seal in between
    // would shift their counters.
    const std::vector<uint8_t> biggest(kMaxSealedPlain, 7);
    text += "seal sizes " + std::to_string(out.seal(biggest.data(), biggest.size(), 1).size()) + " " +
            std::to_string(out.seal(biggest.data(), biggest.size() + 1, 1).size()) + "\n";
    // Counters arrive out of order: each open's answer and the window after it.
    const int order[] = {1, 1, 3, 2, 2, 66, 3, 4, 2, 67, 5, 130, 66, 67, 65, 131, 68, 140, 76, 77, 75, 139};
    // The counters probe the edge of a 64-bit window. After 66, counter 3 is 63 back and 2 is 64
    // back; after 130, 67 is 63 back, 66 is 64 back and 65 is 65 back. The repeats (1, 2, 3) are
    // counters that came earlier, while 4 and 5 arrive late for the first time.
    for (int c : order) {
        std::vector<uint8_t> plain;
        const bool ok = in.open(frames[static_cast<size_t>(c - 1)].data(), frames[static_cast<size_t>(c - 1)].size(),
                                plain, 0x01020304u);
        char line[96];
        std::snprintf(line, sizeof line, "open %d -> %d highest %llu window %016llx\n", c, ok ? 1 : 0,
                      static_cast<unsigned long long>(in.recvHighest), static_cast<unsigned long long>(in.recvWindow));
        text += line;
    }
    std::vector<uint8_t> plain;
    // A real frame with its leading eight bytes, the counter, cleared. It is a copy because
    // frames[0] is needed intact further down.
    std::vector<uint8_t> zero = frames[0];
    for (int i = 0; i < 8; ++i)
        zero[static_cast<size_t>(i)] = 0;
    text += "counter zero " + std::to_string(in.open(zero.data(), zero.size(), plain, 0x01020304u) ? 1 : 0) + "\n";
    // A new channel under the same key has not seen counter 1 yet. The wrong id, the short frame
    // and the long frame go first and the good one last: had a failed open marked the counter as
    // seen, the good frame would be refused as a replay.
    SecureChannel fresh;
    fresh.reset(ab);
    // Starts with a genuine frame and is padded to one byte over the limit, so the length is wrong
    // from the start whatever the contents.
    std::vector<uint8_t> roomy(kMaxFrame + 1, 0);
    std::copy(frames[0].begin(), frames[0].end(), roomy.begin());
    const bool otherId = fresh.open(frames[0].data(), frames[0].size(), plain, 0x01020305u);
    const bool shortFrame = fresh.open(frames[0].data(), kSealOverhead - 1, plain, 0x01020304u);
    const bool longFrame = fresh.open(roomy.data(), roomy.size(), plain, 0x01020304u);
    const bool right = fresh.open(frames[0].data(), frames[0].size(), plain, 0x01020304u);
    text += "other channel id " + std::to_string(otherId ? 1 : 0) + " short " + std::to_string(shortFrame ? 1 : 0) +
            " long " + std::to_string(longFrame ? 1 : 0) + " right " + std::to_string(right ? 1 : 0) + " plain " +
            netHex(plain.data(), plain.size()) + "\n";
    testsupport::expectMatchesRecord("net_sealed_frames", text);
}

TEST(NetTextRecords, RandomBytesFillEveryByteAskedAndNoMore)
{
    // Lengths 1 to 9 fall below, on and just above eight bytes, where code that fills whole words
    // would leave a tail unfilled or write too far.
    for (size_t n = 1; n <= 9; ++n) {
        std::vector<bool> moved(n, false);
        // A random byte equals the filler 0x5A once in 256 times, so one run proves little. Eight
        // runs in a row leave a chance of one in 2^64 that a filled byte looks untouched.
        for (int run = 0; run < 8; ++run) {
            // One byte more than is asked for; the last is a guard that has to keep its value.
            std::vector<uint8_t> buf(n + 1, 0x5A);
            randomBytes(buf.data(), n);
            for (size_t i = 0; i < n; ++i)
                moved[i] = moved[i] || buf[i] != 0x5A;
            EXPECT_EQ(buf[n], 0x5A) << "byte past " << n;
        }
        for (size_t i = 0; i < n; ++i)
            EXPECT_TRUE(moved[i]) << "byte " << i << " of " << n;
    }
    // Compares just the upper halves, which would both be zero if 32 bits were all that got
    // filled. Two good values collide here about once in four thousand million runs.
    EXPECT_NE(randomU64() >> 32, randomU64() >> 32);
}

TEST(NetTextRecords, AccountCodesOfEveryShape)
{
    std::string text;
    std::array<uint8_t, 32> ones{};
    ones.fill(0xFF);
    std::array<uint8_t, 32> low{};
    low[31] = 1;
    const std::array<uint8_t, 32> payloads[] = {netKey(1), ones, low, std::array<uint8_t, 32>{}};
    for (const auto& p : payloads)
        text += "encode " + netHex(p) + " nsec " + account::encodeBech32("nsec", p) + " pub " +
                account::encodeBech32("t2pub", p) + "\n";
    const std::string good = account::encodeBech32("t2pub", netKey(1));
    std::string upper = good;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string mixed = good;
    // The prefix and separator 't2pub1' take places 0 to 5, so place 8 is the third data symbol.
    // It has to be a letter for the case to change: the key starts 26 31, whose first five-bit
    // groups are 4, 24 and 24, written y, c, c.
    mixed[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[8])));
    // Besides case and white space, these break one thing at a time: length, prefix, separator,
    // payload and alphabet (b is not a bech32 symbol). 't2pub1qqqqqq' has six symbols, which is
    // just the size of a checksum. The zero byte is built as a std::string because a literal would
    // end there.
    const std::string cases[] = {
        good,
        upper,
        mixed,
        "  " + good + "\n",
        good.substr(0, good.size() - 1),
        good + "q",
        "t2pu" + good.substr(5),
        "x" + good,
        account::encodeBech32("nsec", netKey(1)),
        account::encodeBech32("t2pub", std::array<uint8_t, 32>{}),
        "t2pub1",
        "t2pub1qqqqqq",
        "1qqqqqqqqq",
        good.substr(0, 10) + "b" + good.substr(11),
        good.substr(0, 10) + std::string(1, '\0') + good.substr(11),
        std::string(121, 'q'),
    };
    for (const std::string& c : cases) {
        std::array<uint8_t, 32> out{};
        const bool ok = account::decodeBech32(c, "t2pub", out);
        text += "decode '" + netShown(c) + "' -> " + std::to_string(ok ? 1 : 0) + " " + netHex(out.data(), 4) +
                " friend " + std::to_string(account::Friends::validPublicCode(c) ? 1 : 0) + "\n";
    }
    // Every single-symbol change of a good code is refused by its checksum.
    int refused = 0;
    // The symbols in bech32 order, so a place in the string is a symbol's value. Each position
    // after 't2pub1' is changed once, to the next symbol, with l wrapping round to q. A 32-byte
    // key takes 52 symbols and the checksum 6, so 58 changes are tried.
    const std::string alphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
    for (size_t i = 6; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = alphabet[(alphabet.find(bad[i]) + 1) % 32];
        std::array<uint8_t, 32> out{};
        refused += account::decodeBech32(bad, "t2pub", out) ? 0 : 1;
    }
    text += "damaged symbols refused " + std::to_string(refused) + " of " + std::to_string(good.size() - 6) + "\n";

    // First an identity with no seed, to record what its codes and signature look like then.
    // Afterwards the seed is written straight into the field, so derive has to run before the
    // public key is read.
    account::Identity id;
    text += "no key: nsec '" + id.nsec() + "' pub '" + id.publicCode() + "' sig " +
            netHex(id.sign(std::vector<uint8_t>{1, 2, 3}).data(), 8) + "\n";
    id.seed = netKey(9);
    id.derive();
    text += "seeded: nsec " + id.nsec() + " pub " + id.publicCode() + " key " + netHex(id.publicKey) + "\n";
    const std::array<uint8_t, 64> sig = id.sign(std::vector<uint8_t>{1, 2, 3});
    text += "sig " + netHex(sig.data(), sig.size()) + "\n";
    testsupport::expectMatchesRecord("net_account_codes", text);
}

TEST(NetTextRecords, FriendsTextsOfEveryStep)
{
    const std::string a = account::encodeBech32("t2pub", netKey(1));
    const std::string b = account::encodeBech32("t2pub", netKey(2));
    const std::string plain = "#friends 2\n" + a + "\tAnn\tinv\n" + b + "\t\t\n#end\n";
    const std::string body = "#friends 3\n" + a + "\tAnn\tinv\n" + b + "\t\t\n";
    // Ends a version 3 list with the entry count and the CRC-32 of the text in front, in eight hex
    // digits. Count and text are separate arguments so that a case can get one of them wrong and
    // keep the other right.
    const auto endLine = [](size_t count, const std::string& before) {
        char line[48];
        std::snprintf(line, sizeof line, "#end %zu %08x\n", count,
                      static_cast<unsigned>(crc32(reinterpret_cast<const uint8_t*>(before.data()), before.size())));
        return std::string(line);
    };
    // Lists without a header come first, then version 2 with its bare '#end', then version 3. Of
    // the damaged endings, one has a wrong count, one the checksum of another text, and one is cut
    // to 12 characters: '#end 2 ' takes 7, which leaves 5 of the 8 digits.
    const std::string cases[] = {
        "",
        "\n",
        a + "\tAnn\n",
        a + "\tAnn\tinvite\tmore\n" + b + "\n" + "junk\tx\n" + b + "\t\n" + "\t" + a + "\n",
        a + "\tAnn",
        a + "\tAnn\n#end 1 00000000\n",
        plain,
        plain.substr(0, plain.size() - 1),
        "#friends 2\n#end\n",
        "#friends 2\n" + a + "\tAnn\n#end\n",
        "#friends 2\n" + a + "\tA\x01n\t\n#end\n",
        "#friends 2\n" + std::string("junk") + "\tAnn\t\n#end\n",
        "#friends 3\n",
        "#friends 3\n#end 0 00000000\n",
        "#friends 3\n" + a + "\tAnn\t\n",
        body + endLine(2, body),
        body + endLine(1, body),
        body + endLine(2, body + "x"),
        body + endLine(2, body).substr(0, 12),
        "#friends 3\n" + endLine(0, "#friends 3\n"),
    };
    std::string text;
    for (const std::string& c : cases) {
        account::Friends f;
        // An old entry and a preset reason show what read does to both: whether a refused text
        // leaves the list as it was, and whether a reason is written when there is nothing to
        // explain.
        f.entries.push_back({"stale", "", ""});
        std::string why = "none";
        const bool ok = f.read(c, &why);
        text += "'" + netShown(c) + "' -> " + std::to_string(ok ? 1 : 0) + " " + why + " entries " +
                std::to_string(f.entries.size());
        // Ten characters are 't2pub1' and four symbols, enough to tell the two codes apart.
        for (const account::Friend& e : f.entries)
            text += " [" + e.code.substr(0, 10) + "|" + netShown(e.label) + "|" + netShown(e.invite) + "]";
        text += "\n";
    }
    testsupport::expectMatchesRecord("net_friends_texts", text);
}

TEST(NetTextRecords, KeyFilesSetAsideAndHostPinsOfEveryShape)
{
    // Set up before the save folder is asked for, and kept until the end of the test, as all the
    // files below go under that folder.
    testsupport::TempHome home("key-file-records");
    namespace fs = std::filesystem;
    const std::string dir = paths::saveDir();
    fs::create_directories(dir);
    std::string text;
    // Replaces the whole file, so a shorter one leaves no tail of the last. The stream is a
    // temporary that closes at the end of the statement, which puts the bytes in the file before
    // the next call reads it.
    const auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    };
    // Indexed by the value of account::KeyFile, so the names have to follow the order of the enum
    // and grow with it.
    const char* kinds[] = {"read", "missing", "damaged", "unreadable"};
    std::vector<uint8_t> key32(32, 7);
    std::vector<uint8_t> zero32(32, 0);
    // Zero up to the last byte: a check for an empty key that stops early would take this for all
    // zero.
    std::vector<uint8_t> last(32, 0);
    last[31] = 1;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"31 bytes", std::vector<uint8_t>(31, 7)}, {"32 bytes", key32},   {"33 bytes", std::vector<uint8_t>(33, 7)},
        {"all zero", zero32},                      {"last byte set", last}, {"empty", {}},
    };
    for (const auto& [what, bytes] : files) {
        const std::string path = dir + "/probe.key";
        write(path, bytes);
        std::array<uint8_t, 32> key{};
        // Two bytes are enough to see what happened to the caller's key: eeee if it was left
        // alone, 0707 if the file's sevens were copied in.
        key.fill(0xEE);
        const account::KeyFile k = account::readKeyFile(path, key);
        text += std::string(what) + " -> " + kinds[static_cast<int>(k)] + " " + netHex(key.data(), 2) + "\n";
    }
    std::array<uint8_t, 32> key{};
    text += std::string("no file -> ") + kinds[static_cast<int>(account::readKeyFile(dir + "/none.key", key))] + "\n";
    // Something that exists under the name but can't be read as a file. Just the presence of a
    // reason is recorded, not its wording.
    fs::create_directories(dir + "/folder.key");
    std::string why;
    const account::KeyFile folder = account::readKeyFile(dir + "/folder.key", key, &why);
    text += std::string("a folder -> ") + kinds[static_cast<int>(folder)] + " why given " +
            std::to_string(why.empty() ? 0 : 1) + "\n";

    // Damaged copies are kept under the first free name; the newest is the one found.
    const std::string path = dir + "/host.key";
    // Indexed by the value of account::KeyLoad, in the same way as kinds above.
    const char* loads[] = {"loaded", "created", "unsaved", "damaged", "replaced", "unreadable"};
    // Records names without their folder, which belongs to the temporary home, and the size of the
    // key file but not its bytes, since a newly created key can't be known beforehand. The
    // error_code forms keep a failing file query from throwing out of the test.
    const auto load = [&](bool replace, const char* what) {
        std::string aside, problem;
        std::array<uint8_t, 32> k{};
        const account::KeyLoad l = account::loadOrCreateKeyFile(path, replace, k, aside, problem);
        std::error_code ec;
        text += std::string(what) + " -> " + loads[static_cast<int>(l)] + " aside '" +
                fs::path(aside).filename().string() + "' file " +
                std::to_string(fs::exists(path, ec) ? fs::file_size(path, ec) : 0) + " newest copy '" +
                fs::path(account::damagedKeyCopy(path)).filename().string() + "'\n";
    };
    // Every load starts from the files the last step left behind, so the steps can't be reordered
    // or dropped one by one.
    load(false, "first start");
    load(false, "second start");
    write(path, std::vector<uint8_t>(5, 1));
    load(false, "damaged, not replaced");
    load(false, "missing beside a damaged copy");
    load(true, "missing beside a damaged copy, replaced");
    write(path, zero32);
    load(true, "damaged again, replaced");
    write(path, std::vector<uint8_t>(40, 1));
    // Called twice in a row: the second call comes when the file has already been moved away.
    const std::string byHand = account::setKeyFileAside(path);
    const std::string nothingLeft = account::setKeyFileAside(path);
    text += "set aside by hand '" + fs::path(byHand).filename().string() + "' then '" +
            fs::path(nothingLeft).filename().string() + "'\n";

    // Host pins: the newest last, one per address, at most 256.
    {
        // The inner block closes the stream, so the lines are on disk before the first lookup.
        // They include what a person might type: no space at all, a leading space, and an address
        // of two words.
        std::ofstream pins(dir + "/host-pins.txt");
        pins << "nospace\n old.host FPOLD\nspaced host FPX\n" << "a0 FP0\n";
    }
    text += "read by hand: '" + account::pinnedHostKey("spaced host") + "' '" + account::pinnedHostKey("") + "' '" +
            account::pinnedHostKey("a0") + "'\n";
    // A pin is one line, with a space between address and fingerprint. A space or line end inside
    // either part would be read back as something else, so both parts are tried with one, and
    // empty.
    const char* refused[][2] = {{"", "FP"}, {"h", ""}, {"h h", "FP"}, {"h", "F P"}, {"h\r", "FP"}, {"h", "FP\n"}};
    for (const auto& r : refused)
        text += "pin '" + netShown(r[0]) + "' '" + netShown(r[1]) + "' -> " +
                std::to_string(account::pinHostKey(r[0], r[1]) ? 1 : 0) + "\n";
    // These are 258 addresses for 256 places, so by the rule above a0 and a1 drop out and a2 is
    // the oldest left. Pinning a5 again replaces its entry and moves it to the end, so it takes no
    // further place.
    for (int i = 0; i < 258; ++i)
        account::pinHostKey("a" + std::to_string(i), "FP" + std::to_string(i));
    account::pinHostKey("a5", "FPnew");
    text += "pins a0 '" + account::pinnedHostKey("a0") + "' a1 '" + account::pinnedHostKey("a1") + "' a2 '" +
            account::pinnedHostKey("a2") + "' a5 '" + account::pinnedHostKey("a5") + "' a257 '" +
            account::pinnedHostKey("a257") + "'\n";
    const bool forgot = account::forgetHostPin("a7");
    const bool forgotAgain = account::forgetHostPin("a7");
    text += "forget a7 " + std::to_string(forgot ? 1 : 0) + " again " + std::to_string(forgotAgain ? 1 : 0) + " a7 '" +
            account::pinnedHostKey("a7") + "'\n";
    std::ifstream in(dir + "/host-pins.txt");
    std::stringstream all;
    all << in.rdbuf();
    const std::string pins = all.str();
    // The search for the last line starts before the final newline. For 'x\nab\n', of size 5, it
    // finds the newline at 1, starts at 2 and takes 5 - 1 - 2 = 2 characters, 'ab'.
    text += "file lines " + std::to_string(std::count(pins.begin(), pins.end(), '\n')) + " first '" +
            pins.substr(0, pins.find('\n')) + "' last '" +
            pins.substr(pins.rfind('\n', pins.size() - 2) + 1, pins.size() - pins.rfind('\n', pins.size() - 2) - 2) +
            "'\n";
    testsupport::expectMatchesRecord("net_key_files_and_pins", text);
}

TEST(NetTextRecords, AFriendsListEditedStepByStepAndTheFileEachStepLeaves)
{
    testsupport::TempHome home("friends-steps");
    std::filesystem::create_directories(paths::saveDir());
    const std::string path = paths::saveDir() + "/friends.cfg";
    const std::string a = account::encodeBech32("t2pub", netKey(1));
    const std::string b = account::encodeBech32("t2pub", netKey(2));
    std::string shouted = b;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    account::Friends f;
    std::string text;
    // Reads the file afresh after every edit, so a change that stayed in memory shows up against
    // it. If no file exists yet, the text is empty. The second friend is looked up by the
    // upper-case code, which tests find as well.
    const auto step = [&](const std::string& what, bool result) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        text += what + " -> " + std::to_string(result ? 1 : 0) + " entries " + std::to_string(f.entries.size()) +
                " find a " + std::to_string(f.find(a)) + " b " + std::to_string(f.find(shouted)) + "\n  file '" +
                netShown(file.str()) + "'\n";
    };
    bool r = f.add("not a code", "x");
    step("add a bad code", r);
    // The label holds a control byte, a tab, which is also what separates fields in the file, and
    // is 58 characters long.
    r = f.add(a, std::string("Ann\x01\tLee") + std::string(50, 'e'));
    step("add a", r);
    r = f.add(" " + a + " ", "again");
    step("add a again", r);
    r = f.add(shouted, "Bob");
    step("add b shouted", r);
    r = f.setLabel(1, "Robert\n");
    step("label b", r);
    r = f.setLabel(2, "nobody");
    step("label past the end", r);
    r = f.setInvite(0, std::string(170, 'i') + "\x7f");
    step("invite a", r);
    r = f.setInvite(2, "x");
    step("invite past the end", r);
    // The preview goes in behind a and b, so it is at the back here and is index 2 for the removal
    // below. No step is recorded in between; the file is next looked at after the preview has
    // gone.
    f.addPreview("preview-code", "Pre\x02view");
    text += "preview label '" + netShown(f.entries.back().label) + "'\n";
    r = f.remove(2);
    step("remove the preview", r);
    // Taking out a moves b down to index 0, which is why index 1 is past the end in the next call.
    r = f.remove(0);
    step("remove a", r);
    r = f.remove(1);
    step("remove past the end", r);
    // A second list filled from disk alone, to show that what the edits saved can be read back.
    account::Friends back;
    r = back.load();
    text += "load -> " + std::to_string(r ? 1 : 0) + " entries " + std::to_string(back.entries.size()) + " label '" +
            (back.entries.empty() ? std::string() : back.entries[0].label) + "'\n";
    testsupport::expectMatchesRecord("net_friends_steps", text);
}

} // namespace
} // namespace tevak2::net
