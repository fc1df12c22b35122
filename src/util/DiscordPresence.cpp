/*
 * Shows the game's current activity on the player's Discord profile through Discord's local
 * socket. Callers store two texts and raise a dirty flag; a background thread finds the socket,
 * shakes hands, reads replies and sends the texts at a limited rate. The texts and the last error
 * each have a mutex, while the status and the flags are atomic. init sets everything the thread
 * reads before starting it, and shutdown joins the thread before closing the socket. A lost
 * connection sends the thread back to searching, but a rejected id parks it until restart.
 */
#include "util/DiscordPresence.h"

#include "util/Log.h"
#include "util/Text.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <set>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevak2 {

namespace {

// Limit in bytes for one incoming payload. readFrame checks it before allocating, so a garbled
// length field cannot demand gigabytes.
constexpr size_t kPresenceFrameCap = 1048576;
// Seconds that must pass between two activity sends on one connection.
constexpr double kPresenceSendInterval = 15.0;
// Tried in turn below each base folder; the empty entry is the folder itself. The others end in a
// slash because the socket name is appended directly.
constexpr const char* kSubdirs[4] = {"", "app/com.discordapp.Discord/", "snap.discord/",
                                             ".flatpak/com.discordapp.Discord/xdg-run/"};

#ifdef MSG_NOSIGNAL
// Makes a send to a closed peer return an error instead of raising SIGPIPE.
constexpr int kPresenceSendFlags = MSG_NOSIGNAL;
#else
constexpr int kPresenceSendFlags = 0;
#endif

// Seconds on the steady clock, so a change of the system time cannot stretch or skip a timeout or
// the send interval.
double presenceClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Fits a text to 2 to 128 bytes, or empties it. The limit counts bytes, not characters.
std::string activityText(std::string text)
{
    text = trimSpace(text);
    if (text.size() > 128) {
        // 125 bytes plus three dots make 128. The cut may split a UTF-8 character, so trailing
        // continuation bytes go first and then their lead byte. If two bytes of a three-byte
        // character remain, both are dropped and the result is 123 + 3 = 126 bytes.
        text.resize(125);
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0)
            text.pop_back();
        text += "...";
    }
    // An emptied text makes sendUpdate leave the field out.
    if (text.size() < 2)
        text.clear();
    return text;
}

// Escapes text for use inside JSON quotes. Control characters other than tab, newline and return
// are dropped. The unsigned copy matters: where char is signed, UTF-8 bytes are negative and would
// fail the test against 32.
std::string jsonEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (u >= 32)
            out += c;
    }
    return out;
}

// Finds a value by text search, not by parsing: the first quoted match of the name wins, at
// whatever depth. In {"code": 4000} the name is at 1, the colon at 7 and the result is 9. The
// result can equal the payload's size when nothing follows the colon, so callers must check before
// indexing.
size_t jsonValueAt(const std::string& payload, const std::string& name)
{
    const size_t at = payload.find("\"" + name + "\"");
    if (at == std::string::npos)
        return std::string::npos;
    size_t colon = payload.find(':', at + name.size() + 2);
    if (colon == std::string::npos)
        return std::string::npos;
    ++colon;
    while (colon < payload.size() && std::isspace(static_cast<unsigned char>(payload[colon])))
        ++colon;
    return colon;
}

// Returns an empty string when the name is missing or its value is not a string, such as null.
std::string jsonString(const std::string& payload, const std::string& name)
{
    size_t i = jsonValueAt(payload, name);
    if (i == std::string::npos || i >= payload.size() || payload[i] != '"')
        return {};
    std::string out;
    for (++i; i < payload.size() && payload[i] != '"'; ++i) {
        // Stepping over the backslash keeps an escaped quote from ending the string.
        if (payload[i] == '\\' && i + 1 < payload.size())
            ++i;
        out += payload[i];
    }
    return out;
}

// Gives 0 for a missing or non-numeric value. strtol stops at the first character that is no
// digit, so "4000}" reads as 4000.
long jsonNumber(const std::string& payload, const std::string& name)
{
    const size_t i = jsonValueAt(payload, name);
    if (i == std::string::npos)
        return 0;
    return std::strtol(payload.c_str() + i, nullptr, 10);
}

} // namespace

