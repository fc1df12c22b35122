// No-op bodies of the feature screens until they land.

#include "ui/FeatureScreens.h"

namespace tevak2 {

// Reads none of its arguments: the inventory stays as it is, and false reports that no trade was
// completed.
bool VillagerTradeScreen::update(glm::vec2 pointer, glm::vec2 screen, bool leftClick, Inventory& inventory)
{
    return false;
}

bool VillagerTradeScreen::isOpen() const
{
    return false;
}

// Keeps nothing of the villager or its village, so isOpen stays false after the call.
void VillagerTradeScreen::open(uint32_t villager, int32_t reputation, int32_t prosperity) {}

void VillagerTradeScreen::close() {}

// Returns -1 because 0 would not read as the absence of a project.
int32_t VillagerTradeScreen::project() const
{
    return -1;
}

void VillagerTradeScreen::render(HudRenderer& hud, const Texture& items) {}

bool StatsScreen::isOpen() const
{
    return false;
}

void StatsScreen::open() {}

void StatsScreen::close() {}

void StatsScreen::render(HudRenderer& hud, Player& player, const std::string& hint) {}

bool AchievementsScreen::isOpen() const
{
    return false;
}

void AchievementsScreen::open(int32_t page) {}

void AchievementsScreen::close() {}

void AchievementsScreen::previousPage() {}

void AchievementsScreen::nextPage() {}

void AchievementsScreen::render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh,
                                const std::string& hint)
{
}

bool AdventureJournalScreen::isOpen() const
{
    return false;
}

void AdventureJournalScreen::open(const AdventureQuest& quest) {}

void AdventureJournalScreen::close() {}

void AdventureJournalScreen::update(Input& input, HudRenderer& hud, glm::vec2 pointer,
                                    const std::vector<uint8_t>& pinned)
{
}

// The empty braces take the member defaults, so pinQuest is -1 and no pin is toggled; a plain zero
// would name quest 0.
JournalRequests AdventureJournalScreen::takeRequests()
{
    return {};
}

void AdventureJournalScreen::render(HudRenderer& hud, const Texture& items, AdventureJournalState& state,
                                    AdventureContext& context)
{
}

bool CatCreatorScreen::isOpen() const
{
    return false;
}

void CatCreatorScreen::open(const ItemStack& held, Inventory& inventory) {}

void CatCreatorScreen::close() {}

// Neither bit is set, so no tick and no closing chime is asked for.
int CatCreatorScreen::update(Input& input, GLFWwindow* window, glm::vec2 pointer, glm::vec2 screenSize)
{
    return 0;
}

void CatCreatorScreen::render(HudRenderer& hud, const Texture& items) {}

bool WorldCupMatch::active() const
{
    return false;
}

// Reports a running match on each call, so no win, loss or forfeit comes from here; active() is
// what tells that there is no match.
int32_t WorldCupMatch::update(bool kick, bool secondary, float dt, glm::vec2 move)
{
    return 0;
}

void WorldCupMatch::start() {}

void WorldCupMatch::stop() {}

void WorldCupMatch::render(HudRenderer& hud) {}

// Yields a quest with id -1 and leaves the journal state unchanged.
AdventureQuest nextAdventureStep(AdventureJournalState&, AdventureContext&)
{
    return {};
}

// The title is an empty string, not null, and with 0 objectives a loop over them does not run.
AdventureQuestDef adventureQuestDef(const AdventureQuest&)
{
    return {};
}

bool adventureQuestComplete(const AdventureJournalState&, const AdventureQuest&)
{
    return false;
}

bool adventureObjectiveDone(const AdventureJournalState&, const AdventureContext&, const AdventureQuest&, int)
{
    return false;
}

std::string adventureObjectiveCount(const AdventureContext&, const AdventureQuest&, int)
{
    return {};
}

std::string adventureHowLine(const AdventureQuest&, int32_t dim)
{
    return {};
}

int adventureShardsSecured(const AdventureContext&)
{
    return 0;
}

// Kind 0 marks the target as none, so its zero dimension and position are not a place to point at.
AdventureTarget adventureTrackingTarget(const AdventureQuest&)
{
    return {};
}

} // namespace tevak2
