/*
 * Counts every refusal but thins the log by guest, kind and reason, holding back repeats until the
 * next line for the same key.
 */
#include "server/GuestRefusals.h"

#include "util/Log.h"

#include <iterator>
#include <tuple>

namespace tevak2 {

namespace {

constexpr double kLogInterval = 1.0;

} // namespace

void noteGuestRefusal(GuestRefusalLog& log, uint8_t guest, GuestRequestKind kind, const char* what, const char* why,
                      double now)
{
    ++log.total;
    GuestRefusalLog::Entry& e = log.entries[{guest, static_cast<int>(kind), why}];
    // Refusals at 10.0, 10.4, 10.9 and 11.1 give two lines, the second reporting 2 more. Held-back
    // ones leave loggedAt alone, so a steady stream still logs.
    if (now - e.loggedAt < kLogInterval) {
        ++e.unlogged;
        return;
    }
    if (e.unlogged > 0)
        logInfo("net: client %u's %s refused: %s (%u more refused since the last line)", guest, what, why, e.unlogged);
    else
        logInfo("net: client %u's %s refused: %s", guest, what, why);
    e.loggedAt = now;
    e.unlogged = 0;
}

void forgetGuestRefusals(GuestRefusalLog& log, uint8_t guest)
{
    for (auto it = log.entries.begin(); it != log.entries.end();)
        it = std::get<0>(it->first) == guest ? log.entries.erase(it) : std::next(it);
}

} // namespace tevak2
