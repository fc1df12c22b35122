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
    Status status() const { return m_status.load(); }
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

    std::string m_applicationId;
    std::string m_details; // under m_activityLock
    std::string m_state; // under m_activityLock
    std::atomic<bool> m_dirty{false};
    int64_t m_startTime = 0;
    int m_nonceCounter = 0; // presence thread
    double m_lastSendTime = -1e9; // presence thread
    int m_backoffSeconds = 2;
    std::atomic<Status> m_status{Status::Off};
    mutable std::mutex m_errorLock;
    std::string m_lastError; // under m_errorLock
    std::thread m_thread;
    std::mutex m_activityLock;
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    std::atomic<bool> m_running{false};
    int m_socketFd = -1; // presence thread; touched by shutdown only after the join
};

} // namespace tevak2
