// The account key and its codes, and the friends list file: Bech32 round trips
// and refusals, the key file's form and mode, signatures the relay accepts, and
// the friends file's line rules, limits and cleaning.

#include "net/Account.h"
#include "net/Crypto.h"
#include "support/SaveFaults.h"
#include "support/TempHome.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace tevak2::account {
namespace {

std::array<uint8_t, 32> countingBytes()
{
    std::array<uint8_t, 32> b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

// The end line of a friends list of this step: the entry count and the
// checksum of every byte before it.
std::string friendsEnd(size_t count, const std::string& before)
{
    char line[48];
    std::snprintf(line, sizeof line, "#end %zu %08x\n", count,
                  static_cast<unsigned>(tevak2::crc32(reinterpret_cast<const uint8_t*>(before.data()), before.size())));
    return line;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AccountCodes, RoundTripAndRefusals)
{
    const std::array<uint8_t, 32> bytes = countingBytes();
    const std::string nsec = encodeBech32("nsec", bytes);
    const std::string pub = encodeBech32("t2pub", bytes);
    EXPECT_EQ(nsec.size(), 63u);
    EXPECT_EQ(pub.size(), 64u);
    EXPECT_EQ(nsec.rfind("nsec1", 0), 0u);
    std::array<uint8_t, 32> out{};
    ASSERT_TRUE(decodeBech32(nsec, "nsec", out));
    EXPECT_EQ(out, bytes);
    std::string upper = nsec;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string mixed = nsec;
    mixed[7] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[7])));
    std::string lastChanged = nsec;
    lastChanged.back() = lastChanged.back() == 'q' ? 'p' : 'q';
    const std::array<uint8_t, 32> zero{};
    struct Case {
        std::string text;
        std::string hrp;
        bool ok;
    };
    const Case cases[] = {
        {" \t" + nsec + "\r\n", "nsec", true},
        {upper, "nsec", true},
        {mixed, "nsec", false},
        {lastChanged, "nsec", false},
        {pub, "nsec", false},
        {nsec, "t2pub", false},
        {"nsec1qq", "nsec", false},
        {std::string(121, 'q'), "nsec", false},
        {"1qqqqqqqqq", "nsec", false},
        {"nsec1qqqqq", "nsec", false},
        {encodeBech32("nsec", zero), "nsec", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeBech32(c.text, c.hrp, out), c.ok) << c.text;
}

// A Bech32 text of any 5-bit groups with a valid checksum, to offer the decoder
// codes that pass the checksum but do not hold one 32-byte key.
std::string checksummed(const std::string& hrp, const std::vector<uint8_t>& groups)
{
    static const char* alphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
    const uint32_t gen[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
    std::vector<uint8_t> all;
    for (char c : hrp)
        all.push_back(static_cast<uint8_t>(c >> 5));
    all.push_back(0);
    for (char c : hrp)
        all.push_back(static_cast<uint8_t>(c & 31));
    all.insert(all.end(), groups.begin(), groups.end());
    all.insert(all.end(), 6, 0);
    uint32_t chk = 1;
    for (uint8_t v : all) {
        const uint32_t top = chk >> 25;
        chk = ((chk & 0x1ffffff) << 5) ^ v;
        for (int i = 0; i < 5; ++i)
            chk ^= ((top >> i) & 1) ? gen[i] : 0;
    }
    chk ^= 1;
    std::string out = hrp + "1";
    for (uint8_t g : groups)
        out += alphabet[g];
    for (int i = 0; i < 6; ++i)
        out += alphabet[(chk >> (5 * (5 - i))) & 31];
    return out;
}

// The 5-bit groups of bytes, the last one padded with zero bits.
std::vector<uint8_t> groupsOf(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 31));
        }
    }
    if (bits > 0)
        out.push_back(static_cast<uint8_t>((acc << (5 - bits)) & 31));
    return out;
}

