/*
 * Acts on a studio by putting SDL events in the queue and then turning the studio's loop so that
 * it handles them. Waiting goes through two polling loops, one bounded by turns and one by wall
 * time. Clicks look up a control by name or path, map its place to a window point and press there.
 * The two longer journeys chain these steps and return false at the first one that does not come
 * about. Push only queues an event, so a caller must turn the loop afterwards for it to take
 * effect.
 */
#include "tests/app/studio/StudioDriver.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/render/PngFile.h"
#include "module/editor/AudioHelperMain.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/ToneFile.h"
#include "tests/support/WindowClicks.h"

namespace pulsereel::test {

StudioOptions WriteStudioMaterial(const TempDir& folder) {
    const auto photo = EncodeJpeg(QuadrantPicture(600, 800, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
    folder.Write("pictures/photo.jpg", std::string_view(reinterpret_cast<const char*>(photo.data()), photo.size()));
    KickPattern kicks;
    kicks.seconds = kStudioSongSeconds;
    // The rate comes from the format the file is written in below, so the samples and the header
    // agree and the song really lasts its two seconds.
    kicks.sampleRate = kWav.sampleRate;
    const auto song = MakeKickSong(kicks);
    std::filesystem::create_directories(folder / "music");
    std::filesystem::create_directories(folder / "videos");
    WriteSongFile(folder / "music" / "kicks.wav", kWav, song->data(), song->channels());
    StudioOptions options;
    options.picturesFolder = folder / "pictures";
    options.musicFolder = folder / "music";
    return options;
}

// The condition is checked before each turn and once more after the last, so one that already
// holds costs no turn. With three turns there are up to four checks. A studio whose loop has ended
// gives false at once.
bool StudioDriver::StepUntil(const std::function<bool()>& done, int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        if (done()) return true;
        if (!studio_.Step()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The steady clock keeps the bound right if the system time changes. The deadline is only looked
// at between turns, so one long turn can run past it.
bool StudioDriver::StepFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        if (!studio_.Step()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The condition is never met, so all the turns are taken unless the studio's loop ends first. The
// result is dropped, so check the studio itself where that matters.
void StudioDriver::Steps(int turns) {
    StepUntil([] { return false; }, turns);
}

bool StudioDriver::OnHostScreen(std::string_view title) const {
    const HostScreen* top = studio_.screens().top();
    return top != nullptr && top->title() == title;
}

void StudioDriver::Push(SDL_Event event) { SDL_PushEvent(&event); }

// SDL copies each event as it is pushed, so the temporary list may go away. The turns after it let
// the click take effect before the caller looks at the result.
void StudioDriver::PressAt(int x, int y) {
    for (SDL_Event& event : LeftClickAt(x, y)) SDL_PushEvent(&event);
    Steps(2);
}

// The name is found in the canvas's pixels, which need not match the window's points, so the place
// is converted before the press. When the name is not shown, no event is pushed and no turn is
// taken.
bool StudioDriver::ClickHost(const std::string& name) {
    const auto pixel = studio_.screens().canvas().PixelOf(name);
    if (!pixel) return false;
    const auto [x, y] = studio_.window().WindowPointOf(static_cast<int>(pixel->x), static_cast<int>(pixel->y));
    PressAt(x, y);
    return true;
}

bool StudioDriver::ClickModule(const std::string& path) {
    const PixelRect rect = ScreenProbe::ScreenRectOf(path);
    if (rect.empty()) return false;
    // The middle of the control is pressed: edges at 100 and 140 give 120. On a slider that means
    // the middle of its track.
    const auto [x, y] = studio_.window().WindowPointOf((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2);
    PressAt(x, y);
    return true;
}

void StudioDriver::Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copying one byte less than the buffer keeps the final zero from the cleared event. SDL2's
    // buffer has 32 bytes, so at most 31 bytes of UTF-8 fit in one call and longer text must be
    // split by the caller.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
    Steps(2);
}

PixelBuffer StudioDriver::Shot(const std::string& name) {
    PixelBuffer picture = studio_.window().Capture();
    if (const char* shots = std::getenv("PULSEREEL_SCREENSHOTS"); shots != nullptr && *shots != '\0')
        SavePng(picture, std::string(shots) + "/studio_" + name + ".png");
    return picture;
}

bool StudioDriver::ToEditorWithPhotoAndSong(const TempDir& folder) {
    // Wall-time bounds: the splash and the ads wait on the wall clock in a realtime engine.
    if (!StepFor([&] { return OnHostScreen("Home"); }, 30) || !ClickHost("One photo")) return false;
    Steps(40);  // the thumbnail is decoded off the window's thread
    if (!ClickHost("photo.jpg") || !ClickHost("Choose a song")) return false;
    // The song lasts two seconds, so "0:02" appears once its length has been read.
    if (!StepUntil([&] { return studio_.screens().canvas().Shows("0:02"); }, 200) || !ClickHost("kicks.wav")) return false;
    if (!ClickHost("Make the video")) return false;
    // A reference to the static pointer, not a copy of it, so the wait below sees the controller
    // once the editor has set it.
    ExportController*& state = ExportController::instance;
    // The null check has to come before the path is read. The wait ends only when the host's
    // screens are gone, the chosen song has reached the editor and it is being heard.
    return StepFor([&] { return !studio_.screens().covering() && state != nullptr &&
                                state->audioPath == (folder / "music" / "kicks.wav").string() &&
                                AudioHelperMain::instance->audioSourceAndroid->isPlaying(); },
                   30);
}

bool StudioDriver::ExportAt360() {
    const std::string exportButton = "EditorCanvas/PreviewPanel/BottomBar/ExportButton";
    const std::string quality = "EditorCanvas/VideoQuality/Res360";
    // With another panel open the export button is off the screen, and Escape, the back key, is
    // sent to return to the preview.
    if (!ScreenProbe::OnScreen(exportButton)) {
        SDL_Event back{};
        back.type = SDL_KEYDOWN;
        back.key.keysym.sym = SDLK_ESCAPE;
        Push(back);
    }
    // Panels slide in and out over a few tenths of a second of either clock.
    if (!StepFor([&] { return ScreenProbe::OnScreen(exportButton); }, 5) || !ClickModule(exportButton)) return false;
    if (!StepFor([&] { return ScreenProbe::OnScreen(quality); }, 5)) return false;
    Steps(12);  // the sheet comes to rest under the finger
    if (!ClickModule(quality)) return false;
    const auto exporting = [] { return Engine::Current().scenes().ActiveScene().name() == kExportScene; };
    // The export scene must be seen first and the finished file after it, each with its own limit
    // in wall time.
    return StepFor(exporting, 30) && StepFor([&] { return studio_.handOver().has_value(); }, 60);
}

}  // namespace pulsereel::test
