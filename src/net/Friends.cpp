#include "net/Account.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <fstream>
#include <sstream>

namespace tevak2::account {

namespace {

constexpr size_t kFriendLimit = 128;
constexpr size_t kFriendLabelBytes = 40;
constexpr size_t kFriendInviteBytes = 160;

std::string cleanField(std::string text, size_t limit)
{
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32)
            out += c;
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

std::string friendsPath()
{
    return paths::saveDir() + "/friends.cfg";
}

// Files from this step on open with this line and close with the end line, so
// that a cut file is told from a whole one; earlier builds skip both lines.
const std::string kFriendsHeader = "#friends 2\n";
const std::string kFriendsEnd = "#end\n";

// A file of an earlier build carries no lines of its own: it is whole when
// every entry ends in its LF (an empty file is an empty list).
bool wholeFriendsText(const std::string& text)
{
    if (text.starts_with(kFriendsHeader))
        return text.ends_with(kFriendsEnd);
    return text.empty() || text.back() == '\n';
}

} // namespace

bool Friends::validPublicCode(const std::string& code)
{
    std::array<uint8_t, 32> key{};
    return decodeBech32(code, "t2pub", key);
}

bool Friends::load()
{
    const std::string path = friendsPath();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open())
        text << in.rdbuf();
    if (wholeFriendsText(text.str())) {
        read(text.str());
        return true;
    }
    // A cut list is not taken for the whole one, which the next save would replace.
    entries.clear();
    const std::string kept = keepDamagedCopy(path);
    if (!kept.empty())
        logWarn("net: friends list %s is cut short; kept it as %s and started an empty list", path.c_str(),
                kept.c_str());
    else
        logWarn("net: friends list %s is cut short and could not be kept aside; started an empty list", path.c_str());
    return false;
}

void Friends::read(const std::string& text)
{
    entries.clear();
    std::istringstream in(text);
    std::string line;
    while (entries.size() < kFriendLimit && std::getline(in, line)) {
        const size_t tab1 = line.find('\t');
        if (line.empty() || tab1 == std::string::npos || tab1 == 0)
            continue;
        const size_t tab2 = line.find('\t', tab1 + 1);
        // The second field must exist: text after the first TAB, or a second TAB.
        if (tab2 == std::string::npos && tab1 + 1 >= line.size())
            continue;
        Friend f;
        f.code = line.substr(0, tab1);
        f.label = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        f.invite = tab2 == std::string::npos ? std::string() : line.substr(tab2 + 1);
        if (validPublicCode(f.code))
            entries.push_back(std::move(f));
    }
}

bool Friends::save() const
{
    std::string text = kFriendsHeader;
    for (const Friend& f : entries)
        text += f.code + '\t' + cleanField(f.label, kFriendLabelBytes) + '\t' +
                cleanField(f.invite, kFriendInviteBytes) + '\n';
    text += kFriendsEnd;
    const std::string path = friendsPath();
    std::string why;
    if (atomicFileWrite(path, std::vector<uint8_t>(text.begin(), text.end()), {}, &why))
        return true;
    logWarn("net: friends list not saved to %s: %s", path.c_str(), why.c_str());
    return false;
}

bool Friends::add(const std::string& code, const std::string& label)
{
    std::array<uint8_t, 32> key{};
    if (!decodeBech32(code, "t2pub", key) || entries.size() >= kFriendLimit)
        return false;
    const std::string canonical = encodeBech32("t2pub", key);
    for (const Friend& f : entries)
        if (f.code == canonical)
            return false;
    entries.push_back(Friend{canonical, cleanField(label, kFriendLabelBytes), {}});
    return save();
}

void Friends::addPreview(const std::string& code, const std::string& label)
{
    entries.push_back(Friend{code, cleanField(label, kFriendLabelBytes), {}});
}

bool Friends::remove(size_t index)
{
    if (index >= entries.size())
        return false;
    entries.erase(entries.begin() + static_cast<long>(index));
    return save();
}

bool Friends::setLabel(size_t index, const std::string& label)
{
    if (index >= entries.size())
        return false;
    entries[index].label = cleanField(label, kFriendLabelBytes);
    return save();
}

bool Friends::setInvite(size_t index, const std::string& invite)
{
    if (index >= entries.size())
        return false;
    entries[index].invite = cleanField(invite, kFriendInviteBytes);
    return save();
}

int Friends::find(const std::string& code) const
{
    std::array<uint8_t, 32> key{};
    if (!decodeBech32(code, "t2pub", key))
        return -1;
    const std::string canonical = encodeBech32("t2pub", key);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].code == canonical)
            return static_cast<int>(i);
    return -1;
}

} // namespace tevak2::account
