#pragma once
// A copyable, thread-safe handle with which any thread asks the window for a
// frame, now or after a delay.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

namespace tevak2::launcher {

struct RepaintState {
    using Clock = std::chrono::steady_clock;
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

    // Earliest requested frame time (steady clock, nanoseconds); kNever when none.
    std::atomic<std::int64_t> deadline{kNever};
    // Wakes the window's event wait; safe from any thread. Cleared when the window goes.
    std::atomic<void (*)()> wake{nullptr};
    std::atomic<std::uint64_t> requests{0};

    static std::int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    }
    void lowerDeadline(std::int64_t t) {
        std::int64_t cur = deadline.load();
        while (t < cur && !deadline.compare_exchange_weak(cur, t)) {
        }
    }
};

class RepaintHandle {
public:
    RepaintHandle() : state_(std::make_shared<RepaintState>()) {}
    explicit RepaintHandle(std::shared_ptr<RepaintState> state) : state_(std::move(state)) {}

    void request() const {
        state_->requests.fetch_add(1);
        state_->lowerDeadline(RepaintState::now());
        if (auto wake = state_->wake.load()) wake();
    }
    void requestAfter(std::chrono::milliseconds delay) const {
        state_->lowerDeadline(RepaintState::now() +
                              std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count());
    }
    const std::shared_ptr<RepaintState>& state() const { return state_; }

private:
    std::shared_ptr<RepaintState> state_;
};

}  // namespace tevak2::launcher
