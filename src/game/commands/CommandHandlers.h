#pragma once

// The handlers of the verbs with arguments of their own, each given the words of
// the line (the verb first, as typed) and the context.

#include "entity/Player.h"

#include <string>
#include <vector>

namespace tevak2 {

struct CommandCtx;
using CommandWords = std::vector<std::string>;

void cmdAttribute(const CommandWords& t, CommandCtx& ctx);
void cmdEffect(const CommandWords& t, CommandCtx& ctx);
void cmdGive(const CommandWords& t, CommandCtx& ctx);
void cmdFill(const CommandWords& t, CommandCtx& ctx);
void cmdSummon(const CommandWords& t, CommandCtx& ctx);
void cmdTime(const CommandWords& t, CommandCtx& ctx);
void cmdWeather(const CommandWords& t, CommandCtx& ctx);
void cmdTimeSpeed(const CommandWords& t, CommandCtx& ctx);
void cmdTornado(const CommandWords& t, CommandCtx& ctx);
void cmdStat(const CommandWords& t, CommandCtx& ctx);
void cmdTp(const CommandWords& t, CommandCtx& ctx);
void cmdDimension(const CommandWords& t, CommandCtx& ctx);
void cmdDifficulty(const CommandWords& t, CommandCtx& ctx);
void cmdGameRule(const CommandWords& t, CommandCtx& ctx);

// The attribute a lower-case word names; AttributeId::COUNT for none.
AttributeId parseAttribute(const std::string& word);
std::string attributeText(float value);
void refreshAttributes(Player& player);
// The effect value 0..20 a word names, or -1.
int parseEffect(const std::string& word);

} // namespace tevak2
