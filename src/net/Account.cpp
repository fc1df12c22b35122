/*
 * Keeps the player's account key, the host's identity key and the pinned host fingerprints as
 * files in the save folder. The account's 32-byte seed travels as Bech32 text: creating, loading
 * and importing all fill the seed, derive the public key from it and save, while signing derives
 * the secret key afresh for each call. The host key is a raw 32-byte file that is read, set aside
 * when damaged, or made new. Pins are a small text file that is read and rewritten whole on each
 * change.
 */
#include "net/Account.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "world/ByteIO.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>


namespace tevak2::account {

namespace {

// A character's position is its 5-bit value, so the order must not change: encoding indexes the
// string and decoding searches it.
constexpr const char* kBech32Alphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";

// Runs the values through a 30-bit checksum register. Each value must be below 32. A sequence that
// ends in a correct checksum leaves exactly 1, which is what decodeBech32 tests.
uint32_t bech32Polymod(const std::vector<uint8_t>& values)
{
    static const uint32_t generator[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
    uint32_t chk = 1;
    for (uint8_t v : values) {
        const uint32_t top = chk >> 25;
        // The top five bits were taken out above; masking to 25 bits keeps the register within 30
        // bits after the shift.
        chk = ((chk & 0x1ffffff) << 5) ^ v;
        for (int i = 0; i < 5; ++i)
            if ((top >> i) & 1)
                chk ^= generator[i];
    }
    return chk;
}

// Makes the readable part count in the checksum: the high bits of every character, a zero, then
// the low five bits. "nsec" becomes 3 3 3 3 0 14 19 5 3.
std::vector<uint8_t> expandHrp(const std::string& hrp)
{
    std::vector<uint8_t> out;
    for (char c : hrp)
        out.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) >> 5));
    out.push_back(0);
    for (char c : hrp)
        out.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) & 31));
    return out;
}

// Regroups a bit stream from fromBits to toBits wide values, highest bits first. Old bits shifted
// out of the top of acc don't matter, since only the newest ones are read. 32 bytes are 256 bits:
// 51 groups of five and one bit over, which padding turns into a 52nd value.
bool convertBits(const std::vector<uint8_t>& in, int fromBits, int toBits, bool pad, std::vector<uint8_t>& out)
{
    uint32_t acc = 0;
    int bits = 0;
    const uint32_t maxv = (1u << toBits) - 1;
    for (uint8_t value : in) {
        if ((value >> fromBits) != 0)
            return false;
        acc = (acc << fromBits) | value;
        bits += fromBits;
        while (bits >= toBits) {
            bits -= toBits;
            out.push_back(static_cast<uint8_t>((acc >> bits) & maxv));
        }
    }
    if (pad) {
        if (bits > 0)
            out.push_back(static_cast<uint8_t>((acc << (toBits - bits)) & maxv));
    } else if (bits >= fromBits || ((acc << (toBits - bits)) & maxv) != 0) {
        // Without padding the remainder must be shorter than one input group and all zero. The 52
        // values of a key leave 260 - 256 = 4 such bits; accepting others would let several texts
        // stand for the same key.
        return false;
    }
    return true;
}

// Mixed into the key derivation; changing it changes every account's public key.
const char kAccountContext[] = "tevak2 account signing v1"; // 25 bytes
// deriveSigningKey passes the length 25 as a literal, so a changed text that is longer or shorter
// must fail to compile here.
static_assert(sizeof(kAccountContext) - 1 == 25);

void deriveSigningKey(const std::array<uint8_t, 32>& seed, uint8_t publicKey[32], uint8_t secretKey[64])
{
    uint8_t k[32];
    // The seed is the hash key and the context text the message; the 32-byte result, not the seed
    // itself, seeds the signing key pair. The caller has to wipe secretKey.
    crypto_generichash(k, sizeof k, reinterpret_cast<const uint8_t*>(kAccountContext), 25, seed.data(), seed.size());
    crypto_sign_seed_keypair(publicKey, secretKey, k);
    sodium_memzero(k, sizeof k);
}

std::string accountKeyPath()
{
    return paths::saveDir() + "/account.nsec";
}


std::string hostPinsPath()
{
    return paths::saveDir() + "/host-pins.txt";
}

