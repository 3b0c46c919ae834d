/*
 * Holds the manual page as one constant text, which a caller gets as a view and prints as it
 * stands. Nothing in it is computed from the parser's tables or constants, so a change to an
 * option, a default or an exit code has to be written here by hand as well. ReadMakeArguments is
 * the counterpart to compare it with: it decides which spellings are taken, which values are
 * refused and which options exclude each other.
 */
#include "app/cli/MakeOptions.h"

namespace pulsereel {

// The view points into a string literal, which lives as long as the program, so callers may keep
// it and have nothing to free. Each call gives the same text, with no allocation and no way to
// fail.
std::string_view MakeHelpText() {
    // In a raw literal, line breaks, quotes and backslashes reach the reader exactly as typed: the
    // backslash that continues the second example is printed, not taken as an escape. NAME follows
    // the opening bracket directly so that the page does not begin with a blank line, and the last
    // line break leaves the shell prompt on a line of its own. A closing bracket directly followed
    // by a double quote would end the literal early, so the text must not contain that pair.
    return R"(NAME
    pulsereel - make a music video from photos, a song and a line of text

SYNOPSIS
    pulsereel
    pulsereel make [PHOTO...] [--song FILE] [--text TEXT] [--template ID]
                   [--theme ID | --transition ID] [--quality 360|480|720]
                   [--layer N] [--beat B|auto] [--cuts even|beat] [--speed S]
                   [--out DIR | -o FILE] [--no-watermark] [--seed N]
                   [--progress FILE|-] [--transcript FILE|-] [--dry-run] [-y]
                   [-q | -v | -vv] [--lose-focus-at SECONDS]
    pulsereel run TRANSCRIPT [--window] [--out DIR] [-q | -v | -vv]
    pulsereel --list | --help | --version

DESCRIPTION
    pulsereel make frames the photos with an animated particle template that
    pulses on the beat of the song, adds the text, and records the result as an
    MP4 file (H.264 video at 30 frames per second, AAC sound) as long as the
    song. One photo is shown in a theme frame; several photos play as a
    slideshow with a transition. The export runs offline, as fast as the
    machine allows; the same inputs and options always give the same video.

    A progress bar is drawn on standard error. When the video is complete its
    path is printed on standard output and the exit status is 0.

    make drives the app's own screens as a user would: it starts the editor
    with the photos and the song, taps the template, theme, transition and
    layer buttons, answers the text input, moves the sliders and taps export.
    What it does is a transcript (--transcript) that pulsereel run plays
    again, giving the same video; pulsereel studio --record FILE writes one
    of what a user does in the studio. run --window plays it in the
    studio's window and leaves the window open on the finished video.

    Run without arguments, pulsereel makes a demo video from built-in material
    (the built-in song, generated sample photos, a free template and theme) in
    the current folder. It never asks questions.

OPTIONS
    PHOTO...
        JPEG, PNG, WebP or HEIC photos, in the order they are shown. A slideshow
        shows the first six; further photos are left out (a notice says so).
        Default: the built-in sample photos.

    --song FILE
        The song (MP3, M4A/AAC, Ogg, WAV, FLAC...). The video lasts as long as
        the song. A song that is cut short, holds corrupt data or lasts more
        than 25 minutes is refused. Default: the built-in song.

    --text TEXT
        The line of text written into the template. Default: the template's own
        placeholder text.

    --template ID
        Id of a built-in particle template (--list names them). Default: 18.

    --theme ID
        Id of the built-in theme framing a single photo (theme ids are above
        50; --list names them). Default: chosen by the seeded generator among the first themes,
        as the app itself chooses.

    --transition ID
        Id of the built-in slideshow transition (--list names them); makes a slideshow
        even of one photo. Default: the first transition, as the app itself
        chooses. Cannot be given with --theme.

    --quality 360|480|720
        Video width in pixels: 360x640, 480x854 or 720x1280. Default: 720.

    --layer N
        The overlay layer over the video, as the editor's layer button cycles
        through them: 0 (the default) is none; the built-in set has the
        layers 1 to 3.

    --beat B|auto
        Beat sensitivity: the level the low band must cross for a beat, as the
        editor's beat slider sets it. Default: 14, the slider's start value.
        auto: analyse the song and pulse on the strongest rises of its low band,
        one for each beat of its tempo, as the editor's "auto" button does.

    --cuts even|beat
        When a slideshow changes photos. even (the default): evenly over the
        song. beat: each change moves to the nearest beat of the song within a
        quarter of the time between changes.

    --speed S
        Particle simulation speed on a beat, as the editor's simulation slider
        sets it. Default: 8, the slider's start value.

    --out DIR
        Folder the video is written to; made when missing, and it must be
        writable. Default: the current folder.

    -o FILE
        The video's exact name (ending in .mp4); its folder is made when
        missing. An existing file is kept unless -y is given. Cannot be given
        with --out.

    --no-watermark
        Leave the watermark out of this video, through the app's watermark
        offer: make watches its rewarded video for you.

    --seed N
        Seed of the random generator (0 to 18446744073709551615): the same seed
        picks the same theme or transition and the same particles. Default: 1.

    --progress FILE|-
        Also write machine-readable progress to FILE, or to standard output
        with -: blocks of key=value lines (frame, fps, out_time_us, out_time,
        total_size, speed), each ended by progress=continue, the last by
        progress=end.

    --transcript FILE|-
        Write what make does to the app (a host transcript, one JSON object a
        line) to FILE, or to standard output with -. pulsereel run FILE makes
        the same video again from it, as long as the photos and the song
        stay where they are.

    --dry-run
        Check the inputs and choices and make no video (with --transcript -,
        print the transcript).

    -y, --overwrite
        With -o, replace a file of that name. Otherwise output names carry the
        local time to a tenth of a microsecond, so a new video never takes the
        name of an existing one.

    -q, --quiet
        Print nothing on standard error but errors: no progress bar.

    -v, --verbose
        Also print the module's log lines on standard error, except those it
        writes again frame after frame.

    -vv
        The module's log lines, every frame's included.

    --lose-focus-at SECONDS
        Testing aid: the desktop host takes the audio focus away SECONDS into
        the recording, as a phone call would. The export is abandoned, no file
        is left, and the exit status is 1.

    --list
        Print the built-in templates, themes and transitions with their ids
        and whether they are free or locked, and make no video (also
        pulsereel --list). The app offers a locked one after a rewarded
        video; make watches the simulated network's video for you (and says
        so) and the unlock is kept, as the app keeps it. --no-watermark goes
        through the app's watermark offer the same way.

    -h, --help
        Print this page.

    --version
        Print the program's name and version.

EXIT STATUS
    0   the video was written; its path is on standard output
    1   an input cannot be used (a missing or unreadable photo or song, an
        unknown template, theme or transition, an unwritable folder, a HOME
        that does not exist) or the export failed (a full disk, say); nothing
        is left under the output name
    2   the command line is wrong (unknown option, missing or malformed value)
    130 interrupted by Ctrl-C (SIGINT); 143 by SIGTERM

    An interrupt (Ctrl-C, SIGTERM) while the song is being recorded abandons
    the export: nothing is left and the exit status is 130 or 143. Once the song has
    been recorded, the file is completed and kept, and reported as above.

EXAMPLES
    pulsereel make beach.jpg --song summer.mp3 --text "Summer 2026"
    pulsereel make a.jpg b.jpg c.jpg --transition 2 --quality 480 \
        --out ~/Videos --seed 7
    pulsereel make photo.png --progress progress.txt -q
    pulsereel make photo.png --song song.mp3 --dry-run --transcript - > video.jsonl
    pulsereel run video.jsonl --out ~/Videos
)";
}

}  // namespace pulsereel
