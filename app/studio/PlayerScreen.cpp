/*
 * Plays a video by the wall clock: Position() sets the pace, and the picture and the sound are
 * both fitted to it. A Draw first advances the audio system, takes over the decoded sound once it
 * has arrived and stops at the end, then draws the picture, the seek bar and the buttons. Play,
 * Pause and SeekTo move the position by changing from_ and playedAt_, then bring the sound source
 * into line. A worker decodes the sound and hands it over through a shared SoundSlot, so playback
 * starts without waiting for it.
 */
#include "app/studio/PlayerScreen.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "app/studio/HostScreens.h"
#include "app/studio/SongFacts.h"
#include "app/studio/VideoFileReader.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"

namespace pulsereel {
namespace {

using PlayerClock = std::chrono::steady_clock;

/// The video's sound, decoded by a file worker; outlives the screen while the job runs.
struct SoundSlot {
    std::mutex mutex;
    AudioDecodeResult result;
    // Set together with result under the mutex; once it is true the worker does not touch the slot
    // again.
    bool done = false;
};

class PlayerScreen final : public HostScreen {
public:
    PlayerScreen(HostScreens& screens, const std::string& file)
        : HostScreen(screens), file_(file), reader_(file), audio_(AudioSystemConfig{{}, true, 0}), source_(audio_.CreateSource()) {
        const AudioFormat format = audio_.format();
        // The job captures copies and a share of the slot, not this, so it never reaches into a
        // screen that has closed meanwhile.
        screens.workers().Post([slot = slot_, path = file_, format] {
            // Decoded before the lock is taken, so TakeSound does not hold up a frame for the
            // length of the decoding.
            AudioDecodeResult result = DecodeAudioFile(path, format);
            std::lock_guard lock(slot->mutex);
            slot->result = std::move(result);
            slot->done = true;
        });
        openedAt_ = PlayerClock::now();
        Play();
    }

    std::string title() const override { return "Your video"; }

    void Draw(HostCanvas& canvas) override {
        // Audio time runs from the opening of the screen, not from the play position, so it goes
        // on through pauses and seeks.
        audio_.AdvanceTo(std::chrono::duration<double>(PlayerClock::now() - openedAt_).count());
        TakeSound();
        const double position = Position();
        if (playing_ && position >= reader_.duration()) Pause();

        DrawTitleBar(canvas);
        const float controls = 150.0f;
        const Box area{0, kTitleBarHeight, HostCanvas::kUnitsWide, canvas.unitsHigh() - kTitleBarHeight - controls};
        canvas.Fill(area, {0, 0, 0, 1});
        const float y = area.y + area.height + 10;
        const float buttons = y + 44;
        canvas.Button({128, buttons, 104, 40}, "Show file", [this] { ShowInFolder(); }, palette::kPanel);
        canvas.Button({240, buttons, 104, 40}, "Copy path", [this] { CopyPath(); }, palette::kPanel);
        // Once a picture has been shown, a later reader error no longer replaces the player with
        // this message. The file buttons are placed above, so they also work for a video that
        // cannot be played.
        if (!reader_.ok() && !shown_) {
            canvas.Label({16, area.y, area.width - 32, area.height}, "This video cannot be played: " + reader_.error(), 14,
                         palette::kWarning, TextAnchor::MiddleCenter);
            DrawMessage(canvas);
            return;
        }
        if (const Texture* picture = reader_.PictureAt(std::max(0.0, position - SoundLatency()))) {
            shown_ = true;
            canvas.Picture(Fit(area, picture->width(), picture->height()), *picture);
        }

        // Keeps the division for the bar defined when the duration is 0.
        const double duration = std::max(reader_.duration(), 0.001);
        const Box bar{16, y + 6, HostCanvas::kUnitsWide - 32, 8};
        canvas.Fill(bar, palette::kPanel);
        canvas.Fill({bar.x, bar.y, bar.width * static_cast<float>(std::clamp(position / duration, 0.0, 1.0)), bar.height},
                    palette::kAccent);
        // The track reaches 10 units above and below the 8-unit bar, which gives a 28-unit target
        // for the pointer.
        canvas.Track({bar.x, bar.y - 10, bar.width, bar.height + 20}, [this, duration](float across) { SeekTo(across * duration); }, "seek");
        canvas.Label({16, y + 18, 90, 20}, MinutesAndSeconds(position) + " / " + MinutesAndSeconds(reader_.duration()), 12,
                     palette::kDim);
        canvas.Label({110, y + 18, HostCanvas::kUnitsWide - 126, 20}, file_.filename().string(), 11, palette::kDim,
                     TextAnchor::MiddleRight);

        // Pause stores exactly the duration at the end, so this stays true while the video rests
        // there. A 12 s video caught at 12.01 is paused at 12 and offers Replay, which seeks to 0
        // before playing.
        const bool atEnd = position >= reader_.duration();
        canvas.Button({16, buttons, 104, 40}, playing_ ? "Pause" : atEnd ? "Replay" : "Play", [this, atEnd] {
            if (playing_) {
                Pause();
            } else {
                if (atEnd) SeekTo(0);
                Play();
            }
        });
        DrawMessage(canvas);
    }

