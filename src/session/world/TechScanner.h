#pragma once

// The session's tech scanner: the world's scan and Jade factory tutorial over
// the session's records, with the scan handed to the world pass for outlines.

#include <string>
#include <vector>

namespace tevak2 {

struct Session;

void tickTechScanner(Session& s, double now);
// The "/tech" command's reply lines.
std::vector<std::string> techReadout(Session& s, const std::string& arg);

} // namespace tevak2