TEST(AccountCodes, ChecksummedCodesThatHoldNoWholeKeyAreRefused)
{
    const std::array<uint8_t, 32> key = countingBytes();
    const std::vector<uint8_t> bytes(key.begin(), key.end());
    ASSERT_EQ(checksummed("nsec", groupsOf(bytes)), encodeBech32("nsec", key));
    std::vector<uint8_t> dirtyPad = groupsOf(bytes);
    dirtyPad.back() |= 1;
    std::vector<uint8_t> extraGroup = groupsOf(bytes);
    extraGroup.push_back(0);
    std::vector<uint8_t> shortKey(bytes.begin(), bytes.end() - 1), longKey = bytes;
    longKey.push_back(33);
    struct Case {
        const char* name;
        std::vector<uint8_t> groups;
    };
    const Case cases[] = {
        {"31 bytes", groupsOf(shortKey)},
        {"33 bytes", groupsOf(longKey)},
        {"32 bytes with padding bits set", dirtyPad},
        {"32 bytes and a spare group", extraGroup},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 32> out{};
        EXPECT_FALSE(decodeBech32(checksummed("nsec", c.groups), "nsec", out)) << c.name;
    }
}

TEST(AccountIdentity, KeyFileIsOwnerOnlyCanonicalAndSignsForTheRelay)
{
    testsupport::TempHome home("account_identity");
    const std::string path = paths::saveDir() + "/account.nsec";
    Identity none;
    EXPECT_TRUE(none.nsec().empty());
    EXPECT_TRUE(none.publicCode().empty());
    EXPECT_EQ(none.sign(nullptr, 0), (std::array<uint8_t, 64>{}));
    EXPECT_FALSE(none.save());
    EXPECT_FALSE(none.load());

    Identity id;
    ASSERT_TRUE(id.create());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readAll(path), id.nsec() + "\n");
    const std::vector<uint8_t> message = net::presenceMessage(net::Key32{});
    const std::array<uint8_t, 64> sig = id.sign(message);
    EXPECT_TRUE(net::presenceSignatureValid(id.publicKey, net::Key32{}, sig));

    std::string upper = id.nsec();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::ofstream(path, std::ios::trunc) << upper << "\n";
    Identity loaded;
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.publicKey, id.publicKey);
    EXPECT_EQ(readAll(path), id.nsec() + "\n");

    EXPECT_FALSE(loaded.importNsec("not a code"));
    EXPECT_EQ(loaded.publicKey, id.publicKey);
    loaded.clear();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(Identity{}.load());

    std::ofstream(path) << "\n";
    EXPECT_FALSE(Identity{}.load());
    EXPECT_EQ(readAll(path), "\n");
}

// A key that cannot be kept is reported, and the key that was there stays whole.
TEST(AccountIdentity, AKeyThatCannotBeSavedIsReported)
{
    testsupport::TempHome home("account_unsaved");
    const std::string path = paths::saveDir() + "/account.nsec";
    Identity id;
    ASSERT_TRUE(id.create());
    const std::string kept = readAll(path);
    // Writes stop after 20 bytes, as on a full disk: the code is 64 bytes.
    EXPECT_FALSE(testsupport::saveWithFileLimit(20, [&] { return id.save(); })) << "a cut-short key was reported as kept";
    EXPECT_EQ(readAll(path), kept);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder stands where the key goes.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/in-the-way");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(id.save());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("net: key not saved to " + path), std::string::npos) << err;
}

