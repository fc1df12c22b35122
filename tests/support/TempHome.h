#pragma once

#include "support/TempDir.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Where the game keeps worlds, account and keys, and where its settings, under
// a HOME with no desktop folders set.
inline std::filesystem::path dataFolderOf(const std::filesystem::path& home)
{
#if defined(__APPLE__)
    return home / "Library/Application Support/Tevak2";
#else
    return home / ".local/share/Tevak2";
#endif
}
inline std::filesystem::path configFolderOf(const std::filesystem::path& home)
{
#if defined(__APPLE__)
    return dataFolderOf(home);
#else
    return home / ".config/Tevak2";
#endif
}

// Points HOME somewhere else for one scope, with the desktop's folder variables
// unset so that everything hangs from it, and puts them back afterwards, so
// saves and settings never land in the user's folders.
class ScopedHome {
public:
    explicit ScopedHome(const std::filesystem::path& home)
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (const char* old = std::getenv(kNames[i]))
                saved_[i] = old;
            unsetenv(kNames[i]);
        }
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome()
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    static constexpr std::array<const char*, 4> kNames{"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::array<std::optional<std::string>, 4> saved_;
};

// A fresh scratch folder as HOME for one scope, removed afterwards.
class TempHome {
public:
    explicit TempHome(const char* name) : dir_(freshTempDir(name)), home_(dir_) {}
    ~TempHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    ScopedHome home_;
};

} // namespace testsupport
