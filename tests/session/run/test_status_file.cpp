// The dedicated host's status file: the JSON line, its escaping, the replacement
// through a temporary file that never leaves a partial or broken file behind.

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "server/Args.h"
#include "session/run/StatusFile.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Checks the status file from the JSON text up to the writer that keeps it on disk. The text tests
// compare whole lines byte for byte, while the file tests read the result back in binary through
// this helper. Replacement goes through a sibling named path + ".tmp", so several tests block,
// plant or look for that name. A file that cannot be opened reads as an empty string, which
// matches no expected line.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(StatusFile, JsonLineOfEachHostState)
{
    struct Case {
        HostStatus status;
        std::string name;
        int32_t capacity;
        std::string relay;
        std::string expected;
    };
    // The braces fill a HostStatus in the order online, players, code. An invite is the relay, a
    // '#' and the code, and it stays empty while there is no code, even when a relay is set.
    const Case cases[] = {
        {{}, "TEVAK 2 PUBLIC", 32, "",
         "{\"online\":false,\"name\":\"TEVAK 2 PUBLIC\",\"players\":0,\"capacity\":32,\"relay\":\"\",\"code\":\"\","
         "\"invite\":\"\"}\n"},
        // Before the relay session is live: the host counts, no code, no invite.
        {{false, 1, ""}, "srv", 2, "relay.test:25667",
         "{\"online\":false,\"name\":\"srv\",\"players\":1,\"capacity\":2,\"relay\":\"relay.test:25667\",\"code\":\"\","
         "\"invite\":\"\"}\n"},
        {{true, 3, "ABCD-EFGH"}, "srv", 8, "relay.test:25667",
         "{\"online\":true,\"name\":\"srv\",\"players\":3,\"capacity\":8,\"relay\":\"relay.test:25667\",\"code\":"
         "\"ABCD-EFGH\",\"invite\":\"relay.test:25667#ABCD-EFGH\"}\n"},
        // Quote and backslash escaped, a tab and a newline dropped, UTF-8 kept.
        {{}, "a\"b\\c\td\n\xC3\xA9", 4, "r",
         "{\"online\":false,\"name\":\"a\\\"b\\\\cd\xC3\xA9\",\"players\":0,\"capacity\":4,\"relay\":\"r\",\"code\":\"\","
         "\"invite\":\"\"}\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusFileJson(c.status, c.name, c.capacity, c.relay), c.expected);
}

// A null host counts no players, while a host just made already counts one, itself.
TEST(StatusFile, WithoutAHostNothingIsOnline)
{
    const HostStatus none = hostStatusOf(nullptr);
    EXPECT_FALSE(none.online);
    EXPECT_EQ(none.players, 0);
    net::Host host;
    const HostStatus alone = hostStatusOf(&host);
    EXPECT_EQ(alone.players, 1);
}

TEST(StatusFile, WriterReplacesTheFileWholeAndOnlyWithAPath)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_status");
    const std::string path = (dir / "status.json").string();
    std::unique_ptr<net::Host> host;
    Args args;
    args.serverName = "Q\"";
    args.maxPlayers = 5;
    std::string relay = "r:1";

    std::string empty;
    // With an empty path the writer can still be called, but it must create nothing, not even a
    // temporary.
    makeStatusFileWriter(empty, host, args, relay)();
    EXPECT_TRUE(fs::is_empty(dir));

    std::function<void()> write = makeStatusFileWriter(path, host, args, relay);
    write();
    EXPECT_EQ(readFile(path), "{\"online\":false,\"name\":\"Q\\\"\",\"players\":0,\"capacity\":5,\"relay\":\"r:1\","
                              "\"code\":\"\",\"invite\":\"\"}\n");
    host = std::make_unique<net::Host>(); // the writer reads the slot each time
    // The relay is changed after the writer was made, so the second write shows r:2 only if the
    // writer refers to this string rather than to a copy. The same holds for the host slot, whose
    // count goes from 0 to 1.
    relay = "r:2";
    write();
    EXPECT_NE(readFile(path).find("\"players\":1,\"capacity\":5,\"relay\":\"r:2\""), std::string::npos);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    fs::remove_all(dir);
}

TEST(StatusFile, AFailedWriteOrOpenLeavesTheOldFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_status_fail");
    const std::string path = (dir / "status.json").string();
    ASSERT_TRUE(replaceStatusFile(path, "old\n"));

    // A folder where the temporary should be: it cannot be opened.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(replaceStatusFile(path, "new\n"));
    EXPECT_EQ(readFile(path), "old\n");
    fs::remove(path + ".tmp");

    // A write cut short by the file size limit, in a child so the limit stays there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the file size limit raises SIGXFSZ, which by default kills the process.
        // Ignored, it lets the write fail with an error that replaceStatusFile has to notice and
        // report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The 65 bytes cannot fit under the limit of 8. Exit status 0 means the failure was
        // reported, 1 that it was missed. _exit leaves at once, so the child does not go on to run
        // the parent's tests or exit handlers.
        _exit(replaceStatusFile(path, std::string(64, 'x') + "\n") ? 1 : 0);
    }
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(60));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 60 s";
    const int status = *waited;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-short write was reported as done";
    EXPECT_EQ(readFile(path), "old\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // A link planted at the temporary name is replaced, never written through.
    const fs::path target = dir / "elsewhere";
    // The unnamed stream closes at the end of this statement, so "keep" is on disk before the link
    // is made.
    std::ofstream(target) << "keep";
    fs::create_symlink(target, path + ".tmp");
    EXPECT_TRUE(replaceStatusFile(path, "new\n"));
    EXPECT_EQ(readFile(path), "new\n");
    EXPECT_EQ(readFile(target), "keep");
    fs::remove_all(dir);
}

// A reader polling the file while it is rewritten only ever sees whole lines.
TEST(StatusFile, ConcurrentReaderNeverSeesAPartialFile)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_status_poll");
    const std::string path = (dir / "status.json").string();
    // The two lines differ in length by thousands of bytes, so a cut-off or mixed read equals
    // neither a nor b and is counted as bad.
    const std::string a = statusFileJson({}, std::string(3000, 'a'), 2, "r");
    const std::string b = statusFileJson({true, 4, "CODE"}, "b", 32, "relay:9");
    ASSERT_TRUE(replaceStatusFile(path, a));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string got = readFile(path);
            if (got != a && got != b)
                bad.fetch_add(1);
        }
    });
    // The file starts as a and the first turn writes b, so every replacement changes the content.
    for (int i = 0; i < 400; ++i)
        replaceStatusFile(path, i % 2 ? a : b);
    // The reader loops until this flag is set; joining before it would wait forever.
    done.store(true);
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    fs::remove_all(dir);
}

TEST(StatusFile, AFileThatCannotBeWrittenIsNamedOnce)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_status_warn");
    std::unique_ptr<net::Host> host;
    Args args;
    std::string relay;
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a missing folder", (dir / "gone" / "status.json").string()},
        {"a folder", dir.string()},
    };
    // Each path gets a new writer, and its three failed calls must leave one line on stderr
    // between them. The writer therefore has to remember that it has already complained.
    for (const Case& c : cases) {
        std::function<void()> write = makeStatusFileWriter(c.path, host, args, relay);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i)
            write();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find(c.path + " cannot be written"), std::string::npos) << c.name << ": " << err;
    }
    // The writer must not make the missing folder itself.
    EXPECT_FALSE(fs::exists(dir / "gone"));
    fs::remove_all(dir);
}

} // namespace
} // namespace tevak2
