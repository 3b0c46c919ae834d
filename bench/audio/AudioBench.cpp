// Decoding speed of a 3-minute song, and the per-frame cost of the mix and the spectrum,
// with the number of heap allocations per frame (must be 0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "bench/support/CountingAllocator.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/ToneFile.h"

namespace pulsereel {
namespace {

namespace fs = std::filesystem;
// Used both as the length of the generated files and as the numerator of x_realtime, so the two
// stay in step.
constexpr double kSongSeconds = 180.0;

// One generated song per format, kept for the whole run.
const fs::path& Song(const test::ToneFileKind& kind) {
    // The process id keeps two runs at the same time from sharing a directory, or from deleting
    // each other's songs on exit.
    static const fs::path dir = fs::temp_directory_path() / ("pulsereel-audio-bench-" + std::to_string(::getpid()));
    static std::array<fs::path, 6> paths;
    // Declared after `dir`, so it is destroyed first and the path is still valid when the
    // directory is removed.
    static const struct Cleanup {
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup;
    const test::ToneFileKind* kinds[] = {&test::kMp3, &test::kM4a, &test::kOggVorbis, &test::kOpus, &test::kFlac, &test::kWav};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Kinds are matched by address, not by content: the argument must be one of the objects
        // listed above, and a copy would reach the abort.
        if (kinds[i] != &kind) continue;
        // A song is written on first request only, so a run filtered to one format does not pay
        // for the others.
        if (paths[i].empty()) {
            fs::create_directories(dir);
            paths[i] = dir / (std::string("song") + kind.extension);
            test::WriteToneFile(paths[i], kind, kSongSeconds, 2, 440.0, true);
        }
        return paths[i];
    }
    std::abort();
}

void DecodeSong(benchmark::State& state, const test::ToneFileKind* kind) {
    // Fetched before the loop, which keeps the writing of the file out of the measured time.
    const fs::path& path = Song(*kind);
    for (auto _ : state) {
        AudioDecodeResult result = DecodeAudioFile(path, AudioFormat{});
        if (!result.clip) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    // Seconds of song per second of decoding.
    state.counters["x_realtime"] = benchmark::Counter(kSongSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(DecodeSong, mp3, &test::kMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeSong, m4a, &test::kM4a)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeSong, ogg_vorbis, &test::kOggVorbis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeSong, opus, &test::kOpus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeSong, flac, &test::kFlac)->Unit(benchmark::kMillisecond)->UseRealTime();

AudioClipPtr LoopedSong() {
    // Decoded once and shared by the benchmarks below, which all ask for it during setup, outside
    // their timed loops.
    static const AudioClipPtr clip = [] {
        AudioDecodeResult result = DecodeAudioFile(Song(test::kOggVorbis), AudioFormat{});
        if (!result.clip) std::abort();
        return result.clip;
    }();
    return clip;
}

void ReportAllocations(benchmark::State& state, long before) {
    // Divides the allocations since `before` by the iterations. `before` must be read after setup,
    // right ahead of the loop, or setup would be counted as frames.
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// What the engine does once per frame: mix 1/30 s of a playing song through the music
// group with the recorder tap on, then sample the spectrum.
void FrameOfAudio(benchmark::State& state) {
    AudioSystem audio;
    AudioMixerPtr mixer = MakeMusicMixer();
    SoundSource& song = audio.CreateSource();
    song.SetClip(LoopedSong());
    song.outputAudioMixerGroup = mixer->FindGroup("Music");
    // Without looping, the song would run out after 180 * 30 = 5400 iterations and later ones
    // would no longer mix it.
    song.loop = true;
    song.Play();
    audio.SetTapSource(&song);
    std::array<float, AudioSystem::kSpectrumBins> bins{};
    std::vector<float> recorded;
    // Room for 48000 / 30 * 2 = 3200 floats, set aside before counting starts; clear() in the loop
    // keeps that capacity, so appending up to that many samples allocates nothing.
    recorded.reserve(48000 / 30 * 2);
    std::int64_t frame = 0;
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        // AdvanceTo takes a position on the clock, not a step: 1/30 s on the first pass, 2/30 s on
        // the second, so each pass mixes one frame.
        audio.AdvanceTo(static_cast<double>(++frame) / 30.0);
        recorded.clear();
        audio.TakeTapped(recorded);
        audio.GetSpectrumData(bins);
        benchmark::DoNotOptimize(bins.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(FrameOfAudio);

void SpectrumOnly(benchmark::State& state) {
    AudioSystem audio;
    SoundSource& song = audio.CreateSource();
    song.SetClip(LoopedSong());
    song.Play();
    // Moves the song one second in before the loop and leaves the clock there, so each pass
    // analyses the same moment and mixing is not timed.
    audio.AdvanceTo(1.0);
    std::array<float, AudioSystem::kSpectrumBins> bins{};
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        audio.GetSpectrumData(bins);
        benchmark::DoNotOptimize(bins.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(SpectrumOnly);

// What the sampler does each frame: the loudest of the windows heard in the last frame.
void LoudestSpectrumOfAFrame(benchmark::State& state) {
    AudioSystem audio;
    SoundSource& song = audio.CreateSource();
    song.SetClip(LoopedSong());
    song.Play();
    std::array<float, AudioSystem::kSpectrumBins> bins{};
    std::int64_t frame = 0, heard = 0;
    audio.AdvanceTo(0);
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        // Pausing takes the mixing out of the time only. The allocation count keeps running, so
        // allocs_per_frame includes what AdvanceTo allocates.
        state.PauseTiming();
        audio.AdvanceTo(static_cast<double>(++frame) / 30.0);
        state.ResumeTiming();
        // The returned position goes into the next call, so each pass looks only at what was heard
        // since the one before.
        heard = audio.GetLoudestSpectrumSince(heard, bins);
        benchmark::DoNotOptimize(bins.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(LoudestSpectrumOfAFrame);

}  // namespace
}  // namespace pulsereel
