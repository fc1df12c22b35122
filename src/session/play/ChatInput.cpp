/*
 * Runs the open chat line, from the key that opens it to the sent message or command. Each pass
 * chatLineStep takes the queued key edits, then typed text, then a click and the scroll wheel, and
 * refreshes the suggestions if the text changed. Enter leads to submitChatLine, which closes the
 * line and splits plain chat from commands. In a joined game some commands go to the host as chat
 * text, a few of them rewritten to name the player as target; the rest run locally.
 */
#include "session/play/ChatInput.h"

#include "block/ItemRegistry.h"
#include "game/progression/Achievements.h"
#include "game/commands/Commands.h"
#include "session/play/CommandActions.h"
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "game/sidemodes/MushroomTrip.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "server/WorldFiles.h"
#include "net/Client.h"
#include "net/Host.h"
#include "util/KeyCodes.h"
#include "world/themed/TutorialWorld.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace tevak2 {

namespace {


// Bits of the modifier mask that chatLineStep takes from the upper half of each key edit.
constexpr uint32_t kShift = 1;
constexpr uint32_t kControl = 2;
constexpr uint32_t kAlt = 4;
constexpr uint32_t kSuper = 8;

// True in a run started with a screenshot argument; it is handed to playChime with each chime.
bool silent(const PlayRefs& s)
{
    return !s.world.args.screenshot.empty();
}

// Call this after the text has changed. The token range goes along with the options, so that
// accepting one can replace just the word at the caret.
void computeSuggestions(PlayRefs& s)
{
    Commands::Suggestion sg = Commands::suggest(s.chat.input(), s.chat.caret);
    s.chat.setSuggestions(std::move(sg.options), sg.tokenStart, sg.tokenLen);
}

std::string clipboard(const PlayRefs& s)
{
    if (!s.window)
        return {};
    std::string text = clipboardText(s.window->handle).value_or(std::string());
    // The chat is a single line, so each line-break character becomes one space. "a\r\nb"
    // therefore pastes with two spaces between the letters.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

void toClipboard(PlayRefs& s, const std::string& text)
{
    if (s.window)
        setClipboardText(s.window->handle, text);
}

// One key edit of the open line; true when the input changed. Enter is not here.
bool keyEdit(PlayRefs& s, int key, uint32_t mods)
{
    Chat& c = s.chat;
    const bool shift = mods & kShift;
    // Control, Alt or Super widens a deletion to a whole word, but only Control or Super makes a
    // letter a shortcut, so Alt with A, C, V or X does nothing here.
    const bool word = mods & (kControl | kAlt | kSuper);
    const bool command = mods & (kControl | kSuper);
    switch (key) {
    case kKeyTab:
        // Accepting changes the line but still returns false, which keeps the caller from working
        // out new suggestions right after one was taken.
        if (c.acceptSuggestion())
            playChime(s.audio, silent(s), Chime::Accept);
        return false;
    case kKeyBackspace:
        c.backspace(word);
        playChime(s.audio, silent(s), Chime::Falling);
        return true;
    case kKeyDelete: c.del(word); return true;
    case kKeyLeft:
        // Super, with or without Shift, jumps to the start of the line. Control or Alt moves by a
        // word, and Shift is passed on to extend the selection.
        if ((mods & ~kShift) == kSuper)
            c.moveHome(shift);
        else
            c.moveLeft((mods & (kControl | kAlt)) != 0, shift);
        return false;
    case kKeyRight:
        if ((mods & ~kShift) == kSuper)
            c.moveEnd(shift);
        else
            c.moveRight((mods & (kControl | kAlt)) != 0, shift);
        return false;
    case kKeyHome: c.moveHome(shift); return false;
    case kKeyEnd: c.moveEnd(shift); return false;
    case kKeyUp:
        // While suggestions are shown the arrow moves through them; the history is reached only
        // when the list is empty.
        if (!c.suggestions.empty())
            c.suggMove(-1);
        else
            c.historyPrev();
        return false;
    case kKeyDown:
        if (!c.suggestions.empty())
            c.suggMove(1);
        else
            c.historyNext();
        return false;
    default: break;
    }
    if (!command)
        return false;
    switch (key) {
    case kKeyA: c.selectAll(); return false;
    case kKeyC: toClipboard(s, c.selectedText()); return false;
    case kKeyV: c.insert(clipboard(s)); return true;
    case kKeyX:
        // The selection is copied before it is deleted, since afterwards there would be nothing
        // left to read.
        toClipboard(s, c.selectedText());
        c.deleteSelection();
        return true;
    default: return false;
    }
}

std::string lowered(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for negative values, and the bytes
    // of non-ASCII letters can be negative where char is signed.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

bool startsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

std::string firstWord(const std::string& text)
{
    return text.substr(0, text.find_first_of(" \t"));
}

void chatMessage(PlayRefs& s, const std::string& text)
{
    // A joined player's message is only sent, with no local copy added here. The host or a single
    // player adds it to its own chat and passes it to the trip, and a host then broadcasts the
    // same text to the others.
    if (s.frame.client) {
        if (!s.frame.client->sendChat(text))
            s.chat.addLine("[NET] Chat is not connected or its send queue is full");
    } else {
        s.chat.addLine("<" + s.settings.playerName + "> " + text);
        s.trip.learnChat(text);
        if (s.world.host)
            s.world.host->broadcastChatLine("<" + s.settings.playerName + "> " + text);
    }
    if (staysInCharacter(text))
        unlockAchievement(43);
}

void pvpCommand(PlayRefs& s, const std::string& line)
{
    if (s.frame.client)
        s.chat.addLine(s.frame.client->sendChat(line) ? "PvP change requested." : "Could not send PvP change.");
    else if (s.world.host) {
        s.play.pvp = !s.play.pvp;
        s.chat.addLine(std::string("PvP ") + (s.play.pvp ? "ENABLED - players can hurt each other" : "disabled"));
    } else
        s.chat.addLine("Start multiplayer to toggle PvP");
}

void moderationCommand(PlayRefs& s, const std::string& lower)
{
    if (!s.world.host) {
        s.chat.addLine("Only the host can moderate the roster");
        return;
    }
    const bool ban = startsWith(lower, "/ban ");
    // The verb lengths include the slash and the blank: 5 for "/ban " and 6 for "/kick ", so
    // "/kick 12" is read from index 6 and gives 12.
    const int id = rosterIdAfterVerb(lower, ban ? 5 : 6);
    // The range is checked before the cast to one byte. Without it 257 would wrap to 1 and remove
    // the wrong player. Text without digits gives 0 and is turned down here as well.
    if (id < 1 || id > 255 || !s.world.host->kick(static_cast<uint8_t>(id), ban)) {
        s.chat.addLine("No connected player has that roster ID");
        return;
    }
    s.chat.addLine(std::string(ban ? "Banned" : "Kicked") + " roster player " + std::to_string(id));
}

void runCommand(PlayRefs& s, const std::string& line)
{
    CommandCtx ctx;
    CommandRefs refs = commandRefs(s);
    fillLocalCommandContext(refs, ctx);
    installCommandHooks(refs, ctx, line);
    Commands::run(line, ctx);
    // A command may not change the tutorial world's fixed rules.
    if (TutorialWorld::isSeed(s.world.seed)) {
        WorldRefs w = s.worldRefs();
        applyTutorialRules(w);
    }
    for (const std::string& reply : ctx.out)
        s.chat.addLine(reply);
}

// Sorts a command line by where it must run. PvP and moderation are taken out first, for host and
// client alike. A client then tries its own rewritten request, then the list of world verbs, and
// whatever is left runs locally. The lowered copy is used for matching; requests to the host carry
// the line with its letter case kept.
void command(PlayRefs& s, const std::string& line)
{
    const std::string lower = lowered(line);
    if (lower == "/pvp" || startsWith(lower, "/pvp ")) {
        pvpCommand(s, line);
        return;
    }
    if (startsWith(lower, "/kick ") || startsWith(lower, "/ban ")) {
        moderationCommand(s, lower);
        return;
    }
    // The neighbour's read-out too: its model and its hunters are the host's.
    static const char* const kWorldVerbs[] = {"/tp",      "/teleport", "/time",  "/weather",
                                              "/fill",    "/tornado",  "/summon", "/neighbor"};
    if (s.frame.client) {
        // The whole first word is compared, so "/tp 0 80 0" goes to the host, while a longer verb
        // that merely begins with "/tp" does not.
        const std::string verb = firstWord(lower);
        // A joined player's mode and what it holds are the host's to give: its
        // own change goes there as a request for itself, so the host grants or
        // refuses it instead of taking it back a moment later.
        if (const std::string own = ownLineForHost(line); !own.empty()) {
            s.chat.addLine(sendWorldCommand(*s.frame.client, own));
            return;
        }
        for (const char* v : kWorldVerbs) {
            if (verb == v) {
                s.chat.addLine(sendWorldCommand(*s.frame.client, line));
                return;
            }
        }
    }
    runCommand(s, line);
}

} // namespace

// Rewrites a command a player aims at itself so that it names the target "@s", and returns an
// empty string for any other. "/gm 1" becomes "/gm 1 @s". The word counts matter: a further word
// may already name a target, and such a line is left alone. The line must be trimmed, as
// submitChatLine does, because the split for give looks for the first blank.
std::string ownLineForHost(const std::string& line)
{
    const std::vector<std::string> words = Commands::tokenize(line);
    if (words.empty())
        return {};
    const std::string verb = Commands::lowered(words[0]);
    if ((verb == "/gamemode" || verb == "/gm") && words.size() == 2)
        return line + " @s";
    if (verb == "/clear" && words.size() == 1)
        return line + " @s";
    // "/xp <n>": experience is granted by the host, as a kill's is.
    if (int amount = 0; verb == "/xp" && words.size() == 2 && Commands::toInt(words[1], amount))
        return line + " @s";
    // "/give <item> [count]": an item in the first place names no target.
    if ((verb == "/give" || verb == "/i") && words.size() >= 2 && ItemRegistry::byName(words[1]) != ITEM_NONE) {
        // The target goes between verb and item: "/give dirt 5" becomes "/give @s dirt 5".
        const size_t verbEnd = line.find_first_of(" \t");
        return line.substr(0, verbEnd) + " @s" + line.substr(verbEnd);
    }
    return {};
}

const char* sendWorldCommand(net::Client& client, const std::string& line)
{
    return client.sendChat(line) ? "World command sent." : "Could not send world command.";
}

std::string trimChatLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    // A line of blanks ends here. Without this return, substr would be given npos as its start and
    // throw.
    if (first == std::string::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

// Text between asterisks, with at least one character inside: "*a*" passes, "**" is too short.
bool staysInCharacter(const std::string& text)
{
    return text.size() >= 3 && text.front() == '*' && text.back() == '*';
}

int rosterIdAfterVerb(const std::string& line, size_t verbLength)
{
    // As atoi: leading blanks, a sign, digits; saturated well outside the roster.
    size_t i = verbLength;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    // Either sign is stepped over, but only a minus is remembered.
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    int64_t v = 0;
    // The cap is applied at every digit, so v never exceeds 1000000 and a long row of digits
    // cannot overflow. Reading stops at the first other character: "12abc" gives 12, and no digits
    // at all give 0.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (line[i] - '0'), 1000000);
    return static_cast<int>(negative ? -v : v);
}

// Opens the line and clears the input queued for this pass, so that the opening key does not act
// again as an edit. The letters to keep are read before consumeText empties the buffer; with those
// two swapped, fast typing would lose its first letters.
void openChatLine(PlayRefs& s, bool commandMode)
{
    s.chat.open(commandMode);
    playChime(s.audio, silent(s), Chime::Rising);
    capturePointer(s.window, s.input, false);
    // Letters typed after the opening key in the same frame belong to the line;
    // the key's own letter and what came before it do not.
    const std::string typedAfter = s.input.typedAfterPress(s.settings.key(commandMode ? Bind::Command : Bind::OpenChat));
    s.input.consumeText();
    s.input.consumeKeyEdits();
    s.input.markHeldKeysStale(); // a movement key held on repeats no letters into the line
    s.play.chatOpenedThisPass = true;
    if (!typedAfter.empty())
        s.chat.insert(typedAfter);
    if (commandMode || !typedAfter.empty())
        computeSuggestions(s);
}

void submitChatLine(PlayRefs& s, const std::string& raw)
{
    // The raw line may be the chat's own input, which closing clears.
    const std::string typed = raw;
    const std::string line = trimChatLine(typed);
    // The history keeps the line as typed, blanks included, while the trimmed copy decides what
    // happens. An empty line still closes the chat and captures the pointer again, then stops
    // before line[0] is read.
    s.chat.pushHistory(typed);
    s.chat.close();
    capturePointer(s.window, s.input, true);
    playChime(s.audio, silent(s), Chime::Step);
    if (line.empty())
        return;
    if (line[0] != '/')
        chatMessage(s, line);
    else
        command(s, line);
}

void chatLineStep(PlayRefs& s)
{
    Chat& c = s.chat;
    bool edited = false;
    bool submit = false;
    for (const uint64_t e : s.input.consumeKeyEdits()) {
        // Each edit packs the key into the low 32 bits and the modifiers into the high 32.
        // 0x0000000200000041 is key 65 with modifier 2, which is Control.
        const int key = static_cast<int>(e & 0xFFFFFFFFu);
        const auto mods = static_cast<uint32_t>(e >> 32);
        if (key == kKeyEnter || key == kKeypadEnter) {
            // Enter only sets a flag here. Text typed in the same pass is inserted further down
            // and still goes out with the line, while key edits queued after Enter are dropped.
            submit = true;
            break;
        }
        if (key == kKeyEscape) {
            c.close();
            capturePointer(s.window, s.input, true);
            playChime(s.audio, silent(s), Chime::Falling);
            // The text of this pass is thrown away as well, so it does not stay queued after the
            // line has closed.
            s.input.consumeText();
            return;
        }
        edited |= keyEdit(s, key, mods);
    }
    const std::string typed = s.input.consumeText();
    if (!typed.empty()) {
        playChime(s.audio, silent(s), Chime::Tick);
        c.insert(typed);
        edited = true;
    }
    // A click picks a suggestion or places the caret only while the pointer is free.
    const bool pointerFree = !s.window || !s.window->cursorCaptured;
    if (!submit && pointerFree && s.input.mousePressed(0)) {
        const int picked = c.suggestionAt(s.frame.pointer.x, s.frame.pointer.y);
        if (picked >= 0) {
            // The selection can only be stepped, so it moves on one at a time until it reaches the
            // clicked entry. The guard ends the loop after one round of the list, even if the
            // entry is never met.
            for (size_t guard = 0; c.suggIndex != picked && guard < c.suggestions.size(); ++guard)
                c.suggMove(1);
            if (c.acceptSuggestion())
                playChime(s.audio, silent(s), Chime::Accept);
        } else {
            c.clickInput(s.frame.pointer.x, s.frame.pointer.y);
        }
    }
    const int steps = s.input.scrollSteps();
    if (steps != 0)
        c.scrollLines(steps);
    // Suggestions are skipped on submit, because the line is about to close. Submitting comes
    // last, after the edits and text of this pass are in the line.
    if (edited && !submit)
        computeSuggestions(s);
    if (submit)
        submitChatLine(s, c.input());
}

} // namespace tevak2
