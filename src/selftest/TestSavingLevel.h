#pragma once

#include <string>

namespace tevak2::selftest {

// The level-file phases of the saving suite, in their order; scratch files go
// into the given folder.
void levelSkyblockRetirement();
void levelRoundTrip(const std::string& folder);
void levelFreshDefaults();
void levelLegacyImages(const std::string& folder);

} // namespace tevak2::selftest
