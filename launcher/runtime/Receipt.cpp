/*
 * Turns a Receipt into the texts the rest of the launcher signs, stores and reads back. The order
 * of values is what holds it together: the same order must be used for writing a record, for
 * reading it and for the bytes a signature covers.
 */
#include "runtime/Receipt.h"

#include "runtime/Json.h"
#include "runtime/Signature.h"

namespace tevak2::launcher {

namespace {

// Runs parallel to the values in receiptJson() and the indexes in parseReceipt(); moving one name
// means moving all three.
constexpr std::string_view kMembers[] = {"version",   "platform",          "url",
                                         "sha256",    "size",              "executable",
                                         "signature", "executable_sha256", "executable_signature"};

}  // namespace

std::string releaseBytes(const Receipt& r) {
    const std::string values[] = {r.version, r.platform, r.url, r.sha256, r.size, r.executable};
    return signedBytes(values);
}

// Covers the six release values plus the executable's digest, which ties that digest to one
// particular release.
std::string executableBytes(const Receipt& r) {
    const std::string values[] = {r.version, r.platform, r.url, r.sha256, r.size, r.executable, r.executableSha256};
    return executableSignedBytes(values);
}

std::span<const std::string_view> receiptMembers() { return kMembers; }

Result<std::string> receiptJson(const Receipt& r) {
    const std::string values[] = {r.version,   r.platform,         r.url,
                                  r.sha256,    r.size,             r.executable,
                                  r.signature, r.executableSha256, r.executableSignature};
    return writeStringRecord(kMembers, values);
}

std::optional<Receipt> parseReceipt(std::string_view text) {
    static constexpr RecordShape kShape{"struct Receipt", kMembers};
    Result<std::vector<std::string>> f = readStringRecord(text, kShape);
    if (!f) return std::nullopt;
    std::vector<std::string>& v = f.value();
    return Receipt{std::move(v[0]), std::move(v[1]), std::move(v[2]), std::move(v[3]), std::move(v[4]),
                   std::move(v[5]), std::move(v[6]), std::move(v[7]), std::move(v[8])};
}

}  // namespace tevak2::launcher
