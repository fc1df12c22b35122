/*
 * Draws and runs the online screen: on each pass onlinePage updates the relay directory, draws one
 * of four sub-pages and carries out a pressed button on the spot. Page state lives in
 * s.onlinePage, while the invite, the status line and the screen state live in s.frame. Sub-pages
 * pass their texts to the actions of OnlineActions through actionTexts. Since a button can change
 * gameState in the middle of a pass, the code after the sub-page tests it again. The functions
 * from friendRowOrder down hold the rules for sorting, parsing and repeating, and work without
 * ScreenRefs.
 */
#include "session/screens/OnlinePage.h"

#include "input/Input.h"
#include "net/Client.h"
#include "net/NetAddress.h"
#include "net/Playit.h"
#include "net/SessionCode.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "server/WorldSession.h"
#include "session/screens/AccountPage.h"
#include "session/screens/MenuPage.h"
#include "session/screens/OnlineActions.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "ui/FriendWidgets.h"
#include "ui/MenuKit.h"
#include "ui/TextFit.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

// friendKeys decodes with this prefix. It has to equal the one findFriendListing encodes with, or
// the relay's answers would no longer match the friends that were asked about.
constexpr const char* kFriendCodePart = "t2pub";

const glm::vec4 kText(0.92f, 0.94f, 1.0f, 1.0f);
const glm::vec4 kMuted(0.62f, 0.66f, 0.74f, 1.0f);
const glm::vec4 kGreen(0.45f, 0.9f, 0.55f, 1.0f);
const glm::vec4 kBlue(0.55f, 0.72f, 1.0f, 1.0f);
const glm::vec4 kPanel(0.04f, 0.05f, 0.08f, 0.88f);

struct SubPage {
    const char* title;
    const char* note;
};

// Indexed by subPage: 0 friends, 1 host, 2 join, 3 direct. The switch in onlinePage and the i + 1
// in pills count the same way, so a new order has to change all three.
constexpr SubPage kSubPages[4] = {
    {"FRIENDS", "YOUR PEOPLE. SEE WHO IS ONLINE AND JUMP INTO THEIR WORLD."},
    {"HOST AN ONLINE WORLD", "NAME THE SESSION, CHOOSE WHO CAN SEE IT, THEN START HOSTING."},
    {"JOIN WITH AN INVITE CODE", "PASTE THE HOST'S 12-CHAR CODE OR FULL INVITE. PASSWORD IS OPTIONAL."},
    {"DIRECT IP / NETWORK SETUP", "FOR LAN, PLAYIT, OR CUSTOM RELAYS. MOST PLAYERS DO NOT NEED THIS."},
};

// The relay the page's relay text names; the configured one when the text is empty.
void pageRelay(const ScreenRefs& s, std::string& host, uint16_t& port)
{
    const OnlinePageState& p = s.onlinePage;
    if (p.relayText.empty()) {
        s.settings.effectiveRelay(host, port);
        return;
    }
    splitRelayEndpoint(p.relayText, host, port);
}


TextEdit* editOf(OnlinePageState& p, OnlineField field)
{
    // The enum value is the index, so edits needs a slot for every field that is drawn.
    return &p.edits[static_cast<size_t>(field)];
}

// A labelled text field; a click gives it the keyboard, with the caret where
// the click landed.
void field(ScreenRefs& s, float x, float y, float w, const char* label, std::string& text, OnlineField which,
           bool masked)
{
    OnlinePageState& p = s.onlinePage;
    const bool focused = p.focused == which;
    // The field draws its label above its box; it takes keys only while focused.
    const size_t maxLen = onlineFieldMax(which);
    // y is the top of the label: the box starts 24 lower and is 34 high, so a field ends at y +
    // 58. That is why stacked fields stand 62 apart.
    if (s.ui.textField(x, y + 24.0f, w, 34.0f, label, text, focused, editOf(p, which), maxLen, masked))
        p.focused = which;
    // Text also arrives from the settings, a friend's stored invite or a chosen listing, so the
    // limit is applied here as well as to typing. It counts bytes.
    if (text.size() > maxLen)
        text.resize(maxLen);
}

OnlineActionTexts actionTexts(const ScreenRefs& s)
{
    const OnlinePageState& p = s.onlinePage;
    // An empty relay text means the configured relay.
    std::string host;
    uint16_t port = 0;
    pageRelay(s, host, port);
    // An empty host stays an empty text instead of becoming a bare colon and port, since the
    // actions tell a missing relay by its empty host.
    const std::string relay = host.empty() ? std::string() : host + ":" + std::to_string(port);
    // The values follow the member order of OnlineActionTexts. All five are strings, so a swapped
    // pair would still compile.
    return {s.frame.pendingInviteText, p.password, p.serverName, relay, s.settings.bindAddress};
}

