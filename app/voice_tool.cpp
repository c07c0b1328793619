/*
 * Runs the voice subcommands: the first word picks a verb, and the words after it go to that
 * verb's function. Each function checks its arguments, then reads and checks its input, and only
 * then writes a file or prints a report. A failure goes through BadUsage or Refused, which print
 * to the error stream and return the exit code, so callers report and leave in one statement.
 */
#include "app/voice_tool.h"

#include <charconv>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <vector>

#include "animals/ima_adpcm.h"
#include "animals/voice_file.h"
#include "engine/wav_file.h"
#include "engine/whole_file.h"

namespace farm {
namespace {

constexpr int ExitOk = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

// Larger blocks gain nothing and only pad the last block; the bound also caps what one block of a
// tiny clip allocates.
constexpr int MaxBlockSize = 65536;
// The largest well-formed voice file (ten minutes at the highest rate, 8-byte blocks) is ~205 MB.
constexpr uint64_t MaxVoiceFileBytes = uint64_t{256} << 20;

constexpr const char* Usage =
    "usage: farmgame voice encode IN.wav OUT.adpcm [--block-size B]\n"
    "       farmgame voice decode IN.adpcm OUT.wav\n"
    "       farmgame voice info FILE\n";

int BadUsage(std::ostream& err, const std::string& problem) {
    err << "voice: " << problem << "\n" << Usage;
    return ExitUsage;
}

int Refused(std::ostream& err, const std::string& verb, const std::string& problem) {
    err << "voice " << verb << ": " << problem << "\n";
    return ExitRefused;
}

// The whole text must be one number: "512" passes, while "512k", "+512", an empty text and a
// number too large for int give nullopt.
std::optional<int> ParseBlockSize(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // Below the codec's minimum is allowed: it is written as given and coded as the default, as
    // the game does with such a setting. Above the maximum would mean absurd padding per block.
    if (value > MaxBlockSize) return std::nullopt;
    return value;
}

// Options may stand before, between or after the two paths, and the last block size given wins.
int Encode(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    int blockSize = ImaAdpcm::DefaultBlockSize;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> value;
        if (a == "--block-size") {
            if (i + 1 >= args.size()) return BadUsage(err, "--block-size needs a value");
            // Steps over the value so that the loop does not take it for a path. Whatever follows
            // the option is its value, even a word starting with '-'.
            value = args[++i];
        } else if (a.rfind("--block-size=", 0) == 0) {
            // 13 is the length of "--block-size=", so "--block-size=512" leaves "512".
            value = a.substr(13);
        } else if (a.size() > 1 && a[0] == '-') {
            return BadUsage(err, "unknown option " + a);
        } else {
            // A lone "-" also lands here and counts as a file name.
            paths.push_back(a);
            continue;
        }
        // Paths have already continued the loop, so value is set here by one of the two spellings.
        const std::optional<int> parsed = ParseBlockSize(*value);
        if (!parsed) {
            return BadUsage(err, "block size must be a whole number up to " +
                                     std::to_string(MaxBlockSize) + ", got '" + *value + "'");
        }
        blockSize = *parsed;
    }
    if (paths.size() != 2) return BadUsage(err, "encode needs IN.wav and OUT.adpcm");

    WavData wav;
    std::string error;
    if (!ReadWavFile(paths[0], wav, error)) return Refused(err, "encode", error);
    // The input checks from here on come before anything is written, so a refused WAV leaves an
    // existing output file as it was.
    if (wav.mono.empty()) return Refused(err, "encode", paths[0] + ": the WAV holds no samples");
    if (wav.sampleRate > MaxVoiceSampleRate) {
        return Refused(
            err, "encode",
            paths[0] + ": sample rate above " + std::to_string(MaxVoiceSampleRate) + " Hz");
    }
    // The cast widens the product to 64 bits before multiplying. With a limit of 600 s, 16000 Hz
    // would admit 9,600,000 samples; the second bound caps the count whatever the rate.
    if (wav.mono.size() > static_cast<uint64_t>(MaxVoiceDurationSeconds) * wav.sampleRate ||
        wav.mono.size() > static_cast<uint64_t>(MaxVoiceSamples)) {
        return Refused(err, "encode",
                       paths[0] + ": longer than " + std::to_string(MaxVoiceDurationSeconds) +
                           " s, too long for a voice file");
    }
    const std::vector<uint8_t> file = BuildVoiceFile(wav.sampleRate, wav.mono, blockSize);
    if (!WriteWholeFileAtomic(paths[1], file, error)) return Refused(err, "encode", error);
    out << "wrote " << paths[1] << ": " << wav.mono.size() << " samples at " << wav.sampleRate
        << " Hz, block size " << blockSize << ", " << file.size() << " bytes\n";
    return ExitOk;
}

// Decode and Info both load through here, so they share one size limit: 256 MiB, or 268,435,456
// bytes.
bool LoadVoiceBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    return ReadWholeFile(path, MaxVoiceFileBytes, bytes, error);
}

int Decode(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return BadUsage(err, "decode needs IN.adpcm and OUT.wav");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LoadVoiceBytes(args[0], bytes, error)) return Refused(err, "decode", error);
    int rate = 0;
    std::vector<int16_t> samples;
    if (!DecodeVoiceFile(bytes, rate, samples, error)) {
        // The decoder is given bytes and no path, so the file's name is added here; the read error
        // above is printed as it comes.
        return Refused(err, "decode", args[0] + ": " + error);
    }
    if (!WriteWav16MonoFile(args[1], rate, samples, error)) return Refused(err, "decode", error);
    out << "wrote " << args[1] << ": " << samples.size() << " samples at " << rate << " Hz\n";
    return ExitOk;
}

// Parses the file's structure without decoding samples or writing a file.
int Info(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return BadUsage(err, "info needs one FILE");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LoadVoiceBytes(args[0], bytes, error)) return Refused(err, "info", error);
    VoiceFileInfo info;
    if (!ParseVoiceFile(bytes, info, error)) return Refused(err, "info", args[0] + ": " + error);
    out << "magic: VADP\n";
    out << "sample rate: " << info.sampleRate << " Hz\n";
    out << "samples: " << info.totalSamples << "\n";
    out << "block size: " << info.blockSize << " bytes";
    // The header's own number is added only when the parser settled on a different block size.
    if (info.storedBlockSize != info.blockSize)
        out << " (header says " << info.storedBlockSize << ")";
    out << "\n";
    out << "blocks: " << info.blockCount;
    if (info.blockCount < info.blocksNeeded) {
        out << " (" << info.blocksNeeded << " needed; the missing samples decode as silence)";
    }
    out << "\n";
    // The cast keeps the fraction: 24000 samples at 16000 Hz print as 1.500 s.
    out << "duration: " << std::fixed << std::setprecision(3)
        << static_cast<double>(info.totalSamples) / info.sampleRate << " s\n";
    return ExitOk;
}

}  // namespace

int RunVoiceTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // Must come first: args[0] and subspan(1) need at least one word.
    if (args.empty()) return BadUsage(err, "missing verb");
    const std::string& verb = args[0];
    const auto rest = args.subspan(1);
    if (verb == "encode") return Encode(rest, out, err);
    if (verb == "decode") return Decode(rest, out, err);
    if (verb == "info") return Info(rest, out, err);
    // Help that was asked for goes to the normal output and succeeds; the same text after a
    // mistake goes to the error stream with code 2.
    if (verb == "--help" || verb == "-h" || verb == "help") {
        out << Usage;
        return ExitOk;
    }
    return BadUsage(err, "unknown verb '" + verb + "'");
}

}  // namespace farm
