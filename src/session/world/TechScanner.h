#pragma once

// The client's tech scanner: the world's scan and Jade factory tutorial over
// the world session's records.

#include <string>
#include <vector>

namespace tevak2 {

struct WorldSession;

void tickTechScanner(WorldSession& w, double now);
// The "/tech" command's reply lines.
std::vector<std::string> techReadout(WorldSession& w, const std::string& arg);

} // namespace tevak2
