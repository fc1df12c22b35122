/*
 * Draws and runs the three superflat editors on one shared panel: each frame superflatEditorPage
 * picks one editor by the open flags, and that editor draws its buttons and acts on them at once.
 * The layers, the biome and the flags live in the new-world form, so an edit holds from the moment
 * it is made; only the text form of the layers waits for DONE or Escape. The scroll helpers return
 * clamped offsets and leave storing them to the editors.
 */
#include "session/screens/SuperflatEditor.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "input/Input.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "server/Superflat.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/WorldPages.h"
#include "session/state/MenuCues.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"
#include "util/KeyCodes.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kBiomeCount = static_cast<int>(Biome::COUNT);

struct Panel {
    float x, y, w, h;
};

// Centres the panel and caps its size: a HUD of 1280 by 720 gives 980 by 620 at (150, 50), while a
// smaller one keeps 90 units of width and 70 of height free.
Panel panelOf(const HudRenderer& hud)
{
    const float w = std::min(hud.width - 90.0f, 980.0f), h = std::min(hud.height - 70.0f, 620.0f);
    return {(hud.width - w) / 2, (hud.height - h) / 2, w, h};
}

// The first rectangle is opaque and covers the whole HUD, so it must come before the panel and
// hides what was drawn earlier in the frame.
void frame(ScreenRefs& s, const Panel& p, const char* title, const char* subtitle)
{
    HudRenderer& hud = s.hud;
    const bool light = menukit::lightBackground();
    hud.rect(0, 0, hud.width, hud.height, light ? glm::vec4(0.9f, 0.92f, 0.95f, 1) : glm::vec4(0.01f, 0.02f, 0.05f, 1));
    if (light)
        hud.roundedRect(p.x, p.y, p.w, p.h, 22, {1, 1, 1, 0.9f});
    else
        hud.rect(p.x, p.y, p.w, p.h, {0.03f, 0.05f, 0.1f, 0.92f});
    menukit::glass(hud, p.x, p.y, p.w, p.h, 0.0f, 0.22f);
    hud.text(p.x + 24, p.y + 18, 2.0f, menukit::colTitle(), title);
    hud.text(p.x + 24, p.y + 50, 0.88f, menukit::colMuted(), subtitle);
}

void blockChooser(ScreenRefs& s, SuperflatEditorState& st, std::vector<SuperflatLayer>& layers, const Panel& p)
{
    frame(s, p, "CHOOSE A BLOCK", "EVERY PLACEABLE BLOCK - WHEEL TO SCROLL");
    const std::vector<BlockId>& blocks = chooserBlocks();
    // scrollSteps is negated here and in the other two editors: positive steps move towards the
    // start of the list.
    st.blockScroll = scrollBlocks(st.blockScroll, -s.input.scrollSteps());
    const float bw = (p.w - 84) / 3;
    const int count = static_cast<int>(blocks.size());
    for (int k = 0; k < kVisibleBlocks && st.blockScroll + k < count; ++k) {
        const BlockId b = blocks[static_cast<size_t>(st.blockScroll + k)];
        const float x = p.x + 24 + static_cast<float>(k % 3) * (bw + 10);
        const float y = p.y + 82 + static_cast<float>(k / 3) * 45;
        if (s.ui.button(x, y, bw, 36, blockLabel(b))) {
            // The target index is checked again before the write, since it was stored in an
            // earlier frame. The chooser closes either way.
            if (st.target >= 0 && st.target < static_cast<int>(layers.size()))
                layers[static_cast<size_t>(st.target)].block = b;
            s.cues.playConfirmCue();
            st.blockOpen = false;
            return;
        }
        if (b != BlockId::Air)
            s.hud.itemIcon(x + 5, y + 5, 26, 26, itemOfBlock(b), s.blockAtlas);
    }
    // Counted from 1 for the reader: offset 0 in a list of 100 reads "1-30 / 100", and the upper
    // number stops at the count.
    const std::string footer = std::to_string(st.blockScroll + 1) + "-" +
                               std::to_string(std::min(st.blockScroll + kVisibleBlocks, count)) + " / " +
                               std::to_string(count);
    s.hud.text(p.x + 24, p.y + p.h - 36, 0.86f, menukit::colMuted(), footer);
    if (s.ui.button(p.x + p.w - 150, p.y + p.h - 48, 126, 32, "BACK") || s.input.keyPressed(kKeyEscape)) {
        s.cues.playBackCue();
        st.blockOpen = false;
    }
}

