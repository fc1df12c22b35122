/*
 * Draws the account page and acts on its input in the same pass. accountPage drops focus on a
 * click, draws the signed-in or signed-out panel depending on whether a key exists, then the
 * profile panel, the status line and the way out. Widgets report a press as they are drawn, so the
 * panels change the identity and the settings on the spot. AccountPageState carries the focus,
 * carets, armed buttons and status from pass to pass; focus is one number, so two fields can't
 * hold it at once.
 */
#include "session/screens/AccountPage.h"

#include "input/Input.h"
#include "net/Account.h"
#include "net/Crypto.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "server/WorldSession.h"
#include "session/screens/MenuPage.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/MenuCues.h"
#include "settings/Settings.h"
#include "ui/UIContext.h"
#include "ui/FriendWidgets.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tevak2 {
namespace {

const glm::vec4 kAccountText(0.92f, 0.94f, 1.0f, 1.0f);
const glm::vec4 kAccountMuted(0.62f, 0.66f, 0.74f, 1.0f);
const glm::vec4 kAccountPanel(0.04f, 0.05f, 0.08f, 0.88f);
const glm::vec4 kAccountGood(0.45f, 0.9f, 0.6f, 1.0f);

// An nsec key has 63 characters, so this limit holds it whole.
constexpr size_t kBackupKeyMax = 80;
constexpr size_t kDisplayNameMax = 32;

// Draws one text field and records its number in the page's focus when it is clicked. The number
// must be unique on the page and not 0, which stands for no focus. The box starts 24 below y,
// leaving room above it.
void accountField(ScreenRefs& s, float x, float y, float w, const char* label, std::string& text, int which,
                  TextEdit& edit, size_t maxLen, bool masked)
{
    AccountPageState& p = s.accountPage;
    const bool focused = p.focused == which;
    // The edit goes along unfocused too, so the click that focuses the field puts the caret where it landed.
    if (s.ui.textField(x, y + 24.0f, w, 34.0f, label, text, focused, &edit, maxLen, masked))
        p.focused = which;
    // Also shortens a text that was too long before the field was drawn, such as a stored setting.
    // The limit counts bytes.
    if (text.size() > maxLen)
        text.resize(maxLen);
}

void signedInPanel(ScreenRefs& s, float x, float y, float w)
{
    AccountPageState& p = s.accountPage;
    HudRenderer& hud = s.hud;
    const std::string code = s.identity.publicCode();
    hud.text(x, y, 0.85f, kAccountMuted, "YOUR FRIEND CODE");
    hud.text(x + w - 120.0f, y, 0.75f, kAccountMuted, "share this one");
    hud.rect(x, y + 20.0f, w, 36.0f, kAccountPanel);
    hud.text(x + 12.0f, y + 30.0f, 0.85f, kAccountText, code);
    if (friendsui::pill(s.ui, s.hud, "acct-copy", x, y + 64.0f, 220.0f, 34.0f, p.copied ? "COPIED" : "COPY FRIEND CODE", 0)) {
        setClipboardText(s.window->handle, code);
        // The button keeps reading COPIED on later passes; in these panels only signing out turns
        // it back.
        p.copied = true;
        p.status = "Friend code copied. Send it to anyone you want to play with.";
    }
    const float by = y + 118.0f;
    hud.rect(x, by, w, 120.0f, kAccountPanel);
    hud.text(x + 12.0f, by + 10.0f, 0.9f, kAccountText, "BACKUP KEY");
    hud.text(x + w - 110.0f, by + 10.0f, 0.75f, {1.0f, 0.55f, 0.45f, 1.0f}, "never share");
    hud.text(x + 12.0f, by + 36.0f, 0.75f, kAccountMuted,
             "The nsec key is the only way back into this account on another computer. Anyone who has it is you.");
    // The pill must stay first in the condition: secondPressConfirms flips the flag on every call,
    // so it may run only on a real press. The label was chosen before the flip, so REALLY COPY?
    // appears on the next pass.
    if (friendsui::pill(s.ui, s.hud, "acct-secret", x + 12.0f, by + 72.0f, 220.0f, 34.0f,
                        p.copySecretArmed ? "REALLY COPY?" : "COPY BACKUP KEY", 2) &&
        secondPressConfirms(p.copySecretArmed)) {
        setClipboardText(s.window->handle, s.identity.nsec());
        p.status = "Backup key copied. Paste it somewhere private, then clear your clipboard.";
    }
    // This flag is separate from the copy button's, so arming one action never confirms the other.
    if (friendsui::pill(s.ui, s.hud, "acct-signout", x + 248.0f, by + 72.0f, 200.0f, 34.0f,
                        p.signOutArmed ? "SURE? SIGN OUT" : "SIGN OUT", 2) &&
        secondPressConfirms(p.signOutArmed)) {
        s.identity.clear();
        // The copied code belonged to the key just cleared, so the next account starts with an
        // uncopied one.
        p.copied = false;
        p.status = "Signed out. Import your backup key to come back.";
    }
}

void signedOutPanel(ScreenRefs& s, float x, float y, float w)
{
    AccountPageState& p = s.accountPage;
    s.hud.text(x, y, 0.8f, kAccountMuted,
               "An account is a key made on this computer. No email, no password. It gives you a friend code to share.");
    if (friendsui::pill(s.ui, s.hud, "acct-create", x, y + 30.0f, 220.0f, 36.0f, "CREATE ACCOUNT", 1)) {
        s.identity.create();
        p.status = s.identity.save() ? "Account created. Copy your backup key and keep it somewhere safe."
                                     : "Could not save the account key";
    }
    s.hud.text(x, y + 92.0f, 0.85f, kAccountText, "ALREADY HAVE ONE?");
    accountField(s, x, y + 108.0f, w - 150.0f, "PASTE YOUR NSEC BACKUP KEY", p.importText, 1, p.importEdit,
                 kBackupKeyMax, true);
    if (friendsui::pill(s.ui, s.hud, "acct-import", x + w - 130.0f, y + 132.0f, 130.0f, 34.0f, "IMPORT", 1)) {
        // importNsec is false for a bad key and for a good one that could not be saved.
        std::array<uint8_t, 32> probe{};
        // Decoded here only to tell the two failures apart in the message; importNsec gets the
        // text, not these bytes.
        const bool valid = account::decodeBech32(p.importText, "nsec", probe);
        // The probe may hold the private key, so it is wiped before either branch runs.
        net::wipeBytes(probe.data(), probe.size());
        if (s.identity.importNsec(p.importText)) {
            // Cleared only on success, so a mistyped key stays in the field to be corrected.
            p.importText.clear();
            s.cues.playConfirmCue();
            p.status = "Welcome back. Your account is restored.";
        } else {
            p.status = valid ? "Could not save the account key" : "That is not a valid nsec backup key";
        }
    }
}

constexpr size_t kPronounsMax = 16;
constexpr size_t kPoliticsMax = 24;
constexpr const char* kPronounChips[] = {"HE/HIM", "SHE/HER", "THEY/THEM", "IT/ITS", "ANY"};
constexpr const char* kPoliticsChips[] = {"APOLITICAL", "LEFT", "CENTER", "RIGHT", "LIBERTARIAN", "ANARCHIST"};

// A row of chips under a field; the pressed one toggles the field's text.
template <size_t N>
void profileChips(ScreenRefs& s, float x, float y, const char* prefix, const char* const (&chips)[N], std::string& text)
{
    float cx = x;
    for (const char* chip : chips) {
        const float cw = uidraw::textWidth(s.hud, chip, 0.86f) + 24.0f; // the pill's own text size
        // An empty result means a press would clear the field, which happens exactly when the chip
        // matches it. Highlight and toggle thus share one comparison: a typed "he/him" lights
        // HE/HIM.
        const bool on = profileChipPressed(text, chip).empty();
        if (friendsui::pill(s.ui, s.hud, std::string(prefix) + chip, cx, y, cw, 26.0f, chip, on ? 1 : 0)) {
            // Replaces the whole field, including anything typed by hand; nothing is appended.
            text = profileChipPressed(text, chip);
            s.cues.playConfirmCue();
        }
        cx += cw + 6.0f;
    }
}

void profilePanel(ScreenRefs& s, float x, float y, float w)
{
    AccountPageState& p = s.accountPage;
    Settings& st = s.settings;
    s.hud.text(x, y, 0.9f, kAccountText, "PROFILE");
    s.hud.text(x + 100.0f, y, 0.75f, kAccountMuted, "what other players see");
    // Three columns with two gaps of 16. For w = 760 each is about 242.7 wide, they start at 0,
    // 258.7 and 517.3, and the last ends at 760.
    const float third = (w - 32.0f) / 3.0f;
    // The fields edit the settings directly, so there is no separate apply step and the preview
    // below shows this pass's text.
    accountField(s, x, y + 14.0f, third, "DISPLAY NAME", st.playerName, 2, p.nameEdit, kDisplayNameMax, false);
    accountField(s, x + third + 16.0f, y + 14.0f, third, "PRONOUNS", st.playerPronouns, 3, p.pronounsEdit,
                 kPronounsMax, false);
    accountField(s, x + 2.0f * (third + 16.0f), y + 14.0f, third, "POLITICAL AFFILIATION", st.playerPolitics, 4,
                 p.politicsEdit, kPoliticsMax, false);
    // The prefix becomes part of each pill's id, which keeps the two rows apart even if they ever
    // share a chip text.
    profileChips(s, x, y + 80.0f, "pron:", kPronounChips, st.playerPronouns);
    profileChips(s, x, y + 112.0f, "pol:", kPoliticsChips, st.playerPolitics);
    s.hud.text(x, y + 148.0f, 0.8f, kAccountMuted, "HOW OTHERS SEE YOU");
    s.hud.text(x + 180.0f, y + 148.0f, 0.85f, kAccountText,
               profilePreview(st.playerName, st.playerPronouns, st.playerPolitics));
    s.hud.text(x, y + 168.0f, 0.7f, kAccountMuted, "Tap a chip again to clear it. Blank fields show nothing.");
}

} // namespace

