#pragma once

// The online play page of the title flow: friends, hosting, joining by invite
// and direct addresses. Main thread only.

#include "net/Account.h"
#include "net/RelayDirectory.h"
#include "ui/TextEdit.h"
#include "ui/UIContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

struct ScreenRefs;

// The page's text fields; None: the keyboard goes nowhere.
enum class OnlineField : int32_t {
    None = 0,
    Invite,
    Password,
    ServerName,
    HostPassword,
    Relay,
    BindAddress,
    DirectJoin,
    Search,
    FriendCode,
    FriendNickname,
};

struct OnlinePageState {
    bool loaded = false; // the fields were filled from the settings
    int32_t subPage = 0; // 0 friends, 1 host, 2 join, 3 direct
    OnlineField focused = OnlineField::None;
    int32_t selection = 0; // of the friends or server list
    std::string password;
    std::string serverName;
    bool publicListing = false;
    bool pvp = false;
    int32_t playerLimit = 8;
    std::string relayText;
    // LOCAL BIND IP and DIRECT UDP PORT edit the settings' bind address and host
    // port themselves, so every way of hosting uses what the page shows. Leaving
    // the page stores the three when they differ from this, as last stored.
    std::string storedNetwork;
    std::string directJoinText;
    SliderKeys portKeys; // DIRECT UDP PORT's arrows, wheel and typed value
    std::string search;
    std::string addCode, addNickname; // ADD A FRIEND
    std::string removeArmed;          // the code whose REMOVE was pressed once
    bool codeCopied = false;          // COPY MY CODE
    std::array<TextEdit, 11> edits;
    std::unique_ptr<net::RelayDirectory> directory;
    bool friendsQuery = false; // the directory holds a friends query
    double friendsQueryAt = -1.0; // when the last friends query went out
    bool joinFailed = false;      // the last join by invite could not start
    // Hosted worlds of friends that no query found: the friends demo's.
    std::vector<net::ServerListing> demoListings;
};

inline constexpr size_t kOnlineFieldMax = 80;
// The friends list's search and a new friend's nickname are short.
inline constexpr size_t kFriendsFieldMax = 40;

// The characters a field of the page holds.
constexpr size_t onlineFieldMax(OnlineField field)
{
    return field == OnlineField::Search || field == OnlineField::FriendNickname ? kFriendsFieldMax : kOnlineFieldMax;
}

// The main menu's online action: status cleared, the friends-online query sent
// when it may be, focus and selection reset; the state becomes online play.
void openOnlinePage(ScreenRefs& s);
// The friends-online query, when it may go out (not in a capture run, with an
// account, friends and a relay): a fresh directory asks the relay. A repeat
// leaves the status line as it is.
void sendFriendsQuery(ScreenRefs& s, bool repeat = false);
// The page's fields from the settings, the identity and the friends list from
// their files; once, before the page's first pass.
void loadOnlinePage(ScreenRefs& s);
// One pass of the page.
void onlinePage(ScreenRefs& s);
// The relay text, bind address and host port in one text: what leaving the page
// stores when it differs from the stored one.
std::string onlineNetworkChoice(const ScreenRefs& s);

// Rules over plain values

// The friends list's row order: friends with presence first, then by label
// without regard to case; equal rows keep their list order.
std::vector<size_t> friendRowOrder(const std::vector<account::Friend>& friends, const std::vector<bool>& present);
// "1 FRIEND", "3 FRIENDS".
std::string friendCountText(size_t count);
// The hint under ADD A FRIEND for the typed code.
std::string friendCodeHint(const account::Friends& friends, const std::string& code);
// ADD (or RENAME for a known code) with its status line; the list is saved
// after a change.
std::string addOrRenameFriend(account::Friends& friends, const std::string& code, const std::string& nickname);
// REMOVE's second press with its status line; a list that could not be saved
// says so rather than that the friend is gone.
std::string removeFriend(account::Friends& friends, size_t index);

// The friends' codes that decode as public keys, in list order.
std::vector<std::array<uint8_t, 32>> friendKeys(const std::vector<account::Friend>& friends);
// The order of the friend rows, for a stable sort: friends the presence lookup
// finds first, then the lower-cased names in byte order.
bool friendRowBefore(bool aOnline, const std::string& aName, bool bOnline, const std::string& bName);
// Whether the friends-online query goes out.
bool friendsQueryAllowed(bool captureRun, bool identityValid, size_t friendCount, const std::string& relayHost);
// Whether a finished friends query is asked again: at most every 30 s.
bool friendsQueryRepeatDue(bool friendsQuery, bool finished, double lastAt, double now);
// "address:port" split at the last colon (a decimal port); without one the
// whole text is the address and the port is defaultPort.
void splitDirectJoin(const std::string& text, int32_t defaultPort, std::string& address, int32_t& port);
// The LAN address shown: the bind address unless empty or "0.0.0.0".
std::string lanAddress(const std::string& bind, const std::string& preferred);
// Escape on the page: 0 drop the focus, 1 back to friends, 2 main menu.
int onlineEscape(bool fieldFocused, int32_t subPage);
// The status area: the last message, or the page's hint when there is none.
std::string onlineStatusLine(const std::string& status, int32_t subPage);
// A public server's button text.
std::string listingLine(const net::ServerListing& listing);

} // namespace tevak2
