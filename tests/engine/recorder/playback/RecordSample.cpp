// Writes a 2-second recording (360x640 moving picture, stereo tone) to the
// path given, for the playback check in real clients (chromium_playback.sh).

#include <iostream>

#include "engine/recorder/RecorderError.h"
#include "tests/engine/recorder/RecordingHarness.h"

int main(int argc, char** argv) {
    using namespace pulsereel;
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.mp4\n";
        return 2;
    }
    RecorderSettings settings;
    settings.width = 360;
    settings.height = 640;
    settings.outputPath = argv[1];
    try {
        const test::RecordingOutcome outcome = test::Record(settings, 60, test::FillGradient, test::FillTone);
        if (!outcome.completedPath) {
            std::cerr << "recording failed: " << outcome.error.value_or("no report") << "\n";
            return 1;
        }
    } catch (const RecorderError& error) {
        std::cerr << "recording refused: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
