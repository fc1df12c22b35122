#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Sets TMPDIR for one scope and puts the old value back.
struct TmpdirAs {
    std::optional<std::string> old;
    explicit TmpdirAs(const std::string& value)
    {
        if (const char* v = std::getenv("TMPDIR"))
            old = v;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TmpdirAs()
    {
        if (old)
            ::setenv("TMPDIR", old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TmpdirAs(const TmpdirAs&) = delete;
    TmpdirAs& operator=(const TmpdirAs&) = delete;
};

} // namespace testsupport