void switchSubPage(ScreenRefs& s, int32_t page, bool confirm)
{
    if (confirm)
        s.cues.playConfirmCue();
    else
        s.cues.playBackCue();
    // The old page's fields are no longer drawn, so neither they nor the port slider may go on
    // holding the keyboard.
    s.onlinePage.focused = OnlineField::None;
    s.onlinePage.portKeys = SliderKeys{};
    s.onlinePage.subPage = page;
}

// Sub-pages

// A friend's hosted world: from the page's own list, or the friends query.
const net::ServerListing* friendHosting(const ScreenRefs& s, const std::string& code)
{
    const net::RelayDirectory* d = s.onlinePage.directory.get();
    // The friends query and the public server list share one directory pointer. Null is passed
    // while it holds the public list, so public servers do not count as a friend's answer.
    return findFriendListing(s.onlinePage.demoListings,
                             s.onlinePage.friendsQuery && d != nullptr ? &d->listings() : nullptr, code);
}

void openAccountFromFriends(ScreenRefs& s)
{
    s.cues.playConfirmCue();
    // Tells the account page to come back here instead of to another screen.
    s.accountPage.returnState = GameState::OnlinePlay;
    s.frame.gameState = GameState::Account;
}

// The player's own card: name, pronouns and code, or the invitation to make an account.
void ownCard(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    s.hud.rect(x, y, w, 64.0f, kPanel);
    // Without a key there is no code to show or copy, so the card ends after the invitation.
    if (!s.identity.hasKey) {
        s.hud.text(x + 12.0f, y + 10.0f, 0.9f, kText, "NO ACCOUNT YET");
        s.hud.text(x + 12.0f, y + 36.0f, 0.7f, kMuted, "Make one to get a friend code. No email, no password.");
        if (friendsui::pill(s.ui, s.hud, "create-account", x + w - 170.0f, y + 16.0f, 160.0f, 32.0f, "CREATE ACCOUNT", 1))
            openAccountFromFriends(s);
        return;
    }
    const std::string code = s.identity.publicCode();
    const std::string& pronouns = s.settings.playerPronouns;
    friendsui::avatar(s.hud, x + 26.0f, y + 32.0f, 16.0f, s.settings.playerName, s.settings.playerName, 2);
    s.hud.text(x + 52.0f, y + 6.0f, 0.9f, kText, s.settings.playerName);
    s.hud.text(x + 52.0f, y + 26.0f, 0.7f, kMuted, pronouns.empty() ? "No pronouns set" : pronouns);
    // The whole code, checked letter by letter against a friend's copy: one line
    // under the pills, where the card is widest, fitted to that width.
    const std::string codeLine = "YOUR CODE  " + code;
    // The width of w - 64 is the 52 of indent on the left plus a margin of 12 on the right; a long
    // code shrinks to fit rather than being cut.
    s.hud.text(x + 52.0f, y + 50.0f, invFitScale(s.hud, codeLine, w - 64.0f, 0.7f), kMuted, codeLine);
    if (friendsui::pill(s.ui, s.hud, "copy-mine", x + w - 290.0f, y + 16.0f, 150.0f, 32.0f,
                        p.codeCopied ? "COPIED" : "COPY MY CODE", 0)) {
        setClipboardText(s.window->handle, code);
        p.codeCopied = true;
        s.frame.onlineStatusText = "Your friend code is on the clipboard. Send it to a friend.";
    }
    if (friendsui::pill(s.ui, s.hud, "edit-profile", x + w - 130.0f, y + 16.0f, 120.0f, 32.0f, "EDIT PROFILE", 0))
        openAccountFromFriends(s);
}

