#pragma once

// The player's account key and friend list. Declared with no effect until the
// online services land: no identity exists, the list is empty and no code
// decodes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::account {

struct Identity {
    bool valid = false;
    std::array<uint8_t, 32> publicKey{};
    void load(const std::string& saveFolder);
    // A 64-byte signature of a message with the account's key.
    std::array<uint8_t, 64> sign(const std::vector<uint8_t>& message) const;
};

struct Friend {
    std::string code; // the friend's public code
    std::string label;
    std::string invite; // the friend's current invite, when hosting
};

struct Friends {
    std::vector<Friend> list;
    void load(const std::string& saveFolder);
};

bool decodeBech32(const std::string& text, const std::string& humanPart, std::array<uint8_t, 32>& out);

} // namespace tevak2::account
