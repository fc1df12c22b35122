#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Account.h"
#include "net/GamePackets.h"
#include "net/WireCodecs.h"
#include "settings/Settings.h"

#include <string>

namespace tevak2 {

void testAccountCodes()
{
    selftest::describe("nsec account + public friend codes");
    std::array<uint8_t, 32> secret{};
    for (size_t i = 0; i < secret.size(); ++i)
        secret[i] = static_cast<uint8_t>(0xA5 ^ (i * 29));
    const std::string nsec = account::encodeBech32("nsec", secret);
    std::string bad = nsec;
    if (!bad.empty())
        bad.back() = bad.back() == 'q' ? 'p' : 'q';
    const std::string publicCode = account::encodeBech32("t2pub", secret);
    CHECK(nsec.rfind("nsec1", 0) == 0);
    std::array<uint8_t, 32> decoded{};
    CHECK(account::decodeBech32(nsec, "nsec", decoded));
    CHECK(decoded == secret);
    CHECK(!account::decodeBech32(bad, "nsec", decoded));
    CHECK(account::Friends::validPublicCode(publicCode));
    CHECK(!account::Friends::validPublicCode(nsec));

    // Known answers, so that a change made to the encoder and the decoder
    // alike still fails: a published example of an "nsec" secret key, and
    // the public code of the secret above, both worked out by hand from the
    // standard bech32 steps.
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
        {"t2pub", secret, "t2pub15kufluk3xs9kundqs7d0nhpnze653tuzu8zdk0sawpt64z0vcvnq0yrws2"},
    };
    for (const Known& k : known) {
        CHECK(account::encodeBech32(k.hrp, k.bytes) == k.code);
        std::array<uint8_t, 32> back{};
        CHECK(account::decodeBech32(k.code, k.hrp, back) && back == k.bytes);
    }
}

void testProfileSanitize()
{
    selftest::describe("account profile text (settings + wire caps)");
    Settings set;
    set.playerName = std::string(80, 'N');
    set.playerPronouns = std::string("she/") + '\x01' + "her" + std::string(40, 'p');
    set.playerPolitics = std::string(10, '\t') + std::string(60, 'q');
    set.sanitize();
    CHECK(set.playerName.size() == 32);
    CHECK(set.playerPronouns.size() == 16);
    CHECK(set.playerPronouns.rfind("she/her", 0) == 0);
    CHECK(set.playerPolitics == std::string(24, 'q'));
    set.playerName = std::string(1, '\x02');
    set.sanitize();
    CHECK(set.playerName == "player");
    // Both sides of the byte rule: 31 and 127 go; the space, 126 and every
    // byte from 128 up stay. Only the name falls back to "player" when empty.
    struct Text {
        std::string name, pronouns, nameAfter, pronounsAfter;
    };
    const Text texts[] = {
        {"Mo Rain", "he him", "Mo Rain", "he him"},
        {"\x1fx~", "\x7f", "x~", ""},
        {"caf\xc3\xa9", "\x80\xff", "caf\xc3\xa9", "\x80\xff"},
        {"", "", "player", ""},
    };
    for (const Text& t : texts) {
        Settings p;
        p.playerName = t.name;
        p.playerPronouns = t.pronouns;
        p.sanitize();
        CHECK(p.playerName == t.nameAfter && p.playerPronouns == t.pronounsAfter);
    }
    CHECK(net::sanitizeProfileText("a\r\nb", 8) == "ab");
    CHECK(net::sanitizeProfileText(std::string(100, 'z'), net::kMaxPronounsLen).size() == net::kMaxPronounsLen);
}

} // namespace tevak2