void friendRow(ScreenRefs& s, float x, float row, float w, size_t index, const net::ServerListing* hosting)
{
    OnlinePageState& p = s.onlinePage;
    FrameState& f = s.frame;
    // A copy, not a reference: removeFriend below can take the entry out of the list while this
    // row is still at work.
    const account::Friend fr = s.friends.entries[index];
    const std::string label = fr.label.empty() ? "Friend" : fr.label;
    s.hud.rect(x, row, w, 40.0f, kPanel);
    friendsui::avatar(s.hud, x + 22.0f, row + 20.0f, 14.0f, label, fr.label, hosting ? 2 : 1);
    // Text starts at 46 and may be w - 330 wide, so it ends at w - 284, just short of the REMOVE
    // pill at w - 280.
    s.hud.text(x + 46.0f, row + 6.0f, 0.9f, kText, friendsui::clipText(s.hud, label, w - 330.0f, 0.9f));
    s.hud.text(x + 46.0f, row + 24.0f, 0.7f, hosting ? kGreen : kMuted,
               friendsui::clipText(s.hud, hosting ? "HOSTING  " + listingLine(*hosting) : "NOT HOSTING", w - 330.0f,
                                   0.7f));
    // Removal takes two presses on the same friend. The armed friend is remembered by code, so one
    // row at most asks SURE? and pressing REMOVE on another row moves the question there.
    const bool armed = p.removeArmed == fr.code;
    if (friendsui::pill(s.ui, s.hud, "rm:" + fr.code, x + w - 280.0f, row + 4.0f, 90.0f, 32.0f,
                        armed ? "SURE?" : "REMOVE", 2)) {
        if (!armed) {
            p.removeArmed = fr.code;
        } else {
            p.removeArmed.clear();
            f.onlineStatusText = removeFriend(s.friends, index);
            s.cues.playBackCue();
            // After a removal the index may belong to the next friend, so the other pills of this
            // row are not run.
            return;
        }
    }
    if (friendsui::pill(s.ui, s.hud, "cp:" + fr.code, x + w - 184.0f, row + 4.0f, 70.0f, 32.0f, "COPY", 0)) {
        setClipboardText(s.window->handle, fr.code);
        f.onlineStatusText = label + "'s friend code copied";
    }
    // A friend without a stored invite gets no JOIN pill. The press puts the invite where
    // actionTexts reads it and does not connect by itself.
    if (!fr.invite.empty() &&
        friendsui::pill(s.ui, s.hud, "join:" + fr.code, x + w - 106.0f, row + 4.0f, 96.0f, 32.0f, "JOIN", 1)) {
        s.cues.playConfirmCue();
        f.pendingInviteText = fr.invite;
        f.onlineStatusText = "Joining " + label + ": confirm the code and press JOIN.";
    }
}

void addFriendPanel(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    s.hud.text(x, y, 0.9f, kText, "ADD A FRIEND");
    // The fields' labels sit above their boxes: a heading's height lower, clear of it.
    const float top = y + 18.0f;
    field(s, x, top, w, "THEIR FRIEND CODE", p.addCode, OnlineField::FriendCode, false);
    s.hud.text(x, top + 66.0f, 0.7f, kMuted, friendCodeHint(s.friends, p.addCode));
    field(s, x, top + 76.0f, w, "NICKNAME (OPTIONAL)", p.addNickname, OnlineField::FriendNickname, false);
    // The code alone decides between adding and renaming, and the pill's label follows the same
    // lookup that addOrRenameFriend makes.
    const bool known = s.friends.find(p.addCode) >= 0;
    if (friendsui::pill(s.ui, s.hud, "add-friend", x, top + 146.0f, 120.0f, 34.0f, known ? "RENAME" : "ADD", 1)) {
        const std::string status = addOrRenameFriend(s.friends, p.addCode, p.addNickname);
        // Success is recognised by the exact wording that addOrRenameFriend returns. A changed
        // text there must change here too, or the fields keep their contents and the cue stays
        // silent.
        if (status == "Friend added" || status == "Nickname updated") {
            s.cues.playConfirmCue();
            p.addCode.clear();
            p.addNickname.clear();
        }
        s.frame.onlineStatusText = status;
    }
}

void friendsPage(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    std::string host;
    uint16_t port = 0;
    pageRelay(s, host, port);
    // With w at 760 the list is 471 wide, the side column starts at x + 491 and is 269 wide.
    const float listW = std::floor(w * 0.62f);
    const float sideX = x + listW + 20.0f, sideW = w - listW - 20.0f;
    ownCard(s, x, y, listW);
    std::string presence;
    if (!s.identity.hasKey || host.empty())
        presence = "PRESENCE UNAVAILABLE";
    else if (p.directory && p.friendsQuery && !p.directory->done())
        presence = "CHECKING...";
    else if (const size_t n = (p.directory && p.friendsQuery ? p.directory->listings().size() : 0) +
                              p.demoListings.size();
             n > 0)
        presence = std::to_string(n) + " HOSTING NOW";
    else
        presence = "NOBODY HOSTING";
    s.hud.text(sideX, y + 6.0f, 0.95f, kText, presence);
    // The button is handled before the presence lookups below, because checkFriendsOnline replaces
    // the directory and hosting keeps pointers into its listings.
    if (s.ui.button(sideX, y + 30.0f, 150.0f, 34.0f, "REFRESH")) {
        s.cues.playConfirmCue();
        checkFriendsOnline(s, actionTexts(s));
    }
    addFriendPanel(s, sideX, y + 84.0f, sideW);
    const std::vector<account::Friend>& entries = s.friends.entries;
    const std::string count = friendCountText(entries.size());
    s.hud.text(x + listW - uidraw::textWidth(s.hud, count, 0.8f), y + 92.0f, 0.8f, kMuted, count);
    field(s, x, y + 82.0f, listW, "SEARCH", p.search, OnlineField::Search, false);
    // One presence lookup per friend serves both the order and the rows.
    std::vector<const net::ServerListing*> hosting(entries.size());
    std::vector<bool> present(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        hosting[i] = friendHosting(s, entries[i].code);
        present[i] = hosting[i] != nullptr;
    }
    std::vector<size_t> rows;
    // Filtering the finished order keeps the friends who are hosting on top. Each i is a place in
    // entries, not a row number, which is what hosting and friendRow expect. Nickname and code are
    // both searched.
    for (const size_t i : friendRowOrder(entries, present))
        if (friendsui::matches(entries[i].label, p.search) || friendsui::matches(entries[i].code, p.search))
            rows.push_back(i);
    float row = y + 150.0f;
    if (rows.empty()) {
        const bool none = entries.empty();
        s.hud.text(x, row + 4.0f, 0.9f, kText, none ? "NO FRIENDS YET" : "NO MATCHES");
        s.hud.text(x, row + 26.0f, 0.7f, kMuted,
                   none ? "Ask a friend for their friend code and paste it under ADD A FRIEND."
                        : "Nobody on your list matches that search.");
    }
    for (const size_t i : rows) {
        // On a screen 720 high the rows begin at 376 and five fit: the fifth starts at 560 and
        // ends at 600, exactly the limit.
        if (row + 40.0f > s.hud.height - 120.0f)
            break; // below the status line
        const size_t before = entries.size();
        friendRow(s, x, row, listW, i, hosting[i]);
        if (entries.size() != before)
            break; // removed: the rows are laid out again next pass
        row += 46.0f;
    }
}

