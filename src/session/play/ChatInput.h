#pragma once

// The chat line in play: opening it, its keys while open, and what a
// submitted line does (a message, one of the moderation commands the loop
// handles itself, or a command for the interpreter).

#include <string>

namespace tevak2 {

namespace net {
class Client;
}
struct PlayRefs;

// Opens the chat line ("/" in command mode) and drops what was typed this pass.
void openChatLine(PlayRefs& s, bool command);

// One pass while the chat line is open.
void chatLineStep(PlayRefs& s);

// Runs a submitted line: the history, closing, then the message or command.
void submitChatLine(PlayRefs& s, const std::string& raw);

// What a joined player's game sends its host instead of running a line that
// changes its own mode, what it holds or its experience ("/gamemode <mode>",
// "/give <item> [count]", "/clear", "/xp <n>"): the line aimed at the sender
// with "@s". Empty for any other line.
std::string ownLineForHost(const std::string& line);

// Sends a command line for the host to run; the chat's answer to the sending.
const char* sendWorldCommand(net::Client& client, const std::string& line);

// The line without blanks and tabs at both ends.
std::string trimChatLine(const std::string& line);

// "*...*" of at least three characters.
bool staysInCharacter(const std::string& text);

// The roster id after "/kick " or "/ban ", read like atoi; 0 when there is none.
int rosterIdAfterVerb(const std::string& line, size_t verbLength);

} // namespace tevak2
