/*
 * Runs a table of suites one after another on the calling thread and turns their checks into an
 * exit code. The runner zeroes the shared counters, calls the rows the filter selects, and reads
 * the counters back for the closing line; in between, suites change them through report. Output is
 * flushed as it goes, so lines already printed survive a suite that crashes.
 */
#include "selftest/SelfTest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tevak2 {

namespace selftest {
int checks = 0;
int failed = 0;

void report(bool ok, const char* expr, const char* file, int line)
{
    ++checks;
    if (!ok) {
        ++failed;
        std::printf("  FAIL: %s  (%s:%d)\n", expr, file, line);
        std::fflush(stdout);
    }
}

void describe(const char* text)
{
    std::printf("[selftest] %s\n", text);
    std::fflush(stdout);
}

void skip(const char* why)
{
    std::printf("  (skipped: %s)\n", why);
    std::fflush(stdout);
}
} // namespace selftest

namespace {

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
std::string lowered(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Comma-separated tokens; blanks are kept and empty tokens match nothing.
bool selfTestFilterMatches(const char* filterText, const char* name)
{
    const std::string filter = filterText ? filterText : "";
    const std::string lname = lowered(name);
    size_t start = 0;
    // With "light,,Mesh" the tokens are "light", "" and "mesh". The last token ends at
    // filter.size(), which puts start one past it and ends the loop.
    while (start <= filter.size()) {
        size_t comma = filter.find(',', start);
        if (comma == std::string::npos)
            comma = filter.size();
        std::string token = lowered(filter.substr(start, comma - start).c_str());
        if (!token.empty() && lname.find(token) != std::string::npos)
            return true;
        start = comma + 1;
    }
    return false;
}

int runSelfTests(const char* filterArg)
{
    return runSelfTests(kSelfTests, kSelfTestCount, filterArg);
}

int runSelfTests(const SelfTestRow* rows, int count, const char* filterArg)
{
    // Zeroed here so that several runs in one process each get their own totals.
    selftest::checks = 0;
    selftest::failed = 0;
    std::puts("==== Tevak 2 self-tests ====");

    // The argument wins; the environment is read only when the argument is null or empty.
    std::string filter = filterArg ? filterArg : "";
    if (filter.empty()) {
        if (const char* env = std::getenv("TEVAK2_SELFTEST_FILTER"))
            filter = env;
    }
    // A filtered run shows timings regardless of the variable. An unfiltered one needs it set to
    // something other than "0", and an empty value counts as set.
    bool timing = !filter.empty();
    if (!timing) {
        const char* env = std::getenv("TEVAK2_SELFTEST_TIMING");
        timing = env && std::string(env) != "0";
    }

    struct Timed {
        double seconds;
        const char* name;
    };
    std::vector<Timed> times;
    int suitesRun = 0;
    for (int i = 0; i < count; ++i) {
        const SelfTestRow& row = rows[i];
        if (!filter.empty() && !selfTestFilterMatches(filter.c_str(), row.name))
            continue;
        auto t0 = std::chrono::steady_clock::now();
        // The verdict is the failed checks alone: a suite that checked nothing passes.
        row.fn();
        std::fflush(stdout);
        auto t1 = std::chrono::steady_clock::now();
        double ns = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        times.push_back({ns / 1e9, row.name});
        ++suitesRun;
    }

    // A mistyped filter must not look like a pass, so selecting nothing returns 1. A filter of ","
    // ends here too.
    if (!filter.empty() && suitesRun == 0) {
        std::printf("no self-test matches \"%s\"\n", filter.c_str());
        return 1;
    }
    if (timing) {
        std::sort(times.begin(), times.end(), [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
        std::printf("---- %d suites; slowest:\n", suitesRun);
        for (size_t i = 0; i < times.size() && i < 12; ++i)
            std::printf("  %8.3f s  %s\n", times[i].seconds, times[i].name);
    }
    std::printf("==== %d checks, %d failed ====\n", selftest::checks, selftest::failed);
    std::fflush(stdout);
    return selftest::failed != 0 ? 1 : 0;
}

} // namespace tevak2