void joinPage(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    FrameState& f = s.frame;
    field(s, x, y, w, "12-CHAR CODE OR FULL INVITE", f.pendingInviteText, OnlineField::Invite, false);
    field(s, x, y + 62.0f, w, "PASSWORD (IF REQUIRED)", p.password, OnlineField::Password, true);
    if (s.ui.button(x, y + 128.0f, 300.0f, 40.0f, "JOIN ENCRYPTED SESSION")) {
        joinByInvite(s, actionTexts(s));
    }
    if (s.ui.button(x + 316.0f, y + 128.0f, 320.0f, 40.0f, "REFRESH PUBLIC SERVER LIST")) {
        s.cues.playConfirmCue();
        std::string host;
        uint16_t port = 0;
        pageRelay(s, host, port);
        p.directory = std::make_unique<net::RelayDirectory>();
        // Marks the directory as a public list: the friends page then ignores its listings, and
        // the timed friends query stays off until a friends query is sent again.
        p.friendsQuery = false;
        p.directory->query(host, port);
        f.onlineStatusText = "Querying relay...";
    }
    if (!p.directory || p.friendsQuery)
        return;
    const std::vector<net::ServerListing>& list = p.directory->listings();
    s.hud.text(x, y + 184.0f, 0.85f, kMuted, std::to_string(list.size()) + " public server(s)");
    float row = y + 208.0f;
    for (const net::ServerListing& l : list) {
        // Servers beyond the space above the status line are not drawn, though the count above
        // includes them.
        if (row > s.hud.height - 150.0f)
            break;
        if (s.ui.button(x, row, w, 34.0f, listingLine(l))) {
            s.cues.playConfirmCue();
            // Choosing a server just fills in the invite field, which leaves time to type a
            // password before joining.
            f.pendingInviteText = l.code;
            f.onlineStatusText = "Server selected. Confirm the invite code and join.";
        }
        row += 40.0f;
    }
}

void hostStart(ScreenRefs& s, bool online)
{
    s.cues.playConfirmCue();
    OnlinePageState& p = s.onlinePage;
    // hostOnline reads the listing choice, the player limit and PVP from the settings and the play
    // state, not from its texts, so the page's values have to be written there first.
    s.settings.publicListing = p.publicListing;
    s.settings.maxPlayers = p.playerLimit;
    s.play.pvp = p.pvp;
    OnlineActionTexts texts = actionTexts(s);
    texts.password = p.password;
    hostOnline(s, online, texts);
}

void hostPage(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    field(s, x, y, w, "SERVER NAME", p.serverName, OnlineField::ServerName, false);
    // This is the same string as the password on the join page, under a field id of its own, so
    // the two keep separate edit states but share what was typed.
    field(s, x, y + 62.0f, w, "OPTIONAL PASSWORD", p.password, OnlineField::HostPassword, true);
    s.ui.toggle(x, y + 126.0f, w * 0.5f - 8.0f, 34.0f, "PUBLIC LISTING", p.publicListing);
    s.ui.toggle(x + w * 0.5f + 8.0f, y + 126.0f, w * 0.5f - 8.0f, 34.0f, "PVP", p.pvp);
    s.ui.sliderI(x, y + 172.0f, w, 34.0f, "TOTAL PLAYER LIMIT", p.playerLimit, 2, 32);
    p.playerLimit = std::clamp(p.playerLimit, 2, 32);
    if (s.ui.button(x, y + 222.0f, 240.0f, 40.0f, "HOST ONLINE"))
        hostStart(s, true);
    if (s.ui.button(x + 256.0f, y + 222.0f, 240.0f, 40.0f, "HOST LAN / PLAYIT"))
        hostStart(s, false);
    // READY means that the relay text is not empty; nothing is contacted to find out.
    s.hud.text(x, y + 278.0f, 0.85f, p.relayText.empty() ? kMuted : kGreen,
               p.relayText.empty() ? "LINK RELAY: NOT SET - HOST ONLINE NEEDS ONE (SEE ADVANCED)"
                                   : "LINK RELAY: READY");
}

