/*
 * Keeps a duplicate-free list of container notes: the session overload forwards its own list, and
 * the list overload appends only when no entry matches dimension, group and cell.
 */
#include "server/ChangedContainers.h"

#include "server/WorldSession.h"

#include <algorithm>

namespace tevak2 {

void noteChangedContainer(std::vector<ChangedContainer>& list, DimId dim, uint32_t group, const glm::ivec3& cell)
{
    const ChangedContainer note{dim, group, cell};
    if (std::find(list.begin(), list.end(), note) == list.end())
        list.push_back(note);
}

void noteChangedContainer(WorldSession& w, DimId dim, uint32_t group, const glm::ivec3& cell)
{
    noteChangedContainer(w.changedContainers, dim, group, cell);
}

} // namespace tevak2
