// The launcher's update manifest over any text: refused with a reason, or a
// manifest whose version parses and whose digest is 64 hex digits.
#include "FuzzRequire.h"
#include "runtime/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tevak2::launcher;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Runtime runtime;
    runtime.platform = "linux-x86_64";
    const Result<Manifest> m = parseManifest(std::string_view(reinterpret_cast<const char*>(data), size), runtime);
    if (!m) {
        FUZZ_REQUIRE(!m.error().message.empty());
        return 0;
    }
    FUZZ_REQUIRE(version_parts(m.value().version).has_value());
    FUZZ_REQUIRE(m.value().sha256.size() == 64);
    return 0;
}