void directJoin(ScreenRefs& s)
{
    OnlinePageState& p = s.onlinePage;
    FrameState& f = s.frame;
    std::string address;
    int32_t port = 0;
    // A working copy, since p.directJoinText is stored further down exactly as it was typed.
    std::string text = p.directJoinText;
    // The fingerprint comes off before the split, because splitDirectJoin takes everything after
    // the last colon as the port.
    const std::string fingerprint = net::takeHostFingerprint(text);
    splitDirectJoin(text, s.settings.hostPort, address, port);
    // Catches both the -1 that splitDirectJoin gives for an unreadable port and the 0 that it lets
    // through.
    if (address.empty() || port < 1 || port > 65535) {
        f.onlineStatusText = "Enter an address and a port from 1 to 65535.";
        return;
    }
    s.cues.playConfirmCue();
    f.client = std::make_unique<net::Client>();
    s.configureClient(f.client.get());
    if (!f.client->connect(address, static_cast<uint16_t>(port), s.settings.playerName, fingerprint,
                           s.settings.bindAddress)) {
        f.client.reset();
        f.onlineStatusText = "Could not reach " + address + " from local bind IP " + s.settings.bindAddress + ".";
        return;
    }
    // The settings and pendingJoinAddress keep the typed text, fingerprint included, rather than
    // the split address.
    s.settings.joinAddress = p.directJoinText;
    s.saveSettingsShown();
    f.onlineStatusText = "Connecting directly...";
    f.pendingJoinAddress = p.directJoinText;
    f.joinInProgress = true;
    f.welcomeHandled = false;
    f.joinStartTime = s.world.now;
    f.menuEntryTime = s.world.now;
    f.gameState = GameState::Loading;
}

void directPage(ScreenRefs& s, float x, float y, float w)
{
    OnlinePageState& p = s.onlinePage;
    FrameState& f = s.frame;
    field(s, x, y, w * 0.5f - 8.0f, "LINK RELAY HOST:PORT", p.relayText, OnlineField::Relay, false);
    Settings& set = s.settings;
    // This field edits the setting itself, while the relay text beside it belongs to the page
    // until commitNetworkSettings stores it.
    field(s, x + w * 0.5f + 8.0f, y, w * 0.5f - 8.0f, "LOCAL BIND IP", set.bindAddress, OnlineField::BindAddress,
          false);
    // The slider moves within its range; a stored port outside it is shown as it is, since hosting uses it.
    // A press on it takes the keyboard from the fields: arrows, the wheel and a typed port reach any value.
    s.ui.sliderI(x, y + 66.0f, w, 34.0f, "DIRECT UDP PORT", set.hostPort, 1024, 65535, &p.portKeys);
    // Runs right after the slider, so a field focused earlier does not take the digits meant for
    // the port.
    if (p.portKeys.pressed)
        p.focused = OnlineField::None;
    const std::string port = std::to_string(set.hostPort);
    const std::string lan = lanAddress(set.bindAddress, net::preferredLocalIPv4());
    s.hud.text(x, y + 112.0f, 0.85f, kText, "LAN: " + lan + "   PLAYIT NEEDS NO ROUTER PORT FORWARD");
    const std::string target = "127.0.0.1:" + port;
    s.hud.text(x, y + 134.0f, 0.85f, kMuted, "PLAYIT UDP TARGET: " + target);
    const char* portHint = "PORT: CLICK ITS NUMBER AND TYPE, OR ARROWS / WHEEL";
    s.hud.text(x + w - uidraw::textWidth(s.hud, portHint, 0.75f), y + 136.0f, 0.75f, kMuted, portHint);
    if (s.ui.button(x, y + 158.0f, 260.0f, 38.0f, playit::installed() ? "LAUNCH FREE PLAYIT" : "PLAYIT NOT INSTALLED")) {
        s.cues.playConfirmCue();
        // The target is copied before the launch, so it is on the clipboard whichever message
        // follows.
        if (s.window)
            setClipboardText(s.window->handle, target);
        if (playit::launchInteractive())
            f.onlineStatusText = "Playit launched; create a UDP tunnel to " + target + " (copied)";
        else if (playit::installed() && playit::desktopPrograms().terminal.empty())
            f.onlineStatusText = playit::terminalMissingText();
        else
            f.onlineStatusText = "Install the Playit agent first; its Mac build must be compiled from source";
    }
    if (s.ui.button(x + 276.0f, y + 158.0f, 260.0f, 38.0f, "OPEN PLAYIT TUNNELS")) {
        s.cues.playConfirmCue();
        f.onlineStatusText = playit::openDashboard() ? "In Playit: Add Tunnel > Custom UDP > local " + port
                                                     : std::string(playit::openerMissingText());
    }
    field(s, x, y + 212.0f, w, "FRIEND'S DIRECT IP:PORT", p.directJoinText, OnlineField::DirectJoin, false);
    if (s.ui.button(x, y + 276.0f, 240.0f, 40.0f, "JOIN DIRECT IP"))
        directJoin(s);
}

