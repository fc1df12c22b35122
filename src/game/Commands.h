#pragma once

// The chat command interpreter. Declared until the chat commands land: the
// context a command line runs against, as the chat line fills it, and a run
// that knows no verb yet.

#include "game/GameRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Inventory;
struct LevelData;
struct Player;

// What one command line runs against; lives for that line only.
struct CommandCtx {
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    LevelData* level = nullptr; // null on a client
    uint32_t seed = 0;
    int32_t fillLimit = 262144;
    std::vector<std::string> out; // the reply lines
};

namespace Commands {

// Runs one line; every line, an unknown verb included, leaves at least one reply.
void run(const std::string& line, CommandCtx& ctx);

// Whether a guest of a hosted game may run the line.
bool guestSafe(const std::string& line);

struct Suggestions {
    std::vector<std::string> list;
    int start = 0;  // the replaced range of the input
    int length = 0;
};
Suggestions suggest(const std::string& text, int cursor);

} // namespace Commands

} // namespace tevak2
