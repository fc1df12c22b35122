#pragma once
// Invite links that arrive while the launcher runs wait in one process-wide
// inbox until the window takes them on an idle frame.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Repaint.h"

extern "C" {
// Installs the URL-event receiver. On Linux it registers the launcher with the
// desktop as the handler of "tevak2://" links and listens on a local socket,
// so that a link opened later is handed to this launcher instead of a second one.
void tevak2_register_invite_receiver(void);
// Offers a "tevak2://" link to the inbox; safe from any thread.
void tevak2_accept_invite(const char* link);
}

namespace tevak2::launcher::invites {

// The pending link, if any; the first call records the window's repaint handle.
std::optional<std::string> take(const RepaintHandle& repaint);

// The running launcher's socket, named after its data folder: in XDG_RUNTIME_DIR,
// else in a folder of this user's own under /tmp; none when neither is private.
std::optional<std::filesystem::path> socketPath();

// Hands the link (or, without one, a bare wake-up) to a launcher already
// running for this user; true when one took it, so this one need not start.
bool handToRunningLauncher(const std::optional<std::string>& link);

// The desktop entry that makes `exe` the handler of "tevak2://" links, as its file
// holds it; empty when the path cannot be written into one safely.
std::string desktopEntry(const std::filesystem::path& exe);

// The launcher an entry's Exec key names; nothing when it names none.
std::optional<std::filesystem::path> entryLauncher(std::string_view entry);

// A launcher run from a build tree (a test build, a developer's build) is not an
// installed one: it leaves the desktop's link handler alone.
bool installedCopy(const std::filesystem::path& exe);

enum class Registration {
    Registered,    // the entry was written and named the scheme's default
    Kept,          // an entry naming a launcher that is still there was left as it is
    NotInstalled,  // `exe` runs from a build tree
    Failed,        // no entry could be written, or xdg-mime could not name it the default
};

// Writes the entry under the desktop's data folder ("applications") and names it
// the scheme's default with xdg-mime, once: an entry that names a launcher still
// present is kept, so the launcher that installed it stays the handler. An entry
// already this launcher's own (as an install into that folder writes it) is named
// the default while the desktop names none.
Registration registerScheme(const std::filesystem::path& exe);

}  // namespace tevak2::launcher::invites
