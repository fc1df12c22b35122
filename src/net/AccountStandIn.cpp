// No-op bodies of the account key and friend list until the online services land.

#include "net/Account.h"

namespace tevak2::account {

void Identity::load(const std::string& saveFolder) {}

std::array<uint8_t, 64> Identity::sign(const std::vector<uint8_t>& message) const
{
    return {};
}

void Friends::load(const std::string& saveFolder) {}

bool decodeBech32(const std::string& text, const std::string& humanPart, std::array<uint8_t, 32>& out)
{
    return false;
}

} // namespace tevak2::account
