/*
 * Checks the rules tied to game modes and difficulties, mostly as tables of facts worked out at
 * compile time and counted at run time. A table entry that cannot be evaluated at compile time
 * stops the build, while one that is merely false builds and then fails its check. Each table
 * states its length: too many entries do not compile, and a length set too high fills the rest
 * with false, which also fails. Raise the length by one with each new fact.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <string>
#include <string_view>

namespace tevak2 {

namespace {

using GM = GameMode;

// Which modes keep the survival rules and the half-size body, and the Sol modes.
constexpr bool kModeRuleFacts[23] = {
    gmSurvivalRules(GM::Survival),   !gmSurvivalRules(GM::Creative), gmSurvivalRules(GM::Adventure),
    !gmSurvivalRules(GM::Spectator), gmSurvivalRules(GM::Scare),     gmSurvivalRules(GM::DaloQuorrin),
    gmSurvivalRules(GM::Sol),        gmSurvivalRules(GM::SolQuorrin), gmSurvivalRules(GM::Ultra),
    gmSurvivalRules(GM::Terra),      !gmHalfSize(GM::Survival),      !gmHalfSize(GM::Creative),
    !gmHalfSize(GM::Adventure),      !gmHalfSize(GM::Spectator),     !gmHalfSize(GM::Scare),
    gmHalfSize(GM::DaloQuorrin),     !gmHalfSize(GM::Sol),           gmHalfSize(GM::SolQuorrin),
    !gmHalfSize(GM::Ultra),          !gmHalfSize(GM::Terra),         gmIsSol(GM::Sol),
    gmIsSol(GM::SolQuorrin),         !gmIsSol(GM::DaloQuorrin),
};

// The moveset predicates and the number of modes.
constexpr bool kMovesetFacts[11] = {
    !gmIsUltra(GM::Survival), !gmIsUltra(GM::Sol), gmIsUltra(GM::Ultra), !gmIsUltra(GM::Terra),
    gmIsTerra(GM::Terra),     !gmIsTerra(GM::Ultra), gmHasMoveset(GM::Sol), gmHasMoveset(GM::Terra),
    !gmHasMoveset(GM::DaloQuorrin), !gmHasMoveset(GM::Creative), kGameModeCount == 10,
};

// Compares the characters, not the addresses, and can run at compile time as the table needs.
constexpr bool same(std::string_view a, std::string_view b) { return a == b; }

using D = Difficulty;

// The difficulty values, their order and their names.
constexpr bool kDifficultyFacts[21] = {
    static_cast<int>(D::Peaceful) == 0,
    static_cast<int>(D::Easy) == 1,
    static_cast<int>(D::Normal) == 2,
    static_cast<int>(D::Hard) == 3,
    static_cast<int>(D::Nightmare) == 4,
    kDifficultyCount == 5,
    sizeof(D) == 1,
    D::Peaceful < D::Easy,
    D::Easy < D::Normal,
    D::Normal < D::Hard,
    D::Hard < D::Nightmare,
    same(difficultyName(D::Peaceful), "PEACEFUL"),
    same(difficultyName(D::Easy), "EASY"),
    same(difficultyName(D::Normal), "NORMAL"),
    same(difficultyName(D::Hard), "HARD"),
    same(difficultyName(D::Nightmare), "NIGHTMARE"),
    same(difficultyName(static_cast<D>(5)), "UNKNOWN"),
    same(difficultyName(static_cast<D>(255)), "UNKNOWN"),
    !same(difficultyName(D::Easy), difficultyName(D::Normal)),
    D{} == D::Peaceful,
    static_cast<D>(2) == D::Normal,
};

// Takes the array by reference so that N is deduced from it and a table cannot be passed with the
// wrong length. Each entry is one check, so a table of 21 facts counts as 21.
template <size_t N>
void countFacts(const bool (&facts)[N])
{
    for (bool f : facts)
        CHECK(f);
}

} // namespace

void testGameModes()
{
    selftest::describe("game modes");
    BlockRegistry::init();
    ItemRegistry::init();
    countFacts(kModeRuleFacts);
    // A half-size mode that keeps the survival rules must still be able to break stone with a
    // fitting tool.
    CHECK(PlayerController::canBreakInMode(GameMode::DaloQuorrin, BlockId::Stone, items::IronPickaxe));
    // Wrapping the name in a string makes this a comparison of text, whether gmName gives a
    // pointer or a view.
    CHECK(std::string(gmName(GameMode::DaloQuorrin)) == "DALO QUORRIN");
    countFacts(kMovesetFacts);
}

// Needs neither registry set up, because its facts are already settled when the program is built.
void testDifficulty()
{
    selftest::describe("difficulty");
    countFacts(kDifficultyFacts);
}

} // namespace tevak2