DiscordPresence& DiscordPresence::get()
{
    static DiscordPresence instance;
    return instance;
}

// Destroying a std::thread that is still joinable terminates the process, so the thread is joined
// first.
DiscordPresence::~DiscordPresence()
{
    shutdown();
}

// Accepts 17 to 20 decimal digits. Because nothing else passes, handshake can put the id into its
// JSON without escaping.
bool DiscordPresence::validApplicationId(const std::string& id)
{
    if (id.size() < 17 || id.size() > 20)
        return false;
    for (char c : id)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string DiscordPresence::builtInApplicationId()
{
    return {};
}

// The environment variable wins over the file in the folder, and the file over the fallback. An
// invalid entry is logged and the next source is tried. An empty result makes init leave presence
// off.
std::string DiscordPresence::resolveApplicationId(const std::string& fallback, const std::string& folder)
{
    if (const char* env = std::getenv("TEVAK2_DISCORD_APP_ID")) {
        const std::string value = env;
        if (validApplicationId(value))
            return value;
        if (!value.empty())
            logWarn("discord: TEVAK2_DISCORD_APP_ID is not an application id, ignoring it");
    }
    if (!folder.empty()) {
        std::ifstream in(folder + "/discord_app_id.txt");
        std::string word;
        // Reading one word skips surrounding blanks and the newline an editor leaves at the end.
        if (in >> word) {
            // Built afresh: moving the short string out trips a false bounds warning in GCC 12.
            if (validApplicationId(word))
                return std::string(word.data(), word.size());
            logWarn("discord: discord_app_id.txt does not hold an application id, ignoring it");
        }
    }
    return validApplicationId(fallback) ? fallback : std::string();
}

void DiscordPresence::init(const std::string& id)
{
    if (running_.load())
        return;
    if (!validApplicationId(id)) {
        logInfo("discord: no application id configured; rich presence is off");
        status_ = Status::Off;
        return;
    }
    // Applies to the whole process. It covers platforms without a per-send flag, where writing to
    // a closed socket would otherwise end the game.
    std::signal(SIGPIPE, SIG_IGN);
    applicationId_ = id;
    // Taken once per init, so the elapsed time on the profile does not start again after a
    // reconnect.
    startTime_ = static_cast<int64_t>(std::time(nullptr));
    status_ = Status::NotRunning;
    // Must be true before the thread starts, or run could see false and return at once.
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

// The way out of Rejected: the old thread is joined, the id looked up again and a new thread
// started. shutdown has to come first, since init returns early while running and the old thread
// also uses backoffSeconds_. The stored texts survive and are sent on the next connection.
void DiscordPresence::restart(const std::string& folder)
{
    shutdown();
    setError("");
    backoffSeconds_ = 2;
    init(resolveApplicationId("", folder));
}

void DiscordPresence::shutdown()
{
    if (running_.load() || thread_.joinable()) {
        {
            // The flag changes under the lock that sleepFor holds while testing it. Otherwise the
            // notify could fall between that test and the wait, and the join could last as long as
            // the sleep, up to an hour after a rejection.
            std::lock_guard<std::mutex> lock(waitLock_);
            running_ = false;
            wake_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
        // The socket belongs to the presence thread, so it is closed here only after the join.
        disconnectIPC();
        status_ = Status::Off;
    }
}

// Stores the texts without touching the socket. Unchanged texts do not raise the flag, so repeated
// calls cause no extra sends.
void DiscordPresence::updateActivity(const std::string& details, const std::string& state)
{
    std::lock_guard<std::mutex> lock(activityLock_);
    if (details == details_ && state == state_)
        return;
    details_ = details;
    state_ = state;
    dirty_ = true;
}

std::string DiscordPresence::statusText() const
{
    switch (status_.load()) {
    case Status::Off: return applicationId_.empty() ? "Off (no Discord application id)" : "Off";
    case Status::NotRunning: return "Discord is not running";
    case Status::Connecting: return "Connecting to Discord...";
    case Status::Connected: return "Showing on your Discord profile";
    case Status::Rejected: {
        const std::string e = lastError();
        return e.empty() ? "Discord rejected the application id" : e;
    }
    }
    return "Off";
}

// Returns a copy made under the lock, because the presence thread may replace the text at any
// moment.
std::string DiscordPresence::lastError() const
{
    std::lock_guard<std::mutex> lock(errorLock_);
    return lastError_;
}

void DiscordPresence::setError(const std::string& text)
{
    {
        // The lock ends before logging. A repeated text returns early, so retries that fail the
        // same way log once.
        std::lock_guard<std::mutex> lock(errorLock_);
        if (text == lastError_)
            return;
        lastError_ = text;
    }
    if (!text.empty())
        logWarn("discord: %s", text.c_str());
}

// Waits for the given time or until shutdown. The condition is tested before waiting, so a call
// made after the stop returns at once.
void DiscordPresence::sleepFor(int ms)
{
    std::unique_lock<std::mutex> lock(waitLock_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !running_.load(); });
}

// Each pass connects if there is no socket, then handles incoming frames, sends if a change is
// due, and sleeps.
void DiscordPresence::run()
{
    while (running_.load()) {
        if (status_.load() == Status::Rejected) {
            // Trying the same id again would be refused again, so the thread just waits for
            // shutdown to wake it.
            sleepFor(3600000);
            continue;
        }
        bool backoff = false;
        try {
            if (socketFd_ < 0) {
                if (!connectIPC()) {
                    status_ = Status::NotRunning;
                    backoff = true;
                } else if (!handshake()) {
                    // Closing resets socketFd_, so the next pass starts from the search. A
                    // Rejected status set by handshake must survive this.
                    disconnectIPC();
                    if (status_.load() != Status::Rejected)
                        status_ = Status::NotRunning;
                    backoff = true;
                } else {
                    status_ = Status::Connected;
                    backoffSeconds_ = 2;
                    // A time far in the past lets the first send go out at once, and the dirty
                    // flag makes a new connection receive the texts even if they have not changed.
                    lastSendTime_ = -1e9;
                    dirty_ = true;
                }
            }
            if (!backoff) {
                drainSocket();
                const double elapsed = presenceClock() - lastSendTime_;
                if (dirty_.load() && elapsed >= kPresenceSendInterval) {
                    // Cleared before sendUpdate copies the texts. A change arriving in between
                    // raises it again and costs one more send; clearing afterwards would lose that
                    // change.
                    dirty_ = false;
                    sendUpdate();
                    sleepFor(1000);
                } else if (dirty_.load()) {
                    const int ms = static_cast<int>((kPresenceSendInterval - elapsed) * 1000.0);
                    // Sleeps for the rest of the interval, held between 50 and 1000 ms. With 12 s
                    // left it sleeps 1000 ms, so incoming frames are still handled about once a
                    // second.
                    sleepFor(ms < 50 ? 50 : ms > 1000 ? 1000 : ms);
                } else {
                    sleepFor(1000);
                }
            }
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would terminate the process, so it ends
            // here and the connection is started afresh.
            logWarn("discord: recovered from exception: %s", e.what());
            disconnectIPC();
            sleepFor(1000);
        } catch (...) {
            logWarn("discord: recovered from unknown exception");
            disconnectIPC();
            sleepFor(1000);
        }
        if (backoff) {
            if (status_.load() == Status::Rejected) {
                sleepFor(1000);
            } else {
                sleepFor(backoffSeconds_ * 1000);
                // Delays run 2, 4, 8, 16, 32 and then 60 seconds, until a successful handshake
                // sets them back to 2.
                backoffSeconds_ = backoffSeconds_ * 2 >= 60 ? 60 : backoffSeconds_ * 2;
            }
        }
    }
}

// Tries every candidate path and keeps the first socket that accepts a connection.
bool DiscordPresence::connectIPC()
{
    std::vector<std::string> folders;
    if (!ipcDirectory.empty()) {
        folders.push_back(ipcDirectory);
    } else {
#ifdef _CS_DARWIN_USER_TEMP_DIR
        char buf[1024];
        if (const size_t n = ::confstr(_CS_DARWIN_USER_TEMP_DIR, buf, sizeof buf); n > 0 && n <= sizeof buf)
            folders.emplace_back(buf);
#endif
        for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"})
            if (const char* v = std::getenv(var); v != nullptr && *v != '\0')
                folders.emplace_back(v);
        folders.emplace_back("/tmp");
        folders.emplace_back("/var/tmp");
    }
    // Several variables may name the same folder; each full path is tried once per search.
    std::set<std::string> tried;
    for (std::string folder : folders) {
        if (folder.empty())
            continue;
        // Trailing slashes are cut so that "/tmp/" and "/tmp" give the same path in the set. A
        // lone "/" stays.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        for (const char* prefix : kSubdirs) {
            for (int n = 0; n <= 9; ++n) {
                const std::string path = folder + "/" + prefix + "discord-ipc-" + std::to_string(n);
                struct stat st {};
                // 103 bytes and the terminator fill the 104-byte sun_path of macOS; Linux has 108.
                if (!tried.insert(path).second || path.size() > 103 || ::stat(path.c_str(), &st) != 0)
                    continue;
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0)
                    continue;
#ifdef SO_NOSIGPIPE
                const int one = 1;
                ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
                sockaddr_un sa{};
                sa.sun_family = AF_UNIX;
                std::strncpy(sa.sun_path, path.c_str(), sizeof sa.sun_path - 1);
                // A socket file can outlive its server. The connect then fails, the descriptor is
                // closed and the search goes on.
                if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
                    socketFd_ = fd;
                    return true;
                }
                ::close(fd);
            }
        }
    }
    return false;
}

