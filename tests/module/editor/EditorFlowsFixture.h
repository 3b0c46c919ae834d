#pragma once
// A small editor screen built in code: the editor controller with its preview
// layers and panels, the song player with a short kick song, the shared
// preview picture, five themes and two transitions with their lists, two
// template categories (Love: free 1 and 11; Birthday: free 18 and locked 7),
// the photo loader, the text helper, the template loader and the category
// browser. A recording host is attached, so the module's log operation writes
// and the browser waits for the host's start message. Tests drive it by host
// messages and taps and step frames.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/Sprite.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/EditTextHelper.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {

class EditorFlowsTest : public EngineTest {
protected:
    static constexpr int kThemeCount = 5;
    static constexpr float kSongSeconds = 3.0f;

    void SetUp() override;
    void TearDown() override;

    /// Sends a host message to the named object and runs the frame that delivers it.
    void Send(const std::string& object, const std::string& operation, const std::string& argument);
    /// Runs frames until `done` holds (photos and songs load on workers).
    template <class Done>
    bool RunUntil(Done done, double seconds = 10) {
        return RunFramesUntil(engine, done, seconds);
    }
    /// Runs frames until no photo or song is loading any more.
    void Settle();
    /// Taps the centre of `object` on the screen.
    bool Tap(const GameObject& object);

    /// A JPEG of one colour (0xRRGGBB) written into the test folder; returns its path.
    std::string WritePhoto(const std::string& name, std::uint32_t colour, int width = 64, int height = 48);
    /// A song file of kicks, `seconds` long, written as `kind` into the test folder.
    std::string WriteSong(const std::string& name, double seconds, const ToneFileKind& kind);
    /// Spreads the children of `parent` along a row at height `y`, so each can be tapped.
    void Spread(GameObject& parent, float y);

    /// Index in the theme list of the theme shown, -1 for none; themes are told apart
    /// by their background colour.
    int ShownTheme() const;
    /// The template copies under the template layer, by name.
    std::vector<std::string> TemplatesShown() const;
    /// The pictures in the slots of the transition shown.
    std::vector<std::shared_ptr<Sprite>> ShownTransitionPictures() const;
    /// The picture in the first user image of the theme shown.
    std::shared_ptr<Sprite> ShownThemePhoto() const;
    /// The red byte of a picture's centre pixel.
    static int CentreRed(const Sprite& picture);

    TempDir folder;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    ExportController* state = nullptr;
    SettingController* editor = nullptr;
    AudioHelperMain* songs = nullptr;
    ImageLoader* photos = nullptr;
    ThemeManager* themeList = nullptr;
    TransactionManager* transitionList = nullptr;
    LoadTemplate* loader = nullptr;
    EditTextHelper* texts = nullptr;
    CategoryManagement* browser = nullptr;
    AudioClipPtr defaultSong;
    std::vector<ObjectTemplatePtr> themes, transitions;
    std::map<int, ObjectTemplatePtr> templates;  ///< by id

private:
    void BuildEditor(GameObject& canvas);
    void BuildLists(GameObject& canvas);
    void BuildBrowser(GameObject& canvas);
};

}  // namespace pulsereel::test
