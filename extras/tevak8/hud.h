// 2D output over the 3D frame: the 5x7 bitmap font scaled by whole numbers,
// opaque rectangles and the heads-up layout of every phase. Nothing is blended.
#pragma once

#include "game.h"
#include "raster.h"
#include "text.h"

#include <vector>

enum { GLYPH_COUNT = 54, HUD_TEXT_MAX = 96 };

// The race's own font: character and seven rows of five cells, '#' lit.
extern const FontGlyph GLYPHS[GLYPH_COUNT];

// Top-left corner at (x, y); lower case draws as upper case, anything else missing as '?'.
void draw_glyph_run(FB& fb, int x, int y, const char* text, int scale, Col col);
int hud_text_w(const char* text, int scale);
void hud_text(FB& fb, int x, int y, const char* text, int scale, Col col, bool shadow);
void hud_text_centered(FB& fb, int y, const char* text, int scale, Col col);
void hud_fill_rect(FB& fb, int x, int y, int w, int h, Col col);
void hud_frame_rect(FB& fb, int x, int y, int w, int h, Col col);
// "1ST", "2ND", "11TH", ...
void hud_place_text(int place, char* out, int size);
// A bean's name tag over the race: the bean's index in the field and its box.
struct NameTag {
    int bean;
    int x, y, w, h;
};
// The tags drawn this frame, in field order: those of the beans still racing that
// are in view within 24 m of the camera.
std::vector<NameTag> name_tag_layout(const Game& g, const Camera& cam);
// The whole heads-up layer of the current phase; cam is the camera the scene used.
void hud_draw(FB& fb, const Game& g, const Camera& cam);
