// The settings reader over any bytes: it never reads outside them, a file
// without the magic leaves the record as it was, and what it reads lies in
// the ranges that sanitize promises.
#include "FuzzCheck.h"
#include "settings/Settings.h"

#include <cstddef>
#include <cstdint>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Settings settings;
    settings.installId = "fuzz";
    const Settings before = settings;
    if (!settings.readBytes(data, size)) {
        FUZZ_REQUIRE(settings == before);
        return 0;
    }
    FUZZ_REQUIRE(!settings.installId.empty());
    FUZZ_REQUIRE(settings.fov >= 50.0f && settings.fov <= 110.0f);
    FUZZ_REQUIRE(settings.volume >= 0.0f && settings.volume <= 1.0f);
    FUZZ_REQUIRE(settings.renderDistance >= Settings::kMinRenderDistance);
    FUZZ_REQUIRE(settings.graphicsBackend == "gl" || settings.graphicsBackend == "vulkan" ||
                 settings.graphicsBackend == "metal");
    return 0;
}
