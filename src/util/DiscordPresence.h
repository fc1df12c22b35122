#pragma once

// Rich presence through the desktop chat client. Declared with no effect until
// the presence service lands: init starts nothing.

#include <string>

namespace tevak2 {

class DiscordPresence {
public:
    static DiscordPresence& get();
    static std::string builtInApplicationId();
    static std::string resolveApplicationId(const std::string& builtIn, const std::string& saveFolder);
    void init(const std::string& applicationId);
    // Sent when the desktop client is connected.
    void updateActivity(const std::string& details, const std::string& state);
    void shutdown();
    // The connection state as the settings page shows it.
    std::string statusText() const;
    // Shuts down and starts again with the application id of that save folder.
    void restart(const std::string& saveFolder);
};

} // namespace tevak2
