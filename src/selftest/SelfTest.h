#pragma once

namespace tevak2 {

namespace selftest {
// Process-wide check counters; only the thread running the suites touches them.
extern int checks;
extern int failed;

// Counts one check; a false one is counted as failed and reported with its
// source text, file and line. Never stops the suite.
void report(bool ok, const char* expr, const char* file, int line);

// The suite's description line: "[selftest] " + text.
void describe(const char* text);

// Leaves the running suite out on purpose (an opt-out setting, a port that
// cannot be bound) and prints why. A suite that made no check passes only so.
void skip(const char* why);
} // namespace selftest

struct SelfTestRow {
    const char* name;
    void (*fn)();
};

// The suites in run order.
extern const SelfTestRow kSelfTests[];
extern const int kSelfTestCount;

// Runs every row of kSelfTests that the filter selects; 0 when no check failed
// and every suite run made at least one check.
int runSelfTests(const char* filter);
int runSelfTests(const SelfTestRow* rows, int count, const char* filter);

// Whether a filter (comma-separated, case-insensitive substrings) selects a row name.
bool selfTestFilterMatches(const char* filter, const char* name);

} // namespace tevak2

#define CHECK(cond) ::tevak2::selftest::report(static_cast<bool>(cond), #cond, __FILE__, __LINE__)
