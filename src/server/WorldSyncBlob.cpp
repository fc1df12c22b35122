/*
 * Packs what an arriving guest needs of one dimension into bytes: the genome inputs, containers
 * and graves are gathered into plain records, then handed to buildWorldSync with the seed.
 */
#include "server/WorldSyncBlob.h"

#include "dimension/Dimension.h"
#include "level/WorldSync.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2 {

std::vector<uint8_t> worldSyncBlobOf(const Dimension& d)
{
    // Stays empty outside the pocket, and in it when the generator has no genome.
    std::vector<uint8_t> genome;
    if (d.id == DimId::JorvPocket)
        if (const auto g = d.generator().jorvGenome())
            genome = serializeJorvGenomeInputs(*g);
    std::vector<WorldSyncContainer> containers;
    d.containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        WorldSyncContainer c;
        c.x = pos.x;
        c.y = pos.y;
        c.z = pos.z;
        // The copy checks no bounds, so the record needs at least as many slots as the store.
        std::copy(slots.begin(), slots.end(), c.slots.begin());
        containers.push_back(std::move(c));
    });
    std::vector<WorldSyncGrave> graves;
    d.graves.forEach([&](const glm::ivec3& pos, const std::vector<ItemStack>& items) {
        graves.push_back({pos.x, pos.y, pos.z, items});
    });
    return buildWorldSync(d.seed, genome, containers, graves);
}

} // namespace tevak2
