#pragma once

// The chat command interpreter. Declared with no effect until the chat commands
// land: the context a command line runs against, as the chat line fills it, and
// a run that knows no verb yet.

#include "game/progression/AdventureJournal.h"
#include "world/GameRules.h"

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
class EntityManager;
class Inventory;
class Weather;
enum class DimId : uint8_t;
struct LevelData;
struct Player;
struct WorldClock;

// A command aimed at selected players or mobs, and its outcome.
struct TargetCommandRequest {
    std::string line; // the whole command line
};
struct TargetCommandResult {
    bool ok = false;
    std::string message;
};

// What one command line runs against; lives for that line only. An empty hook
// means the feature is unavailable where the line runs.
struct CommandCtx {
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    Weather* weather = nullptr;
    WorldClock* clock = nullptr; // null where this game does not own the time speed
    GameRules* rules = nullptr;  // null where this game does not own the rules
    LevelData* level = nullptr;  // null on a client and for a guest's line
    uint32_t seed = 0;
    std::array<uint64_t, 2> achievements{}; // bit n of word n / 64: achievement n unlocked
    bool difficultyLocked = false;          // the world's heist lock
    bool developerMode = false;
    AdventureJournalState journal; // copies, read only
    AdventureContext adventure;
    int32_t fillLimit = 262144;

    std::function<void()> openJournal;
    std::function<void(const glm::vec3&)> teleport;
    std::function<TargetCommandResult(const TargetCommandRequest&)> targetCommand;
    std::function<void()> returnToSpawn;
    std::function<void()> travelToArk;
    std::function<bool(int)> travelToDimension;
    std::function<bool(const std::string&, const glm::vec3&)> summon;
    std::function<bool(const glm::vec3&, uint8_t, uint8_t)> startTornado;
    std::function<void(const glm::ivec3&, BlockId, uint8_t)> setBlock;
    std::function<std::vector<std::string>()> probe;
    std::function<std::vector<std::string>(const std::string&)> techReadout;
    std::function<std::vector<std::string>()> neighborReadout;
    std::function<bool(int)> setPortalAnywhere;
    std::function<std::vector<std::string>(const std::vector<std::string>&)> meshEdit;

    std::vector<std::string> out; // the reply lines

    void reply(const std::string& text) { out.push_back(text); }
};

// Runs a command aimed at selected targets among the players of the game and
// the entities of one dimension; the issuer is 0 for this machine's player,
// a guest's id for a guest's line. No target is known until the chat commands land.
TargetCommandResult executeTargetCommand(const TargetCommandRequest&, uint8_t issuer, Dimension&, DimId,
                                         const glm::vec3& origin);

namespace Commands {

// Runs one line; every line, an unknown verb included, leaves at least one reply.
void run(const std::string& line, CommandCtx& ctx);

// A time speed in words: "frozen" at 0 or below, else the factor with its
// trailing zeros dropped and an "x" ("0.25x", "4x").
std::string timeScaleText(float scale);
// Spawns the entity a command names at a position; false for a name it does
// not know. No name is known until the chat commands land.
bool summon(EntityManager& entities, const std::string& name, const glm::vec3& pos);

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
