/*
 * Checks the chat input line, its history and the wrapping of long messages. One Chat object is
 * driven through a chain of edits in which each step starts from the text, caret and selection
 * left by the step before, so the order of the calls matters. Wrapping and text scale are checked
 * apart from that object.
 */
#include "render/TextRenderer.h"
#include "ui/Chat.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The chat text scale for readers who enlarge everything.
constexpr float kAccessibleChatScale = 2.178f;

// Checks on constants: settled when the program is built.
constexpr bool kOpenScaleEnlarged = Chat::kOpenTextScale > 1.0f;
constexpr bool kAccessibleScaleLarger = kAccessibleChatScale > Chat::kOpenTextScale;
// Together with the check above, this holds kOpenTextScale between about 1.32 and 2.178, because
// 2.178 / 1.65 is 1.32.
constexpr bool kAccessibleScaleBounded = kAccessibleChatScale <= Chat::kOpenTextScale * 1.65f + 0.001f;
static_assert(kOpenScaleEnlarged && kAccessibleScaleLarger && kAccessibleScaleBounded);

// Joins with no separator, so comparing the result with the source text shows whether wrapping
// dropped or added a character, spaces included.
std::string joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& p : pieces)
        all += p;
    return all;
}

} // namespace

void testChatEditing()
{
    selftest::describe("chat editing + history");
    Chat chat;
    chat.open(false);

    chat.insert("hello world");
    CHECK(chat.input() == "hello world");

    // Moves one word left without selecting, which puts the caret before "world"; the word delete
    // then removes it and leaves the space.
    chat.moveLeft(true, false);
    chat.del(true);
    CHECK(chat.input() == "hello ");

    chat.moveHome(false);
    chat.moveRight(true, true);
    CHECK(chat.selectedText() == "hello");

    // Inserting over a selection replaces it: "hello" goes and the space after it stays.
    chat.insert("bye");
    CHECK(chat.input() == "bye ");

    chat.selectAll();
    CHECK(chat.hasSelection());

    // With a selection, backspace removes all of it and not just one character.
    chat.backspace(false);
    CHECK(chat.input().empty());

    chat.setLine("/time set day");
    chat.clearSuggestions();
    chat.pushHistory(chat.input());
    chat.setLine("");
    chat.clearSuggestions();
    chat.historyPrev();
    CHECK(chat.input() == "/time set day");

    const std::string transmission = "EYE THE EYE OF THE SECOND PULLS SOUTH-WEST TOWARD A STRONGHOLD";
    const std::vector<std::string> wrapped = Chat::wrapForWidth(transmission, 120.0f, 1.0f);
    CHECK(wrapped.size() > 1);
    CHECK(joined(wrapped) == transmission);

    // There is no space to break at here. Only the joined text is compared, so the number of
    // pieces is left open.
    const std::string code = "UNBROKEN-TRANSMISSION-CODE";
    CHECK(joined(Chat::wrapForWidth(code, 24.0f, 1.0f)) == code);

    CHECK(kOpenScaleEnlarged);
    CHECK(kAccessibleScaleLarger);
    CHECK(kAccessibleScaleBounded);
    CHECK(TextRenderer::measure("caret alignment", kAccessibleChatScale)
          > TextRenderer::measure("caret alignment", Chat::kOpenTextScale));

    chat.close();
}

} // namespace tevak2
