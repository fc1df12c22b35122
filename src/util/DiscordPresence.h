#pragma once

// Rich presence through the desktop chat client. Declared with no effect until
// the presence service lands: init starts nothing.

#include <string>

namespace tevak2 {

class DiscordPresence {
public:
    static DiscordPresence& get()
    {
        static DiscordPresence instance;
        return instance;
    }
    static std::string builtInApplicationId() { return {}; }
    static std::string resolveApplicationId(const std::string& builtIn, const std::string& saveFolder)
    {
        return builtIn;
    }
    void init(const std::string& applicationId) {}
    // Sent when the desktop client is connected.
    void updateActivity(const std::string& details, const std::string& state) {}
    void shutdown() {}
};

} // namespace tevak2
