#pragma once

// A guest's catch at the fishing game, judged by the host: the guest's game
// plays the cast, the bite and the strike on its own machine and, on a catch,
// asks with the grade and where its line went in. The host cannot see that
// play; it holds the ask to what it can see: a rod in the guest's hand and
// pack, water under the line within a cast of where the guest stands in the
// world it names, and no more catches than bites can come. What passes is
// rolled from the host's own world and handed with its score through the
// guest's pack. Main thread only.

#include <cstdint>
#include <map>

namespace tevak2 {

namespace net {
class Host;
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct GameplaySender;
struct WorldSession;

// The shortest wait from one catch to the next bite, and how much earlier a
// lossy line may bring the next ask in behind a late one.
inline constexpr double kCatchInterval = 1.25;
inline constexpr double kCatchSlack = 0.75;
// A cast goes 19 blocks out and finds its water up to 28 below the line of
// sight; the host's view of the guest trails it a little.
inline constexpr float kCatchReach = 24.0f;
inline constexpr float kCatchDepth = 48.0f;
inline constexpr float kCatchRise = 26.0f;

struct GuestCatches {
    std::map<uint8_t, double> readyAt; // each guest's next catch, by the host's clock
    uint32_t seaCatches = 0;           // the Scatling sea's draws the host made
};

// The answer to a catch: ok with what was handed in its value, or a refusal
// (why names it).
net::GameplayResult answerFishingCatch(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                       const GameplaySender& sender, Dimension* d, const char** why);

// The value of an answered catch, and its parts.
uint32_t catchValue(uint16_t item, int count, int grade);
uint16_t catchItem(uint32_t value);
int catchCount(uint32_t value);
int catchGrade(uint32_t value);

} // namespace tevak2
