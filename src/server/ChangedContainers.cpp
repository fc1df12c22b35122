#include "server/ChangedContainers.h"

#include "server/WorldSession.h"

#include <algorithm>

namespace tevak2 {

void noteChangedContainer(std::vector<std::pair<DimId, glm::ivec3>>& list, DimId dim, const glm::ivec3& cell)
{
    const std::pair<DimId, glm::ivec3> note{dim, cell};
    if (std::find(list.begin(), list.end(), note) == list.end())
        list.push_back(note);
}

void noteChangedContainer(WorldSession& w, DimId dim, const glm::ivec3& cell)
{
    noteChangedContainer(w.changedContainers, dim, cell);
}

} // namespace tevak2
