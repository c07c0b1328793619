// Encode and decode of a 3-second 16 kHz voice-like clip: our IMA ADPCM codec beside libsndfile's
// IMA ADPCM WAV codec working on a memory buffer. Compare the per_sample counters; the *VsSndfile
// benchmarks run both codecs in one loop and print `vs_sndfile`, our time over libsndfile's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "animals/ima_adpcm.h"

#ifdef FARM_HAVE_SNDFILE
#include <sndfile.h>
#endif

namespace {

constexpr int SampleRate = 16000;
// 48,000 samples, the unit in which Report counts one iteration.
constexpr int ClipSamples = 3 * SampleRate;
// Encoder and decoder must be given the same block size, or the decoder would look for block
// headers in the wrong places.
constexpr int BlockSize = 256;

// A voiced tone with vibrato and falling harmonics, opened and closed in syllables, plus breath
// noise: enough movement that the step index wanders over most of its range.
const std::vector<int16_t>& VoiceClip() {
    // Made on the first call and then shared by reference; the fixed seed keeps the input the same
    // from run to run.
    static const std::vector<int16_t> clip = [] {
        std::vector<int16_t> v(ClipSamples);
        std::mt19937 rng(42);
        std::normal_distribution<double> noise(0.0, 600.0);
        double phase = 0;
        for (int i = 0; i < ClipSamples; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // The pitch swings between 115 and 165 Hz five times a second.
            const double f0 = 140 + 25 * std::sin(2 * std::numbers::pi * 5 * t);
            // The phase is summed step by step because the pitch changes; computing it as f0 * t
            // would bend the pitch further and further as t grows. At 140 Hz one step is about
            // 0.055 radians.
            phase += 2 * std::numbers::pi * f0 / SampleRate;
            double x = 0;
            // Harmonic h has strength 1/h. The highest reaches 8 * 165 = 1320 Hz, well under the
            // 8000 Hz that this sample rate can carry.
            for (int h = 1; h <= 8; ++h) x += std::sin(h * phase) / h;
            const double syllable = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 3.5 * t);
            const double s = 9000 * syllable * x + noise(rng);
            // The tone stays below 9000 * 2.72, about 24,500, but the noise has no upper bound,
            // and casting a double outside the int16_t range is undefined, so the value is clamped
            // first.
            v[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(s, -32768.0, 32767.0));
        }
        return v;
    }();
    return clip;
}

