#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Points HOME somewhere else for one scope and puts it back afterwards, so
// saves and settings never land in the user's folders.
class ScopedHome {
public:
    explicit ScopedHome(const std::filesystem::path& home)
    {
        if (const char* old = std::getenv("HOME"))
            m_saved = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome()
    {
        if (m_saved)
            setenv("HOME", m_saved->c_str(), 1);
        else
            unsetenv("HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    std::optional<std::string> m_saved;
};

// A fresh scratch folder as HOME for one scope, removed afterwards.
class TempHome {
public:
    explicit TempHome(const char* name) : m_dir(freshTempDir(name)), m_home(m_dir) {}
    ~TempHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    ScopedHome m_home;
};

} // namespace testsupport
