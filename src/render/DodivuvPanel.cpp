/*
 * Turns the story state into a flat list of rectangles, texts and at most one portrait, then plays
 * that list through the HUD. panelLayout picks one of two layouts, the dialogue scene or the
 * objective card, and both append through PanelBuilder. List order is paint order, so a background
 * has to be added before the text that lies on it. Layout needs no HUD object, only the screen
 * size and text scale that draw reads from one.
 */
#include "render/DodivuvPanel.h"

#include "game/sidemodes/DodivuvStory.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/TextRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tevak2::Dodivuv {
namespace {

const glm::vec4 kPanelGold{1.0f, 0.8f, 0.4f, 1.0f};
const glm::vec4 kCardBody{0.95f, 0.93f, 0.86f, 1.0f};
const glm::vec4 kDialogueBody{0.97f, 0.94f, 0.86f, 1.0f};
const glm::vec4 kDistanceBlue{0.64f, 0.8f, 0.88f, 1.0f};
const glm::vec4 kKeyHelp{0.6f, 0.7f, 0.75f, 1.0f};
const glm::vec4 kChoiceGreen{0.75f, 1.0f, 0.8f, 1.0f};
const glm::vec4 kChoiceAmber{1.0f, 0.8f, 0.45f, 1.0f};
const glm::vec4 kChoiceRed{1.0f, 0.48f, 0.43f, 1.0f};
const glm::vec4 kNoteGrey{0.8f, 0.8f, 0.8f, 1.0f};
const glm::vec4 kPromptGold{1.0f, 0.88f, 0.6f, 1.0f};
constexpr float kWrapStep = 22.0f;

// Appends to a list owned by the caller, which must outlive the builder. Sizes are stored
// unscaled; textScale_ serves only to measure words for wrapping.
class PanelBuilder {
public:
    PanelBuilder(std::vector<StoryPanelPiece>& out, float textScale) : out_(out), textScale_(textScale) {}
    void rect(float x, float y, float w, float h, const glm::vec4& c)
    {
        StoryPanelPiece p;
        p.kind = StoryPanelPiece::Kind::Rect;
        p.x = x, p.y = y, p.w = w, p.h = h, p.color = c;
        out_.push_back(std::move(p));
    }
    void text(float x, float y, float size, const glm::vec4& c, std::string s)
    {
        StoryPanelPiece p;
        p.kind = StoryPanelPiece::Kind::Text;
        p.x = x, p.y = y, p.size = size, p.color = c, p.text = std::move(s);
        out_.push_back(std::move(p));
    }
    // Greedy word wrap: words join the current line until the measured width passes the limit,
    // then the line is emitted and y moves down one step. A word wider than the limit gets a line
    // to itself and is not split. Runs of spaces and line breaks in the text collapse to single
    // spaces, and an empty text adds no piece.
    void wrapped(float x, float y, float width, float size, const glm::vec4& c, const std::string& s)
    {
        // Scaled sizes below 0.8 are measured as 0.8, so a small text scale does not let more
        // words onto a line than that size allows.
        const float measured = std::max(0.8f, textScale_ * size);
        std::istringstream words(s);
        std::string word, current;
        while (words >> word) {
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && TextRenderer::measure(candidate, measured) > width) {
                text(x, y, size, c, current);
                y += kWrapStep;
                current = word;
            } else {
                current = candidate;
            }
        }
        if (!current.empty())
            text(x, y, size, c, current);
    }

private:
    std::vector<StoryPanelPiece>& out_;
    float textScale_;
};

// Needs a beat with at least one line, because the clamp below has no valid index for an empty
// list. out is the list b writes to, passed as well because the builder has no portrait call.
void sceneLayout(PanelBuilder& b, std::vector<StoryPanelPiece>& out, float W, float H, bool sheet,
                 const DodivuvBeat& beat, int line)
{
    b.rect(0.0f, 0.0f, W, 48.0f, {0.025f, 0.018f, 0.026f, 0.95f});
    b.text(26.0f, 18.0f, 1.5f, kPanelGold, beat.title);
    b.rect(0.0f, H - 200.0f, W, 200.0f, {0.025f, 0.018f, 0.026f, 0.98f});
    const int count = static_cast<int>(beat.lines.size());
    const DodivuvLine& shown = beat.lines[static_cast<size_t>(std::clamp(line, 0, count - 1))];
    const int s = shown.speaker;
    if (sheet) {
        StoryPanelPiece p;
        p.kind = StoryPanelPiece::Kind::Portrait;
        p.x = 20.0f, p.y = H - 184.0f, p.w = 148.0f, p.h = 148.0f;
        // The sheet is three columns by two rows, numbered row by row. Speaker 4 is column 1, row
        // 1, so its cell runs from (1/3, 0.5) to (2/3, 1.0). Speakers must stay within 0 to 5 to
        // land on the sheet.
        p.uv0 = {static_cast<float>(s % 3) / 3.0f, static_cast<float>(s / 3) * 0.5f};
        p.uv1 = {static_cast<float>(s % 3 + 1) / 3.0f, static_cast<float>(s / 3 + 1) * 0.5f};
        out.push_back(std::move(p));
    }
    b.text(192.0f, H - 178.0f, 1.5f, kPanelGold, names()[static_cast<size_t>(s)]);
    b.wrapped(192.0f, H - 144.0f, W - 220.0f, 1.3f, kDialogueBody, shown.text);
    b.text(192.0f, H - 28.0f, 1.0f, kKeyHelp,
           "ENTER / SPACE: NEXT     ESC / MOVE: LEAVE     " + std::to_string(line + 1) + " / " +
               std::to_string(count));
}

