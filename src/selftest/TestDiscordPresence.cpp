/*
 * Runs the Discord presence client against a mock desktop client that listens on a Unix socket in
 * a scratch folder. The mock works on its own thread and reports back through a shared struct with
 * an accept counter, a stop flag and the last activity text. For each mode the test starts the
 * mock, then the client, polls until the expected state shows, shuts the client down, and stops
 * and joins the mock. Before that it checks how application ids are validated and looked up.
 */
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "util/DiscordPresence.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <sys/select.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevak2 {

namespace {

// Shared by the test and the mock thread. The counter and flag are atomic; the string needs the
// lock because one thread may write it while the other copies it. The object must outlive the
// thread, so the mock is joined before it leaves scope.
struct PresenceMockShared {
    std::atomic<int> accepts{0};
    std::atomic<bool> stop{false};
    std::mutex activityLock;
    std::string activity;
};

void presenceNap(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads one frame: four bytes of opcode and four of length, low byte first, then the body. Returns
// false on a closed or failed socket or a length over 65536; the outputs may be partly filled by
// then.
bool presenceMockRead(int fd, uint32_t& opcode, std::string& body)
{
    uint8_t header[8];
    size_t got = 0;
    // A stream socket may deliver fewer bytes than asked for, so the loop goes on until the header
    // is complete.
    while (got < sizeof header) {
        const ssize_t n = ::recv(fd, header + got, sizeof header - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    // Bytes 1, 0, 0, 0 give 1. The top byte is widened to uint32_t first, since shifting it by 24
    // as an int could run into the sign bit.
    opcode = header[0] | (header[1] << 8) | (header[2] << 16) | (uint32_t(header[3]) << 24);
    const uint32_t length = header[4] | (header[5] << 8) | (header[6] << 16) | (uint32_t(header[7]) << 24);
    // Checked before the buffer is allocated, so a corrupt length cannot ask for gigabytes.
    if (length > 65536)
        return false;
    body.assign(length, '\0');
    got = 0;
    while (got < length) {
        const ssize_t n = ::recv(fd, body.data() + got, length - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Writes the same layout that presenceMockRead reads: a length of 300 goes out as 44, 1, 0, 0.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a signal that would end the
// process.
void presenceMockWrite(int fd, uint32_t opcode, const std::string& body)
{
    uint8_t header[8];
    const uint32_t length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(opcode >> (8 * i));
        header[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    ::send(fd, header, sizeof header, MSG_NOSIGNAL);
    ::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
}

// A stand-in desktop client on a Unix socket: mode 0 READY at once, 1 after 2 s, 2 refuses the id.
void presenceMockServer(std::string path, int mode, PresenceMockShared* shared)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    // The struct is zeroed and at most 103 characters are copied, so the path stays terminated.
    std::strncpy(sa.sun_path, path.c_str(), 103);
    ::unlink(path.c_str());
    // On failure the thread just ends. The test then sees no accepts and no activity, and its
    // checks fail without hanging.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listener, 4) != 0) {
        if (listener >= 0)
            ::close(listener);
        return;
    }
    while (!shared->stop.load()) {
        // select changes both the set and possibly the timeout, so they are rebuilt every round.
        // The 50 ms limit lets the loop notice stop while nobody connects.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener, &set);
        timeval tv{0, 50000};
        if (::select(listener + 1, &set, nullptr, nullptr, &tv) <= 0)
            continue;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Counted before the handshake, so refused connections count as well.
        shared->accepts++;
        uint32_t opcode = 0;
        std::string body;
        // The first frame must be the handshake, opcode 0 with a client id in its body.
        if (!presenceMockRead(fd, opcode, body) || opcode != 0 || body.find("\"client_id\"") == std::string::npos) {
            ::close(fd);
            continue;
        }
        // Refuses with a close frame, opcode 2, then goes back to accepting, so a client that
        // tried again would raise the counter.
        if (mode == 2) {
            presenceMockWrite(fd, 2, "{\"code\":4000,\"message\":\"Invalid Client ID\"}");
            ::close(fd);
            continue;
        }
        if (mode == 1)
            presenceNap(2000);
        presenceMockWrite(fd, 1, "{\"cmd\":\"DISPATCH\",\"data\":{\"v\":1},\"evt\":\"READY\",\"nonce\":null}");
        if (presenceMockRead(fd, opcode, body) && opcode == 1) {
            {
                std::lock_guard<std::mutex> lock(shared->activityLock);
                shared->activity = body;
            }
            presenceMockWrite(fd, 1, "{\"cmd\":\"SET_ACTIVITY\",\"data\":{},\"evt\":null,\"nonce\":\"0\"}");
        }
        // Holds the connection open, so the client still reports Connected when the test looks at
        // it.
        while (!shared->stop.load())
            presenceNap(20);
        ::close(fd);
    }
    ::close(listener);
    ::unlink(path.c_str());
}

std::string presenceActivity(PresenceMockShared& shared)
{
    std::lock_guard<std::mutex> lock(shared.activityLock);
    return shared.activity;
}

} // namespace

void testDiscordPresence()
{
    selftest::describe("discord rich presence protocol");
    CHECK(DiscordPresence::validApplicationId("1234567890123456789"));
    CHECK(!DiscordPresence::validApplicationId(""));
    CHECK(!DiscordPresence::validApplicationId("12345"));
    // As long as the id used further down, so it is the letter that gets it rejected.
    CHECK(!DiscordPresence::validApplicationId("12345678901234567x"));
    const ScratchFolder scratch(ScratchFolder::Template{"/tmp/t2dpXXXXXX"});
    // A folder that could not be made is counted failed once, by the folder itself.
    if (!scratch.ok())
        return;
    CHECK(scratch.ok());
    const std::string dir = scratch.path;
    const std::string idFile = dir + "/discord_app_id.txt";
    if (std::FILE* f = std::fopen(idFile.c_str(), "w")) {
        // The newline must not end up in the id that is read back.
        std::fputs("123456789012345678\n", f);
        std::fclose(f);
    }
    ::unsetenv("TEVAK2_DISCORD_APP_ID");
    CHECK(DiscordPresence::resolveApplicationId("", dir) == "123456789012345678");
    ::setenv("TEVAK2_DISCORD_APP_ID", "987654321098765432", 1);
    // The environment variable wins over the file, which still exists here.
    CHECK(DiscordPresence::resolveApplicationId("", dir) == "987654321098765432");
    ::unsetenv("TEVAK2_DISCORD_APP_ID");
    CHECK(DiscordPresence::resolveApplicationId("", "/nonexistent-tevak2").empty());
    // The folder has to be empty for the rmdir at the end.
    std::remove(idFile.c_str());

    const std::string socketPath = dir + "/discord-ipc-0";
    for (int mode = 0; mode <= 1; ++mode) {
        PresenceMockShared shared;
        std::thread mock(presenceMockServer, socketPath, mode, &shared);
        // Gives the mock time to bind and listen before the client looks for the socket.
        presenceNap(100);
        {
            DiscordPresence presence;
            presence.ipcDirectory = dir;
            // Set before init, so the client has to keep the activity and send it once READY
            // arrives. The blank second text must lead to no "state" field at all.
            presence.updateActivity("Exploring the Overworld", " ");
            presence.init("123456789012345678");
            // Waits up to 5 s, enough for the 2 s by which mode 1 delays READY.
            for (int i = 0; i < 100 && presenceActivity(shared).empty(); ++i)
                presenceNap(50);
            const std::string activity = presenceActivity(shared);
            CHECK(presence.status() == DiscordPresence::Status::Connected);
            CHECK(activity.find("\"details\":\"Exploring the Overworld\"") != std::string::npos);
            CHECK(activity.find("\"state\"") == std::string::npos);
            CHECK(activity.find("\"pid\":") != std::string::npos);
            // The late READY must not make the client connect a second time.
            CHECK(shared.accepts.load() == 1);
            // The client goes first, then the flag, then the join; the mock uses shared until it
            // returns.
            presence.shutdown();
            shared.stop = true;
            mock.join();
        }
    }
    {
        PresenceMockShared shared;
        std::thread mock(presenceMockServer, socketPath, 2, &shared);
        presenceNap(100);
        DiscordPresence presence;
        presence.ipcDirectory = dir;
        presence.init("123456789012345678");
        for (int i = 0; i < 60 && presence.status() != DiscordPresence::Status::Rejected; ++i)
            presenceNap(50);
        CHECK(presence.status() == DiscordPresence::Status::Rejected);
        CHECK(presence.lastError().find("Invalid Client ID") != std::string::npos);
        // A refused id is final: after 2.5 s more the mock must still have seen a single
        // connection.
        presenceNap(2500);
        CHECK(shared.accepts.load() == 1);
        presence.shutdown();
        shared.stop = true;
        mock.join();
    }
    ::rmdir(dir.c_str());
}

} // namespace tevak2
