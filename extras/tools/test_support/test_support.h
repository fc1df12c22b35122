// Shared by the small games' unit tests: the scratch folder every test run gets,
// small file helpers, and running the real program as a child process.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// A folder of this test run; XDG_DATA_HOME points at its "xdg" subfolder.
const std::string& test_scratch();

inline std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// An empty folder "<scratch>/<name>" (and no "<name>.xdg" beside it).
std::string fresh_folder(const std::string& name);

// The files a game set aside as "<path>.refused-<time>[...]"; none when the folder is missing.
std::vector<std::string> refused_files(const std::string& path);

// Removes a save file, its temporary and every refused copy.
void remove_all_saves(const std::string& path);

struct Child {
    pid_t pid = -1;
    std::string xdg;
};

// Starts a game with its own preference folder (XDG_DATA_HOME = xdg), sound on
// SDL's silent driver and software drawing; on the display the tests run under,
// or offscreen when there is none. Standard output goes to /dev/null, or to
// out_path when one is given. Extra "NAME=value" entries are added last.
Child start_game(const std::string& exe, const std::string& xdg, const std::vector<std::string>& args,
                 const std::vector<std::string>& extra_env = {}, const std::string& out_path = "");

// True once the program has SDL's SIGINT handler in place.
bool catches_sigint(pid_t pid);
bool wait_until_catching(pid_t pid, int timeout_ms);

// The exit status (128 + signal when killed), or -1 when the program did not end
// in time (it is then killed).
int finish(pid_t pid, int timeout_ms);

// Runs a program to its end with the given arguments in an existing working folder
// (its preference folder is "<work>.xdg"); returns its exit status and fills its
// standard output and error.
int run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& work,
                std::string* out, std::string* err, const std::vector<std::string>& extra_env = {});

struct SDL_Renderer;

// The FNV-1a hash of the colour of every pixel that paint draws on SDL's software
// renderer over a width x height canvas cleared to black: a reference picture in
// one number, the same on every run.
uint64_t picture_hash(int width, int height, const std::function<void(SDL_Renderer*)>& paint);
