#pragma once

// The one cleaner of text that comes from another computer (player names,
// chat, server names, profile fields): what it returns is valid UTF-8 with no
// control characters (C0, DEL, C1, line and paragraph separators) and no
// direction overrides, embeddings, isolates or marks, so it can neither forge
// a log line nor reorder the text around it on screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace tevak2 {

enum class PeerTextGaps : unsigned char {
    Drop,     // refused characters vanish
    OneSpace, // a run of refused characters and white space becomes one space between words
};

// At most maxBytes bytes, cut only between whole characters. Malformed UTF-8
// (overlong forms, surrogates, stray continuation bytes, cut sequences) is refused.
std::string cleanPeerText(std::string_view text, size_t maxBytes, PeerTextGaps gaps = PeerTextGaps::Drop);

// True when cleanPeerText with Drop would return the text unchanged.
bool peerTextClean(std::string_view text);

} // namespace tevak2
