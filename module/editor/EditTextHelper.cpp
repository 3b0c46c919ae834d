/*
 * Carries a text from the host's message to the store, the export state and the shown template, in
 * that order. The text is used whole, with no parsing, whatever the parameter's name suggests.
 * LoadText can also be called alone with several texts.
 */
#include "module/editor/EditTextHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/SettingController.h"
#include "module/effects/ParticleData.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void EditTextHelper::Awake() { instance = this; }

void EditTextHelper::OnDestroy() {
    // Leaves the pointer alone if another instance has taken it over.
    if (instance == this) instance = nullptr;
}

void EditTextHelper::EditText(const std::string& json) {
    if (txt) txt->text = json;
    // An empty text still reaches the template, but the store keeps the last text that was not
    // empty.
    if (!json.empty()) StoreRuntime::Current().SetString(kLastEditedTextKey, json);
    TextData texts;
    texts.data.push_back(json);
    ExportController& state = Required(ExportController::instance);
    state._myTextData = std::move(texts);
    LoadText(state._myTextData.data);
}

void EditTextHelper::LoadText(const std::vector<std::string>& lstOfTxt) {
    SettingController& editor = Required(SettingController::instance);
    // An empty list skips the template lookup, so no template need be selected.
    if (!lstOfTxt.empty()) {
        const ParticleData& registry = Required(Required(editor.selectedParticleTemplate).GetComponent<ParticleData>());
        // With three groups and one text, just group 0 is written.
        const std::size_t groups = std::min(registry._Texts.size(), lstOfTxt.size());
        for (std::size_t group = 0; group < groups; ++group)
            for (const Handle<Text>& text : registry._Texts[group]._Text)
                if (text) text->text = lstOfTxt[group];
        for (std::size_t group = 0; group < groups; ++group)
            for (const Handle<RichText>& text : registry._Texts[group]._RichText)
                if (text) text->text = lstOfTxt[group];
    }
    // Reached for an empty list too, so the preview resumes either way.
    if (editor.isPlaying) {
        Time::SetTimeScale(1);
        Required(Required(AudioHelperMain::instance).audioSourceAndroid).Play();
    }
}

void EditTextHelper::Describe(FieldList<EditTextHelper>& f) { f.Field("txt", &EditTextHelper::txt); }

void EditTextHelper::DescribeMessages(MessageList<EditTextHelper>& m) {
    m.Receive(std::string(host::editor::kEditText), &EditTextHelper::EditText);
}

}  // namespace pulsereel
