// The Fractal journey's no-op bodies until the side modes land.

#include "game/sidemodes/FractalJourney.h"

namespace tevak2 {

uint32_t FractalJourney::update(float dt, const JourneyInput& input)
{
    // Both dt and the input are ignored, so no time passes here.
    return 0;
}

void FractalJourney::resetWith(int32_t code, const JourneyInput& input, float aspect) {}

JourneyExit FractalJourney::exit() const
{
    return {};
}

bool FractalJourney::fromShore() const
{
    return false;
}

int32_t FractalJourney::aveldraAnswerAt(glm::vec2 pointer) const
{
    // Outside the answer indices 0 to 2, so it reads as no answer chosen.
    return -1;
}

int FractalJourney::phase() const
{
    // Equals the value of Phase::Unravel, the first phase.
    return 0;
}

float FractalJourney::dissolution() const
{
    return 0.0f;
}

void FractalJourney::reset(double now) {}

const char* FractalJourney::phaseName() const
{
    return "";
}

const char* FractalJourney::text() const
{
    // A valid pointer rather than null, so a caller can read it without a check.
    return "";
}

std::array<const char*, 3> FractalJourney::answers() const
{
    // Keeps three entries, so indexing by an answer of 0 to 2 stays in range.
    return {"", "", ""};
}

const char* FractalJourney::impossibleDimension() const
{
    return "";
}

const char* FractalJourney::impossibleMode() const
{
    return "";
}

const char* FractalJourney::impossibleItem(int) const
{
    return "";
}

} // namespace tevak2
