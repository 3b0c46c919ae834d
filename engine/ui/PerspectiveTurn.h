#pragma once
// Turns an image about its vertical centre line in depth, as a card seen by a
// viewer in front of it: the near edge grows, the far edge shrinks and the
// picture is foreshortened across, darkening as it turns from the viewer.
// The renderer draws affine quads only, so a turned image is drawn as narrow
// upright strips, each mapped exactly at its centre column; they are many
// enough that the slanted top and bottom edges step by at most a unit.
// The image is first cut to its mask, so the card is the part that shows.
// A face turned 90 degrees or more is not drawn (the card's back is blank).
// A filled or gradient image is drawn unturned.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/DrawList.h"

namespace pulsereel {

class PerspectiveTurn : public Behaviour {
public:
    float angle = 0.0f;     ///< degrees about the vertical centre line, positive takes the right edge away; default 0
    float distance = 2.5f;  ///< the viewer's distance, in widths of the shown card; default 2.5
    float shading = 0.5f;   ///< 0 none .. 1 black when edge-on; default 0.5

    /// Adds `quad` to the list turned, or as it is when nothing turns it.
    void AddTurned(DrawList& list, QuadItem quad) const;

    static void Describe(FieldList<PerspectiveTurn>& f);
};

}  // namespace pulsereel