TEST(FriendsList, FileLinesLimitsAndCleaning)
{
    testsupport::TempHome home("friends_list");
    const std::string path = paths::saveDir() + "/friends.cfg";
    std::array<uint8_t, 32> key = countingBytes();
    const std::string code = encodeBech32("t2pub", key);
    {
        std::ofstream f(path);
        f << code << "\tAnn\t\n" << code << "\t\n" << code << "\n" << "garbage\tBob\t\n" << code << "\tCR\tinv\r\n";
    }
    Friends friends;
    ASSERT_TRUE(friends.load());
    ASSERT_EQ(friends.entries.size(), 2u);
    EXPECT_EQ(friends.entries[0].label, "Ann");
    EXPECT_EQ(friends.entries[0].invite, "");
    EXPECT_EQ(friends.entries[1].invite, "inv\r");
    EXPECT_FALSE(friends.add(code, "dup"));
    ASSERT_TRUE(friends.setLabel(0, "Ann"));
    const std::string lines = "#friends 3\n" + code + "\tAnn\t\n" + code + "\tCR\tinv\n";
    EXPECT_EQ(readAll(path), lines + friendsEnd(2, lines));
    EXPECT_FALSE(friends.setLabel(2, "x"));
    EXPECT_FALSE(friends.remove(2));

    Friends fresh;
    key[0] = 99;
    std::string other = encodeBech32("t2pub", key);
    std::string shouted = other;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(fresh.add("  " + shouted + " ", std::string(50, 'L') + "\t\n"));
    EXPECT_EQ(fresh.entries[0].code, other);
    EXPECT_EQ(fresh.entries[0].label, std::string(40, 'L'));
    EXPECT_FALSE(fresh.add(other, "again"));
    EXPECT_EQ(fresh.find(shouted), 0);
    EXPECT_EQ(fresh.find("nope"), -1);
    EXPECT_EQ(fresh.find(code), -1);

    {
        std::ofstream f(path, std::ios::trunc);
        for (int i = 0; i < 130; ++i) {
            key[1] = static_cast<uint8_t>(i);
            f << encodeBech32("t2pub", key) << "\tf\t\n";
        }
    }
    Friends full;
    full.load();
    EXPECT_EQ(full.entries.size(), 128u);
    key[1] = 200;
    EXPECT_FALSE(full.add(encodeBech32("t2pub", key), "one more"));
}

// Every cut of a saved list is refused: the list is empty, the file is kept
// aside with one warning, and the next save leaves the kept bytes alone. A
// file of an earlier build (no first and last line of its own) is taken when
// its last entry ends in its line feed.
TEST(FriendsList, CutListsAreRefusedAndKeptAside)
{
    testsupport::TempHome home("friends_cut");
    const std::string path = paths::saveDir() + "/friends.cfg";
    std::array<uint8_t, 32> key = countingBytes();
    Friends saved;
    for (int i = 0; i < 3; ++i) {
        key[0] = static_cast<uint8_t>(i);
        saved.addPreview(encodeBech32("t2pub", key), "friend " + std::to_string(i));
    }
    ASSERT_TRUE(saved.save());
    const std::string whole = readAll(path);
    const std::string earlier = whole.substr(11, whole.size() - 11 - 16);
    ASSERT_EQ("#friends 3\n" + earlier + friendsEnd(3, "#friends 3\n" + earlier), whole);
    // The step before, with a head and an end line and no checksum.
    const std::string plain = "#friends 2\n" + earlier + "#end\n";

    struct Case {
        std::string name;
        std::string text;
        size_t entries; // when taken
        bool taken;
    };
    std::vector<Case> cases;
    for (size_t len = 1; len < whole.size(); ++len)
        cases.push_back({"cut to " + std::to_string(len) + " bytes", whole.substr(0, len), 0, false});
    for (size_t len = 1; len < plain.size(); ++len)
        cases.push_back({"the step before cut to " + std::to_string(len) + " bytes", plain.substr(0, len), 0, false});
    cases.push_back({"whole", whole, 3, true});
    cases.push_back({"the step before's whole list", plain, 3, true});
    cases.push_back({"an earlier build's whole list", earlier, 3, true});
    cases.push_back({"an earlier build's empty list", "", 0, true});
    for (size_t len : {earlier.size() - 1, earlier.size() / 2})
        cases.push_back({"an earlier build's list cut to " + std::to_string(len), earlier.substr(0, len), 0, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(paths::saveDir()))
            std::filesystem::remove_all(e.path());
        {
            std::ofstream f(path, std::ios::binary);
            f << c.text;
        }
        Friends back;
        back.addPreview(encodeBech32("t2pub", key), "left over");
        testing::internal::CaptureStderr();
        EXPECT_EQ(back.load(), c.taken);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.taken) {
            ASSERT_EQ(back.entries.size(), c.entries);
            if (c.entries > 0) {
                EXPECT_EQ(back.entries[2].label, "friend 2");
            }
            EXPECT_EQ(log, "");
            continue;
        }
        EXPECT_TRUE(back.entries.empty());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("[warn]  net: friends list " + path + " is cut short; kept it as " + path + ".damaged"),
                  std::string::npos)
            << log;
        EXPECT_EQ(readAll(path + ".damaged"), c.text);
        ASSERT_TRUE(back.add(encodeBech32("t2pub", key), "new"));
        EXPECT_EQ(readAll(path + ".damaged"), c.text);
    }
}

