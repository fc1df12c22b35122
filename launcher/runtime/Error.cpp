#include "runtime/Error.h"

#include <cstring>

namespace tevak2::launcher {

std::string Error::fullText() const {
    std::string text = message;
    for (const std::string& cause : causes) {
        text += ": ";
        text += cause;
    }
    return text;
}

Error Error::wrappedIn(std::string outer) const {
    Error e{std::move(outer), {message}};
    e.causes.insert(e.causes.end(), causes.begin(), causes.end());
    return e;
}

Error makeError(std::string message) { return Error{std::move(message), {}}; }

Error makeError(std::string message, std::string cause) {
    return Error{std::move(message), {std::move(cause)}};
}

std::string systemText(int err) {
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return text ? std::string(text) : std::string("error ") + std::to_string(err);
}

}  // namespace tevak2::launcher