void cardLayout(PanelBuilder& b, float W, float H, int stage, const DodivuvBeat& beat, const glm::vec3& player)
{
    // The card keeps a 16 unit margin on narrow screens and stops growing at 490: a width of 400
    // gives 368, and from 522 upward it is 490.
    const float cardW = std::min(W - 32.0f, 490.0f);
    b.rect(16.0f, 60.0f, cardW, 100.0f, {0.035f, 0.025f, 0.045f, 0.88f});
    b.rect(16.0f, 60.0f, 4.0f, 100.0f, {1.0f, 0.72f, 0.3f, 1.0f});
    b.text(30.0f, 72.0f, 1.2f, kPanelGold, beat.title);
    // Wrapped lines land at y 98 and 120. A third would fall at 142, on top of the distance row at
    // 139, so instructions need to fit in two lines.
    b.wrapped(30.0f, 98.0f, cardW - 26.0f, 1.0f, kCardBody, beat.instruction);
    // Truncation makes the prompt range slightly under 7 blocks: at 6.9 the card reads 6m and the
    // prompt still shows.
    const int d = static_cast<int>(glm::distance(player, beat.target));
    b.text(30.0f, 139.0f, 0.9f, kDistanceBlue,
           std::to_string(d) + "m   [" + std::to_string(static_cast<int>(beat.target.x)) + ", " +
               std::to_string(static_cast<int>(beat.target.z)) + "]   F: INTERACT");
    if (d > 6)
        return;
    const bool menu = stage == static_cast<int>(DodivuvStage::ChooseRoute) ||
                      stage == static_cast<int>(DodivuvStage::LastChance);
    // The taller box holds the rows at y, y + 28 and y + 56 of a choice stage; other stages show a
    // single action row.
    b.rect(W / 2.0f - 310.0f, 0.61f * H - 10.0f, 620.0f, menu ? 105.0f : 44.0f, {0.035f, 0.025f, 0.045f, 0.94f});
    const float x = W / 2.0f - 290.0f, y = 0.61f * H;
    if (stage == static_cast<int>(DodivuvStage::LastChance)) {
        b.text(x, y, 1.1f, kChoiceRed, "1  KEEP THE SEAL: destroy Outer Brimstone for Gilt");
        b.text(x, y + 28.0f, 1.1f, kChoiceGreen, "2  TURN AGAINST GILT: rescue the refugees and testify");
        b.text(x, y + 56.0f, 0.95f, kNoteGrey, "Kilnside and Reedbank will remain in ruins.");
    } else if (stage == static_cast<int>(DodivuvStage::ChooseRoute)) {
        b.text(x, y, 1.1f, kChoiceGreen, "1  EXPOSE GILT: unite the settlements, preserve their homes");
        b.text(x, y + 28.0f, 1.1f, kChoiceAmber, "2  OVERTHROW GILT: dismantle his power, destroy the palace");
        b.text(x, y + 56.0f, 1.1f, kChoiceRed, "3  JOIN GILT: destroy all three neighboring settlements");
    } else {
        b.text(x, y, 1.2f, kPromptGold, std::string("F  ") + beat.action);
    }
}

} // namespace

std::vector<StoryPanelPiece> panelLayout(float width, float height, float textScale, bool portraitSheet,
                                         const DodivuvState& state, const glm::vec3& player, int line,
                                         bool sceneOpen)
{
    std::vector<StoryPanelPiece> out;
    if (!visible(state, player))
        return out;
    PanelBuilder b(out, textScale);
    const DodivuvBeat& beat = Dodivuv::beat(state.stage);
    if (sceneOpen)
        sceneLayout(b, out, width, height, portraitSheet, beat, line);
    else
        cardLayout(b, width, height, static_cast<int>(state.stage), beat, player);
    return out;
}

// A portrait texture with handle 0 drops only the portrait piece. The dialogue text keeps its left
// offset, so the box looks the same apart from the empty square.
void draw(HudRenderer& hud, const Texture& portraits, const DodivuvState& state, const glm::vec3& player, int line,
          bool sceneOpen)
{
    const glm::vec2 size = hud.size();
    for (const StoryPanelPiece& p : panelLayout(size.x, size.y, hud.textScale, portraits.handle.id != 0, state,
                                                player, line, sceneOpen)) {
        switch (p.kind) {
        case StoryPanelPiece::Kind::Rect: hud.rect(p.x, p.y, p.w, p.h, p.color); break;
        case StoryPanelPiece::Kind::Text: hud.text(p.x, p.y, p.size, p.color, p.text); break;
        case StoryPanelPiece::Kind::Portrait:
            hud.imageSub(p.x, p.y, p.w, p.h, portraits, p.uv0, p.uv1, glm::vec4(1.0f));
            break;
        }
    }
}

} // namespace tevak2::Dodivuv