// Draws one layer's slider and applies a drag. Height 1 puts the knob at the left end and 64 at
// the right, hence the 63 steps between them. A count of 0 is drawn as 1 and stays 0 in the layer
// until the slider is used.
void heightSlider(ScreenRefs& s, SuperflatLayer& layer, float trackStart, float trackLength, float y)
{
    HudRenderer& hud = s.hud;
    const int height = std::max<int>(layer.count, 1);
    const float share = static_cast<float>(height - 1) / 63.0f;
    hud.rect(trackStart, y - 2, trackLength, 4, {0.3f, 0.36f, 0.46f, 1});
    hud.rect(trackStart, y - 2, trackLength * share, 4, menukit::colAccent());
    hud.disk(trackStart + trackLength * share, y, 7, menukit::colBright());
    hud.text(trackStart + trackLength + 12, y - 8, 0.9f, menukit::colText(), std::to_string(height));
    const glm::vec2 m = s.ui.mouse;
    // Tests the held button, not a fresh press, so the height follows the pointer for as long as
    // it stays within the track's ends and the band from 10 above to 18 below the line.
    if (s.ui.mouseDown && m.x >= trackStart && m.x <= trackStart + trackLength && m.y >= y - 10 && m.y <= y + 18)
        layer.count = static_cast<uint16_t>(layerHeightAt(m.x, trackStart, trackLength));
}

void layerEditor(ScreenRefs& s, SuperflatEditorState& st, NewWorldForm& f, const Panel& p)
{
    frame(s, p, "SUPERFLAT LAYERS", "BOTTOM TO TOP - DRAG EACH HEIGHT SLIDER");
    std::vector<SuperflatLayer>& layers = f.layers;
    st.layerScroll = scrollLayers(st.layerScroll, -s.input.scrollSteps(), static_cast<int>(layers.size()));
    // The track fills what the icon, the block button, the height number and REMOVE leave: a panel
    // 980 wide gives 498, from 322 to 820, with REMOVE starting at 874.
    const float trackStart = p.x + 322, trackLength = std::max(p.w - 482, 1.0f);
    bool removed = false;
    // Ends as soon as a layer is removed: the erase shifts the later indices and leaves the layer
    // reference dangling, so no further row may be handled in this frame.
    for (int k = 0; k < kVisibleLayers && !removed; ++k) {
        const int i = st.layerScroll + k;
        if (i >= static_cast<int>(layers.size()))
            break;
        SuperflatLayer& layer = layers[static_cast<size_t>(i)];
        const float y = p.y + 86 + 61.0f * static_cast<float>(k);
        menukit::glass(s.hud, p.x + 16, y - 6, p.w - 32, 52, 0.0f, i == st.target ? 0.3f : (i % 2 ? 0.05f : 0.1f));
        if (layer.block != BlockId::Air)
            s.hud.itemIcon(p.x + 24, y + 1, 34, 34, itemOfBlock(layer.block), s.blockAtlas);
        if (s.ui.button(p.x + 66, y, 220, 36, blockLabel(layer.block))) {
            s.cues.playConfirmCue();
            // layersOpen stays set while the block chooser is up, so closing the chooser leads
            // back to this editor.
            st.blockScroll = 0;
            st.target = i;
            st.blockOpen = true;
        }
        heightSlider(s, layer, trackStart, trackLength, y + 18);
        if (layers.size() >= 2 && s.ui.button(p.x + p.w - 106, y + 1, 72, 34, "REMOVE")) {
            removeSuperflatLayer(layers, i);
            // Zero steps only clamps the offset to the shorter list: going from 8 layers to 7 at
            // offset 1 gives offset 0.
            st.layerScroll = scrollLayers(st.layerScroll, 0, static_cast<int>(layers.size()));
            s.cues.playBackCue();
            removed = true;
        }
    }
    // The button is not even drawn in the frame of a removal. With the list full addSuperflatLayer
    // returns false, and the click gives neither a layer nor a sound.
    if (!removed && s.ui.button(p.x + 24, p.y + p.h - 48, 170, 32, "ADD LAYER") && addSuperflatLayer(layers)) {
        s.cues.playConfirmCue();
        // The layer count as offset lies past the end and is clamped to the last page, which shows
        // the new layer: 9 layers give offset 2.
        st.layerScroll = scrollLayers(static_cast<int>(layers.size()), 0, static_cast<int>(layers.size()));
    }
    if (s.ui.button(p.x + 208, p.y + p.h - 48, 230, 32, "BIOME: " + biomeLabel(f.superflatBiome))) {
        s.cues.playConfirmCue();
        st.biomeOpen = true;
    }
    if (s.ui.button(p.x + p.w - 150, p.y + p.h - 48, 126, 32, "DONE") || s.input.keyPressed(kKeyEscape)) {
        // The layers themselves were edited in place; their text is brought up to date only here,
        // on leaving the editor.
        f.superflatText = serializeSuperflatLayers(layers);
        s.cues.playBackCue();
        st.layersOpen = false;
    }
}