void pills(ScreenRefs& s, float x, float y)
{
    static constexpr const char* kPills[3] = {"HOST A GAME", "JOIN WITH A CODE", "DIRECT IP / ADVANCED"};
    float px = x;
    for (int i = 0; i < 3; ++i) {
        // Each pill is as wide as its label plus 64, and the next starts 12 after it, so a longer
        // label moves the rest along.
        const float w = TextRenderer::measure(kPills[i], s.hud.textScale) + 64.0f;
        if (s.ui.button(px, y, w, 32.0f, kPills[i]))
            switchSubPage(s, i + 1, true);
        px += w + 12.0f;
    }
}

void escapeKey(ScreenRefs& s)
{
    OnlinePageState& p = s.onlinePage;
    // One press undoes one level: first the focused field, then the sub-page, and at last the
    // whole screen.
    switch (onlineEscape(p.focused != OnlineField::None, p.subPage)) {
    case 0:
        s.cues.playBackCue();
        p.focused = OnlineField::None;
        break;
    case 1: switchSubPage(s, 0, false); break;
    default:
        s.cues.playBackCue();
        s.frame.gameState = GameState::MainMenu;
        break;
    }
}

} // namespace

void loadOnlinePage(ScreenRefs& s)
{
    OnlinePageState& p = s.onlinePage;
    const Settings& set = s.settings;
    p.serverName = set.serverName;
    p.publicListing = set.publicListing;
    p.pvp = s.play.pvp;
    // A stored limit outside the slider's range is brought into it: 50 becomes 32 and 0 becomes 2.
    p.playerLimit = std::clamp(set.maxPlayers, 2, 32);
    // An empty address stands for the default relay, so the port is left out as well and the text
    // stays empty.
    p.relayText = set.relayAddress.empty() ? std::string() : set.relayAddress + ":" + std::to_string(set.relayPort);
    p.directJoinText = set.joinAddress;
    // The snapshot has to follow relayText, which is part of it; taken earlier, leaving the page
    // unchanged could look like an edit.
    p.storedNetwork = onlineNetworkChoice(s);
    s.identity.load();
    s.friends.load();
    p.loaded = true;
}

void sendFriendsQuery(ScreenRefs& s, bool repeat)
{
    OnlinePageState& p = s.onlinePage;
    std::string host;
    uint16_t port = 0;
    pageRelay(s, host, port);
    // Refuses without a word, unlike checkFriendsOnline, because this runs when the page opens and
    // on a timer rather than at a press of REFRESH.
    if (!friendsQueryAllowed(s.world.args.captureRun(), s.identity.hasKey, s.friends.entries.size(), host))
        return;
    p.directory = std::make_unique<net::RelayDirectory>();
    p.friendsQuery = true;
    p.directory->queryFriends(host, port, friendKeys(s.friends.entries));
    p.friendsQueryAt = s.world.now;
    // A timed repeat leaves the status line alone, so it does not wipe the outcome of something
    // the player just did.
    if (!repeat)
        s.frame.onlineStatusText = "Checking which friends are online...";
}

void openOnlinePage(ScreenRefs& s)
{
    OnlinePageState& p = s.onlinePage;
    // Cleared before sendFriendsQuery, which may write its own line. The page is loaded before it
    // too, since the query needs the identity and the friends.
    s.frame.onlineStatusText.clear();
    s.frame.gameState = GameState::OnlinePlay;
    loadOnlinePage(s);
    sendFriendsQuery(s);
    p.subPage = 0;
    p.focused = OnlineField::None;
    p.portKeys = SliderKeys{};
    p.selection = 0;
}

