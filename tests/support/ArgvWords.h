#pragma once

#include "server/Args.h"

#include <string>
#include <utility>
#include <vector>

namespace tevak2::test {

// A command line held as strings, handed out as the argv a main() receives.
struct ArgvWords {
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    explicit ArgvWords(std::vector<std::string> t) : text(std::move(t))
    {
        for (std::string& s : text)
            ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(text.size()); }
    char** argv() { return ptrs.data(); }
};

// The words as arguments after the program name.
inline Args parse(std::vector<std::string> words)
{
    std::vector<const char*> argv{"tevak2"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    return parseArgs(static_cast<int>(argv.size()), argv.data());
}

} // namespace tevak2::test
