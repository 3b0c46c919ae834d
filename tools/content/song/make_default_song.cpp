// pulsereel-make-song: renders the default song and writes it, AAC in an M4A
// file, beside a list of its kick onsets (one time in seconds a line) that the
// beat calibration and the tests compare beats with.
//
//   pulsereel-make-song content/audio

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/av/AvPointers.h"
#include "engine/recorder/AudioEncoder.h"
#include "engine/recorder/Mp4Muxer.h"
#include "engine/recorder/OutputFile.h"
#include "engine/recorder/RecorderError.h"
#include "tools/content/song/DefaultSong.h"

namespace {

using namespace pulsereel;

// Encodes the whole mix in one go: the encoder hands its packets to the sink, which passes them to
// the muxer, which writes to a temporary path until Commit.
void WriteM4a(const song::StereoBuffer& mix, const std::filesystem::path& path) {
    RecorderSettings settings;
    settings.audioSampleRate = mix.sampleRate;
    settings.audioChannels = 2;
    // Left and right alternate, so frame 3 sits at indices 6 and 7.
    std::vector<float> interleaved(mix.Frames() * 2);
    for (std::size_t i = 0; i < mix.Frames(); ++i) {
        interleaved[2 * i] = static_cast<float>(mix.left[i]);
        interleaved[2 * i + 1] = static_cast<float>(mix.right[i]);
    }
    OutputFile file(path);
    AudioEncoder encoder(settings);
    Mp4Muxer muxer(file.TemporaryPath());
    const int stream = muxer.AddStream(encoder.Context(), AVRational{0, 1});
    // The stream has to be added before this, since an MP4 header describes its streams.
    muxer.Start();
    const AVRational timeBase = encoder.Context().time_base;
    const PacketSink sink = [&](AVPacket& packet) { muxer.Write(packet, stream, timeBase); };
    encoder.Encode(interleaved, 0, sink);
    // Counts frames, not interleaved values. The encoder may still deliver packets through the
    // sink here, so this must come before the muxer finishes.
    encoder.Finish(static_cast<std::int64_t>(mix.Frames()), sink);
    muxer.Finish();
    // Reached only if nothing above threw, so a failed encode never gets committed.
    file.Commit();
}

// Writes to a ".part" file and renames it, so a reader never sees half a list.
bool WriteKicks(const std::vector<double>& kicks, const std::filesystem::path& path) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary);
        out << "# kick onsets of DefaultSong.m4a, seconds from the start\n";
        char line[32];
        for (double kick : kicks) {
            // Six decimals resolve a microsecond, finer than the 20.8 microseconds of a sample at
            // 48000 Hz.
            std::snprintf(line, sizeof line, "%.6f\n", kick);
            out << line;
        }
        // Catches a failed open as well as a failed write, since either leaves the stream in a
        // failed state. The enclosing block then closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing; main's handler catches
    // RecorderError only.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    RouteFfmpegLog();
    const std::filesystem::path folder = argv[1];
    const song::Song song = song::RenderDefaultSong(AudioFormat{}.sampleRate);
    try {
        WriteM4a(song.mix, folder / "DefaultSong.m4a");
    } catch (const RecorderError& error) {
        std::fprintf(stderr, "pulsereel-make-song: %s\n", error.what());
        return 1;
    }
    // The list is written only after the audio succeeded. Exit code 1 means a failed write, 2 a
    // wrong call.
    if (!WriteKicks(song.kicks, folder / "DefaultSong.kicks")) {
        std::fprintf(stderr, "pulsereel-make-song: cannot write %s\n", (folder / "DefaultSong.kicks").c_str());
        return 1;
    }
    std::printf("%s: %.2f s at %d Hz, stereo, %.0f BPM, %zu kicks\n", (folder / "DefaultSong.m4a").c_str(),
                static_cast<double>(song.mix.Frames()) / song.mix.sampleRate, song.mix.sampleRate, song.bpm,
                song.kicks.size());
    return 0;
}
