#pragma once
// What a signed release manifest said of a build, kept beside the install (in
// the pointer, in one receipt per version and in the record of the highest
// signed version) so that the build can be checked again before each start.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/Error.h"

namespace tevak2::launcher {

struct Receipt {
    std::string version;
    std::string platform;
    std::string url;
    std::string sha256;
    std::string size;
    std::string executable;
    std::string signature;
    // The unpacked game executable's digest: signed by executableSignature when
    // the manifest carried one, else read by the launcher from the verified archive.
    std::string executableSha256;
    std::string executableSignature;
};

// The bytes each signature covers.
std::string releaseBytes(const Receipt& r);
std::string executableBytes(const Receipt& r);

// The member names of a receipt in its written order.
std::span<const std::string_view> receiptMembers();

Result<std::string> receiptJson(const Receipt& r);
std::optional<Receipt> parseReceipt(std::string_view text);

}  // namespace tevak2::launcher
