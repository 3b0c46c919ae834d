#pragma once
// The text the user typed in the host's text input: kept in the export state
// and the persistent store, and written into the text groups of the template
// shown in the preview.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class Text;

class EditTextHelper final : public Behaviour {
public:
    static inline EditTextHelper* instance = nullptr;

    Handle<Text> txt;  ///< shows the last text received

    /// The host's text, taken whole as the one text of the composition.
    void EditText(const std::string& json);
    /// Text i into every text element of group i of the template shown; groups
    /// without a text keep theirs.
    void LoadText(const std::vector<std::string>& lstOfTxt);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<EditTextHelper>& f);
    static void DescribeMessages(MessageList<EditTextHelper>& m);
};

}  // namespace pulsereel
