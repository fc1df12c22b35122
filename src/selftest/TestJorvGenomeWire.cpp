/*
 * Sends a rolled genome through its byte form and checks that dimensions built from it agree with
 * the host. The host genome's bytes are the reference: the decoded copy and the client dimension's
 * own generator must both serialize back to them. Altered copies then show which damage is
 * tolerated and which is refused.
 */
#include "dimension/Dimension.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ChunkManager.h"
#include "world/DimId.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

void testJorvGenomeWire()
{
    selftest::describe("jorv genome over the wire");
    JorvBias hostBias;
    hostBias.source[static_cast<int>(JorvSource::Jade)] = 2.0f;
    hostBias.blocks = {BlockId::JadeCrystal};
    hostBias.mobs = {3};
    const JorvGenome host = jorvGenomeRoll(0x5151A7A7u, hostBias);
    const std::vector<uint8_t> wire = serializeJorvGenomeInputs(host);

    JorvGenome back;
    CHECK(deserializeJorvGenomeInputs(wire.data(), wire.size(), back));
    CHECK(serializeJorvGenomeInputs(back) == wire && back.surface == host.surface && back.terrainA == host.terrainA);

    // Saving off: nothing is written to the client folder.
    const std::string folder = "/tmp/tevak2_jorv_wire_client";
    auto client = std::make_unique<Dimension>(DimId::JorvPocket, host.address, folder, false, GenMode::Overworld,
                                              SuperflatConfig{}, &host);
    CHECK(serializeJorvGenomeInputs(*client->cm->gen().jorvGenome()) == wire);
    {
        // Stands in for the host, whose arrival height the client must match.
        const Dimension h(DimId::JorvPocket, host.address, folder, false, GenMode::Overworld, SuperflatConfig{}, &host);
        CHECK(client->cm->gen().jorvArrivalY() == h.cm->gen().jorvArrivalY());
    }

    // A legacy genome must still report version 1 after passing through a Dimension.
    const JorvGenome oldGenome = jorvGenomeLegacy(0x5151A7A7u);
    auto oldPocket = std::make_unique<Dimension>(DimId::JorvPocket, oldGenome.address, folder, false,
                                                 GenMode::Overworld, SuperflatConfig{}, &oldGenome);
    CHECK(oldPocket->cm->gen().jorvGenome()->version == 1);

    // Overwriting bytes 58 and 59 must still decode, but with the block bias dropped to an empty
    // list; a buffer cut to 5 bytes must be refused.
    std::vector<uint8_t> bad = wire;
    bad[58] = 0xFF;
    bad[59] = 0xFF;
    JorvGenome dropped;
    CHECK(deserializeJorvGenomeInputs(bad.data(), bad.size(), dropped));
    CHECK(dropped.bias.blocks.empty());
    CHECK(!deserializeJorvGenomeInputs(wire.data(), 5, dropped));

    oldPocket.reset();
    client.reset();
}

} // namespace tevak2
