#pragma once
// The watermark of the exported video: on its first frame it shows the copy in
// the corner or along the edge that the template's registry asks for, choosing
// among the edge copies with the engine's seeded generator.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class WatermarkLogo final : public Behaviour {
public:
    static inline WatermarkLogo* instance = nullptr;

    std::vector<Handle<GameObject>> topSide;       ///< copies along the top edge; default none
    std::vector<Handle<GameObject>> bottomSide;    ///< copies along the bottom edge; default none
    std::vector<Handle<GameObject>> allWatermark;  ///< every copy; default none
    Handle<GameObject> topLeft;      ///< default none
    Handle<GameObject> topRight;     ///< default none
    Handle<GameObject> bottomLeft;   ///< default none
    Handle<GameObject> bottomRight;  ///< default none

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<WatermarkLogo>& f);

protected:
    /// Shows the copy for the `_WaterMarkPosition` of the export state's built-in template.
    void Start() override;
};

}  // namespace pulsereel
