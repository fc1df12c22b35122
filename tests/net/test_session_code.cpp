// Session codes and the invite forms: accepted forms with their relay, refused
// forms, normalisation, and links that parse back to what built them.

#include "net/SessionCode.h"

#include <gtest/gtest.h>

namespace tevak2::net {

namespace {
// Checks session-code text and the invite forms built around it, through normalizeSessionCode,
// validSessionCode, parseInvite and inviteLink, without opening a socket. The accepted forms all
// spell the same twelve symbols, so this one constant is the expected code throughout, while
// relay.default and 25667 play the caller's fallback relay. The last test feeds a link from
// inviteLink back into parseInvite, so a format change on one side alone shows up there.
constexpr const char* kCodeSample = "ABCD2345WXYZ";
}

TEST(SessionCode, NormalisesAndValidates)
{
    // Look-alikes fold to digits: o becomes 0, i and l become 1, and the hyphen goes, so o1-il
    // gives 0111. Four symbols come back unrefused, because length is left to validSessionCode.
    EXPECT_EQ(normalizeSessionCode("o1-il"), "0111");
    EXPECT_EQ(normalizeSessionCode(" abcd-2345 wxyz "), kCodeSample);
    EXPECT_TRUE(validSessionCode("abcd-2345-wxyz"));
    EXPECT_FALSE(validSessionCode("ABCD2345WXY")) << "11 symbols";
    EXPECT_FALSE(validSessionCode("ABCD2345WXYZ0")) << "13 symbols";
    EXPECT_FALSE(validSessionCode("ABCD2345WXYU")) << "U is not a symbol";
    EXPECT_FALSE(validSessionCode("ABCD2345WXY*"));
    // The explicit length 12 keeps the trailing NUL in the string; from the literal alone it would
    // end after eleven symbols and repeat the length check above.
    EXPECT_FALSE(validSessionCode(std::string("ABCD2345WXY\0", 12)));
}

TEST(SessionCode, AcceptedInviteForms)
{
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
        // True when the text itself names a relay, even if it gives just a host and the port falls
        // back to 25667.
        bool explicitRelay;
    };
    // With r=a and r=[::1]:4000 the later r wins, and the brackets keep the host's own colons
    // apart from the port. The %3A row needs the value percent-decoded before the port is split
    // off.
    const Case cases[] = {
        {"ABCD2345WXYZ", "relay.default", 25667, false},
        {"relay.example:28000#abcd-2345-wxyz", "relay.example", 28000, true},
        {"other.relay#ABCD2345WXYZ", "other.relay", 25667, true},
        {"tevak2://join/ABCD2345WXYZ", "relay.default", 25667, false},
        {"TEVAK2://JOIN/abcd2345wxyz", "relay.default", 25667, false},
        {"tevak2://join/ABCD2345WXYZ?r=my.relay:28000", "my.relay", 28000, true},
        {"tevak2://join/ABCD2345WXYZ?r=my.relay%3A28000", "my.relay", 28000, true},
        {"https://links.example/j/ABCD2345WXYZ?r=my.relay:28000&utm=chat", "my.relay", 28000, true},
        {"  <HTTPS://LINKS.EXAMPLE/j/abcd-2345-wxyz>  ", "relay.default", 25667, false},
        {"tevak2://join/ABCD2345WXYZ?r=a&r=[::1]:4000", "[::1]", 4000, true},
        {"ABCD2345WXYZ?r=just.a.host", "just.a.host", 25667, true},
        {"relay.example:1#ABCD2345WXYZ", "relay.example", 1, true},
        {"relay.example:65535#ABCD2345WXYZ", "relay.example", 65535, true},
    };
    for (const Case& c : cases) {
        const auto p = parseInvite(c.text, "relay.default", 25667);
        // Has to end the test on failure, since the lines below dereference the optional.
        ASSERT_TRUE(p.has_value()) << c.text;
        EXPECT_EQ(p->code, kCodeSample) << c.text;
        EXPECT_EQ(p->relayHost, c.host) << c.text;
        EXPECT_EQ(p->relayPort, c.port) << c.text;
        EXPECT_EQ(p->explicitRelay, c.explicitRelay) << c.text;
    }
}

TEST(SessionCode, RefusedInviteForms)
{
    // Ports 0 and 65536 sit just outside the accepted 1 and 65535. A bad port refuses the whole
    // invite; it does not fall back to the default relay.
    const char* refused[] = {
        "",
        "   <>  ",
        "NOTACODE",
        "tevak2://join/NOTACODE",
        "tevak2://join/ABCD2345WXYZ?r=my.relay:99999",
        "tevak2://join/ABCD2345WXYZ?r=my.relay:0",
        "relay.example:65536#ABCD2345WXYZ",
        "relay.example:0#ABCD2345WXYZ",
        "relay.example:abc#ABCD2345WXYZ",
        "https://updates.example/manifest/current.json",
        "https://links.example",
        "https://links.example/x/ABCD2345WXYZ",
        "tevak2://join/",
        "tevak2://join/?r=my.relay:1",
        "ABCD2345WXYU",
    };
    for (const char* text : refused)
        EXPECT_FALSE(parseInvite(text, "relay.default", 25667).has_value()) << text;
    EXPECT_FALSE(parseInvite(kCodeSample, "", 25667).has_value()) << "no relay to use";
}

TEST(SessionCode, LinksParseBackToWhatBuiltThem)
{
    const std::string withRelay = inviteLink(kCodeSample, "my.relay", 28000, "", 0);
    EXPECT_NE(withRelay.find("/j/ABCD2345WXYZ?r=my.relay:28000"), std::string::npos) << withRelay;
    // The relay equals the default given last, so the link leaves it out, and the code is written
    // in its normalised form.
    const std::string plain = inviteLink("abcd-2345-wxyz", "my.relay", 28000, "my.relay", 28000);
    EXPECT_EQ(plain, std::string(kInviteLinkBase) + "/j/" + kCodeSample);
    EXPECT_TRUE(inviteLink("NOTACODE", "my.relay", 28000, "", 0).empty());

    const auto back = parseInvite(withRelay, "relay.default", 25667);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->code, kCodeSample);
    EXPECT_EQ(back->relayHost, "my.relay");
    EXPECT_EQ(back->relayPort, 28000);
}

} // namespace tevak2::net
