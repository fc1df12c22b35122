/*
 * Finds the executables of the extra games and starts them, or a given executable, as detached
 * processes. launchExtraFrom takes the first match from findExtra and hands it to spawnDetached,
 * which forks twice and learns through a pipe whether exec succeeded. Failures come back as false,
 * with a log line for the extra games.
 */
#include "session/screens/ExtraGames.h"

#include "util/Log.h"
#include "util/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace tevak2 {

namespace fs = std::filesystem;

const ExtraGame kExtraGames[kExtraGameCount] = {
    {15, "sprig", "TEVAK 3 DELUXE", "nes_rom"},
    {16, "tevak5", "TEVAK 5", "tevak5"},
    {17, "tevak6", "TEVAK 6", "tevak6"},
    {18, "tevak7", "TEVAK 7", "tevak7"},
    {19, "tevak8", "TEVAK 8", "tevak8"},
};

namespace {

bool isRegularFile(const fs::path& p)
{
    // With an error code, a path that is missing or can't be examined gives false instead of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Runs in the forked children: only async-signal-safe calls from here on.
[[noreturn]] void execInFolder(const char* folder, char* const* argv, int errorPipe)
{
    if (::chdir(folder) == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2)
                ::close(null);
        }
        ::execv(argv[0], argv);
    }
    // Reached only when chdir or execv failed. errno is saved first, before write can change it.
    const int err = errno;
    (void)!::write(errorPipe, &err, sizeof err);
    ::_exit(127);
}

} // namespace

ExtraSearchDirs defaultExtraSearchDirs()
{
    return {paths::exeDir(), paths::baseDir(), paths::assetPath("")};
}

std::optional<ExtraLocation> findExtra(const ExtraGame& game, const ExtraSearchDirs& dirs)
{
    const std::string exe = game.executable;
    // Two levels up from the asset folder, then into the game's own: /g/a/b leads to /g and from
    // there to assetFolder.
    const fs::path assetGame = fs::path(dirs.assetDir) / "../.." / game.assetFolder;
    // The order is the priority, as the first regular file wins. For bin/ the prefix stays in the
    // file part, so the game still runs with its asset folder as working directory.
    const ExtraLocation candidates[] = {
        {(fs::path(dirs.exeDir) / "extras" / exe).string(), exe},
        {(fs::path(dirs.baseDir) / exe).string(), exe},
        {assetGame.string(), "bin/" + exe},
        {assetGame.string(), exe},
    };
    for (const ExtraLocation& c : candidates) {
        if (!isRegularFile(fs::path(c.folder) / c.file))
            continue;
        std::error_code ec;
        const fs::path folder = fs::absolute(c.folder, ec);
        if (ec)
            continue;
        return ExtraLocation{folder.lexically_normal().string(), c.file};
    }
    return std::nullopt;
}

bool spawnDetached(const std::string& folder, const std::string& file, const std::vector<std::string>& args)
{
    // A relative file runs as "./file" from the folder, as a shell would.
    const std::string program = fs::path(file).is_absolute() ? file : "./" + file;
    // Built before the fork, because allocating in the child is not async-signal-safe. The
    // pointers borrow from program and args, which must stay unchanged until the forks are done.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int errorPipe[2];
    // Close-on-exec makes a successful exec shut the write end by itself, which the parent reads
    // as end of file.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return false;
    }
    if (child == 0) {
        // The middle process leaves at once, so the program is nobody's child to reap.
        ::close(errorPipe[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            execInFolder(folder.c_str(), argv.data(), errorPipe[1]);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(errorPipe[1]);
    // Waits only for the middle process, which exits right after its fork, so the wait does not
    // last as long as the program.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes empty when exec succeeded; an errno arrives when it did not.
    int err = 0;
    ssize_t got = 0;
    // Returns once every write end is closed. The parent's own had to be closed first, or this
    // read would never see the end of the pipe.
    do {
        got = ::read(errorPipe[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    // True needs a normal exit, a second fork that worked and no errno in the pipe. It says the
    // program was started, not that it kept running.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

bool launchExtraFrom(const ExtraGame& game, const ExtraSearchDirs& dirs)
{
    const std::optional<ExtraLocation> found = findExtra(game, dirs);
    if (!found) {
        logWarn("%s was not found; it is built together with the game", game.title);
        return false;
    }
    logInfo("launching %s from %s", game.title, (fs::path(found->folder) / found->file).string().c_str());
    if (!spawnDetached(found->folder, found->file)) {
        logWarn("could not start %s", game.title);
        return false;
    }
    return true;
}

void launchExtra(const ExtraGame& game)
{
    launchExtraFrom(game, defaultExtraSearchDirs());
}

bool restartCurrentExecutable(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec || !isRegularFile(absolute))
        return false;
    // The absolute file skips the "./" prefix. No arguments are passed on, and the working
    // directory becomes the executable's folder.
    return spawnDetached(absolute.parent_path().string(), absolute.string());
}

} // namespace tevak2
