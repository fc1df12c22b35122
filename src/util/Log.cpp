/*
 * The four log functions differ only in prefix; one shared helper builds the finished line in
 * memory and writes it out in one call.
 */
#include "util/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

void logLine(const char* prefix, const char* fmt, va_list args)
{
    // Format the whole line first so that lines from several threads never interleave.
    char stackBuf[512];
    // Formatting uses up an argument list, so the first try gets a copy and args stays unread for
    // the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, copy);
    va_end(copy);
    std::string line(prefix);
    if (n < 0) {
        line += fmt;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        // n excludes the terminator: 511 characters fit in 512 bytes, while 512 take the branch
        // below.
        line.append(stackBuf, static_cast<size_t>(n));
    } else {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), fmt, args);
        big.resize(static_cast<size_t>(n));
        line += big;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

#define TEVAK2_LOG_BODY(prefix)       \
    va_list args;                     \
    va_start(args, fmt);              \
    logLine(prefix, fmt, args);       \
    va_end(args)

void logInfo(const char* fmt, ...) { TEVAK2_LOG_BODY("[info]  "); }
void logWarn(const char* fmt, ...) { TEVAK2_LOG_BODY("[warn]  "); }
void logError(const char* fmt, ...) { TEVAK2_LOG_BODY("[error] "); }
void logFatal(const char* fmt, ...) { TEVAK2_LOG_BODY("[FATAL] "); }

} // namespace tevak2
