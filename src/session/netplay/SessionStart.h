#pragma once

// The address rules of world entry's network start.

#include "server/BlockDrops.h"

#include <cstdint>
#include <string>

namespace tevak2 {

class Weather;
struct Session;

// "host:port" split at the last colon; a port outside 1..65535, or none, gives 25667.
void splitRelayEndpoint(const std::string& text, std::string& host, uint16_t& port);
// "address:port" split at the first colon; without one the port is defaultPort.
void splitJoinAddress(const std::string& text, int32_t defaultPort, std::string& address, int32_t& port);

// The day clock a "--time" value starts at: its fractional part, or 0.3 when negative.
float startTimeOfDay(float time);
// "--rain": a spell of rain with 30 s left, run on for 18 s of weather (the day
// clock with it) so the first frames already show it falling.
void stageRain(Weather& weather);

// A hosting game's edits go to its clients; elsewhere nothing is recorded.
HostEditRecorder hostEditRecorder(Session& s);

// The session's edit path: the active dimension, and the host or client an
// edit made here is replicated through.
void bindEditPath(Session& s);

} // namespace tevak2