// Three friends, the second labelled with the save's number.
bool saveNumberedFriends(uint32_t n)
{
    Friends friends;
    std::array<uint8_t, 32> key = countingBytes();
    for (int i = 0; i < 3; ++i) {
        key[0] = static_cast<uint8_t>(i);
        friends.addPreview(encodeBech32("t2pub", key), i == 1 ? std::to_string(n) : "steady");
    }
    return friends.save();
}

TEST(FriendsList, AFailedOrKilledSaveKeepsTheWholeList)
{
    testsupport::TempHome home("friends_faults");
    const std::string path = paths::saveDir() + "/friends.cfg";
    ASSERT_TRUE(saveNumberedFriends(7));
    const std::string whole = readAll(path);

    // A full disk: the save says so and the file is as it was.
    EXPECT_FALSE(testsupport::saveWithFileLimit(16, [] { return saveNumberedFriends(8); }));
    EXPECT_EQ(readAll(path), whole);
    // Writing where a folder stands fails too, with nothing replaced.
    std::filesystem::create_directories(path + ".tmp");
    EXPECT_FALSE(saveNumberedFriends(9));
    EXPECT_EQ(readAll(path), whole);
    std::filesystem::remove(path + ".tmp");

    testsupport::killDuringSaves(20, 41, 4000, saveNumberedFriends, [&](int kill, uint32_t lastDone) {
        Friends back;
        back.load();
        ASSERT_EQ(back.entries.size(), 3u) << "after kill " << kill;
        const std::string label = back.entries[1].label;
        if (lastDone > 0) {
            EXPECT_TRUE(label == std::to_string(lastDone) || label == std::to_string(lastDone + 1))
                << label << " after " << lastDone;
        }
        EXPECT_EQ(back.entries[2].label, "steady");
    });
}


