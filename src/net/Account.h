#pragma once

// The player's account: one 32-byte secret made on this computer, shown as a
// Bech32 backup code ("nsec") and kept in "account.nsec"; its signing key's
// public half is the friend code ("t2pub") that players exchange. Beside it
// the friends list, kept in "friends.cfg". Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::account {

// The Bech32 code (BIP-173 checksum) of 32 bytes under a human-readable part.
std::string encodeBech32(const std::string& hrp, const std::array<uint8_t, 32>& data);
// True, with out filled, for a valid code of exactly this part and a 32-byte
// payload that is not all zero (which is copied to out before it is refused).
bool decodeBech32(const std::string& text, const std::string& hrp, std::array<uint8_t, 32>& out);

class Identity {
public:
    bool create();
    bool load();
    bool importNsec(const std::string& code);
    bool save() const;
    std::string nsec() const;
    std::string publicCode() const;
    // 64 zero bytes without a key.
    std::array<uint8_t, 64> sign(const uint8_t* data, size_t length) const;
    std::array<uint8_t, 64> sign(const std::vector<uint8_t>& message) const { return sign(message.data(), message.size()); }
    // Signs out: wipes the key and deletes the key file.
    void clear();
    void derive();

    std::array<uint8_t, 32> seed{};
    std::array<uint8_t, 32> publicKey{};
    bool hasKey = false;
};

struct Friend {
    std::string code;
    std::string label; // at most 40 bytes, no control bytes, when set here
    std::string invite; // the last invite kept for this friend, at most 160 bytes
};

class Friends {
public:
    static bool validPublicCode(const std::string& code);
    // Replaces the list by the file's; false, with the list empty, the file
    // kept as "friends.cfg.damaged[-N]" and a warning line, when it is cut
    // short or damaged (refused, when given, says which and where it is kept).
    bool load(std::string* refused = nullptr);
    // Replaces the list by the entries of a friends file's text; false, with
    // the list empty and why set to "cut short" or "damaged", when the text is
    // not a whole list. In a list without head line (hand-edited ones) lines
    // that name no valid code are skipped.
    bool read(const std::string& text, std::string* why = nullptr);
    // Replaces the friends file whole; false, with a warning line, when it could not be written.
    bool save() const;
    bool add(const std::string& code, const std::string& label);
    // Appends without checks and without saving; the next save writes it.
    void addPreview(const std::string& code, const std::string& label);
    bool remove(size_t index);
    bool setLabel(size_t index, const std::string& label);
    bool setInvite(size_t index, const std::string& invite);
    int find(const std::string& code) const;

    std::vector<Friend> entries;
};

// How a 32-byte key file read back.
enum class KeyFile {
    Read,       // the key
    Missing,    // no file: a first start
    Damaged,    // present but not exactly a 32-byte key that is not all zero
    Unreadable, // present but could not be opened or read (access, a folder in its place)
};
// why: the system's reason when Unreadable.
KeyFile readKeyFile(const std::string& path, std::array<uint8_t, 32>& key, std::string* why = nullptr);
// Renames a damaged key file to a free "<name>.damaged[-N]" beside it; the new
// path, or empty when it could not be moved.
std::string setKeyFileAside(const std::string& path);
// The last "<name>.damaged[-N]" kept beside a key file; empty when there is none.
std::string damagedKeyCopy(const std::string& path);

// What became of a key file at start-up.
enum class KeyLoad {
    Loaded,
    Created,  // none was there; a new one is kept
    Unsaved,  // a new one that could not be written lives for this run only
    Damaged,    // the damaged file is kept aside (now, or by an earlier start) and no key was made
    Replaced,   // the damaged file is kept aside and, as asked, a new key made
    Unreadable, // the file is there but could not be read; it is left as it is
};
// Reads a key file, or makes a new key when there is none. A damaged file is
// never overwritten: it is kept aside, and a new key is made only when asked;
// while a damaged copy lies beside a missing key, no key is made unasked.
// aside: where the damaged file is; why: the system's reason when Unreadable.
KeyLoad loadOrCreateKeyFile(const std::string& path, bool replaceDamaged, std::array<uint8_t, 32>& key,
                            std::string& aside, std::string& why);

// The host's long-term identity: an Ed25519 seed kept owner-only in
// "host-identity.key" beside the account. The direct handshake is signed with
// it, and joiners compare its fingerprint with the invite or their pin.
std::string hostIdentityPath();
struct HostIdentity {
    std::array<uint8_t, 32> seed{};
    std::string aside;   // where a damaged key file was kept
    std::string problem; // why an unreadable key file could not be read
    KeyLoad loadOrCreate(bool replaceDamaged);
};

// Keys pinned on first use per host address ("host-pins.txt", one
// "address fingerprint" per line, the newest last; at most kMaxHostPins).
inline constexpr size_t kMaxHostPins = 256;
std::string pinnedHostKey(const std::string& address);
bool pinHostKey(const std::string& address, const std::string& fingerprint);
// Forgets the pin of one address, so that the next join there is a first one
// again; false when none was kept or the file could not be written.
bool forgetHostPin(const std::string& address);

} // namespace tevak2::account
