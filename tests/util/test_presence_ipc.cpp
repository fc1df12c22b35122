// Rich presence against a stand-in desktop client on a local socket: the
// handshake it sends, the activity frame it writes, and how it answers each
// kind of reply.

#include "support/TempDir.h"
#include "util/DiscordPresence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevak2 {
namespace {

// The expected refusal texts further down spell this id out, so they have to change along with it.
constexpr const char* kAppId = "12345678901234567";

// A socket's address holds little more than a hundred bytes, so the stand-in
// listens in a folder right under /tmp, however deep the temporary folder lies.
std::filesystem::path socketFolder(const char* name)
{
    // The process id keeps test programs that run at the same time out of each other's folders.
    return std::filesystem::path("/tmp") / (std::string(name) + "." + std::to_string(::getpid()));
}

std::filesystem::path freshSocketFolder(const char* name)
{
    const std::filesystem::path dir = socketFolder(name);
    // A socket file left by an earlier user of the same name would make bind fail, so the folder
    // is emptied before use.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The client end of the socket as the desktop program would hold it.
struct StandInClient {
    std::filesystem::path dir;
    // For both descriptors -1 means not open, and the destructor relies on it.
    int listenFd = -1;
    int fd = -1;

    // socket: where below the folder the desktop program listens.
    explicit StandInClient(const char* name, const char* socket = "discord-ipc-0")
        : dir(freshSocketFolder(name))
    {
        const std::filesystem::path at = dir / socket;
        // The socket name may itself contain folders, as in "snap.discord/discord-ipc-3", and bind
        // does not create them.
        std::filesystem::create_directories(at.parent_path());
        listenFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        const std::string path = at.string();
        // The record was zeroed above and the copy stops one byte short of its size, so the path
        // always ends in a NUL. A longer path would be cut, which is why the folder name is kept
        // short.
        std::strncpy(sa.sun_path, path.c_str(), sizeof sa.sun_path - 1);
        const bool bound = ::bind(listenFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
        // Listening starts in the constructor, so a presence started afterwards can connect before
        // the test reaches accept(). A constructor cannot use the ASSERT macros, as they return
        // from the function, so a failure is recorded and the test runs on.
        EXPECT_TRUE(bound && ::listen(listenFd, 1) == 0) << path;
    }
    ~StandInClient()
    {
        if (fd >= 0)
            ::close(fd);
        if (listenFd >= 0)
            ::close(listenFd);
        std::filesystem::remove_all(dir);
    }

    bool accept()
    {
        // Waits up to five seconds, so a presence that never connects fails the test instead of
        // hanging it. A second call overwrites fd, so the first connection has to be closed before
        // it.
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        fd = ::accept(listenFd, nullptr, nullptr);
        return fd >= 0;
    }

    bool readExact(uint8_t* out, size_t count)
    {
        // A stream may hand over a frame in pieces, so this reads until count bytes are there. The
        // five seconds apply to each piece, not to the whole. A timeout, an error or a closed
        // connection all give false.
        size_t got = 0;
        while (got < count) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return false;
            const ssize_t n = ::recv(fd, out + got, count - got, 0);
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // "opcode:payload", or "none" when nothing came within the wait.
    std::string readFrame()
    {
        uint8_t header[8];
        if (!readExact(header, sizeof header))
            return "none";
        // A frame starts with two 32-bit numbers, the opcode and the payload length, lowest byte
        // first. Building them with shifts gives the same result on a machine of either byte
        // order: 2A 00 00 00 is 42.
        uint32_t opcode = 0, length = 0;
        for (int i = 0; i < 4; ++i) {
            opcode |= static_cast<uint32_t>(header[i]) << (8 * i);
            length |= static_cast<uint32_t>(header[4 + i]) << (8 * i);
        }
        std::string payload(length, '\0');
        // "short" means that a header arrived but its payload did not, which sets it apart from
        // "none".
        if (length > 0 && !readExact(reinterpret_cast<uint8_t*>(payload.data()), length))
            return "short";
        return std::to_string(opcode) + ":" + payload;
    }

    // Sends a header with no payload behind it, so a test can announce a length without having to
    // supply the bytes.
    void sendHeader(uint32_t opcode, uint32_t length)
    {
        uint8_t header[8];
        for (int i = 0; i < 4; ++i) {
            header[i] = static_cast<uint8_t>(opcode >> (8 * i));
            header[4 + i] = static_cast<uint8_t>(length >> (8 * i));
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the whole test program. A failed ASSERT leaves just this helper, and the calling
        // test goes on.
        ASSERT_EQ(::send(fd, header, sizeof header, MSG_NOSIGNAL), 8);
    }

    void send(uint32_t opcode, const std::string& payload)
    {
        uint8_t header[8];
        const auto length = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) {
            header[i] = static_cast<uint8_t>(opcode >> (8 * i));
            header[4 + i] = static_cast<uint8_t>(length >> (8 * i));
        }
        ASSERT_EQ(::send(fd, header, sizeof header, MSG_NOSIGNAL), 8);
        if (!payload.empty()) {
            ASSERT_EQ(::send(fd, payload.data(), payload.size(), MSG_NOSIGNAL), static_cast<ssize_t>(payload.size()));
        }
    }
};

template <typename Pred>
bool waitFor(Pred pred)
{
    // The presence reacts at its own pace, so its state is polled: 800 tries 5 ms apart, about
    // four seconds, and one last look after the final sleep. The result is returned, not asserted,
    // so callers wrap it in an EXPECT.
    for (int i = 0; i < 800; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// The activity frame with the process id and start time, which differ per run, named.
std::string masked(std::string frame, int64_t startLo, int64_t startHi)
{
    // The mask is also a check: a process id other than this one's stays in the frame, and the
    // comparison with the expected text then fails.
    const std::string pid = "\"pid\":" + std::to_string(::getpid()) + ",";
    if (const size_t at = frame.find(pid); at != std::string::npos)
        frame.replace(at, pid.size(), "\"pid\":PID,");
    const std::string key = "\"start\":";
    if (const size_t at = frame.find(key); at != std::string::npos) {
        const size_t from = at + key.size();
        const size_t end = frame.find('}', from);
        const long long start = std::stoll(frame.substr(from, end - from));
        // A start time outside the given span, in whole seconds, is left as a number so that the
        // caller's comparison fails.
        if (start >= startLo && start <= startHi)
            frame.replace(from, end - from, "START");
    }
    return frame;
}

} // namespace

TEST(PresenceIpc, HandshakeActivityPingErrorAndClose)
{
    StandInClient client("tevak2_presence_ipc");
    DiscordPresence presence;
    // The doubled slash at the end must not keep the presence from finding the socket.
    presence.ipcDirectory = client.dir.string() + "//";
    // Set before there is any connection, so the presence has to hold it until READY. Blanks, tabs
    // and newlines at the ends are trimmed, while the return inside the second text stays and
    // arrives escaped.
    presence.updateActivity("  In the \"Overworld\"\\\t\n", " party\r of 2 ");
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    presence.init(kAppId);
    ASSERT_TRUE(client.accept());
    EXPECT_EQ(client.readFrame(), std::string("0:{\"v\":1,\"client_id\":\"") + kAppId + "\"}");
    // Nothing has been answered yet, so a connected socket alone must not count as Connected.
    EXPECT_EQ(presence.status(), DiscordPresence::Status::Connecting);
    EXPECT_EQ(presence.statusText(), "Connecting to Discord...");

    // The space after "evt": is deliberate input: the event must be recognised with or without it.
    client.send(1, "{\"cmd\":\"DISPATCH\",\"evt\": \"READY\"}");
    const std::string activity = masked(client.readFrame(), before, static_cast<int64_t>(std::time(nullptr)));
    EXPECT_EQ(activity,
              "1:{\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":PID,\"activity\":{\"details\":\"In the "
              "\\\"Overworld\\\"\\\\\",\"state\":\"party\\r of 2\",\"assets\":{\"large_image\":"
              "\"tevak2_discord_icon\",\"large_text\":\"TEVAK 2\"},\"timestamps\":{\"start\":START}}},\"nonce\":\"0\"}");
    // Checked without waiting, so the presence must have changed its status by the time its
    // activity frame can be read.
    EXPECT_EQ(presence.status(), DiscordPresence::Status::Connected);
    EXPECT_EQ(presence.statusText(), "Showing on your Discord profile");

    client.send(3, "ping-7");
    EXPECT_EQ(client.readFrame(), "4:ping-7") << "a ping is answered with its own payload";

    client.send(1, "{\"evt\":\"ERROR\",\"data\":{\"message\":\"bad \\\"thing\\\"\"}}");
    EXPECT_TRUE(waitFor([&] { return !presence.lastError().empty(); }));
    EXPECT_EQ(presence.lastError(), "Discord refused the activity: bad \"thing\"");
    // An error without a message falls back to fixed words. The wait compares the full text,
    // because lastError already holds the previous error and is no longer empty.
    client.send(1, "{\"evt\":\"ERROR\"}");
    EXPECT_TRUE(waitFor([&] { return presence.lastError() == "Discord refused the activity: unknown error"; }));
    client.send(1, "{\"evt\":\"ACTIVITY_UPDATE\"}");
    EXPECT_EQ(presence.status(), DiscordPresence::Status::Connected);

    client.send(2, "{\"code\":1000,\"message\":\"bye\"}");
    // Waits for the status, since an older error is still stored, and then reads the new text at
    // once. The presence therefore has to store the error no later than it changes the status.
    EXPECT_TRUE(waitFor([&] { return presence.status() == DiscordPresence::Status::NotRunning; }));
    EXPECT_EQ(presence.lastError(), "Discord closed the connection: bye");
    presence.shutdown();
    EXPECT_EQ(presence.status(), DiscordPresence::Status::Off);
    EXPECT_EQ(presence.statusText(), "Off");
}

// Long activity text is cut on a character boundary; one character or blanks send no field.
TEST(PresenceIpc, ActivityTextIsCutWholeAndShortTextLeftOut)
{
    struct Row {
        std::string details, state;
    };
    // Texts over 128 bytes are cut to at most 125 and get three dots. 130 a's become 125 and the
    // dots, while the 128 f's stay whole. In longAcross byte 125 is the first half of the letter,
    // so the cut falls back to the 124 b's.
    const std::string e = "\xC3\xA9"; // a two-byte letter
    std::string longAscii(130, 'a');
    std::string longAcross = std::string(124, 'b') + e + "ccc"; // the letter straddles the cut at 125
    std::string longAfter = std::string(123, 'd') + e + "eeee"; // the letter ends right at the cut
    std::string exact(128, 'f');
    // The states cover the short cases: "x" and the blanks send no state field at all. In the last
    // one the control byte in front is trimmed, but the DEL in the middle is kept.
    const Row rows[] = {
        {longAscii, "x"},
        {longAcross, "  "},
        {longAfter, "ok"},
        {exact, "\x01z\x7fq"},
    };
    std::string got;
    for (const Row& r : rows) {
        StandInClient client("tevak2_presence_cut");
        DiscordPresence presence;
        presence.ipcDirectory = client.dir.string();
        presence.updateActivity(r.details, r.state);
        presence.init(kAppId);
        ASSERT_TRUE(client.accept());
        // The handshake must be taken off the socket first, or the next readFrame would return it
        // in place of the activity.
        client.readFrame();
        client.send(1, "{\"evt\":\"READY\"}");
        std::string frame = client.readFrame();
        const size_t from = frame.find("\"activity\":{");
        const size_t to = frame.find("\"assets\"");
        ASSERT_NE(from, std::string::npos) << frame;
        // 12 is the length of "activity":{ with its quotes, so the piece starts at the first field
        // and runs up to the assets, with its closing comma.
        got += frame.substr(from + 12, to - from - 12) + "\n";
        presence.shutdown();
    }
    EXPECT_EQ(got, "\"details\":\"" + std::string(125, 'a') + "...\",\n" +
                       "\"details\":\"" + std::string(124, 'b') + "...\",\n" +
                       "\"details\":\"" + std::string(123, 'd') + "...\",\"state\":\"ok\",\n" +
                       "\"details\":\"" + exact + "\",\"state\":\"z\x7fq\",\n");
}

TEST(PresenceIpc, HandshakeRefusalsSayWhy)
{
    struct Row {
        uint32_t opcode;
        const char* reply;
        DiscordPresence::Status status;
        const char* error;
        const char* socket; // each place the desktop program may listen
    };
    // Code 4000, or a message that mentions the Client ID as with 4001, means the id itself is bad
    // and gives Rejected. Other closes give NotRunning. Without a message the text falls back to
    // "invalid" for 4000 and to the bare number for 1003. In the last two rows the event or the
    // opcode is wrong for a handshake reply.
    const Row rows[] = {
        {2, "{\"code\":4000,\"message\":\"Invalid Client ID\"}", DiscordPresence::Status::Rejected,
         "Discord rejected application id 12345678901234567 (Invalid Client ID). Put a valid id in "
         "discord_app_id.txt or TEVAK2_DISCORD_APP_ID.", "discord-ipc-9"},
        {2, "{\"code\": 4000}", DiscordPresence::Status::Rejected,
         "Discord rejected application id 12345678901234567 (invalid). Put a valid id in discord_app_id.txt or "
         "TEVAK2_DISCORD_APP_ID.", "app/com.discordapp.Discord/discord-ipc-1"},
        {2, "{\"code\":4001,\"message\":\"no Client ID here\"}", DiscordPresence::Status::Rejected,
         "Discord rejected application id 12345678901234567 (no Client ID here). Put a valid id in "
         "discord_app_id.txt or TEVAK2_DISCORD_APP_ID.", "snap.discord/discord-ipc-3"},
        {2, "{\"code\":1003,\"message\":\"busy\"}", DiscordPresence::Status::NotRunning,
         "Discord closed the connection: busy", ".flatpak/com.discordapp.Discord/xdg-run/discord-ipc-0"},
        {2, "{\"code\":1003}", DiscordPresence::Status::NotRunning, "Discord closed the connection: 1003",
         "discord-ipc-5"},
        {1, "{\"evt\":\"ERROR\"}", DiscordPresence::Status::NotRunning, "unexpected Discord handshake reply",
         "discord-ipc-0"},
        {4, "{\"evt\":\"READY\"}", DiscordPresence::Status::NotRunning, "unexpected Discord handshake reply",
         "discord-ipc-0"},
    };
    for (const Row& r : rows) {
        StandInClient client("tevak2_presence_refused", r.socket);
        DiscordPresence presence;
        presence.ipcDirectory = client.dir.string();
        presence.init(kAppId);
        ASSERT_TRUE(client.accept());
        client.readFrame();
        client.send(r.opcode, r.reply);
        EXPECT_TRUE(waitFor([&] { return !presence.lastError().empty(); })) << r.reply;
        // Waited for separately, as the error text may become visible before the status does.
        EXPECT_TRUE(waitFor([&] { return presence.status() == r.status; })) << r.reply;
        EXPECT_EQ(presence.lastError(), r.error);
        // A rejected id is something the player can put right, so the status text has to carry the
        // whole explanation.
        if (r.status == DiscordPresence::Status::Rejected) {
            EXPECT_EQ(presence.statusText(), r.error);
        }
        presence.shutdown();
    }
}

TEST(PresenceIpc, EnvironmentIdWinsOverTheFileAndTheFallback)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_presence_ids");
    const char* kept = std::getenv("TEVAK2_DISCORD_APP_ID");
    // Copied because the setenv calls below may invalidate the pointer from getenv; afterwards
    // kept is only compared with null.
    const std::string keptValue = kept != nullptr ? kept : "";
    // The blanks and the newline around the id must be trimmed before it is accepted.
    std::ofstream(dir / "discord_app_id.txt") << "  223456789012345678 \n";
    ::setenv("TEVAK2_DISCORD_APP_ID", "323456789012345678", 1);
    EXPECT_EQ(DiscordPresence::resolveApplicationId("423456789012345678", dir.string()), "323456789012345678");
    ::setenv("TEVAK2_DISCORD_APP_ID", "12", 1);
    // "12" is too short to be an id, so the search moves on to the file instead of stopping at a
    // variable that is merely set.
    EXPECT_EQ(DiscordPresence::resolveApplicationId("423456789012345678", dir.string()), "223456789012345678");
    ::setenv("TEVAK2_DISCORD_APP_ID", "", 1);
    EXPECT_EQ(DiscordPresence::resolveApplicationId("", dir.string()), "223456789012345678");
    // Without a folder there is no file to consult, so the fallback is used.
    EXPECT_EQ(DiscordPresence::resolveApplicationId("423456789012345678", ""), "423456789012345678");
    // A fallback has to pass the same check as the other sources; when nothing usable is left the
    // result is empty.
    EXPECT_EQ(DiscordPresence::resolveApplicationId("4234", ""), "");
    std::filesystem::remove(dir / "discord_app_id.txt");
    EXPECT_EQ(DiscordPresence::resolveApplicationId("423456789012345678", dir.string()), "423456789012345678");
    // A variable that was unset must be unset again, since setting it to an empty string would
    // leave a different environment for later tests.
    if (kept != nullptr)
        ::setenv("TEVAK2_DISCORD_APP_ID", keptValue.c_str(), 1);
    else
        ::unsetenv("TEVAK2_DISCORD_APP_ID");
    std::filesystem::remove_all(dir);
}

// With no folder given, the runtime folder is searched first; temporary-folder variables that are
// unset or empty are passed over.
TEST(PresenceIpc, TheRuntimeFolderIsFoundPastUnsetAndEmptyFolderVariables)
{
    const char* names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"};
    std::string saved[4];
    // Kept apart from the values, because an unset variable and an empty one both save as an empty
    // string.
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    {
        StandInClient client("tevak2_presence_env");
        ::setenv("XDG_RUNTIME_DIR", client.dir.c_str(), 1);
        ::unsetenv("TMPDIR");
        ::setenv("TMP", "", 1);
        ::unsetenv("TEMP");
        // ipcDirectory is left alone here, which is what makes the presence search the
        // environment.
        DiscordPresence presence;
        presence.init(kAppId);
        ASSERT_TRUE(client.accept());
        EXPECT_EQ(client.readFrame(), std::string("0:{\"v\":1,\"client_id\":\"") + kAppId + "\"}");
        presence.shutdown();
    }
    for (int i = 0; i < 4; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

} // namespace tevak2

namespace tevak2 {

// A reply longer than any frame the client takes is no answer at all.
TEST(PresenceIpc, AnOversizedReplyIsNoAnswer)
{
    StandInClient client("tevak2_presence_big");
    DiscordPresence presence;
    presence.ipcDirectory = client.dir.string();
    presence.init(kAppId);
    ASSERT_TRUE(client.accept());
    client.readFrame();
    // Announces 1048577 bytes, one more than 1024 * 1024, and sends none of them. The presence has
    // to give up within the four seconds of waitFor.
    client.sendHeader(1, 1048577);
    EXPECT_TRUE(waitFor([&] { return !presence.lastError().empty(); }));
    EXPECT_EQ(presence.lastError(), "Discord did not answer the handshake");
    EXPECT_TRUE(waitFor([&] { return presence.status() == DiscordPresence::Status::NotRunning; }));
    presence.shutdown();
}

// A socket path the address record cannot hold whole is passed over.
TEST(PresenceIpc, SocketPathsUpToTheAddressLimitAreTried)
{
    // The two lengths sit on either side of the limit: 103 bytes must be tried and 104 must not.
    for (const size_t length : {size_t{103}, size_t{104}}) {
        const std::filesystem::path dir = socketFolder("tevak2_presence_len");
        const std::string tail = "/discord-ipc-0";
        // The added 1 is the slash between the folder and the padding; tail brings its own. The
        // padding then makes up the difference, so the full path has exactly the wanted length.
        const size_t used = dir.string().size() + 1 + tail.size();
        // Keeps the unsigned subtraction below from wrapping round to a huge padding, and leaves
        // at least one character for the folder name.
        ASSERT_LT(used, length);
        const std::string pad(length - used, 'p');
        const std::string relative = pad + tail;
        // Builds its folder from the same name and process id as dir above, so the length worked
        // out there holds for the real socket.
        StandInClient client("tevak2_presence_len", relative.c_str());
        ASSERT_EQ((client.dir / relative).string().size(), length);
        DiscordPresence presence;
        presence.ipcDirectory = (client.dir / pad).string();
        presence.init(kAppId);
        if (length <= 103) {
            ASSERT_TRUE(client.accept()) << length;
            EXPECT_EQ(client.readFrame(), std::string("0:{\"v\":1,\"client_id\":\"") + kAppId + "\"}");
        } else {
            EXPECT_TRUE(waitFor([&] { return presence.status() == DiscordPresence::Status::NotRunning; }));
            // NotRunning alone could have other causes, so this also looks at the listening
            // socket: 0 means that no connection came in within another 100 ms.
            pollfd p{client.listenFd, POLLIN, 0};
            EXPECT_EQ(::poll(&p, 1, 100), 0) << "a path of " << length << " bytes is not tried";
        }
        presence.shutdown();
    }
}


// Of two activities set before the desktop client answers, the later one is
// sent, whether only its state or only its place changed; a quoted place with
// a backslash arrives escaped.
TEST(PresenceIpc, TheLatestActivityIsSentWithItsPlaceEscaped)
{
    struct Row {
        const char *earlierDetails, *earlierState, *details, *state, *json;
    };
    // The expected pieces run straight from details to assets, which proves that the blank state
    // replaced "In a party" and left no field behind.
    const Row rows[] = {
        {"Exploring the Overworld", "In a party", "Exploring the Overworld", " ",
         "\"activity\":{\"details\":\"Exploring the Overworld\",\"assets\""},
        {"Loading", " ", "Exploring \"Pink\" C:\\tmp", " ",
         "\"activity\":{\"details\":\"Exploring \\\"Pink\\\" C:\\\\tmp\",\"assets\""},
    };
    for (const Row& r : rows) {
        StandInClient client("tevak2_presence_latest");
        DiscordPresence presence;
        presence.ipcDirectory = client.dir.string();
        presence.updateActivity(r.earlierDetails, r.earlierState);
        presence.updateActivity(r.details, r.state);
        presence.init(kAppId);
        ASSERT_TRUE(client.accept());
        client.readFrame();
        client.send(1, "{\"evt\":\"READY\"}");
        const std::string frame = client.readFrame();
        EXPECT_NE(frame.find(r.json), std::string::npos) << frame;
        presence.shutdown();
    }
}

// A reply that breaks the connection in the pass that would send the activity:
// the send is still tried, fails with its warning, and the activity goes out
// after the reconnect with the next nonce.
TEST(PresenceIpc, AnActivityDueWhenTheLinkBreaksIsTriedAndSentAfterTheReconnect)
{
    StandInClient client("tevak2_presence_drop");
    DiscordPresence presence;
    presence.ipcDirectory = client.dir.string();
    presence.updateActivity("Exploring the Overworld", "");
    // Capturing starts before init and ends after shutdown, so the warning falls inside it
    // whenever it is written.
    testing::internal::CaptureStderr();
    presence.init(kAppId);
    ASSERT_TRUE(client.accept());
    client.readFrame();
    // READY and a frame too large to take, in one write, so both wait for the first drain.
    const std::string ready = "{\"evt\":\"READY\"}";
    std::string bytes;
    // Appends the same eight-byte header that send() writes, but to a buffer, so that two frames
    // can leave in a single write.
    auto header = [&](uint32_t opcode, uint32_t length) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(opcode >> (8 * i));
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(length >> (8 * i));
    };
    header(1, static_cast<uint32_t>(ready.size()));
    bytes += ready;
    header(1, 1048577);
    ASSERT_EQ(::send(client.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    ::close(client.fd);
    // Cleared so that the destructor does not close the same number again if no second connection
    // arrives.
    client.fd = -1;
    ASSERT_TRUE(client.accept()) << "the presence reconnects";
    EXPECT_EQ(client.readFrame().substr(0, 2), "0:");
    client.send(1, ready);
    const std::string frame = client.readFrame();
    presence.shutdown();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[warn]  discord: failed to send activity frame\n"), std::string::npos) << log;
    EXPECT_NE(frame.find("\"details\":\"Exploring the Overworld\""), std::string::npos) << frame;
    // Nonces start at 0, as the first test shows, so a 1 here means that the failed attempt used
    // one up.
    EXPECT_NE(frame.find("\"nonce\":\"1\"}"), std::string::npos) << frame;
}

} // namespace tevak2