void onlinePage(ScreenRefs& s)
{
    OnlinePageState& p = s.onlinePage;
    FrameState& f = s.frame;
    if (!p.loaded)
        loadOnlinePage(s);
    // Updated ahead of the repeat test, so a query that finishes in this pass is already seen as
    // done.
    if (p.directory)
        p.directory->update(s.world.now);
    if (friendsQueryRepeatDue(p.friendsQuery, p.directory && p.directory->done(), p.friendsQueryAt, s.world.now))
        sendFriendsQuery(s, true);
    // The lists fit the page; the wheel moves only the port slider under the pointer.
    p.portKeys.wheel = s.input.scrollSteps();
    // With nothing taking the keyboard, typed text is dropped each pass instead of waiting for the
    // next field that is clicked.
    if (p.focused == OnlineField::None && !p.portKeys.keyed) {
        s.input.consumeText();
        s.input.consumeKeyEdits();
    }
    // Esc in a typed port drops the entry, not the page.
    const bool escape = s.input.keyPressed(kKeyEscape) && !p.portKeys.typing;
    beginMenuPage(s, true, glm::vec4(0.02f, 0.025f, 0.04f, 1.0f));
    HudRenderer& hud = s.hud;
    // Runs from 0 to 1 in a third of a second: 0.1 seconds after entry it is 0.3.
    const float enter = std::min(static_cast<float>(s.world.now - f.menuEntryTime) * 3.0f, 1.0f);
    // At a width of 1280 the margin is 153.6 and the column reaches its limit of 760; at 600 the
    // margin is 80 and the column 440.
    const float x = std::max(0.12f * hud.width, 80.0f);
    const float w = std::min(hud.width - 2.0f * x, 760.0f);
    menukit::header(hud, x, 40.0f, w, menukit::corvanelSkin() ? "MULTIPLAYER  /  ONLINE PLAY"
                                                              : "TEVAK 2 LINK  /  ONLINE PLAY",
                    "FRIENDS", static_cast<float>(s.world.now), enter);
    pills(s, x, 118.0f);
    // The clamp keeps the table index in range; in the switch below, a number outside 1 to 3 draws
    // the friends page.
    const SubPage& page = kSubPages[std::clamp(p.subPage, 0, 3)];
    hud.text(x, 166.0f, 1.3f, kText, page.title);
    hud.text(x, 194.0f, 0.8f, kMuted, page.note);
    const float top = 226.0f;
    switch (p.subPage) {
    case 1: hostPage(s, x, top, w); break;
    case 2: joinPage(s, x, top, w); break;
    case 3: directPage(s, x, top, w); break;
    default: friendsPage(s, x, top, w); break;
    }
    // A sub-page button may have started a game or opened another screen, and then the status line
    // and the back button are left out of this pass.
    if (f.gameState == GameState::OnlinePlay) {
        const float statusY = hud.height - 110.0f;
        hud.text(x, statusY, 0.9f, f.onlineStatusText.empty() ? kBlue : kGreen,
                 onlineStatusLine(f.onlineStatusText, p.subPage));
        if (p.subPage != 0) {
            if (s.ui.button(x, statusY + 30.0f, 170.0f, 36.0f, "BACK TO FRIENDS"))
                switchSubPage(s, 0, false);
        } else if (s.ui.button(x, statusY + 30.0f, 150.0f, 36.0f, "BACK")) {
            s.cues.playBackCue();
            f.gameState = GameState::MainMenu;
        }
        menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    }
    endMenuPage(s);
    // Tested again so that Escape in the same pass as a successful join does not turn Loading back
    // into the main menu.
    if (escape && f.gameState == GameState::OnlinePlay)
        escapeKey(s);
    // Leaving stores the page's network choice: hosting from the pause menu reads the settings.
    if (f.gameState != GameState::OnlinePlay && onlineNetworkChoice(s) != p.storedNetwork)
        commitNetworkSettings(s, actionTexts(s));
}

std::string onlineNetworkChoice(const ScreenRefs& s)
{
    // The line breaks keep the parts apart; joined directly, moving a character from the end of
    // one text to the start of the next would look like no change.
    return s.onlinePage.relayText + '\n' + s.settings.bindAddress + '\n' + std::to_string(s.settings.hostPort);
}

std::vector<size_t> friendRowOrder(const std::vector<account::Friend>& friends, const std::vector<bool>& present)
{
    // Sorts places in the list rather than the friends, so callers can still use the numbers with
    // entries.
    std::vector<size_t> order(friends.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // A friend beyond the end of present counts as not hosting, so a short vector is accepted.
        const bool pa = a < present.size() && present[a], pb = b < present.size() && present[b];
        return friendRowBefore(pa, friends[a].label, pb, friends[b].label);
    });
    return order;
}

std::string friendCountText(size_t count)
{
    return std::to_string(count) + (count == 1 ? " FRIEND" : " FRIENDS");
}

std::string friendCodeHint(const account::Friends& friends, const std::string& code)
{
    if (code.empty())
        return "Codes start with t2pub1. Paste with Cmd/Ctrl+V.";
    // Validity is tested before the list, so a half-typed code gets the plain hint.
    if (!account::Friends::validPublicCode(code))
        return "Not a valid friend code yet.";
    return friends.find(code) >= 0 ? "Already on your list. ADD renames them." : "Looks good.";
}

