// The no-op bodies of the fluid system until world dynamics land.

#include "world/dynamics/Fluid.h"

namespace tevak2 {

Fluid::Fluid(World& world) {}

FluidTickStats Fluid::tick(double time, float budgetMs)
{
    m_lastTick = time;
    return {};
}

bool Fluid::launch(const FluidParcel& parcel, double timeOffset) { return false; }

FluidPush Fluid::pushAt(const glm::vec3& feet, const glm::vec3& size, double now) const { return {}; }

void Fluid::scheduleAround(const glm::ivec3& cell, double wallTime) {}

void Fluid::addParcel(const FluidParcel& p) { m_parcels.push_back(p); }

void Fluid::addDrain(const FluidDrain& d) { m_drains.push_back(d); }

} // namespace tevak2