// Sends opcode 0 with the id and expects opcode 1 with READY. Opcode 2 means Discord closed the
// connection.
bool DiscordPresence::handshake()
{
    status_ = Status::Connecting;
    if (!writeFrame(0, "{\"v\":1,\"client_id\":\"" + applicationId_ + "\"}"))
        return false;
    uint32_t opcode = 0;
    std::string payload;
    if (!readFrame(opcode, payload, 30000)) {
        // A read cut short by shutdown is not reported as an error.
        if (running_.load())
            setError("Discord did not answer the handshake");
        return false;
    }
    if (opcode == 2) {
        const long code = jsonNumber(payload, "code");
        const std::string message = jsonString(payload, "message");
        // Only a refusal of the id itself sets Rejected, which stops the retries. Other closes are
        // retried after the backoff.
        if (code == 4000 || message.find("Client ID") != std::string::npos) {
            status_ = Status::Rejected;
            setError("Discord rejected application id " + applicationId_ + " (" +
                     (message.empty() ? std::string("invalid") : message) +
                     "). Put a valid id in discord_app_id.txt or TEVAK2_DISCORD_APP_ID.");
        } else {
            setError("Discord closed the connection: " + (message.empty() ? std::to_string(code) : message));
        }
        return false;
    }
    if (opcode == 1 && jsonString(payload, "evt") == "READY") {
        setError("");
        logInfo("discord: connected (application %s)", applicationId_.c_str());
        return true;
    }
    setError("unexpected Discord handshake reply");
    return false;
}

