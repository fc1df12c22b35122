/*
 * Checks the text forms of an account key and the cleaning of profile text. Fixed inputs go
 * through the encoder, decoder and sanitizers, and the results are compared with exact strings or
 * lengths, so a changed cap or prefix shows up here.
 */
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
    // Both 'q' and 'p' belong to the Bech32 alphabet, so the altered code has to be refused for
    // its checksum, not for an illegal character.
    if (!bad.empty())
        bad.back() = bad.back() == 'q' ? 'p' : 'q';
    // The bytes are the same as in nsec; just the prefix differs, so the two friend code checks
    // below turn on the prefix.
    const std::string publicCode = account::encodeBech32("t2pub", secret);
    CHECK(nsec.rfind("nsec1", 0) == 0);
    std::array<uint8_t, 32> decoded{};
    CHECK(account::decodeBech32(nsec, "nsec", decoded));
    CHECK(decoded == secret);
    CHECK(!account::decodeBech32(bad, "nsec", decoded));
    CHECK(account::Friends::validPublicCode(publicCode));
    CHECK(!account::Friends::validPublicCode(nsec));
}

void testProfileSanitize()
{
    selftest::describe("account profile text (settings + wire caps)");
    Settings set;
    set.playerName = std::string(80, 'N');
    set.playerPronouns = std::string("she/") + '\x01' + "her" + std::string(40, 'p');
    // Control characters must go before the cut to 24: cutting first would leave 10 tabs and 14
    // letters, hence only 14 letters.
    set.playerPolitics = std::string(10, '\t') + std::string(60, 'q');
    set.sanitize();
    CHECK(set.playerName.size() == 32);
    CHECK(set.playerPronouns.size() == 16);
    CHECK(set.playerPronouns.rfind("she/her", 0) == 0);
    CHECK(set.playerPolitics == std::string(24, 'q'));
    // Cleaning leaves this name empty, which must bring in the default name.
    set.playerName = std::string(1, '\x02');
    set.sanitize();
    CHECK(set.playerName == "player");
    CHECK(net::sanitizeProfileText("a\r\nb", 8) == "ab");
    CHECK(net::sanitizeProfileText(std::string(100, 'z'), net::kMaxPronounsLen).size() == net::kMaxPronounsLen);
}

} // namespace tevak2
