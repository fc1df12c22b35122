/*
 * Turns constant table rows into parts at the end of a list, and rescales a tail of such a list.
 */
#include "mobmodel/MobModelRows.h"

namespace tevak2::mobshape {

void appendRows(std::vector<Part>& parts, std::span<const ModelRow> rows)
{
    for (const ModelRow& r : rows) {
        Part p;
        p.center = r.center;
        p.size = r.size;
        p.color = r.color;
        // Testing x alone suffices for kSame, whose components are all -1; a real accent therefore
        // needs x of zero or more.
        p.accent = r.accent.x < 0.0f ? r.color : r.accent;
        p.swing = r.swing;
        p.pattern = r.pattern;
        p.detail = (r.flags & kRowDetail) != 0;
        p.eye = (r.flags & kRowEye) != 0;
        p.foot = (r.flags & kRowFoot) != 0;
        p.round = (r.flags & kRowRound) != 0;
        p.untexturedOnly = (r.flags & kRowUntexturedOnly) != 0;
        p.roll = r.roll;
        p.role = r.role;
        parts.push_back(p);
    }
}

// Centres shrink or grow about the model origin, keeping the layout's proportions. A first at or
// past the end changes nothing.
void scaleParts(std::vector<Part>& parts, size_t first, float k)
{
    for (size_t i = first; i < parts.size(); ++i) {
        parts[i].center *= k;
        parts[i].size *= k;
    }
}

} // namespace tevak2::mobshape