// Secrets are owner-only from their first byte on; a failure is logged here,
// so every caller's is.
bool writeSecretFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string why;
    if (atomicSecretFileWrite(path, bytes, &why))
        return true;
    logWarn("net: key not saved to %s: %s", path.c_str(), why.c_str());
    return false;
}

std::vector<std::pair<std::string, std::string>> readHostPins()
{
    std::vector<std::pair<std::string, std::string>> pins;
    std::ifstream in(hostPinsPath());
    std::string line;
    // The bound of 4 * 256 = 1024 entries keeps an oversized file from being read in full. A
    // missing file simply gives an empty list.
    while (std::getline(in, line) && pins.size() < 4 * kMaxHostPins) {
        // Splitting at the last space means the fingerprint can't contain one. Lines with no
        // space, or with nothing before it, are skipped.
        const size_t space = line.rfind(' ');
        if (space == std::string::npos || space == 0)
            continue;
        pins.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return pins;
}

} // namespace

std::string hostIdentityPath()
{
    return paths::saveDir() + "/host-identity.key";
}

std::string encodeBech32(const std::string& hrp, const std::array<uint8_t, 32>& data)
{
    std::vector<uint8_t> values;
    if (!convertBits(std::vector<uint8_t>(data.begin(), data.end()), 8, 5, true, values))
        return {};
    std::vector<uint8_t> check = expandHrp(hrp);
    check.insert(check.end(), values.begin(), values.end());
    // Six zero values hold the places of the checksum while it is computed.
    check.insert(check.end(), 6, 0);
    // The XOR with 1 makes the finished code check to 1 when it is decoded.
    const uint32_t mod = bech32Polymod(check) ^ 1;
    std::string out = hrp + "1";
    for (uint8_t v : values)
        out += kBech32Alphabet[v];
    for (int i = 0; i < 6; ++i)
        out += kBech32Alphabet[(mod >> (5 * (5 - i))) & 31];
    return out;
}

