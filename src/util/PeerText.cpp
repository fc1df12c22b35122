/*
 * Walks the text one code point at a time: each is decoded strictly, checked against the refused
 * ranges, then copied byte for byte or dropped. The yes-or-no check runs the same cleaner and
 * compares, so the two cannot disagree.
 */
#include "util/PeerText.h"

#include <cstdint>

namespace tevak2 {

namespace {

// The code point at text[i] and its length; length 0 for a malformed sequence.
uint32_t decodeOne(std::string_view text, size_t i, size_t& length)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    size_t n = 0;
    uint32_t cp = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the 0x80 a two-byte form must reach, so this overlong
    // slash is refused.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    length = n;
    return cp;
}

bool refusedCodePoint(uint32_t cp)
{
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return true;
    // Arabic letter mark, left/right marks, line/paragraph separators,
    // embeddings and overrides, isolates.
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

} // namespace

std::string cleanPeerText(std::string_view text, size_t maxBytes, PeerTextGaps gaps)
{
    std::string out;
    bool gap = false;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const uint32_t cp = decodeOne(text, i, length);
        const bool refused = length == 0 || refusedCodePoint(cp);
        // A malformed sequence costs one byte only, so in E2 41 the E2 goes and the "A" is still
        // read.
        const size_t take = length == 0 ? 1 : length;
        if (refused || (gaps == PeerTextGaps::OneSpace && cp == ' ')) {
            // The space waits for the next kept character, so gaps at either end of the text add
            // none.
            if (gaps == PeerTextGaps::OneSpace && !out.empty())
                gap = true;
            i += take;
            continue;
        }
        if (gap && out.size() < maxBytes)
            out.push_back(' ');
        gap = false;
        // Stops at the first character that does not fit; a shorter one further on must not slip
        // in.
        if (out.size() + length > maxBytes)
            break;
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

bool peerTextClean(std::string_view text)
{
    // Dropping never lengthens the text, so its own size as the limit cuts nothing.
    return cleanPeerText(text, text.size()) == text;
}

} // namespace tevak2
