#pragma once
// The unbounded channel from a launch's worker thread to the window: one
// sending end (the worker), one receiving end (the window), never blocking.
#include <sys/types.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tevak2::launcher {

namespace event {
struct Status {
    std::string text;
};
// No text: the game was started. A text: the error that stopped the launch.
struct Finished {
    std::optional<std::string> error;
    // The game was started, but not the update: why, for the player to read.
    std::optional<std::string> notice = {};
    // The started game, when one was started: the window takes its exit.
    pid_t game = -1;
};
// A new build's game runs and is watched through its first minute.
struct Running {};
}  // namespace event

using Event = std::variant<event::Status, event::Finished, event::Running>;

struct ChannelState {
    std::mutex mutex;
    std::deque<Event> queue;      // guarded by mutex
    bool senderAlive = true;      // guarded by mutex
    bool receiverAlive = true;    // guarded by mutex
};

class EventSender {
public:
    explicit EventSender(std::shared_ptr<ChannelState> s) : state_(std::move(s)) {}
    EventSender(EventSender&&) noexcept = default;
    EventSender& operator=(EventSender&&) noexcept = default;
    ~EventSender() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->senderAlive = false;
    }
    // False when the receiving end is gone (the event is dropped).
    bool send(Event e) const {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiverAlive) return false;
        state_->queue.push_back(std::move(e));
        return true;
    }

private:
    std::shared_ptr<ChannelState> state_;
};

struct Received {
    enum class Kind { Event, Empty, Disconnected } kind;
    std::optional<Event> event;
};

class EventReceiver {
public:
    explicit EventReceiver(std::shared_ptr<ChannelState> s) : state_(std::move(s)) {}
    EventReceiver(EventReceiver&&) noexcept = default;
    EventReceiver& operator=(EventReceiver&&) noexcept = default;
    ~EventReceiver() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->receiverAlive = false;
        state_->queue.clear();
    }
    Received tryRecv() const {
        std::lock_guard lock(state_->mutex);
        if (!state_->queue.empty()) {
            Event e = std::move(state_->queue.front());
            state_->queue.pop_front();
            return {Received::Kind::Event, std::move(e)};
        }
        return {state_->senderAlive ? Received::Kind::Empty : Received::Kind::Disconnected, std::nullopt};
    }

private:
    std::shared_ptr<ChannelState> state_;
};

inline std::pair<EventSender, EventReceiver> makeChannel() {
    auto s = std::make_shared<ChannelState>();
    return {EventSender(s), EventReceiver(s)};
}

}  // namespace tevak2::launcher
