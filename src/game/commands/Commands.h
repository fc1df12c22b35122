#pragma once

// The chat command interpreter: the context a command line runs against, the
// verbs, their completion, and the requests a command aims at other targets.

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

enum class TargetCommandKind : uint8_t {
    TeleportPosition = 0,
    TeleportTarget = 1,
    GameMode = 2,
    Kill = 3,
    Heal = 4,
    Clear = 5,
    Xp = 6,
    Effect = 7,
    Give = 8,
    Dimension = 9,
};

// A command aimed at selected players or mobs; only the fields its kind reads are set.
struct TargetCommandRequest {
    TargetCommandKind kind = TargetCommandKind::TeleportPosition;
    std::string targets; // a selector or a player name
    std::string destinationTarget;
    glm::vec3 position{0.0f};
    int32_t value = 0;
    int32_t aux = 0;
    float seconds = 0.0f;
};
struct TargetCommandResult {
    bool handled = false;
    int32_t affected = 0;
    std::string message; // empty: the dispatcher words the reply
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
    bool difficultyOfHost = false;          // a joined game plays at its host's difficulty
    bool developerMode = false;
    AdventureJournalState journal; // copies, read only
    AdventureContext adventure;
    uint64_t fillLimit = 262144; // most cells one /fill may touch

    std::function<void()> openJournal;
    std::function<void(const glm::vec3&)> teleport;
    std::function<TargetCommandResult(const TargetCommandRequest&)> targetCommand;
    std::function<void()> returnToSpawn;
    std::function<void()> travelToArk;
    std::function<bool(int)> travelToDimension;
    bool travelAsksHost = false; // the trip is only asked for: a host decides it later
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

namespace Commands {

// Runs one line: its words split on blanks, the verb folded to lower case and
// handed to its handler. A blank line has no reply; an unknown verb always has one.
void run(const std::string& line, CommandCtx& ctx);

// A time speed in words: "frozen" at 0 or below, else the factor with its
// trailing zeros dropped and an "x" ("0.25x", "4x").
std::string timeScaleText(float scale);
// Spawns the entity a summon word names at a position in a dimension; false for
// a name it does not know, a kind that may not live there, and in Noah's Ark.
bool summonByName(EntityManager& entities, DimId dim, const std::string& name, const glm::vec3& pos);
// The entity kind and variant byte a summon word names where it may live;
// false as summonByName is, without spawning.
bool summonKind(DimId dim, const std::string& name, int& kind, uint8_t& variant);

// Whether a restricted host runs this verb (lower-cased, with its slash) for a guest.
bool guestSafe(const std::string& verb);

struct Suggestion {
    std::vector<std::string> options;
    int tokenStart = 0; // the replaced range of the input
    int tokenLen = 0;
};
Suggestion suggest(const std::string& text, int cursor);
// The 32 verbs in ascending byte order.
const std::vector<std::string>& commandNames();
// The verb a spelling (lower case, without its slash) names, its aliases
// resolved; empty for a word that is no verb of the interpreter.
std::string verbOf(const std::string& word);

// Hands a request to the context's target hook and replies one line.
void dispatchTarget(CommandCtx& ctx, TargetCommandRequest request);

// Shared argument readers: a whole word, finite, "~" relative to base.
std::vector<std::string> tokenize(const std::string& line);
bool toInt(const std::string& word, int& out);
bool toFloat(const std::string& word, float& out);
bool coordinate(const std::string& word, float base, float& out);
bool blockCoordinate(const std::string& word, float base, int& out);
std::string lowered(std::string text);

} // namespace Commands

} // namespace tevak2