std::string addOrRenameFriend(account::Friends& friends, const std::string& code, const std::string& nickname)
{
    // Looked up before the limit is tested, so a full list of 128 still allows renaming.
    if (const int known = friends.find(code); known >= 0)
        return friends.setLabel(static_cast<size_t>(known), nickname) ? "Nickname updated"
                                                                      : "Could not save the friends list";
    if (!account::Friends::validPublicCode(code))
        return "That is not a friend code. They start with t2pub1.";
    if (friends.entries.size() >= 128)
        return "Your friends list is full (128)";
    return friends.add(code, nickname) ? "Friend added" : "Could not save the friends list";
}

std::string removeFriend(account::Friends& friends, size_t index)
{
    if (index >= friends.entries.size())
        return {};
    // The name is copied out before the removal, because the message needs it when the entry is
    // gone. A friend without a nickname is called Friend.
    const std::string label = friends.entries[index].label.empty() ? "Friend" : friends.entries[index].label;
    return friends.remove(index) ? label + " removed from your friends" : "Could not save the friends list";
}

std::vector<std::array<uint8_t, 32>> friendKeys(const std::vector<account::Friend>& friends)
{
    std::vector<std::array<uint8_t, 32>> keys;
    for (const account::Friend& fr : friends) {
        std::array<uint8_t, 32> key{};
        // A code that does not decode is left out, so the result can be shorter than the list and
        // its positions need not match the friends' indexes.
        if (account::decodeBech32(fr.code, kFriendCodePart, key))
            keys.push_back(key);
    }
    return keys;
}

bool friendRowBefore(bool aOnline, const std::string& aName, bool bOnline, const std::string& bName)
{
    if (aOnline != bOnline)
        return aOnline;
    // std::tolower needs a value in the unsigned char range, so bytes above 127 are converted
    // first. Names that differ in case alone compare as equal, and the stable sort leaves them in
    // list order.
    const auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
    return std::lexicographical_compare(aName.begin(), aName.end(), bName.begin(), bName.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

bool friendsQueryAllowed(bool captureRun, bool identityValid, size_t friendCount, const std::string& relayHost)
{
    return !captureRun && identityValid && friendCount > 0 && !relayHost.empty();
}

bool friendsQueryRepeatDue(bool friendsQuery, bool finished, double lastAt, double now)
{
    // A query sent at 100 may repeat from 130 on, provided its answer is complete. A negative
    // lastAt blocks the repeat.
    return friendsQuery && finished && lastAt >= 0.0 && now - lastAt >= 30.0;
}

void splitDirectJoin(const std::string& text, int32_t defaultPort, std::string& address, int32_t& port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        address = text;
        port = defaultPort;
        return;
    }
    address = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it, so a value left by an earlier call
    // would refuse a good port.
    errno = 0;
    const long v = std::strtol(digits.c_str(), &end, 10);
    // A port that is no number, or none of the 16-bit ones, is refused rather than wrapped.
    const bool number = !digits.empty() && end != nullptr && *end == '\0' && errno == 0;
    // 4000x fails because end stops at the x, and 70000 fails the range; both give -1. Zero passes
    // here and is turned down by directJoin.
    port = number && v >= 0 && v <= 65535 ? static_cast<int32_t>(v) : -1;
}

std::string lanAddress(const std::string& bind, const std::string& preferred)
{
    // The wildcard address means every local interface and is no address to type on another
    // machine, so the preferred one is shown instead.
    return bind.empty() || bind == "0.0.0.0" ? preferred : bind;
}

int onlineEscape(bool fieldFocused, int32_t subPage)
{
    // Focus goes first, so Escape while typing on sub-page 2 gives 0, the next press gives 1, and
    // one on the friends page gives 2.
    if (fieldFocused)
        return 0;
    return subPage >= 1 && subPage <= 3 ? 1 : 2;
}

std::string onlineStatusLine(const std::string& status, int32_t subPage)
{
    if (!status.empty())
        return status;
    // The hint appears while no action has left a message; a message stays until something
    // replaces or clears it.
    return subPage == 0 ? "Pick a friend, or share your code so they can add you." : "SELECT AN OPTION TO BEGIN.";
}

std::string listingLine(const net::ServerListing& l)
{
    // A locked server named Den with 3 of 8 players and a ping of 42 reads: Den   3/8   42ms
    // LOCKED.
    return l.name + "   " + std::to_string(int(l.players)) + "/" + std::to_string(int(l.maxPlayers)) + "   " +
           std::to_string(l.pingMs) + "ms" + (l.passwordRequired ? "  LOCKED" : "");
}

} // namespace tevak2
