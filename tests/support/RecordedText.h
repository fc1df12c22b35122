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

// What changed from `kept` to `now`, line by line, as a unified diff: hunks of
// the lines taken out ("-") and put in ("+") with `context` unchanged lines
// around them, at most `maxLines` lines in all. Lines are matched, not compared
// by index, so one inserted row shows as that row alone. Empty when equal.
std::string recordDiff(const std::string& kept, const std::string& now, int context = 3, size_t maxLines = 80);

// A content table or a built layout written out line by line and held against
// the copy kept in tests/data/records/; a mismatch fails with the diff. With
// TEVAK2_REWRITE_RECORDS=1 a record that differs is written again and the test
// still fails, naming the file, so that no rewrite passes unread; the run ends
// with the list of what it rewrote.
void expectMatchesRecord(const std::string& name, const std::string& text);

// The same against `dir`/`name`.txt, rewriting as above when `rewrite` is set.
void expectMatchesRecordIn(const std::filesystem::path& dir, const std::string& name, const std::string& text,
                           bool rewrite);

// The record files this process has rewritten, in order.
std::vector<std::string> rewrittenRecords();

} // namespace testsupport