// Called after the loop, when iterations() is final. The rate is samples per second and kInvert
// turns it into seconds per sample: 100 iterations are 4,800,000 samples, and 0.048 s for them
// gives 10 ns.
void Report(benchmark::State& state) {
    const auto samples = static_cast<double>(state.iterations()) * ClipSamples;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    // Time per sample, printed like "7.4ns".
    state.counters["per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FarmEncode(benchmark::State& state) {
    const std::vector<int16_t>& clip = VoiceClip();
    for (auto _ : state) {
        // The result is a new vector in each iteration, so its allocation and release are part of
        // the measured time.
        std::vector<uint8_t> data = farm::ImaAdpcm::EncodeMono(clip, BlockSize);
        benchmark::DoNotOptimize(data.data());
    }
    Report(state);
}
BENCHMARK(BM_FarmEncode);

void BM_FarmDecode(benchmark::State& state) {
    // Encoded before the loop, so that only decoding is timed.
    const std::vector<uint8_t> data = farm::ImaAdpcm::EncodeMono(VoiceClip(), BlockSize);
    for (auto _ : state) {
        std::vector<int16_t> out = farm::ImaAdpcm::DecodeMono(data, ClipSamples, BlockSize);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_FarmDecode);

#ifdef FARM_HAVE_SNDFILE

// A growable file in memory behind libsndfile's virtual I/O.
struct MemoryFile {
    // May be longer than the file: BM_SndfileEncode resets `length` but keeps this buffer. Reads
    // and seeks therefore go by `length`, not by bytes.size().
    std::vector<unsigned char> bytes;
    sf_count_t pos = 0;
    // `bytes` stays empty while `length` grows, so a file written this way must not be read back.
    bool discardWrites = false;  // count written bytes only (endless streams)
    sf_count_t length = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<MemoryFile*>(user)->length;
}
// Any whence other than SEEK_SET and SEEK_CUR counts from the end: with length 100, an offset of
// -10 lands on 90. A target before the start becomes 0, while one past the end is kept.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->length;
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Cut to what is left: at position 90 of 100, a request for 20 gives 10. Past the end the
    // difference is negative and becomes 0, which the caller sees as end of file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->length - f->pos));
    std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (!f->discardWrites) {
        // Grows only when the write passes the end of the buffer, so rewriting the header at the
        // front leaves the audio behind it alone.
        if (f->bytes.size() < static_cast<size_t>(f->pos + count)) {
            f->bytes.resize(static_cast<size_t>(f->pos + count));
        }
        std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
    }
    f->pos += count;
    // The larger value is kept because a header rewritten at position 0 leaves `pos` far before
    // the end of the file.
    f->length = std::max(f->length, f->pos);
    return count;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

SF_VIRTUAL_IO MemoryIo() {
    // The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
    return {MemLength, MemSeek, MemRead, MemWrite, MemTell};
}

// Returns null on failure. libsndfile copies the callback table, so `io` may be a local, but it
// keeps the address of `file`, which must stay in place until sf_close.
SNDFILE* OpenForWrite(MemoryFile& file) {
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    return sf_open_virtual(&io, SFM_WRITE, &info, &file);
}

SNDFILE* OpenForRead(MemoryFile& file) {
    SF_VIRTUAL_IO io = MemoryIo();
    // Left zeroed for reading: libsndfile fills it in from the WAV header.
    SF_INFO info{};
    // Writing leaves the position elsewhere, and the header has to be read from byte 0.
    file.pos = 0;
    return sf_open_virtual(&io, SFM_READ, &info, &file);
}

MemoryFile EncodedWav() {
    MemoryFile file;
    SNDFILE* sf = OpenForWrite(file);
    sf_write_short(sf, VoiceClip().data(), ClipSamples);
    // Closing completes the last block and the header, so it must come before the file is
    // returned; after it no stream refers to the local.
    sf_close(sf);
    return file;
}

// A whole clip per iteration: open, encode, close (writes the header), as one call of ours does.
void BM_SndfileEncode(benchmark::State& state) {
    MemoryFile file;
    // At four bits a sample the clip takes about 24,000 bytes plus headers, so the buffer is not
    // reallocated inside the loop.
    file.bytes.reserve(64 * 1024);
    for (auto _ : state) {
        // Starts an empty file over the old bytes, keeping their memory.
        file.pos = file.length = 0;
        SNDFILE* sf = OpenForWrite(file);
        if (!sf) {
            // There is no stream to ask after a failed open; a null handle gives the error of that
            // open.
            state.SkipWithError(sf_strerror(nullptr));
            return;
        }
        sf_write_short(sf, VoiceClip().data(), ClipSamples);
        sf_close(sf);
        benchmark::DoNotOptimize(file.bytes.data());
    }
    Report(state);
}
BENCHMARK(BM_SndfileEncode);

// The codec alone: one open stream, clip after clip into a sink.
void BM_SndfileEncodeStream(benchmark::State& state) {
    MemoryFile file;
    file.discardWrites = true;
    SNDFILE* sf = OpenForWrite(file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sf_write_short(sf, VoiceClip().data(), ClipSamples));
    }
    sf_close(sf);
    Report(state);
}
BENCHMARK(BM_SndfileEncodeStream);

void BM_SndfileDecode(benchmark::State& state) {
    MemoryFile file = EncodedWav();
    // One output buffer serves all iterations, whereas BM_FarmDecode gets a new vector each time.
    std::vector<short> out(ClipSamples);
    for (auto _ : state) {
        SNDFILE* sf = OpenForRead(file);
        if (!sf) {
            state.SkipWithError(sf_strerror(nullptr));
            return;
        }
        benchmark::DoNotOptimize(sf_read_short(sf, out.data(), ClipSamples));
        sf_close(sf);
    }
    Report(state);
}
BENCHMARK(BM_SndfileDecode);

// The codec alone: one open file, rewound before every read.
void BM_SndfileDecodeStream(benchmark::State& state) {
    MemoryFile file = EncodedWav();
    std::vector<short> out(ClipSamples);
    SNDFILE* sf = OpenForRead(file);
    for (auto _ : state) {
        // A full read ends at the last sample; without the rewind the next read would return 0
        // samples and time nothing.
        sf_seek(sf, 0, SEEK_SET);
        benchmark::DoNotOptimize(sf_read_short(sf, out.data(), ClipSamples));
    }
    sf_close(sf);
    Report(state);
}
BENCHMARK(BM_SndfileDecodeStream);

using Clock = std::chrono::steady_clock;

// Below 1 our codec is faster: 30 ms against 40 ms gives 0.75. The per_sample printed beside it
// covers both codecs together, since both run in the timed loop.
void ReportRatio(benchmark::State& state, Clock::duration ours, Clock::duration theirs) {
    Report(state);
    if (theirs.count() > 0)
        state.counters["vs_sndfile"] =
            static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
}

// Clip after clip through both codecs alone (libsndfile on one open stream), alternating in one
// loop so that both meet the same load on the machine.
void BM_EncodeVsSndfile(benchmark::State& state) {
    const std::vector<int16_t>& clip = VoiceClip();
    MemoryFile file;
    file.discardWrites = true;
    SNDFILE* sf = OpenForWrite(file);
    if (!sf) {
        state.SkipWithError(sf_strerror(nullptr));
        return;
    }
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<uint8_t> data = farm::ImaAdpcm::EncodeMono(clip, BlockSize);
        benchmark::DoNotOptimize(data.data());
        // One reading ends our time and starts libsndfile's, so no work falls between the two.
        // `data` is freed after `end` and counts for neither.
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(sf_write_short(sf, clip.data(), ClipSamples));
        const auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
    }
    sf_close(sf);
    ReportRatio(state, ours, theirs);
}
BENCHMARK(BM_EncodeVsSndfile);

void BM_DecodeVsSndfile(benchmark::State& state) {
    const std::vector<uint8_t> data = farm::ImaAdpcm::EncodeMono(VoiceClip(), BlockSize);
    MemoryFile file = EncodedWav();
    std::vector<short> out(ClipSamples);
    SNDFILE* sf = OpenForRead(file);
    if (!sf) {
        state.SkipWithError(sf_strerror(nullptr));
        return;
    }
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<int16_t> samples = farm::ImaAdpcm::DecodeMono(data, ClipSamples, BlockSize);
        benchmark::DoNotOptimize(samples.data());
        const auto middle = Clock::now();
        // The rewind counts towards libsndfile's time, as each pass needs it.
        sf_seek(sf, 0, SEEK_SET);
        benchmark::DoNotOptimize(sf_read_short(sf, out.data(), ClipSamples));
        const auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
    }
    sf_close(sf);
    ReportRatio(state, ours, theirs);
}
BENCHMARK(BM_DecodeVsSndfile);

#endif

}  // namespace

// Without FARM_HAVE_SNDFILE only BM_FarmEncode and BM_FarmDecode are registered.
BENCHMARK_MAIN();
