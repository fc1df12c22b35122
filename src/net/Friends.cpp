#include "net/Account.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstdio>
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

// Files of this step open with this line and close with an end line that
// counts the entries and carries the checksum of every byte before it, so
// that a damaged byte is told from data.
const std::string kFriendsHeader = "#friends 3\n";
// The step before: head and end lines alone, which tell only a cut file.
const std::string kPlainFriendsHeader = "#friends 2\n";
const std::string kPlainFriendsEnd = "#end\n";
const std::string kFriendsEndStart = "#end ";

std::string friendsEndLine(size_t count, const std::string& before)
{
    char line[48];
    std::snprintf(line, sizeof line, "#end %zu %08x\n", count,
                  static_cast<unsigned>(crc32(reinterpret_cast<const uint8_t*>(before.data()), before.size())));
    return line;
}

// One entry line, LF not included; false when it names no entry.
bool parseFriendLine(const std::string& line, Friend& f)
{
    const size_t tab1 = line.find('\t');
    if (line.empty() || tab1 == std::string::npos || tab1 == 0)
        return false;
    const size_t tab2 = line.find('\t', tab1 + 1);
    // The second field must exist: text after the first TAB, or a second TAB.
    if (tab2 == std::string::npos && tab1 + 1 >= line.size())
        return false;
    f.code = line.substr(0, tab1);
    f.label = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
    f.invite = tab2 == std::string::npos ? std::string() : line.substr(tab2 + 1);
    return Friends::validPublicCode(f.code);
}

// The entry lines of body (each ending in LF); false at the first line that
// is no entry as this build writes it: exactly two TABs and no other byte
// below 32 (the fields are cleaned of them), a code that decodes.
bool readWrittenLines(const std::string& body, std::vector<Friend>& entries, size_t& lines)
{
    lines = 0;
    size_t at = 0;
    while (at < body.size()) {
        const size_t lf = body.find('\n', at);
        if (lf == std::string::npos)
            return false;
        const std::string line = body.substr(at, lf - at);
        Friend f;
        const bool clean = std::all_of(line.begin(), line.end(),
                                       [](char c) { return c == '\t' || static_cast<unsigned char>(c) >= 32; });
        if (!clean || std::count(line.begin(), line.end(), '\t') != 2 || !parseFriendLine(line, f))
            return false;
        if (entries.size() < kFriendLimit)
            entries.push_back(std::move(f));
        ++lines;
        at = lf + 1;
    }
    return true;
}

} // namespace

bool Friends::validPublicCode(const std::string& code)
{
    std::array<uint8_t, 32> key{};
    return decodeBech32(code, "t2pub", key);
}

bool Friends::load(std::string* refused)
{
    const std::string path = friendsPath();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open())
        text << in.rdbuf();
    std::string why;
    if (read(text.str(), &why))
        return true;
    // A refused list is not taken for the whole one, which the next save would replace.
    entries.clear();
    const std::string kept = keepDamagedCopy(path);
    if (!kept.empty())
        logWarn("net: friends list %s is %s; kept it as %s and started an empty list", path.c_str(), why.c_str(),
                kept.c_str());
    else
        logWarn("net: friends list %s is %s and could not be kept aside; started an empty list", path.c_str(),
                why.c_str());
    if (refused)
        *refused = kept.empty() ? why : why + "; kept as " + kept;
    return false;
}

bool Friends::read(const std::string& text, std::string* why)
{
    entries.clear();
    auto refuse = [&](const char* reason) {
        entries.clear();
        if (why)
            *why = reason;
        return false;
    };
    if (text.starts_with(kFriendsHeader)) {
        const size_t endAt = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
        if (text.back() != '\n' || endAt == std::string::npos ||
            text.compare(endAt + 1, kFriendsEndStart.size(), kFriendsEndStart) != 0)
            return refuse("cut short");
        const std::string before = text.substr(0, endAt + 1);
        size_t lines = 0;
        if (!readWrittenLines(before.substr(kFriendsHeader.size()), entries, lines) ||
            text.compare(endAt + 1, std::string::npos, friendsEndLine(lines, before)) != 0)
            return refuse("damaged");
        return true;
    }
    if (text.starts_with(kPlainFriendsHeader)) {
        if (!text.ends_with(kPlainFriendsEnd) || text.size() < kPlainFriendsHeader.size() + kPlainFriendsEnd.size())
            return refuse("cut short");
        size_t lines = 0;
        if (!readWrittenLines(text.substr(kPlainFriendsHeader.size(),
                                          text.size() - kPlainFriendsHeader.size() - kPlainFriendsEnd.size()),
                              entries, lines))
            return refuse("damaged");
        return true;
    }
    // A list of the first step may be edited by hand: lines that name no valid code are skipped.
    if (!text.empty() && text.back() != '\n')
        return refuse("cut short");
    // An end line without a head line is a later step's list whose head line is damaged.
    const size_t lastLine = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
    if (text.compare(lastLine == std::string::npos ? 0 : lastLine + 1, 4, "#end") == 0)
        return refuse("damaged");
    std::istringstream in(text);
    std::string line;
    while (entries.size() < kFriendLimit && std::getline(in, line)) {
        Friend f;
        if (parseFriendLine(line, f))
            entries.push_back(std::move(f));
    }
    return true;
}

bool Friends::save() const
{
    std::string text = kFriendsHeader;
    for (const Friend& f : entries)
        text += f.code + '\t' + cleanField(f.label, kFriendLabelBytes) + '\t' +
                cleanField(f.invite, kFriendInviteBytes) + '\n';
    text += friendsEndLine(entries.size(), text);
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