std::string profileChipPressed(const std::string& field, const std::string& chip)
{
    // The sizes are compared first because std::equal takes its length from the field alone and
    // would read past a shorter chip.
    const bool same = field.size() == chip.size() &&
                      std::equal(field.begin(), field.end(), chip.begin(), [](char a, char b) {
                          // tolower is undefined for negative values other than EOF, and a plain
                          // char can be negative for non-ASCII text, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    return same ? std::string() : chip;
}

std::string profilePreview(const std::string& name, const std::string& pronouns, const std::string& politics)
{
    // An empty name with "ANY" and "LEFT" gives "player (ANY) - LEFT"; without pronouns it gives
    // "player - LEFT".
    std::string shown = name.empty() ? "player" : name;
    if (!pronouns.empty())
        shown += " (" + pronouns + ")";
    if (!politics.empty())
        shown += " - " + politics;
    return shown;
}

bool secondPressConfirms(bool& armed)
{
    armed = !armed;
    return !armed;
}

void accountPage(ScreenRefs& s)
{
    AccountPageState& p = s.accountPage;
    FrameState& f = s.frame;
    // Input typed while no field has focus is dropped, so it can't land in a field that a click
    // focuses later in this pass. The test uses the focus left by the previous pass.
    if (p.focused == 0) {
        s.input.consumeText();
        s.input.consumeKeyEdits();
    }
    // Kept until the end of the pass, where the focus decides whether it leaves the page or just
    // the field.
    const bool escape = menuBack(s.input);
    beginMenuPage(s, true, glm::vec4(0.02f, 0.025f, 0.04f, 1.0f));
    HudRenderer& hud = s.hud;
    // Rises from 0 to 1 over the first third of a second: 0.1 s after entry it is 0.3.
    const float enter = std::min(static_cast<float>(s.world.now - f.menuEntryTime) * 3.0f, 1.0f);
    // The margin is 12% of the width but at least 80, and the content is at most 760 wide. A width
    // of 1280 gives x = 153.6 and w = 760; a width of 600 gives x = 80 and w = 440.
    const float x = std::max(0.12f * hud.width, 80.0f);
    const float w = std::min(hud.width - 2.0f * x, 760.0f);
    menukit::header(hud, x, 40.0f, w,
                    menukit::corvanelSkin() ? "MULTIPLAYER  /  IDENTITY" : "TEVAK 2 LINK  /  IDENTITY", "ACCOUNT",
                    static_cast<float>(s.world.now), enter);
    if (s.input.mousePressed(0))
        p.focused = 0; // a click elsewhere lets go of the field; a field click takes it back below
    hud.text(x, 124.0f, 0.9f, s.identity.hasKey ? kAccountGood : kAccountMuted,
             s.identity.hasKey ? "SIGNED IN ON THIS DEVICE" : "NOT SIGNED IN");
    // Chosen before the panel acts, so creating, importing or signing out swaps the panels on the
    // next pass.
    if (s.identity.hasKey)
        signedInPanel(s, x, 156.0f, w);
    else
        signedOutPanel(s, x, 156.0f, w);
    profilePanel(s, x, 404.0f, w);
    const float statusY = hud.height - 110.0f;
    if (!p.status.empty())
        hud.text(x, statusY, 0.85f, kAccountGood, p.status);
    const bool back = s.ui.button(x, statusY + 30.0f, 150.0f, 36.0f, "BACK");
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    endMenuPage(s);
    // With a field focused, the first escape only lets go of it and the next one leaves. BACK
    // leaves at once.
    if ((escape && p.focused == 0) || back) {
        s.cues.playBackCue();
        // Profile texts are sanitized on leaving the page, not while the player is still typing
        // them.
        s.settings.sanitize();
        p.focused = 0;
        // A flag left armed would make the first press of the next visit act without asking.
        p.copySecretArmed = p.signOutArmed = false;
        f.gameState = p.returnState;
    } else if (escape) {
        p.focused = 0;
    }
}

} // namespace tevak2