void DiscordPresence::drainSocket()
{
    // At most eight frames a pass, so a busy peer cannot keep the loop from sending.
    for (int i = 0; i < 8; ++i) {
        if (socketFd_ < 0)
            return;
        pollfd p{socketFd_, POLLIN, 0};
        // A hangup or error also goes on to readFrame, whose failure then closes the socket.
        if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            return;
        uint32_t opcode = 0;
        std::string payload;
        if (!readFrame(opcode, payload, 500)) {
            disconnectIPC();
            status_ = Status::NotRunning;
            return;
        }
        handleReply(opcode, payload);
    }
}

void DiscordPresence::handleReply(uint32_t opcode, const std::string& payload)
{
    if (opcode == 1) {
        if (jsonString(payload, "evt") == "ERROR") {
            const std::string message = jsonString(payload, "message");
            setError("Discord refused the activity: " + (message.empty() ? std::string("unknown error") : message));
        }
    } else if (opcode == 2) {
        const std::string message = jsonString(payload, "message");
        setError("Discord closed the connection" + (message.empty() ? std::string() : ": " + message));
        disconnectIPC();
        status_ = Status::NotRunning;
    } else if (opcode == 3) {
        // Answers a ping with a pong carrying the same payload.
        writeFrame(4, payload);
    }
}

