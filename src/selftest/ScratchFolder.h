#pragma once

#include "selftest/SelfTest.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>

namespace tevak2 {

// A folder of this run's own under the system's temporary folder, removed with
// everything in it at the end, so that runs side by side never share files.
// When no folder can be made the suite fails (one failed check), and path
// names a place under /dev/null where nothing can be created: a suite that
// writes on regardless writes nowhere, never into the working or root folder.
struct ScratchFolder {
    // A whole mkdtemp template, for a folder whose paths must stay short: a
    // Unix socket's address holds little more than a hundred bytes, and the
    // system's temporary folder may lie deep.
    struct Template {
        const char* path;
    };

    std::string path;
    explicit ScratchFolder(const char* stem)
    {
        std::error_code ec;
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "_XXXXXX")).string();
        if (ec)
            tmpl = "/tmp/" + std::string(stem) + "_XXXXXX";
        make(std::move(tmpl), stem);
    }
    explicit ScratchFolder(Template t) { make(t.path, "scratch"); }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (made)
            std::filesystem::remove_all(path, ec);
    }
    bool ok() const { return made; }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    void make(std::string tmpl, const char* stem)
    {
        made = ::mkdtemp(tmpl.data()) != nullptr;
        path = made ? tmpl : "/dev/null/" + std::string(stem);
        // Only a folder that cannot be made counts, as a failed check: the
        // suites' own checks are what they count when all goes well.
        if (!made)
            ::tevak2::selftest::report(false, "a scratch folder could be made", __FILE__, __LINE__);
    }

    bool made = false;
};

} // namespace tevak2
