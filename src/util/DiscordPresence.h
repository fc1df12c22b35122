#pragma once

// Rich presence through the desktop chat client's local IPC socket, on a thread
// of its own so the game never waits for it. Without a valid application id it
// stays off; without the client running it says so and retries with a growing
// delay. Threads: the main thread calls the public operations; the presence
// thread owns the socket, the nonce and the send clock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tevak2 {

class DiscordPresence {
public:
    enum class Status : int { Off = 0, NotRunning = 1, Connecting = 2, Connected = 3, Rejected = 4 };

    static DiscordPresence& get();
    static bool validApplicationId(const std::string& id);
    static std::string builtInApplicationId();
    static std::string resolveApplicationId(const std::string& fallback, const std::string& folder);

    DiscordPresence() = default;
    ~DiscordPresence();
    DiscordPresence(const DiscordPresence&) = delete;
    DiscordPresence& operator=(const DiscordPresence&) = delete;

    void init(const std::string& id);
    void restart(const std::string& folder);
    void shutdown();
    void updateActivity(const std::string& details, const std::string& state);
    Status status() const { return status_.load(); }
    std::string statusText() const;
    std::string lastError() const;

    // When set, the only folder searched for the socket (the self-check's test server).
    std::string ipcDirectory;

private:
    void run();
    bool connectIPC();
    bool handshake();
    void drainSocket();
    void sendUpdate();
    void handleReply(uint32_t opcode, const std::string& payload);
    bool readExact(uint8_t* buffer, size_t count, int timeoutMs);
    bool writeFrame(uint32_t opcode, const std::string& payload);
    bool readFrame(uint32_t& opcode, std::string& payload, int timeoutMs);
    void disconnectIPC();
    void setError(const std::string& text);
    void sleepFor(int ms);

    std::string applicationId_;
    std::string details_; // under activityLock_
    std::string state_; // under activityLock_
    std::atomic<bool> dirty_{false};
    int64_t startTime_ = 0;
    int nonceCounter_ = 0; // presence thread
    double lastSendTime_ = -1e9; // presence thread
    int backoffSeconds_ = 2;
    std::atomic<Status> status_{Status::Off};
    mutable std::mutex errorLock_;
    std::string lastError_; // under errorLock_
    std::thread thread_;
    std::mutex activityLock_;
    std::mutex waitLock_;
    std::condition_variable wake_;
    std::atomic<bool> running_{false};
    int socketFd_ = -1; // presence thread; touched by shutdown only after the join
};

} // namespace tevak2
