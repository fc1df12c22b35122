// The relay host's ban list file over any text: every id it keeps is one that
// a peer could have offered (printable, at most 128 bytes), and no more than
// 100,000 of them.
#include "FuzzRequire.h"
#include "net/DatagramTransport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

using namespace tevak2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unordered_set<std::string> bans;
    DatagramTransport::readBanList(std::string(reinterpret_cast<const char*>(data), size), bans);
    FUZZ_REQUIRE(bans.size() <= 100000);
    for (const std::string& id : bans) {
        FUZZ_REQUIRE(!id.empty() && id.size() <= 128);
        for (char c : id)
            FUZZ_REQUIRE(static_cast<unsigned char>(c) > 32 && static_cast<unsigned char>(c) < 127);
    }
    return 0;
}
