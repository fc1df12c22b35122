// The mushroom trip's no-op bodies until the side modes land.

#include "game/sidemodes/MushroomTrip.h"

namespace tevak2 {

MushroomTrip::Visuals MushroomTrip::visuals() const
{
    return {};
}

void MushroomTrip::reset() {}

// Stays false after any dose, because consume keeps nothing.
bool MushroomTrip::active() const
{
    return false;
}

void MushroomTrip::advance(float timeScale) {}

void MushroomTrip::tick(float seconds) {}

// The list is empty, so a caller that loops over the events has nothing to show or play.
std::vector<TripEvent> MushroomTrip::update(float seconds, const TripSenses& senses)
{
    return {};
}

void MushroomTrip::learnChat(const std::string& text) {}

void MushroomTrip::consume(int32_t, bool, bool) {}

int MushroomTrip::takeBreakthrough()
{
    return 0;
}

MushroomTrip::Visuals MushroomTrip::debugSimulate(float dose, bool down, uint32_t seed)
{
    return {};
}

// Zero is also what the full roll gives for the columns that miss its three kinds.
int MushroomTrip::forageKind(uint32_t seed, int x, int z)
{
    return 0;
}

int MushroomTrip::infernoForageKind(uint32_t seed, int x, int y, int z)
{
    return 0;
}

} // namespace tevak2
