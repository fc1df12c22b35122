#pragma once

// A probe guest of the hosting scripts that holds its blocks as a Survival
// player does: under an account of a fixed key (the same in every run, so a
// host knows it again), whose pack the world folder's guest records keep. The
// script stops the host, writes the pack, then starts it again.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "net/Account.h"
#include "net/Client.h"
#include "server/ReturningGuests.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevak2::probes {

struct PackedBlock {
    BlockId block;
    uint32_t count;
};

inline std::shared_ptr<account::Identity> fixedAccount(uint8_t seedByte)
{
    auto id = std::make_shared<account::Identity>();
    id->seed.fill(seedByte);
    id->derive();
    return id;
}

// Called before connect: the client proves the account in its join.
inline void proveAccount(net::Client& client, uint8_t seedByte)
{
    const std::shared_ptr<account::Identity> id = fixedAccount(seedByte);
    client.setAccount(id->publicKey, [id](const std::vector<uint8_t>& m) { return id->sign(m); });
}

// Sets the account's pack to exactly these blocks in the folder's records,
// keeping every other record; a place to come back to is dropped, so the
// guest joins at the spawn as before. 0 when written, else a message on stderr.
inline int writePack(const std::string& worldFolder, uint8_t seedByte, const std::vector<PackedBlock>& pack)
{
    BlockRegistry::init();
    ItemRegistry::init();
    if (!std::filesystem::is_regular_file(worldFolder + "/level.dat")) {
        // A new world reads no records: the host has to have made it first.
        std::fprintf(stderr, "PROBE_PACK_FAIL no world in %s\n", worldFolder.c_str());
        return 2;
    }
    GuestRecords records;
    loadGuestRecords(worldFolder, records);
    GuestRecord& r = records.byAccount[fixedAccount(seedByte)->publicKey];
    r = GuestRecord{};
    r.seen = static_cast<int64_t>(std::time(nullptr));
    for (const PackedBlock& p : pack) {
        r.given.push_back(itemOfBlock(p.block));
        r.held[itemOfBlock(p.block)] = p.count;
    }
    std::sort(r.given.begin(), r.given.end());
    if (!saveGuestRecords(worldFolder, records)) {
        std::fprintf(stderr, "PROBE_PACK_FAIL could not write the guest records of %s\n", worldFolder.c_str());
        return 3;
    }
    return 0;
}

} // namespace tevak2::probes
