#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace tevak2 {

// A folder of this run's own under the system's temporary folder, removed with
// everything in it at the end, so that runs side by side never share files.
// path stays empty when no folder could be made.
struct ScratchFolder {
    std::string path;
    explicit ScratchFolder(const char* stem)
    {
        std::error_code ec;
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "_XXXXXX")).string();
        if (ec)
            tmpl = "/tmp/" + std::string(stem) + "_XXXXXX";
        if (::mkdtemp(tmpl.data()) != nullptr)
            path = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

} // namespace tevak2
