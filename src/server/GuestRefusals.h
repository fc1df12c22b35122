#pragma once

// The host's log of what it refused a guest: one line per refusal, naming the
// guest, the request and the reason, at most one line a second per guest, kind
// and reason, the like refusals in between counted into the next. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace tevak2 {

struct GuestRefusalLog {
    struct Entry {
        double loggedAt = -1.0e9;
        uint32_t unlogged = 0; // refused since the last line
    };
    std::map<std::tuple<uint8_t, int, std::string>, Entry> entries; // by guest, request kind and reason
    uint64_t total = 0;                              // every refusal noted
};

// The request kinds the log tells apart.
enum class GuestRequestKind : int { Edit, Container, Gameplay, Blow };

// Notes a refusal; what names the request ("edit at (1, 2, 3)"), why the reason.
void noteGuestRefusal(GuestRefusalLog& log, uint8_t guest, GuestRequestKind kind, const char* what, const char* why,
                      double now);
// Forgets a guest that left.
void forgetGuestRefusals(GuestRefusalLog& log, uint8_t guest);

} // namespace tevak2