bool decodeBech32(const std::string& text, const std::string& hrp, std::array<uint8_t, 32>& out)
{
    std::string s = trimSpace(text);
    // Eight is the shortest possible form: one character of readable part, the separator and six
    // checksum characters.
    if (s.size() < 8 || s.size() > 120)
        return false;
    bool lower = false, upper = false;
    for (char& c : s) {
        lower = lower || std::islower(static_cast<unsigned char>(c));
        upper = upper || std::isupper(static_cast<unsigned char>(c));
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // All upper case is accepted as well as all lower case, but not a mixture. The text has been
    // lowered by now, so hrp must be given in lower case to match.
    if (lower && upper)
        return false;
    // The last '1' is the separator, because the data alphabet has no '1' while the readable part
    // may contain one.
    const size_t sep = s.rfind('1');
    if (sep == std::string::npos || sep == 0 || s.size() - sep - 1 < 6)
        return false;
    if (s.substr(0, sep) != hrp)
        return false;
    std::vector<uint8_t> values;
    for (size_t i = sep + 1; i < s.size(); ++i) {
        const char* at = std::strchr(kBech32Alphabet, s[i]);
        // strchr also finds the terminating zero of the alphabet, so an embedded zero character
        // needs its own test.
        if (at == nullptr || s[i] == '\0')
            return false;
        values.push_back(static_cast<uint8_t>(at - kBech32Alphabet));
    }
    std::vector<uint8_t> check = expandHrp(hrp);
    check.insert(check.end(), values.begin(), values.end());
    if (bech32Polymod(check) != 1)
        return false;
    values.resize(values.size() - 6);
    std::vector<uint8_t> bytes;
    if (!convertBits(values, 5, 8, false, bytes) || bytes.size() != 32)
        return false;
    bool zero = true;
    for (uint8_t v : bytes)
        zero = zero && v == 0;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return !zero;
}

// Must follow every change of seed. The secret half is wiped at once and not stored; only the
// public half and hasKey stay.
void Identity::derive()
{
    uint8_t secret[64];
    deriveSigningKey(seed, publicKey.data(), secret);
    sodium_memzero(secret, sizeof secret);
    hasKey = true;
}

// The result is that of saving: on false the new key is still in use in memory but isn't on disk.
bool Identity::create()
{
    std::random_device dev("/dev/urandom");
    do {
        for (uint8_t& b : seed)
            b = static_cast<uint8_t>(dev() & 0xFF);
    } while (std::all_of(seed.begin(), seed.end(), [](uint8_t v) { return v == 0; }));
    derive();
    return save();
}

bool Identity::load()
{
    std::ifstream in(accountKeyPath());
    if (!in)
        return false;
    std::string line;
    if (!std::getline(in, line))
        return false;
    // Closed before the import, which ends by writing the same path again. That also means load
    // returns false when this rewrite fails, even though the key has been taken over.
    in.close();
    return importNsec(line);
}

bool Identity::importNsec(const std::string& code)
{
    // Decoding into a local leaves the present key untouched when the code is refused.
    std::array<uint8_t, 32> decoded{};
    if (!decodeBech32(code, "nsec", decoded)) {
        sodium_memzero(decoded.data(), decoded.size());
        return false;
    }
    seed = decoded;
    sodium_memzero(decoded.data(), decoded.size());
    derive();
    return save();
}

bool Identity::save() const
{
    if (!hasKey)
        return false;
    std::string text = nsec() + "\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    sodium_memzero(text.data(), text.size());
    const bool saved = writeSecretFile(accountKeyPath(), bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return saved;
}

std::string Identity::nsec() const
{
    return hasKey ? encodeBech32("nsec", seed) : std::string();
}

std::string Identity::publicCode() const
{
    return hasKey ? encodeBech32("t2pub", publicKey) : std::string();
}

std::array<uint8_t, 64> Identity::sign(const uint8_t* data, size_t length) const
{
    std::array<uint8_t, 64> sig{};
    if (!hasKey)
        return sig;
    uint8_t pub[32], secret[64];
    deriveSigningKey(seed, pub, secret);
    // The length output may be null because a detached Ed25519 signature is always 64 bytes.
    crypto_sign_detached(sig.data(), nullptr, data, length, secret);
    sodium_memzero(secret, sizeof secret);
    return sig;
}

void Identity::clear()
{
    sodium_memzero(seed.data(), seed.size());
    sodium_memzero(publicKey.data(), publicKey.size());
    hasKey = false;
    std::remove(accountKeyPath().c_str());
}

KeyFile readKeyFile(const std::string& path, std::array<uint8_t, 32>& key, std::string* why)
{
    std::error_code ec;
    // An error from the existence test isn't taken as a missing file; it goes on to the open
    // below, so that a folder without access doesn't look like a first start.
    if (!std::filesystem::exists(path, ec) && !ec)
        return KeyFile::Missing;
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // One byte more than a key, so that a file that is too long reads as 33 bytes and counts as
    // damaged instead of passing as its first 32.
    uint8_t buf[33];
    const size_t got = f != nullptr ? std::fread(buf, 1, sizeof buf, f) : 0;
    // A file that cannot be opened or read says nothing of its bytes.
    const bool failed = f == nullptr || std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int err = errno;
    if (f != nullptr)
        std::fclose(f);
    if (failed) {
        sodium_memzero(buf, sizeof buf);
        if (why != nullptr)
            *why = err != 0 ? std::strerror(err) : "read failed";
        return KeyFile::Unreadable;
    }
    const bool ok = got == 32 && std::any_of(buf, buf + 32, [](uint8_t b) { return b != 0; });
    if (ok)
        std::copy(buf, buf + 32, key.begin());
    sodium_memzero(buf, sizeof buf);
    return ok ? KeyFile::Read : KeyFile::Damaged;
}

namespace {

std::string asideName(const std::string& path, int n)
{
    return path + ".damaged" + (n == 0 ? std::string() : "-" + std::to_string(n));
}

} // namespace

// Tries "<path>.damaged", then "-1" up to "-99". A name whose existence can't be determined counts
// as taken, so no earlier copy is replaced; a failed rename ends the search with an empty result.
std::string setKeyFileAside(const std::string& path)
{
    for (int n = 0; n < 100; ++n) {
        const std::string to = asideName(path, n);
        std::error_code ec;
        if (std::filesystem::exists(to, ec) || ec)
            continue;
        std::filesystem::rename(path, to, ec);
        return ec ? std::string() : to;
    }
    return {};
}

// The last copy is the one with the highest number, whatever the file times say. Gaps in the
// numbering are passed over.
std::string damagedKeyCopy(const std::string& path)
{
    std::string newest;
    for (int n = 0; n < 100; ++n) {
        std::error_code ec;
        if (std::filesystem::exists(asideName(path, n), ec) && !ec)
            newest = asideName(path, n);
    }
    return newest;
}

KeyLoad loadOrCreateKeyFile(const std::string& path, bool replaceDamaged, std::array<uint8_t, 32>& key,
                            std::string& aside, std::string& why)
{
    const KeyFile found = readKeyFile(path, key, &why);
    if (found == KeyFile::Read)
        return KeyLoad::Loaded;
    // Never moved or written over: its owner can still mend the access.
    if (found == KeyFile::Unreadable)
        return KeyLoad::Unreadable;
    if (found == KeyFile::Damaged) {
        // The move happens even when no replacement was asked for. The next start then finds no
        // key file but does find this copy, and goes on refusing until replaceDamaged is set.
        aside = setKeyFileAside(path);
        // A file that could not be moved is left as it is, never written over.
        if (!replaceDamaged || aside.empty())
            return KeyLoad::Damaged;
    } else {
        // A damaged copy beside no key is a refusal not yet answered, not a first start.
        aside = damagedKeyCopy(path);
        if (!aside.empty() && !replaceDamaged)
            return KeyLoad::Damaged;
    }
    std::random_device dev("/dev/urandom");
    do {
        for (uint8_t& b : key)
            b = static_cast<uint8_t>(dev() & 0xFF);
    } while (std::all_of(key.begin(), key.end(), [](uint8_t v) { return v == 0; }));
    // The key is written first and then read back from the file, so what the file holds wins over
    // the one made here. If reading back fails, key keeps the generated bytes.
    std::vector<uint8_t> bytes(key.begin(), key.end());
    const bool kept = writeSecretFile(path, bytes);
    sodium_memzero(bytes.data(), bytes.size());
    // Two hosts starting at once both write; both then use the key that won.
    if (kept)
        readKeyFile(path, key);
    if (!aside.empty())
        return KeyLoad::Replaced;
    return kept ? KeyLoad::Created : KeyLoad::Unsaved;
}

KeyLoad HostIdentity::loadOrCreate(bool replaceDamaged)
{
    return loadOrCreateKeyFile(hostIdentityPath(), replaceDamaged, seed, aside, problem);
}

// When an address appears more than once the last line wins, being the newest. Empty means that no
// pin is kept.
std::string pinnedHostKey(const std::string& address)
{
    std::string found;
    for (const auto& [where, fingerprint] : readHostPins())
        if (where == address)
            found = fingerprint;
    return found;
}

bool forgetHostPin(const std::string& address)
{
    std::vector<std::pair<std::string, std::string>> pins = readHostPins();
    const size_t before = pins.size();
    pins.erase(std::remove_if(pins.begin(), pins.end(), [&](const auto& p) { return p.first == address; }), pins.end());
    if (pins.size() == before)
        return false;
    std::string text;
    for (const auto& [where, fingerprint] : pins)
        text += where + " " + fingerprint + "\n";
    return atomicFileWrite(hostPinsPath(), std::vector<uint8_t>(text.begin(), text.end()));
}

bool pinHostKey(const std::string& address, const std::string& fingerprint)
{
    // A space or line break in either text would break the one-line format that readHostPins
    // splits.
    if (address.empty() || fingerprint.empty() || address.find_first_of(" \r\n") != std::string::npos ||
        fingerprint.find_first_of(" \r\n") != std::string::npos)
        return false;
    std::vector<std::pair<std::string, std::string>> pins = readHostPins();
    // Removing and appending moves a renewed pin to the newest place, so it is dropped last.
    pins.erase(std::remove_if(pins.begin(), pins.end(), [&](const auto& p) { return p.first == address; }), pins.end());
    pins.emplace_back(address, fingerprint);
    // With 257 pins the first one is skipped, so the oldest makes room for the new one.
    const size_t skip = pins.size() > kMaxHostPins ? pins.size() - kMaxHostPins : 0;
    std::string text;
    for (size_t i = skip; i < pins.size(); ++i)
        text += pins[i].first + " " + pins[i].second + "\n";
    return atomicFileWrite(hostPinsPath(), std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace tevak2::account
