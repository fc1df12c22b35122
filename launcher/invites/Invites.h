#pragma once
// Invite links that arrive while the launcher runs wait in one process-wide
// inbox until the window takes them on an idle frame.
#include <optional>
#include <string>

#include "runtime/Repaint.h"

extern "C" {
// Installs the URL-event receiver. No desktop here sends URL events to a running
// program (links come as the argument of a new launcher), so it registers nothing.
void tevak2_register_invite_receiver(void);
// Offers a "tevak2://" link to the inbox; safe from any thread.
void tevak2_accept_invite(const char* link);
}

namespace tevak2::launcher::invites {

// The pending link, if any; the first call records the window's repaint handle.
std::optional<std::string> take(const RepaintHandle& repaint);

}  // namespace tevak2::launcher::invites