void DiscordPresence::sendUpdate()
{
    std::string details, state;
    {
        // The lock covers just the copying, so updateActivity does not wait for a socket write.
        std::lock_guard<std::mutex> lock(activityLock_);
        details = details_;
        state = state_;
    }
    details = activityText(details);
    state = activityText(state);
    std::string activity = "{";
    if (!details.empty())
        activity += "\"details\":\"" + jsonEscape(details) + "\",";
    if (!state.empty())
        activity += "\"state\":\"" + jsonEscape(state) + "\",";
    // This part is always present, which is why the optional fields before it can end in a comma.
    activity += "\"assets\":{\"large_image\":\"tevak2_discord_icon\",\"large_text\":\"TEVAK 2\"},\"timestamps\":{"
                "\"start\":" +
                std::to_string(startTime_) + "}}";
    const std::string payload = "{\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":" + std::to_string(::getpid()) +
                                ",\"activity\":" + activity + "},\"nonce\":\"" + std::to_string(nonceCounter_++) +
                                "\"}";
    lastSendTime_ = presenceClock();
    if (!writeFrame(1, payload)) {
        logWarn("discord: failed to send activity frame");
        disconnectIPC();
        status_ = Status::NotRunning;
        dirty_ = true;
    }
}

// Collects exactly count bytes, however the stream splits them. The timeout covers the whole read,
// not each piece.
bool DiscordPresence::readExact(uint8_t* buffer, size_t count, int timeoutMs)
{
    const double start = presenceClock();
    size_t got = 0;
    for (;;) {
        if (got >= count || !running_.load())
            return got >= count;
        if (socketFd_ < 0)
            return false;
        pollfd p{socketFd_, POLLIN, 0};
        // Short waits let the loop notice shutdown within about 10 ms.
        const int rc = ::poll(&p, 1, 10);
        if (rc < 0)
            return false;
        if (rc > 0) {
            const ssize_t n = ::recv(socketFd_, buffer + got, count - got, 0);
            // Zero means the peer has closed the connection.
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        if ((presenceClock() - start) * 1000.0 >= timeoutMs && got < count)
            return false;
    }
}

// The header is the opcode and then the length, both little-endian on any host. Opcode 1 with 300
// bytes gives 1 0 0 0 44 1 0 0. A partial send counts as failure.
bool DiscordPresence::writeFrame(uint32_t opcode, const std::string& payload)
{
    if (socketFd_ < 0)
        return false;
    uint8_t header[8];
    const uint32_t length = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(opcode >> (8 * i));
        header[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    if (::send(socketFd_, header, sizeof header, kPresenceSendFlags) != static_cast<ssize_t>(sizeof header))
        return false;
    if (payload.empty())
        return true;
    return ::send(socketFd_, payload.data(), payload.size(), kPresenceSendFlags) ==
           static_cast<ssize_t>(payload.size());
}

bool DiscordPresence::readFrame(uint32_t& opcode, std::string& payload, int timeoutMs)
{
    uint8_t header[8];
    if (!readExact(header, sizeof header, timeoutMs))
        return false;
    opcode = 0;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        opcode |= static_cast<uint32_t>(header[i]) << (8 * i);
        length |= static_cast<uint32_t>(header[4 + i]) << (8 * i);
    }
    // The payload stays unread on this path, so the stream is out of step and callers must
    // disconnect.
    if (length > kPresenceFrameCap)
        return false;
    payload.assign(length, '\0');
    // Once a header has arrived, its body gets at least 2 seconds, even when drainSocket asked for
    // 500 ms.
    return length == 0 ||
           readExact(reinterpret_cast<uint8_t*>(payload.data()), length, timeoutMs > 2000 ? timeoutMs : 2000);
}

void DiscordPresence::disconnectIPC()
{
    if (socketFd_ >= 0)
        ::close(socketFd_);
    // Makes a second call harmless; the old number may by then belong to another descriptor.
    socketFd_ = -1;
}

} // namespace tevak2
