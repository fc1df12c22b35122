// The no-op bodies of rich presence until the presence service lands.

#include "util/DiscordPresence.h"

namespace tevak2 {

DiscordPresence& DiscordPresence::get()
{
    static DiscordPresence instance;
    return instance;
}

std::string DiscordPresence::builtInApplicationId() { return {}; }

// Hands back the given id unchanged; it is not validated, and the folder is not searched.
std::string DiscordPresence::resolveApplicationId(const std::string& builtIn, const std::string& saveFolder)
{
    return builtIn;
}

// No thread starts and status_ is not written, so status() stays at Off.
void DiscordPresence::init(const std::string& applicationId) {}

void DiscordPresence::updateActivity(const std::string& details, const std::string& state) {}

void DiscordPresence::shutdown() {}

// A fixed text that does not depend on status_.
std::string DiscordPresence::statusText() const { return "Not connected"; }

void DiscordPresence::restart(const std::string& saveFolder) {}

} // namespace tevak2