// Every single-byte change of a saved list is refused and kept aside; in the
// step before (no checksum) only a changed byte of a label or an invite reads
// as whole, and no change there reads as a list with a friend less or another code.
TEST(FriendsList, EveryDamagedByteIsRefused)
{
    testsupport::TempHome home("friends_flips");
    const std::string path = paths::saveDir() + "/friends.cfg";
    std::array<uint8_t, 32> key = countingBytes();
    Friends saved;
    for (int i = 0; i < 3; ++i) {
        key[0] = static_cast<uint8_t>(i);
        saved.addPreview(encodeBech32("t2pub", key), "f" + std::to_string(i));
    }
    saved.entries[1].invite = "inv";
    ASSERT_TRUE(saved.save());
    const std::string whole = readAll(path);
    const std::string plain = "#friends 2\n" + whole.substr(11, whole.size() - 11 - 16) + "#end\n";

    struct Tally {
        int tried = 0, taken = 0, changedCode = 0, fewer = 0;
    };
    auto flipAll = [&](const std::string& text) {
        Tally t;
        for (size_t at = 0; at < text.size(); ++at) {
            for (int v = 0; v < 256; ++v) {
                if (static_cast<unsigned char>(text[at]) == v)
                    continue;
                std::string bad = text;
                bad[at] = static_cast<char>(v);
                Friends back;
                ++t.tried;
                if (!back.read(bad)) {
                    EXPECT_TRUE(back.entries.empty());
                    continue;
                }
                ++t.taken;
                t.fewer += back.entries.size() != saved.entries.size();
                for (size_t i = 0; i < back.entries.size() && i < saved.entries.size(); ++i)
                    t.changedCode += back.entries[i].code != saved.entries[i].code;
            }
        }
        return t;
    };
    const Tally sealed = flipAll(whole);
    EXPECT_EQ(sealed.tried, static_cast<int>(whole.size()) * 255);
    EXPECT_EQ(sealed.taken, 0);
    const Tally before = flipAll(plain);
    EXPECT_EQ(before.fewer, 0);
    EXPECT_EQ(before.changedCode, 0);
    // "f0", "f1", "inv" and "f2": only bytes 32 and up that are no TAB or LF stay a field.
    EXPECT_EQ(before.taken, 9 * 223);

    // A saved list of more entries than are read keeps the first 128; a hand-made
    // line of the first step with a one-byte label and no second TAB is an entry.
    Friends many;
    for (int i = 0; i < 130; ++i) {
        key[1] = static_cast<uint8_t>(i);
        many.addPreview(encodeBech32("t2pub", key), "m");
    }
    ASSERT_TRUE(many.save());
    Friends manyBack;
    ASSERT_TRUE(manyBack.load());
    EXPECT_EQ(manyBack.entries.size(), 128u);
    Friends handMade;
    EXPECT_TRUE(handMade.read(saved.entries[0].code + "\tB\n"));
    ASSERT_EQ(handMade.entries.size(), 1u);
    EXPECT_EQ(handMade.entries[0].label, "B");

    // A damaged file is kept aside with its reason, and the next save leaves the copy alone.
    std::string bad = whole;
    bad[20] = static_cast<char>(bad[20] == 'q' ? 'p' : 'q');
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bad;
    }
    Friends back;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(back.load());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(back.entries.empty());
    EXPECT_NE(log.find("[warn]  net: friends list " + path + " is damaged; kept it as " + path + ".damaged"),
              std::string::npos)
        << log;
    ASSERT_TRUE(back.add(saved.entries[0].code, "again"));
    EXPECT_EQ(readAll(path + ".damaged"), bad);
}

// Known answers, so that a change made to the encoder and the decoder alike
// still fails: a published example of an "nsec" secret key, and the public
// code of a patterned key, both worked out by hand from the standard steps.
TEST(AccountCodes, KnownAnswersEncodeAndDecode)
{
    std::array<uint8_t, 32> patterned{};
    for (size_t i = 0; i < patterned.size(); ++i)
        patterned[i] = static_cast<uint8_t>(0xA5 ^ (i * 29));
    struct Known {
        const char* hrp;
        std::array<uint8_t, 32> bytes;
        const char* code;
    };
    const Known known[] = {
        {"nsec",
         {0x67, 0xde, 0xa2, 0xed, 0x01, 0x80, 0x72, 0xd6, 0x75, 0xf5, 0x41, 0x5e, 0xcf, 0xae, 0xd7, 0xd2,
          0x59, 0x75, 0x55, 0xe2, 0x02, 0xd8, 0x5b, 0x3d, 0x65, 0xea, 0x4e, 0x58, 0xd2, 0xd9, 0x2f, 0xfa},
         "nsec1vl029mgpspedva04g90vltkh6fvh240zqtv9k0t9af8935ke9laqsnlfe5"},
        {"t2pub", patterned, "t2pub15kufluk3xs9kundqs7d0nhpnze653tuzu8zdk0sawpt64z0vcvnq0yrws2"},
    };
    for (const Known& k : known) {
        EXPECT_EQ(encodeBech32(k.hrp, k.bytes), k.code);
        std::array<uint8_t, 32> back{};
        EXPECT_TRUE(decodeBech32(k.code, k.hrp, back)) << k.code;
        EXPECT_EQ(back, k.bytes) << k.code;
    }
}

} // namespace
} // namespace tevak2::account
