/*
 * Runs sliders and single-line text fields one call per widget per frame; with a null hud the
 * input logic still runs and nothing is drawn. The two slider entry points turn their value into a
 * 0..1 fraction, hand it to sliderFrame for easing, drawing and drag detection, and map the
 * returned fraction back to a value. The integer slider then lets sliderKeyed apply typing, arrow
 * keys and the wheel. A drag is tied to the number taken from widgetSeq, so sliders must be issued
 * in a stable order while one is held.
 */
#include "ui/UIContext.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/TextEdit.h"
#include "ui/TextFit.h"
#include "ui/UiDraw.h"
#include "ui/WidgetLook.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tevak2 {

using namespace widgetlook;
using menukit::MaterialRole;
using uidraw::mix;
using uidraw::rgba;
using uidraw::textWidth;

namespace {

// Used both for measuring in fieldWidth and for drawing in textField. The two must agree, or the
// caret, the selection and the click positions drift away from the letters.
constexpr float kFieldTextScale = 1.55f;

// Skin 5 only: the whole bar is the track, with a 16 wide block sliding on it and the text centred
// on top. The block's left edge travels bw - 16, so it stays inside the bar at both ends.
void corvanelSlider(HudRenderer& hud, float bx, float by, float bw, float bh, float vs, float hs,
                    const std::string& text)
{
    hud.rect(bx - 1, by - 1, bw + 2, bh + 2, {0.0f, 0.0f, 0.0f, 0.9f});
    hud.rect(bx, by, bw, bh, {0.0f, 0.0f, 0.0f, 0.85f});
    hud.rect(bx, by, bw, 1, {0.35f, 0.35f, 0.35f, 1.0f});
    menukit::glass(hud, bx + (bw - 16) * std::clamp(vs, 0.0f, 1.0f), by, 16, bh, hs, 1.0f);
    const float scale = invFitScale(hud, text, bw - 16, 1.1f);
    const float width = textWidth(hud, text, scale);
    hud.text(bx + (bw - width) * 0.5f, by + (bh - 8 * scale) * 0.5f, scale, {1.0f, 1.0f, 1.0f, 1.0f}, text);
}

// hs is the eased hover amount, 0 to 1, and lifts the fill's brightness or opacity. Skin 5 takes
// its own path in sliderFrame and does not get here, so the default case serves skin 0.
glm::vec4 sliderFill(float hs)
{
    switch (widgetSkin()) {
    case 3: return menukit::mdColor(MaterialRole::Primary, 0.88f + 0.12f * hs);
    case 6: return {1.0f, 1.0f, 1.0f, 0.85f + 0.15f * hs};
    case 2:
    case 4: return menukit::mul(menukit::colAccent(), 0.8f + 0.15f * hs);
    case 1: return {0.949f, 0.404f, 0.055f, 0.9f + 0.1f * hs};
    default: return {0.3f, 0.66f, 1.0f, 0.75f + 0.2f * hs};
    }
}

// ty is the middle of the 4 unit high track, not its top. The fill ends at tw * vs, the same point
// where sliderFrame puts the knob, so both must use the eased vs.
void sliderTrack(HudRenderer& hud, float tx, float ty, float tw, float vs, float hs)
{
    const int s = widgetSkin();
    const glm::vec4 fill = sliderFill(hs);
    if (s == 3) {
        menukit::roundRect(hud, tx, ty - 2, tw, 4, 2, menukit::mdColor(MaterialRole::SurfaceContainerHighest));
        menukit::roundRect(hud, tx, ty - 2, tw * vs, 4, 2, fill);
        return;
    }
    glm::vec4 trough{0.03f, 0.085f, 0.2f, 0.92f};
    if (s == 6)
        trough = {0.28f, 0.28f, 0.28f, 1.0f};
    else if (s == 2 || s == 4)
        trough = {0.1f, 0.1f, 0.12f, 0.92f};
    else if (s == 1)
        trough = {0.62f, 0.68f, 0.76f, 0.85f};
    hud.rect(tx, ty - 2, tw, 4, trough);
    hud.rect(tx, ty - 2, tw * vs, 4, fill);
    // A thin highlight along the top of the filled part; it has to come after the fill it lies on.
    if (s == 1)
        hud.rect(tx, ty - 2, tw * vs, 1.2f, {1.0f, 0.72f, 0.42f, 0.7f});
    else if (s == 0)
        hud.rect(tx, ty - 2, tw * vs, 1.2f, {0.75f, 0.92f, 1.0f, 0.55f});
}

void sliderKnob(HudRenderer& hud, float kx, float ky, float hs)
{
    switch (widgetSkin()) {
    case 6: {
        // The half size grows from 7 to 8.5 on hover. The black square is inset by 3 on each side,
        // which leaves a white frame of constant thickness.
        const float half = 7 + 1.5f * hs;
        hud.rect(kx - half, ky - half, 2 * half, 2 * half, {1.0f, 1.0f, 1.0f, 1.0f});
        hud.rect(kx - half + 3, ky - half + 3, 2 * half - 6, 2 * half - 6, {0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
    case 3: menukit::knob(hud, kx, ky, 6.5f + 1.2f * hs, menukit::mdColor(MaterialRole::Primary)); return;
    case 1: menukit::knob(hud, kx, ky, 6.5f + 1.2f * hs, menukit::colAccent()); return;
    case 2:
    case 4: {
        // Blends the accent towards white by k, which runs from 0.35 at rest to 0.6 on hover. A
        // channel of 0.2 becomes 0.2 * 0.65 + 0.35 = 0.48 at rest and 0.68 on hover.
        const float k = 0.35f + 0.25f * hs;
        const glm::vec4 a = menukit::colAccent();
        menukit::knob(hud, kx, ky, 6.5f + 1.2f * hs,
                      {a.r * (1 - k) + k, a.g * (1 - k) + k, a.b * (1 - k) + k, a.a * (1 - k) + k});
        return;
    }
    default:
        menukit::knob(hud, kx, ky, 6.5f + 1.2f * hs, mix({0.72f, 0.86f, 1.0f, 0.95f}, menukit::colBright(), hs));
        return;
    }
}

// snprintf cuts the text to the buffer instead of overrunning it. The longest finite float printed
// with two decimals takes 43 characters, so slider values fit whole.
std::string formatFloat(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

} // namespace

// Runs onChange for the first change on a slider and stays quiet for further changes while
// changeSoundSlider still holds that slider's number, so a long drag does not fire it every frame.
void UIContext::sliderChanged(int seq)
{
    if (onChange && seq != changeSoundSlider) {
        onChange();
        changeSoundSlider = seq;
    }
}

// Draws one slider and returns the pointer's fraction along the track while it is dragged, or -1
// when it is not. The caller must test for the negative value before mapping the result. norm is
// the current fraction, and only the drawing uses its eased copy.
float UIContext::sliderFrame(int seq, float x, float y, float w, float h, const std::string& label, float norm,
                             int tickRange, const std::string& number)
{
    const bool inside = mouse.x >= x && mouse.x <= x + w && mouse.y >= y - 4 && mouse.y <= y + h + 4;
    // The dragged slider stays highlighted even when the pointer has left its row.
    const bool hovered = inside || seq == activeSlider;
    if (hovered)
        noteHoverParts("slider:", label);
    const float hs = animParts("sldh:", label, hovered ? 1.0f : 0.0f, 16.0f);
    const float vs = animParts("sldv:", label, norm, 24.0f);
    // Tall rows put the label above the track and give the track nearly the full width. Low or
    // flat rows keep the label on the left and start the track at 46% of the width.
    const bool stacked = h >= 48.0f && !flatRows;
    float tx = stacked ? x + 18 : x + 0.46f * w;
    const float ty = stacked ? y + h - 14 : y + h * 0.5f;
    float te = x + w - 78;
    const int s = widgetSkin();
    if (s == 5) {
        // These are the positions of the block's centre at both ends of its travel, half of its 16
        // units in from each edge. With w = 216 the centre moves from x + 8 to x + 208, so the
        // block follows the pointer exactly.
        tx = x + 8;
        te = x + w - 8;
    }
    if (hud != nullptr) {
        if (!flatRows)
            menukit::glass(*hud, x, y, w, h, hs * 0.55f, 1.0f);
        if (s == 5) {
            corvanelSlider(*hud, x, y + 2, w, h - 4, vs, hs, label + ": " + number);
        } else {
            const float tw = te - tx;
            sliderTrack(*hud, tx, ty, tw, vs, hs);
            // Marks are drawn only for ranges of 1 to 8 steps, and a range of 4 gives five of
            // them, both ends included. Passing 0 turns them off and also keeps the division below
            // from meeting zero.
            if (tickRange > 0 && tickRange <= 8) {
                const glm::vec4 tick = menukit::mul(menukit::colMuted(), 0.55f);
                for (int i = 0; i <= tickRange; ++i)
                    hud->rect(tx + tw * static_cast<float>(i) / static_cast<float>(tickRange) - 0.8f, ty + 4, 1.6f,
                              3.5f, tick);
            }
            sliderKnob(*hud, tx + tw * vs, ty, hs);
            hud->textBox(x + 12, y + 2, (stacked ? w : tx - x) - 24, h - (stacked ? 28 : 4), stacked ? 1.08f : 0.98f,
                         menukit::colText(), label, false);
            hud->text(x + w - 12 - textWidth(*hud, number, 1.12f), ty - 6 * hud->textScale, 1.12f,
                      mix(valueColour(), menukit::colBright(), hs), number);
        }
    }
    // The press area reaches 12 units past each end of the track; the drag acts at once.
    if (clicked && mouse.x >= tx - 12 && mouse.x <= te + 12 && mouse.y >= y - 4 && mouse.y <= y + h + 4)
        activeSlider = seq;
    // The press test above runs first, so a fresh click already returns a fraction in the same
    // frame.
    if (!mouseDown || seq != activeSlider)
        return -1.0f;
    // A narrow row can leave no track: at w = 140 the unstacked layout gives 0.54 * 140 - 78 =
    // -2.4. The drag then jumps between the two ends instead of dividing by that span.
    const float span = te - tx;
    if (!(span > 0.0f))
        return mouse.x >= tx ? 1.0f : 0.0f;
    return std::clamp((mouse.x - tx) / span, 0.0f, 1.0f);
}

bool UIContext::sliderF(float x, float y, float w, float h, const std::string& label, float& value, float min,
                        float max)
{
    // The number is taken before anything else, so that a slider uses up exactly one whatever
    // happens later in the call.
    const int seq = widgetSeq++;
    const float range = max - min;
    // An empty range (min equal to max) shows the knob at the left end rather than dividing by
    // zero.
    const float norm = range != 0.0f ? std::clamp((value - min) / range, 0.0f, 1.0f) : 0.0f;
    std::string number;
    // The block skin shows a 0..1 range as a percentage, so 0.756 reads 76%; the other cases show
    // two decimals.
    if (widgetSkin() == 5 && min == 0.0f && max == 1.0f)
        number = std::to_string(std::lround(value * 100.0f)) + "%";
    else
        number = formatFloat("%.2f", static_cast<double>(value));
    const float t = sliderFrame(seq, x, y, w, h, label, norm, 0, number);
    if (t < 0.0f)
        return false;
    const float next = min + t * range;
    // Holding the pointer still yields the same value again, and the small tolerance keeps that
    // from being reported as a change. The new value is stored either way.
    const bool changed = std::fabs(next - value) > 0.0001f;
    value = next;
    if (!changed)
        return false;
    sliderChanged(seq);
    return true;
}

bool UIContext::sliderI(float x, float y, float w, float h, const std::string& label, int& value, int min, int max,
                        SliderKeys* keys)
{
    const int seq = widgetSeq++;
    // The range is computed in double because max - min can overflow an int when the ends are far
    // apart.
    const double range = static_cast<double>(max) - static_cast<double>(min);
    const float norm = range != 0.0 ? static_cast<float>(std::clamp((value - static_cast<double>(min)) / range, 0.0, 1.0))
                                    : 0.0f;
    const int tickRange = range > 0.0 && range <= 8.0 ? static_cast<int>(range) : 0;
    std::string number = std::to_string(value);
    // While digits are being typed they replace the value on display, followed by a cursor that
    // shows for 0.6 of each second. The value itself changes only when the entry is committed.
    if (keys != nullptr && keys->typing)
        number = keys->digits + (std::fmod(time, 1.0f) < 0.6f ? "_" : " ");
    const float t = sliderFrame(seq, x, y, w, h, label, norm, tickRange, number);
    bool changed = false;
    if (t >= 0.0f) {
        // Rounds to the nearest step: with min 2, max 10 and t = 0.3 the offset is 2.4, which
        // rounds to 2 and gives 4. The sum is done in long long so that it cannot wrap.
        const long long next = static_cast<long long>(min) + std::llround(static_cast<double>(t) * range);
        if (next != value) {
            value = static_cast<int>(next);
            changed = true;
        }
    }
    // This runs after the drag and compares against the value the drag left, so it reports only
    // its own changes; the drag's flag has to be kept beside it.
    if (keys != nullptr && sliderKeyed(*keys, x, y, w, h, value, min, max))
        changed = true;
    if (!changed)
        return false;
    sliderChanged(seq);
    return true;
}

// Handles the wheel, typing and arrow keys for an integer slider and returns whether the value
// moved. A typed number stays in keys.digits until Enter, a step or a click outside commits it.
// keys.keyed marks the slider that receives the keyboard, from a click inside it until a click
// elsewhere.
bool UIContext::sliderKeyed(SliderKeys& keys, float x, float y, float w, float h, int& value, int min, int max)
{
    const int before = value;
    // An empty entry leaves the value alone, which also keeps stoll from throwing on an empty
    // string. Out-of-range entries are clamped: 999 on a 0..100 slider becomes 100.
    const auto commit = [&] {
        if (keys.typing && !keys.digits.empty())
            value = static_cast<int>(std::clamp(std::stoll(keys.digits), static_cast<long long>(min),
                                                static_cast<long long>(max)));
        keys.typing = false;
        keys.digits.clear();
    };
    // Commits first so that a step counts from the number just typed: 12 followed by Up gives 13.
    const auto step = [&](long long by) {
        commit();
        value = static_cast<int>(std::clamp(static_cast<long long>(value) + by, static_cast<long long>(min),
                                            static_cast<long long>(max)));
    };
    const bool inside = mouse.x >= x && mouse.x <= x + w && mouse.y >= y - 4 && mouse.y <= y + h + 4;
    keys.pressed = clicked && inside;
    if (clicked) {
        if (!inside) {
            commit();
            keys.keyed = false;
        } else {
            keys.keyed = true;
            // The number sits right of the track's press area; the block skin shows it on the track.
            const bool onNumber = widgetSkin() != 5 && mouse.x > x + w - 66;
            keys.typing = onNumber;
            // A click inside the slider drops a half-typed number without applying it, unlike a
            // click outside.
            keys.digits.clear();
        }
    }
    if (inside && keys.wheel != 0)
        step(keys.wheel);
    // Cleared even when the pointer is elsewhere, so that old wheel movement is not applied on a
    // later hover.
    keys.wheel = 0;
    // Text and key events are consumed only by the keyed slider, leaving them in the queue
    // otherwise. The wheel or a commit may already have changed the value, hence the comparison.
    if (!keys.keyed || input == nullptr)
        return value != before;
    // Room for every digit of the widest end of the range.
    const size_t most = std::max(std::to_string(min).size(), std::to_string(max).size());
    // Digits are read before keys, so a digit and Enter arriving in one frame are committed
    // together. The first digit starts a new entry, even if the number was not clicked.
    for (const char c : input->consumeText()) {
        if (c < '0' || c > '9')
            continue;
        if (!keys.typing) {
            keys.typing = true;
            keys.digits.clear();
        }
        if (keys.digits.size() < most)
            keys.digits += c;
    }
    for (const uint64_t e : input->consumeKeyEdits()) {
        switch (static_cast<int>(static_cast<uint32_t>(e))) {
        case kKeyBackspace:
            if (keys.typing && !keys.digits.empty())
                keys.digits.pop_back();
            break;
        case kKeyEnter:
        case kKeyPadEnter: commit(); break;
        case kKeyEscape:
            // Escape abandons the typed digits and keeps the current value.
            keys.typing = false;
            keys.digits.clear();
            break;
        case kKeyLeft:
        case kKeyDown: step(-1); break;
        case kKeyRight:
        case kKeyUp: step(1); break;
        default: break;
        }
    }
    return value != before;
}

// Width of the characters from a up to but not including b, at the scale they are drawn with. An
// empty span or a null hud gives 0; a must not exceed the length of shown, or substr throws.
float UIContext::fieldWidth(const std::string& shown, int a, int b) const
{
    if (hud == nullptr || b <= a)
        return 0.0f;
    return TextRenderer::measureView(std::string_view(shown).substr(static_cast<size_t>(a), static_cast<size_t>(b - a)),
                                     uidraw::effectiveScale(*hud, kFieldTextScale));
}

// Handles one text field for one frame and returns true only in the frame it is clicked, which
// lets the caller move the focus. With an edit state it has a caret, a selection and scrolling;
// without one it just shows the end of the text.
bool UIContext::textField(float x, float y, float w, float h, const std::string& label, std::string& text,
                          bool focused, TextEdit* edit, size_t maxLen, bool password)
{
    const bool hovered = pressHover(x, y, w, h);
    if (hovered)
        noteHoverParts("text:", label);
    const float ht = animParts("txt:", label, hovered || focused ? 1.0f : 0.0f, 15.0f);
    const float hf = animParts("txf:", label, focused ? 1.0f : 0.0f, 15.0f);
    if (hud != nullptr)
        drawFieldBox(x, y, w, h, label, focused, hovered, ht, hf);

    if (focused && edit != nullptr && input != nullptr) {
        // Edits are applied before the visible text is built, so the frame already shows what was
        // typed.
        const int bits = edit->apply(*input, window, text, maxLen);
        if ((bits & TextEdit::kInserted) != 0 && onType)
            onType();
        if ((bits & TextEdit::kRemoved) != 0 && onErase)
            onErase();
        edit->blink += dt;
    }

    // One star per byte keeps the masked string as long as the real one, so caret and selection
    // indices fit both.
    const std::string shown = password ? std::string(text.size(), '*') : text;
    const int len = static_cast<int>(shown.size());
    const float aw = w - 24;
    int first = 0;
    int last = len;
    if (edit != nullptr) {
        // The caller may have changed the text since the last frame, so the edit state is brought
        // back into its bounds before its indices are used.
        edit->clamp(text);
        // Scrolls no further than needed to show the caret. If ten equal letters fit, scroll is 0
        // and the caret is at 12, first moves to 2 and last then ends at 12.
        first = std::min(edit->scroll, len);
        if (edit->caret <= first)
            first = edit->caret;
        else
            while (first < edit->caret && fieldWidth(shown, first, edit->caret) > aw)
                ++first;
        last = first;
        while (last < len && fieldWidth(shown, first, last + 1) <= aw)
            ++last;
        edit->scroll = first;
    } else if (len >= 5) {
        // Drops leading characters until the rest fits, but keeps the last four even in a field
        // too narrow for them.
        while (first < len - 4 && fieldWidth(shown, first, len) > aw)
            ++first;
    }

    const float tx = x + 10;
    const float ty = y + (h - 12.4f) * 0.5f;
    if (hud != nullptr) {
        if (focused && edit != nullptr && edit->hasSelection()) {
            // The selection can run either way from the anchor, so its ends are sorted and then
            // cut to the visible part.
            const int a = std::max(std::min(edit->caret, edit->anchor), first);
            const int b = std::min(std::max(edit->caret, edit->anchor), last);
            if (a < b)
                hud->rect(tx + fieldWidth(shown, first, a), ty - 2, fieldWidth(shown, a, b), 16.4f,
                          menukit::colSelection());
        }
        hud->text(tx, ty, kFieldTextScale, menukit::colText(),
                  shown.substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
        if (focused) {
            bool visible;
            int at;
            if (edit != nullptr) {
                // The caret shows for 0.6 of each second and stays on while text is selected.
                visible = edit->blink - std::floor(edit->blink) < 0.6f || edit->hasSelection();
                at = std::clamp(edit->caret, first, last);
            } else {
                visible = time - std::floor(time) < 0.6f;
                at = last;
            }
            if (visible)
                hud->rect(tx + fieldWidth(shown, first, at), ty - 1, 2.4f, 14.4f, menukit::colCaret());
        }
    }
    if (edit != nullptr) {
        const uint32_t dragId = fnv1a("txtdrag:", label);
        int hitIndex = last;
        // Picks the gap nearest to the pointer by comparing it with the middle of each character.
        // With letters 10 wide and the pointer 14 in, the middles are 5 and 15, so the result is
        // index 1. Past the last visible letter it stays at last.
        for (int i = first; i < last; ++i)
            if ((fieldWidth(shown, first, i) + fieldWidth(shown, first, i + 1)) * 0.5f > mouse.x - tx) {
                hitIndex = i;
                break;
            }
        // A click places the caret and claims the drag; later frames extend the selection from
        // there, even when the pointer leaves the box, as long as the field is focused.
        if (hovered && clicked) {
            edit->moveTo(text, hitIndex, false);
            dragField = dragId;
        } else if (mouseDown && focused && dragField == dragId) {
            edit->moveTo(text, hitIndex, true);
        }
        if (!mouseDown && dragField == dragId)
            dragField = 0;
    }
    if (hovered && clicked) {
        click();
        return true;
    }
    return false;
}

// Draws the box and the label above it. It dereferences hud, so the caller checks for null first.
// ht and hf are the eased hover and focus amounts.
void UIContext::drawFieldBox(float x, float y, float w, float h, const std::string& label, bool focused, bool hovered,
                             float ht, float hf)
{
    const int s = widgetSkin();
    HudRenderer& r = *hud;
    if (s == 3) {
        // The outline is a full box in the border colour with a smaller one on top, so b is the
        // visible border thickness: 2 when focused, 1 otherwise.
        const float b = focused ? 2.0f : 1.0f;
        menukit::roundRect(r, x, y, w, h, 8, menukit::mdColor(focused ? MaterialRole::Primary : MaterialRole::Outline));
        menukit::roundRect(r, x + b, y + b, w - 2 * b, h - 2 * b, std::max(8 - b, 0.0f),
                           menukit::mdColor(MaterialRole::SurfaceContainerHighest));
        if (hovered && !focused)
            menukit::roundRect(r, x + 1, y + 1, w - 2, h - 2, 7, menukit::mdColor(MaterialRole::OnSurface, ht * 0.08f));
    } else {
        menukit::glass(r, x, y, w, h, ht * 0.8f, 1.0f);
        // The focus underline grows from the left edge as hf rises.
        if (hf > 0.02f)
            r.rect(x, y + h - 2, w * hf, 2, menukit::mul(menukit::colAccent(), hf * 0.85f));
        if (s != 5)
            sheen(x, y, w, h, fnv1a(label), label.empty(), focused ? 0.12f : hovered ? 0.09f : 0.035f);
    }
    glm::vec4 labelColour;
    if (s == 3)
        labelColour = focused ? menukit::mdColor(MaterialRole::Primary) : menukit::colMuted();
    else
        labelColour = mix(menukit::colMuted(),
                          s == 1 ? glm::vec4(0.05f, 0.09f, 0.14f, 1.0f) : glm::vec4(0.86f, 0.95f, 1.0f, 0.98f), hf);
    r.textBox(x + 8, y - 24, w - 16, 22, 1.0f, labelColour, label, false);
}

} // namespace tevak2
