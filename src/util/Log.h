#pragma once

namespace tevak2 {

// One line on standard error: the 8-character level prefix, then the message
// (usually led by a topic tag such as "net: "), then a newline.
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logFatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace tevak2
