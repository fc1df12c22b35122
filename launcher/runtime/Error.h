#pragma once
// Error values of the launcher: a message and a chain of causes, outermost first.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tevak2::launcher {

struct Error {
    std::string message;
    std::vector<std::string> causes;

    // The message and every cause joined by ": ", as the status line shows it.
    std::string fullText() const;
    // A new error with this one's message and causes as the causes of `outer`.
    Error wrappedIn(std::string outer) const;
};

Error makeError(std::string message);
Error makeError(std::string message, std::string cause);
// The text of errno, as strerror gives it.
std::string systemText(int err);

template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    Error& error() { return std::get<1>(v_); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

struct Done {};
using Status = Result<Done>;
inline Status success() { return Status(Done{}); }

}  // namespace tevak2::launcher
