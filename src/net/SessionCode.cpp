/*
 * Cleans up and checks typed session codes, writes them into invite links and reads invites back.
 * parseInvite starts from the default relay and peels its input from the outside in: white space,
 * link prefix, query, then a relay before '#'. What it finds overrides the defaults, and the code
 * that is left must pass validSessionCode. Both relay forms go through splitInviteRelay, so they
 * share one port rule. Nothing here keeps state between calls.
 */
#include "net/SessionCode.h"

#include "net/Crypto.h"
#include "util/Text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace tevak2::net {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    // tolower is undefined for negative values other than EOF, so bytes above 127 in pasted text
    // are cast to unsigned char first.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The decoded value of a query's last "name=" parameter; nothing when it has none.
std::optional<std::string> queryValue(const std::string& query, const char* name)
{
    const std::string prefix = std::string(name) + "=";
    std::optional<std::string> value;
    size_t start = 0;
    // For "r=a:1&k=x" the pieces start at 0 and 6; the last one ends at size 9, which puts start
    // at 10 and ends the loop.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string param = query.substr(start, amp - start);
        if (param.rfind(prefix, 0) == 0)
            value = decodeUriComponent(param.substr(prefix.size()));
        start = amp + 1;
    }
    return value;
}

// "host:port" or "host": false for a port outside 1..65535.
bool splitInviteRelay(const std::string& text, ParsedInvite& out)
{
    // The last colon splits, so a bracketed IPv6 host keeps its own colons: "[::1]:4000" gives
    // "[::1]" and 4000.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        // Without a port, the one already in out stays; parseInvite has put the default there.
        out.relayHost = text;
    } else {
        const long port = std::atol(text.c_str() + colon + 1);
        // Checked while still a long: cast first, 65537 would wrap to port 1. Text that atol can't
        // read gives 0 and is refused here too.
        if (port < 1 || port > 65535)
            return false;
        out.relayHost = text.substr(0, colon);
        out.relayPort = static_cast<uint16_t>(port);
    }
    out.explicitRelay = true;
    return true;
}

} // namespace

std::string normalizeSessionCode(const std::string& text)
{
    std::string out;
    // Letters that are easily misread fold onto digits, so "abcd-efgh-ijkl" becomes
    // "ABCDEFGH1JK1". Other characters stay in, so that validSessionCode refuses them instead of a
    // typing error vanishing.
    for (char c : text) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == 'O')
            u = '0';
        else if (u == 'L' || u == 'I')
            u = '1';
        out.push_back(u);
    }
    return out;
}

bool validSessionCode(const std::string& text)
{
    const std::string code = normalizeSessionCode(text);
    if (code.size() != 12)
        return false;
    // strchr also finds the string's terminator, so a zero byte would pass as a symbol without its
    // own test.
    for (char c : code)
        if (c == '\0' || std::strchr(kSessionCodeAlphabet, c) == nullptr)
            return false;
    return true;
}

std::string inviteLink(const std::string& code, const std::string& relayHost, uint16_t relayPort,
                       const std::string& defaultHost, uint16_t defaultPort, const std::string& fingerprint)
{
    if (!validSessionCode(code))
        return {};
    std::string link = std::string(kInviteLinkBase) + "/j/" + normalizeSessionCode(code);
    // With no default host known, a relay is always spelled out, since the joiner could not fill
    // it in.
    const bool defaultRelay = !defaultHost.empty() && defaultHost == relayHost && defaultPort == relayPort;
    if (!defaultRelay && !relayHost.empty())
        link += "?r=" + relayHost + ":" + std::to_string(relayPort);
    // The fingerprint opens the query itself when the default relay left no "?r=" before it.
    if (!fingerprint.empty())
        link += (link.find('?') == std::string::npos ? "?k=" : "&k=") + fingerprint;
    return link;
}

std::optional<ParsedInvite> parseInvite(const std::string& input, const std::string& defaultHost,
                                        uint16_t defaultPort)
{
    ParsedInvite out;
    out.relayHost = defaultHost;
    out.relayPort = defaultPort;

    size_t b = 0;
    size_t e = input.size();
    while (b < e && (std::isspace(static_cast<unsigned char>(input[b])) || input[b] == '<'))
        ++b;
    while (e > b && (std::isspace(static_cast<unsigned char>(input[e - 1])) || input[e - 1] == '>'))
        --e;
    std::string text = input.substr(b, e - b);

    if (text.size() >= 14 && startsWithNoCase(text, "tevak2://join/")) {
        text = text.substr(14);
    } else if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://")) {
        // The link's host is not compared with kInviteLinkBase; only the "/j/" path has to match,
        // and the code begins three characters after that slash.
        const size_t hostStart = text.find("//") + 2;
        const size_t slash = text.find('/', hostStart);
        if (slash == std::string::npos || !startsWithNoCase(text.substr(slash), "/j/"))
            return std::nullopt;
        text = text.substr(slash + 3);
    }

    std::string relayOverride;
    const size_t q = text.find('?');
    if (q != std::string::npos) {
        const std::string query = text.substr(q + 1);
        text.resize(q);
        // An empty "r=" counts as no relay at all, while one with a bad port refuses the whole
        // invite below.
        relayOverride = queryValue(query, "r").value_or("");
        if (const std::optional<std::string> k = queryValue(query, "k"))
            out.fingerprint = normalizeFingerprint(*k);
    }
    if (text.empty())
        return std::nullopt;
    if (!relayOverride.empty() && !splitInviteRelay(relayOverride, out))
        return std::nullopt;

    std::string codeText = text;
    // This runs after the query's relay, so in "host:port#code?r=..." the relay before the '#'
    // wins.
    const size_t hash = text.rfind('#');
    if (hash != std::string::npos) {
        codeText = text.substr(hash + 1);
        if (!splitInviteRelay(text.substr(0, hash), out))
            return std::nullopt;
    }
    out.code = normalizeSessionCode(codeText);
    // The relay host is empty when the invite names none and the caller passed no default; such an
    // invite leads nowhere.
    if (out.relayHost.empty() || !validSessionCode(out.code))
        return std::nullopt;
    return out;
}

std::string directAddressText(const std::string& address, uint16_t port, const std::string& fingerprint)
{
    std::string text = address + ":" + std::to_string(port);
    // Grouped as every screen and log line shows it; a reader drops the dashes.
    if (!fingerprint.empty())
        text += "?k=" + groupedFingerprint(fingerprint);
    return text;
}

std::string takeHostFingerprint(std::string& text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    text = text.substr(b, e - b);
    const size_t q = text.find('?');
    if (q == std::string::npos)
        return {};
    const std::string query = text.substr(q + 1);
    // The whole query goes, even when it holds no "k=", so the caller can go on to split text as
    // "address:port".
    text.resize(q);
    const std::optional<std::string> k = queryValue(query, "k");
    return k ? normalizeFingerprint(*k) : std::string();
}

} // namespace tevak2::net