void biomeChooser(ScreenRefs& s, SuperflatEditorState& st, NewWorldForm& f, const Panel& p)
{
    frame(s, p, "CHOOSE A BIOME", "ALL BIOMES");
    const float bw = (p.w - 84) / 3;
    // The 22 rows of biomes are taller than the panel: the wheel scrolls them a row at a time.
    const int rows = biomeRowsShown(p.h);
    st.biomeScroll = scrollBiomes(st.biomeScroll, -s.input.scrollSteps(), rows);
    for (int k = 0; k < 3 * rows; ++k) {
        // The offset counts rows of three, so offset 2 starts at biome 6. The last row may be
        // short, which the check against the count handles.
        const int b = 3 * st.biomeScroll + k;
        if (b >= kBiomeCount)
            break;
        const float x = p.x + 24 + static_cast<float>(k % 3) * (bw + 10);
        const float y = p.y + 82 + static_cast<float>(k / 3) * 40;
        if (s.ui.button(x, y, bw, 31, biomeLabel(b))) {
            f.superflatBiome = b;
            s.cues.playConfirmCue();
            st.biomeOpen = false;
            return;
        }
    }
    if (s.ui.button(p.x + p.w - 150, p.y + p.h - 48, 126, 32, "BACK") || s.input.keyPressed(kKeyEscape)) {
        s.cues.playBackCue();
        st.biomeOpen = false;
        st.blockOpen = false;
    }
}

} // namespace

const std::vector<BlockId>& chooserBlocks()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<BlockId> blocks = [] {
        std::vector<BlockId> out{BlockId::Air};
        for (int id = 1; id < kBlockCount; ++id)
            if (id != static_cast<int>(BlockId::CornGuardSpawner))
                out.push_back(static_cast<BlockId>(id));
        return out;
    }();
    return blocks;
}

// One step moves three entries, a full row of the chooser's three columns. The offset ends where
// the last 30 entries fill the view: with 100 entries, 69 plus one step is 72 and is held at 70. A
// list shorter than the view stays at 0.
int scrollBlocks(int offset, int wheelSteps)
{
    const int last = std::max(static_cast<int>(chooserBlocks().size()) - kVisibleBlocks, 0);
    return std::clamp(offset + 3 * wheelSteps, 0, last);
}

int scrollLayers(int offset, int wheelSteps, int layerCount)
{
    // Scrolling starts at 8 layers, one more than the seven rows shown.
    const int last = layerCount >= 8 ? layerCount - kVisibleLayers : 0;
    return std::clamp(offset + wheelSteps, 0, last);
}

// The first row starts at 82, rows are 40 apart and 31 high, and 56 stay free at the bottom for
// the BACK button. Height 620 leaves 451, which makes 11 further rows, 12 in all, the last ending
// at 553. A tiny panel still gets one row.
int biomeRowsShown(float panelHeight)
{
    return std::max(static_cast<int>((panelHeight - 56 - 82 - 31) / 40) + 1, 1);
}

int scrollBiomes(int rowOffset, int wheelSteps, int rowsShown)
{
    // Rounds up, so a last row that is not full still counts: 66 biomes make 22 rows, and with 12
    // shown the offset goes up to 10.
    const int rows = (kBiomeCount + 2) / 3;
    return std::clamp(rowOffset + wheelSteps, 0, std::max(rows - rowsShown, 0));
}

// Inverse of the knob position in heightSlider: the left end gives 1, the right end 64, and the
// middle 31.5 rounds to 32 and gives 33. A pointer beyond the track is held at the nearer end, and
// the minimum length of 1 avoids a division by zero.
int layerHeightAt(float pointerX, float trackStart, float trackLength)
{
    const float share = (pointerX - trackStart) / std::max(trackLength, 1.0f);
    return std::clamp(static_cast<int>(std::lround(share * 63.0f)), 0, 63) + 1;
}

bool addSuperflatLayer(std::vector<SuperflatLayer>& layers)
{
    if (layers.size() >= kMaxSuperflatLayers)
        return false;
    layers.push_back({BlockId::Grass, 1});
    return true;
}

// The last layer cannot be erased, so a list that had a layer never becomes empty through this
// call.
bool removeSuperflatLayer(std::vector<SuperflatLayer>& layers, int index)
{
    if (layers.size() < 2 || index < 0 || index >= static_cast<int>(layers.size()))
        return false;
    layers.erase(layers.begin() + index);
    return true;
}

std::string biomeLabel(int biome)
{
    const auto b = static_cast<Biome>(std::clamp(biome, 0, kBiomeCount - 1));
    std::string name = WorldGen::biomeStats(b).name;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string blockLabel(BlockId block)
{
    std::string name = BlockRegistry::get(block).name;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

bool superflatEditorOpen(const SuperflatEditorState& st)
{
    return st.layersOpen || st.blockOpen || st.biomeOpen;
}

void superflatEditorPage(ScreenRefs& s)
{
    NewWorldForm& f = s.worldPages.form;
    SuperflatEditorState& st = f.editors;
    // Typed text and key edits are taken first, so they reach no text field of the form while an
    // editor covers it.
    s.input.consumeText();
    s.input.consumeKeyEdits();
    const Panel p = panelOf(s.hud);
    // The order settles which editor is on top: the block chooser hides the layer editor that
    // opened it, and the biome chooser hides the layers while biomeOpen is set. The last branch
    // also serves a biome chooser opened without the layers.
    if (st.blockOpen)
        blockChooser(s, st, f.layers, p);
    else if (st.layersOpen && !st.biomeOpen)
        layerEditor(s, st, f, p);
    else
        biomeChooser(s, st, f, p);
}

} // namespace tevak2
