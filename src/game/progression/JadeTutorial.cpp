/*
 * Walks the tutorial stages by number: a stage is tested against its signal to move on, and the
 * same number picks the row of texts and icon. No state is held here, so the caller keeps the
 * stage.
 */
#include "game/progression/JadeTutorial.h"

#include "block/ItemRegistry.h"

namespace tevak2 {

namespace {

struct StageRow {
    const char* title;
    const char* goal;
    ItemId icon;
};

// Indexed by stage number, so the row order must match the stage constants, with Done last.
const StageRow kStages[] = {
    {"SURVEY", "Find a tar seep. Crude pools in the rock beneath it.", itemOfBlock(BlockId::OilBlock)},
    {"POWER", "Place a Combustion Chamber and burn fuel in it.", itemOfBlock(BlockId::CombustionChamber)},
    {"CABLE", "Run Wire out of the chamber. Power only travels on cable.", itemOfBlock(BlockId::Wire)},
    {"DRILL", "Stand an Oil Derrick on that cable, above the crude.", itemOfBlock(BlockId::OilDerrick)},
    {"REFINE", "Wire a Refinery and crack the crude into Rubber.", itemOfBlock(BlockId::Refinery)},
    {"FACTORY ONLINE", "The rig runs itself. Outlines stay on near machines.", items::Rubber},
};

const StageRow& row(uint8_t stage)
{
    // Clamps to the last row, so 255 also shows FACTORY ONLINE instead of reading past the table.
    return kStages[stage < JadeTutorial::Done ? stage : JadeTutorial::Done];
}

} // namespace

bool JadeTutorial::stageSatisfied(uint8_t stage, const Signals& s)
{
    switch (stage) {
    case Survey:
        return s.survey;
    case Power:
        return s.power;
    case Cable:
        return s.cable;
    case Drill:
        return s.drill;
    case Refine:
        return s.refine;
    default:
        return false;
    }
}

uint8_t JadeTutorial::advance(uint8_t stage, const Signals& s)
{
    uint8_t st = stage == kNotStarted ? Survey : stage;
    if (st > Refine)
        return Done;
    // Stops at the first clear signal: from 0 with survey, power and drill set, it ends at 2.
    while (st < Done && stageSatisfied(st, s))
        ++st;
    return st;
}

const char* JadeTutorial::stageTitle(uint8_t stage)
{
    return row(stage).title;
}

const char* JadeTutorial::stageGoal(uint8_t stage)
{
    return row(stage).goal;
}

ItemId JadeTutorial::stageIcon(uint8_t stage)
{
    return row(stage).icon;
}

} // namespace tevak2
