#include "invites/Invites.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>

#include "runtime/AtomicFile.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"

extern char** environ;

namespace tevak2::launcher::invites {

namespace {

// Holds one link: a second that arrives before take() replaces the first.
struct Inbox {
    std::mutex mutex;
    std::optional<std::string> pending;     // guarded by mutex
    std::optional<RepaintHandle> repaint;   // guarded by mutex; set once
};

Inbox& inbox() {
    static Inbox box;
    return box;
}

// The inbox takes only a "tevak2://" link in UTF-8; anything else is dropped.
bool offerInvite(std::string_view text) {
    if (!validUtf8(text) || !text.starts_with("tevak2://")) return false;
    Inbox& box = inbox();
    std::lock_guard lock(box.mutex);
    box.pending = std::string(text);
    // Before the first take() there is no handle to wake; the link waits in pending and that first
    // call returns it.
    if (box.repaint) box.repaint->request();
    return true;
}

}  // namespace

std::optional<std::string> take(const RepaintHandle& repaint) {
    Inbox& box = inbox();
    std::lock_guard lock(box.mutex);
    if (!box.repaint) box.repaint = repaint;
    std::optional<std::string> link = std::move(box.pending);
    // Moving from an optional leaves it engaged with a moved-from string, so without the reset the
    // next call would return a link that is not there.
    box.pending.reset();
    return link;
}

namespace {

namespace fs = std::filesystem;

// Shared by both ends of the socket: the sender does not try a longer link and the receiver does
// not answer one.
constexpr size_t kMaxLinkBytes = 4096;
constexpr const char* kEntryName = "tevak2-launcher.desktop";
constexpr const char* kScheme = "x-scheme-handler/tevak2";

// A folder only this user can enter, owned by this user.
bool privateFolder(const fs::path& dir) {
    // lstat does not follow links, so a symbolic link fails the folder test even if its target
    // would pass. For the mode, 0700 passes, while 0750 leaves 050 under the mask and is refused.
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool fillAddress(const fs::path& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, a path of 107
    // passes and one of 108 is refused.
    if (text.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return true;
}

void setTimeouts(int fd, int seconds) {
    const timeval tv{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A peer of another user is not listened to.
bool sameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// One connection: the link, up to its cap, then a one-byte answer.
void serveOne(int fd) {
    // Connections are served one after another on a single thread, so a peer that stalls would
    // otherwise hold up those behind it. The limit applies to each read or write, not to the
    // exchange as a whole.
    setTimeouts(fd, 2);
    if (!sameUser(fd)) return;
    std::string text;
    char buf[512];
    // Reads until the sender shuts down its writing side. The loop may overshoot the cap by less
    // than one buffer, which is how an oversized text is noticed: 4,096 bytes pass, 4,097 return
    // without an answer.
    while (text.size() <= kMaxLinkBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    if (text.size() > kMaxLinkBytes) return;
    // The link itself may carry a join code: it stays out of the log.
    if (!text.empty()) {
        // The answer below is sent even for a text that is ignored here: it tells the sender that
        // the text arrived, not that it was accepted.
        if (text.find('\0') == std::string::npos && offerInvite(text))
            std::fprintf(stderr, "[info]  invites: a link opened later was handed to this launcher\n");
        else
            std::fprintf(stderr, "[warn]  invites: a text handed to this launcher is no tevak2:// link; it was ignored\n");
    }
    ::write(fd, "1", 1);
}

struct Listener {
    std::mutex mutex;
    int fd = -1;     // guarded by mutex; set once
    fs::path path;   // guarded by mutex
    // Runs at normal exit and removes only the socket file. After a crash the file stays, and
    // bindSocket clears it at the next start.
    ~Listener() {
        if (fd >= 0) ::unlink(path.c_str());
    }
};

Listener& listener() {
    static Listener l;
    return l;
}

// Binds the socket; a file left by a launcher that is gone is replaced.
int bindSocket(const fs::path& path) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) return -1;
    // Two rounds at most: the first may find a stale file and remove it, the second binds in its
    // place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 8) == 0) return fd;
        // Saved at once, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE) return -1;
        // Someone answers there: that launcher keeps the socket.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0) ::close(probe);
        if (alive) return -1;
        struct stat st {};
        // Only a socket is removed; any other kind of file under this name is left alone and
        // binding is given up.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
        ::unlink(path.c_str());
    }
    return -1;
}

void startListening() {
    Listener& l = listener();
    std::lock_guard lock(l.mutex);
    // Further calls after a success do nothing. A failed bind leaves fd at -1, so a later call
    // tries again.
    if (l.fd >= 0) return;
    const std::optional<fs::path> path = tevak2::launcher::invites::socketPath();
    if (!path) return;
    const int fd = bindSocket(*path);
    if (fd < 0) {
        std::fprintf(stderr, "[warn]  invites: links opened later start a launcher of their own (no socket at %s)\n",
                     path->c_str());
        return;
    }
    l.fd = fd;
    l.path = *path;
    // The thread takes the descriptor by value and never touches the Listener, which is destroyed
    // at exit while this detached thread may still be running.
    std::thread([fd] {
        for (;;) {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                // A peer that gave up before it was accepted must not end the listening; other
                // errors do end it.
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;
            }
            serveOne(c);
            ::close(c);
        }
    }).detach();
}

// Exec keys take a quoted path; characters that would need escaping are refused.
bool safeForExec(const std::string& path) {
    for (const char c : path)
        if (c == '"' || c == '`' || c == '$' || c == '\\' || c == '%' || c == '\n' || c == '\r' || c == '\0') return false;
    // The path must be absolute. As quotes were refused above, the first quote after the path in
    // the entry is its end, which entryLauncher relies on.
    return !path.empty() && path[0] == '/' && tevak2::launcher::validUtf8(path);
}

// Runs a program found on PATH with fixed arguments; no shell sees them.
bool runTool(const char* const* argv) {
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // Without the retry a signal could leave status at 0, which reads as a successful exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a program found on PATH prints, run with fixed arguments; nothing when it
// could not run or failed.
std::optional<std::string> toolOutput(const char* const* argv) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // With the parent's write end closed, read can reach end of file once the child's copies are
    // gone; with it open this loop would never end.
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = rc == 0 ? ::read(out[0], buf, sizeof buf) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output beyond the cap is still read but dropped, so the child cannot block on a full
        // pipe. The text ends below 4,096 + 512 bytes.
        if (text.size() < kMaxLinkBytes) text.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (rc != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// Names the entry the scheme's default; after a failure the next start finds none
// named and tries again.
Registration nameDefault() {
    // xdg-mime is given the entry's file name rather than a path, so the entry must already lie in
    // the applications folder.
    const char* const argv[] = {"xdg-mime", "default", kEntryName, kScheme, nullptr};
    if (!runTool(argv)) {
        std::fprintf(stderr, "[warn]  invites: xdg-mime could not name the launcher the tevak2:// handler; desktops "
                             "that read the entry's MimeType line may still open links with it\n");
        return Registration::Failed;
    }
    std::fprintf(stderr, "[info]  invites: this launcher now opens tevak2:// links\n");
    return Registration::Registered;
}

// An entry that is already this launcher's (an install wrote it) becomes the
// default only while the desktop names none: a handler the user chose stays.
Registration nameDefaultIfUnset() {
    const char* const argv[] = {"xdg-mime", "query", "default", kScheme, nullptr};
    const std::optional<std::string> now = toolOutput(argv);
    // A failed query counts as kept, since it does not show that no handler is set. Blank output
    // means none is.
    if (!now || now->find_first_not_of(" \t\r\n") != std::string::npos) return Registration::Kept;
    return nameDefault();
}

}  // namespace

std::optional<fs::path> socketPath() {
    // One launcher per install: a launcher of another data folder (a test's, say) is another program.
    const std::optional<fs::path> data = userDataFolder();
    if (!data) return std::nullopt;
    // Sender and listener work out this name separately, so the same folder must always give the
    // same hash; changed constants would cut a new launcher off from one already running. The name
    // is 37 characters, which fits the buffer.
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : data->native()) h = (h ^ c) * 1099511628211ull;
    char name[48];
    std::snprintf(name, sizeof name, "tevak2-launcher-%016llx.sock", static_cast<unsigned long long>(h));
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/' && privateFolder(run))
        return fs::path(run) / name;
    const fs::path dir = fs::path("/tmp") / ("tevak2-launcher-" + std::to_string(::getuid()));
    // A folder that already exists is accepted here only because the check after it tests its
    // owner and mode; anyone can create names in /tmp.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!privateFolder(dir)) return std::nullopt;
    return dir / name;
}

// True only when the whole link went out and the answer came back. Every failure gives false, and
// the caller then starts a launcher of its own.
bool handToRunningLauncher(const std::optional<std::string>& link) {
    if (link && link->size() > kMaxLinkBytes) return false;
    const std::optional<fs::path> path = socketPath();
    sockaddr_un addr;
    if (!path || !fillAddress(*path, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    setTimeouts(fd, 3);
    bool handed = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        std::string_view rest = link ? std::string_view(*link) : std::string_view();
        bool sent = true;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                sent = false;
                break;
            }
            // A write may take only part of the link; the loop goes on with the rest.
            rest.remove_prefix(static_cast<size_t>(n));
        }
        ::shutdown(fd, SHUT_WR);
        // Shutting down only the writing side gives the receiver its end of input while the answer
        // can still come back on the same socket.
        char answer = 0;
        handed = sent && ::read(fd, &answer, 1) == 1 && answer == '1';
    }
    ::close(fd);
    return handed;
}

// Gives an empty string for a path that cannot be quoted, which registerScheme treats as a
// failure. The desktop puts the opened link in place of %u, so it arrives as an ordinary argument.
std::string desktopEntry(const fs::path& exe) {
    if (!safeForExec(exe.native())) return {};
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tevak2 Launcher\n"
           "Comment=Installs, updates and starts Tevak2, and opens invite links\n"
           "Exec=\"" + exe.native() + "\" %u\n"
           "Icon=tevak2\n"
           "Terminal=false\n"
           "Categories=Game;\n"
           "MimeType=" + kScheme + ";\n";
}

std::optional<fs::path> entryLauncher(std::string_view entry) {
    // The leading newline ties the key to the start of a line, so TryExec does not match. A line
    // Exec="/opt/t/run" %u gives /opt/t/run; an unquoted Exec gives nothing.
    constexpr std::string_view kKey = "\nExec=\"";
    const size_t at = entry.find(kKey);
    if (at == entry.npos) return std::nullopt;
    const size_t from = at + kKey.size();
    const size_t to = entry.find('"', from);
    if (to == entry.npos || to == from) return std::nullopt;
    return fs::path(std::string(entry.substr(from, to - from)));
}

// A CMakeCache.txt in any folder above the executable marks a build tree: with one in
// /home/u/build, /home/u/build/bin/x is not an installed copy.
bool installedCopy(const fs::path& exe) {
    std::error_code ec;
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeCache.txt", ec)) return false;
        // The parent of the root is the root itself, so without this the walk would not end.
        if (dir == dir.root_path()) break;
    }
    return true;
}

// Three cases for the entry on disk: the same text is kept and only the default is looked at; one
// naming another launcher that still exists is left alone; anything else is replaced.
Registration registerScheme(const fs::path& exe) {
    if (!installedCopy(exe)) return Registration::NotInstalled;
    const std::string entry = desktopEntry(exe);
    const std::optional<fs::path> data = userDataFolder();
    if (entry.empty() || !data) return Registration::Failed;
    const fs::path dir = *data / "applications";
    const fs::path file = dir / kEntryName;
    std::error_code ec;
    {
        std::ifstream in(file, std::ios::binary);
        // A missing file reads as empty text, which matches neither case below and so leads to a
        // first write.
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (now == entry) return nameDefaultIfUnset();
        if (const std::optional<fs::path> owner = entryLauncher(now); owner && fs::is_regular_file(*owner, ec))
            return Registration::Kept;
    }
    // The error is not looked at here, because a missing folder makes the write below fail and
    // that is reported.
    fs::create_directories(dir, ec);
    if (Status written = writeFileAtomically(file, entry); !written) {
        std::fprintf(stderr, "[warn]  invites: %s\n", written.error().fullText().c_str());
        return Registration::Failed;
    }
    // The desktop's own tool records the default; without it the entry still lists the scheme.
    return nameDefault();
}

}  // namespace tevak2::launcher::invites

extern "C" __attribute__((visibility("default"))) void tevak2_register_invite_receiver(void) {
    using namespace tevak2::launcher::invites;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Registration and listening do not depend on each other: links are still received when the
    // path cannot be read or registering fails.
    if (!ec) registerScheme(self);
    startListening();
}

extern "C" __attribute__((visibility("default"))) void tevak2_accept_invite(const char* link) {
    using namespace tevak2::launcher;
    // Null is ignored. Other text passes the same test as a link from the socket, and a refusal is
    // not reported to the caller.
    if (!link) return;
    invites::offerInvite(std::string_view(link, std::strlen(link)));
}