    void OnBack() override { screens_.Pop(); }

private:
    static Box Fit(const Box& area, int width, int height) {
        // The smaller ratio keeps the whole picture inside the area. A 1080x1920 picture in
        // 360x600 gets min(0.333, 0.3125), so it is 337.5x600 with 11.25 units free on either
        // side.
        const float scale = std::min(area.width / static_cast<float>(width), area.height / static_cast<float>(height));
        const float w = static_cast<float>(width) * scale, h = static_cast<float>(height) * scale;
        return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
    }

    /// The play position: wall time since play was pressed; the sound follows it.
    double Position() const {
        if (!playing_) return from_;
        return from_ + std::chrono::duration<double>(PlayerClock::now() - playedAt_).count();
    }

    /// How much later than mixed the sound is heard: the picture waits for it.
    double SoundLatency() const {
        if (!hasSound_) return 0;
        // Frames mixed but not yet heard, as seconds: 2400 frames at 48000 per second are 0.05 s.
        return static_cast<double>(audio_.mixedFrames() - audio_.heardFrames()) / audio_.outputSampleRate();
    }

    void TakeSound() {
        if (soundTaken_) return;
        std::lock_guard lock(slot_->mutex);
        if (!slot_->done) return;
        // Set before the clip is checked, so a failed decode is reported once and not on every
        // Draw.
        soundTaken_ = true;
        if (!slot_->result.clip) {
            Say("The video's sound cannot be played: " + slot_->result.error);
            return;
        }
        source_.SetClip(slot_->result.clip);
        hasSound_ = true;
        // The video has been running since the screen opened, so the sound joins at the current
        // position: ready after 0.4 s, it starts 0.4 s in.
        SyncSound();
    }

    void SyncSound() {
        if (!hasSound_) return;
        if (playing_) {
            source_.Play();
            source_.SetTime(Position());
        } else {
            source_.Pause();
        }
    }

    void Play() {
        from_ = std::min(from_, reader_.duration());
        playedAt_ = PlayerClock::now();
        playing_ = true;
        SyncSound();
    }

    void Pause() {
        // Must come before playing_ is cleared, because Position() then returns the old from_ and
        // the time played since would be lost.
        from_ = std::min(Position(), reader_.duration());
        playing_ = false;
        SyncSound();
    }

    void SeekTo(double seconds) {
        from_ = std::clamp(seconds, 0.0, reader_.duration());
        // Restarts the elapsed time. Without it, a seek to 30 s after 5 s of play would land at
        // 35.
        playedAt_ = PlayerClock::now();
        if (hasSound_) source_.SetTime(from_);
    }

    void ShowInFolder() {
        if (!screens_.settings().showInFolder) {
            Say(file_.string());
            return;
        }
        screens_.settings().showInFolder(file_);
        Say("Opening the folder of the video");
    }

    void CopyPath() {
        if (screens_.settings().copyText) screens_.settings().copyText(file_.string());
        Say("The video's path is on the clipboard");
    }

    std::filesystem::path file_;
    VideoFileReader reader_;
    AudioSystem audio_;
    // Refers to a source made by audio_, so audio_ has to stay declared before it.
    SoundSource& source_;
    std::shared_ptr<SoundSlot> slot_ = std::make_shared<SoundSlot>();
    PlayerClock::time_point openedAt_;
    PlayerClock::time_point playedAt_;
    // Seconds into the video: the resting position while paused, the position at playedAt_ while
    // playing.
    double from_ = 0;
    bool playing_ = false;
    bool hasSound_ = false;
    bool soundTaken_ = false;
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<HostScreen> MakePlayerScreen(HostScreens& screens, const std::string& file) {
    return std::make_unique<PlayerScreen>(screens, file);
}

}  // namespace pulsereel
