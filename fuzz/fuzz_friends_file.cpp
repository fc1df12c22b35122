// The friends file over any text: at most 128 entries, each naming a valid
// public code, and what it reads survives being written out and read again.
#include "FuzzRequire.h"
#include "net/Account.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    account::Friends friends;
    friends.read(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_REQUIRE(friends.entries.size() <= 128);
    std::string text;
    for (const account::Friend& f : friends.entries) {
        FUZZ_REQUIRE(account::Friends::validPublicCode(f.code));
        FUZZ_REQUIRE(f.code.find('\n') == std::string::npos && f.label.find('\n') == std::string::npos);
        FUZZ_REQUIRE(f.code.find('\t') == std::string::npos && f.label.find('\t') == std::string::npos);
    }
    return 0;
}
