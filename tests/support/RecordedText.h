#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// The running hash records write in place of a large output: byte by byte, so a
// hash can be carried on over the next piece.
inline constexpr uint64_t kRecordHashStart = 1469598103934665603ull;

inline uint64_t recordHash(const void* data, size_t size, uint64_t h = kRecordHashStart)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// A value's bytes from the lowest up, the same on every machine.
inline uint64_t recordHashValue(uint64_t h, uint64_t v, int bytes = 8)
{
    for (int i = 0; i < bytes; ++i) {
        h ^= (v >> (8 * i)) & 0xff;
        h *= 1099511628211ull;
    }
    return h;
}

// A content table or a built layout written out line by line and held against
// the copy kept in tests/data/records/. A row that changes on purpose is
// written again with TEVAK2_REWRITE_RECORDS=1 and read in the diff, so an
// unintended change shows as the rows it moved.
inline void expectMatchesRecord(const std::string& name, const std::string& text)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(TEVAK2_TEST_DATA_DIR) / "records" / (name + ".txt");
    if (const char* rewrite = std::getenv("TEVAK2_REWRITE_RECORDS"); rewrite && std::string(rewrite) == "1") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no record " << path << "; write it with TEVAK2_REWRITE_RECORDS=1 and read it";
    std::stringstream kept;
    kept << in.rdbuf();
    if (kept.str() == text)
        return;

    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream is(s);
        for (std::string line; std::getline(is, line);)
            out.push_back(line);
        return out;
    };
    const std::vector<std::string> want = lines(kept.str());
    const std::vector<std::string> got = lines(text);
    std::ostringstream report;
    int shown = 0;
    for (size_t i = 0; i < std::max(want.size(), got.size()) && shown < 12; ++i) {
        const std::string w = i < want.size() ? want[i] : "(none)";
        const std::string g = i < got.size() ? got[i] : "(none)";
        if (w == g)
            continue;
        report << "  line " << (i + 1) << "\n    kept: " << w << "\n    now:  " << g << "\n";
        ++shown;
    }
    ADD_FAILURE() << name << " differs from its record (" << want.size() << " rows kept, " << got.size()
                  << " now):\n"
                  << report.str();
}

} // namespace testsupport
