#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

// An empty scratch folder of this process: parallel test runs (ctest -j, or
// several checkouts on one machine) must never share one.
inline std::filesystem::path freshTempDir(const char* name)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace testsupport
