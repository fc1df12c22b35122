#pragma once

// A guest's win at a mini-game of the world, judged by the host: the guest's
// game plays the school game or the pong match at the Weed altar, or the World
// Cup at a sealed Pipe Terminal, on its own machine and, on the win, asks for
// the prize. The host cannot see that play; it holds the ask to what it can
// see: the altar or terminal standing by the guest in its world, in the state
// whose challenge was won (so each prize is paid once). What passes advances
// the host's own state and grants the prize through the guest's pack. Main
// thread only.

#include <cstdint>

namespace tevak2 {

namespace net {
class Host;
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct GameplaySender;
struct WorldSession;

// How far from the altar's cell the host may see a guest that won at it; its
// view trails the guest and the world behind the cabinet keeps running.
inline constexpr float kAltarPrizeReach = 6.0f;

// The challenges, as the request's subject names them: the altar's state the
// win was played from.
inline constexpr uint8_t kSchoolChallenge = 0;
inline constexpr uint8_t kPongChallenge = 1;

// The prize lines, said where the prize is paid (to a joined guest, on the host's answer).
inline constexpr const char* kSchoolPrizeLine =
    "[TEVAK 4] You escaped the schoolhouse. The altar now offers Ultra Fun Pong.";
inline constexpr const char* kPongPrizeLine = "[PONG] One point. Two games beaten. Weed Zuvovoz Shard earned.";
inline constexpr const char* kCupWonLine = "[WORLD CUP] FULL TIME: TEVAK 2 WINS! World Cup Trophy awarded.";
inline constexpr const char* kCupStepLine = "[SCATLING] STEP 2 COMPLETE. Use a Pipe Terminal to reach the Grand Purifier.";

// The answer to an altar prize request: ok with the challenge in its value, or
// a refusal (why names it).
net::GameplayResult answerAltarPrize(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                     const GameplaySender& sender, Dimension* d, const char** why);

// How far from the guest's feet the terminal it played at may stand.
inline constexpr int kCupTerminalReach = 6;

// The answer to a World Cup win: ok when the campaign's pipe is sealed (a pump
// mended, the cup not won) and a Pipe Terminal stands by the guest in the sea;
// the campaign then counts the cup won and the guest's pack takes the trophy,
// unless it holds one.
net::GameplayResult answerWorldCupWin(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                      const GameplaySender& sender, Dimension* d, const char** why);

// The Jade shard claimed without entering Jade: once per guest, whose pack
// holds none and was never handed one (its journal is its own game's and
// starts anew with each join, so the host's count is what holds it to once).
net::GameplayResult answerJadeHiatusShard(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                          const char** why);

inline constexpr const char* kHiatusShardLine =
    "[JADE] Hiatus shard claimed. You can finish the game without entering Jade.";

} // namespace tevak2
