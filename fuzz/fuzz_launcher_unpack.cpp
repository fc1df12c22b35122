// The launcher's build archive unpacking over any bytes, as a gzip tar and as
// a ZIP: refused, or unpacked with every entry inside the destination folder.
#include "FuzzRequire.h"
#include "runtime/Unpack.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

using namespace tevak2::launcher;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path scratch = fs::temp_directory_path() / ("tevak2-fuzz-unpack-" + std::to_string(::getpid()));
    for (bool zip : {false, true}) {
        std::error_code ec;
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch / "into", ec);
        const int fd = ::memfd_create("archive", 0);
        if (fd < 0)
            return 0;
        if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
            ::close(fd);
            return 0;
        }
        ::lseek(fd, 0, SEEK_SET);
        UnpackLimits limits;
        limits.entryCap = 64;
        limits.expansionBudget = 1 << 20;
        const Status s = unpack(fd, scratch / "into", zip, limits);
        ::close(fd);
        // Nothing is ever written beside the destination.
        size_t outside = 0;
        for (const auto& e : fs::directory_iterator(scratch, ec))
            outside += e.path().filename() != "into";
        FUZZ_REQUIRE(outside == 0);
        if (!s)
            FUZZ_REQUIRE(!s.error().message.empty());
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return 0;
}
