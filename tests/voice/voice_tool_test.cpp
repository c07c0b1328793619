/*
 * Runs the voice command line tool in-process through RunVoiceTool, with string arguments and
 * captured output streams, and checks exit codes, printed text and written files. The fixture
 * gives each test its own folder and a short sine clip; a test writes its inputs there, calls Run,
 * and reads the results back. Expected files are built with the library functions, so the tests
 * cover what the tool adds: options, messages and file handling. Exit code 0 is success, 1 a file
 * that can't be processed or written, and 2 wrong arguments.
 */
#include "app/voice_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "animals/ima_adpcm.h"
#include "animals/voice_file.h"
#include "engine/wav_file.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

// The test framework builds a new fixture for each test, so samples_ starts empty and SetUp can
// simply append to it.
class VoiceToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture running at the same time
        // don't touch each other's files.
        dir_ = fs::path(::testing::TempDir()) /
               ("farm_voice_tool_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; old output files would upset the
        // checks that nothing was written.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (int i = 0; i < 1500; ++i) {
            samples_.push_back(static_cast<int16_t>(std::lround(9000 * std::sin(i * 0.09))));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Returns the tool's exit code. The arguments start with the command, without a program name.
    // Both streams are emptied first, so after several calls out_ and err_ show the last one only.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunVoiceTool(args, out_, err_);
    }

    // A file that can't be opened gives an empty vector and no error, so a missing output shows up
    // as a mismatch in the comparison. Binary mode keeps the bytes as they are on every platform.
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the tool opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void WriteClip(const std::string& name, int rate) {
        Write(Path(name), BuildWav16Mono(rate, samples_));
    }
    // Refusals print exactly one line.
    void ExpectOneErrorLine() const {
        const std::string e = err_.str();
        // Must come first: on an empty string e.size() - 1 below would wrap round to npos, which
        // is also what find returns, and the check would pass.
        ASSERT_FALSE(e.empty());
        // The first newline is also the last character, which proves both that the line is ended
        // and that no second one follows.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    }

    fs::path dir_;
    std::vector<int16_t> samples_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(VoiceToolTest, EncodeWritesTheVoiceFileOfTheWavSamples) {
    WriteClip("in.wav", 16000);
    ASSERT_EQ(Run({"encode", Path("in.wav"), Path("out.adpcm")}), 0) << err_.str();
    // With no option given, the tool codes in blocks of 256 bytes.
    EXPECT_EQ(Read(Path("out.adpcm")), BuildVoiceFile(16000, samples_, 256));
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(VoiceToolTest, EncodeTakesABlockSizeInEitherForm) {
    WriteClip("in.wav", 8000);
    // The option is accepted before the paths with a separate value, and after them in the form
    // with an equals sign.
    ASSERT_EQ(Run({"encode", "--block-size", "100", Path("in.wav"), Path("a.adpcm")}), 0)
        << err_.str();
    EXPECT_EQ(Read(Path("a.adpcm")), BuildVoiceFile(8000, samples_, 100));
    ASSERT_EQ(Run({"encode", Path("in.wav"), Path("b.adpcm"), "--block-size=8"}), 0) << err_.str();
    EXPECT_EQ(Read(Path("b.adpcm")), BuildVoiceFile(8000, samples_, 8));
}

TEST_F(VoiceToolTest, ABlockSizeBelowEightIsWrittenAsGivenAndCodedAs256) {
    WriteClip("in.wav", 8000);
    ASSERT_EQ(Run({"encode", "--block-size", "7", Path("in.wav"), Path("c.adpcm")}), 0)
        << err_.str();
    std::vector<uint8_t> file = Read(Path("c.adpcm"));
    // Keeps the index and the iterators below inside the vector if the tool wrote too little.
    ASSERT_GE(file.size(), 16u);
    // Byte 12 is the low byte of the block size field. The headers differ there, so only the bytes
    // from 16 on are compared with the 256-byte version.
    EXPECT_EQ(file[12], 7);
    std::vector<uint8_t> as256 = BuildVoiceFile(8000, samples_, 256);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.end()),
              std::vector<uint8_t>(as256.begin() + 16, as256.end()));
}

TEST_F(VoiceToolTest, DecodeWritesA16BitMonoWavAtTheFileRate) {
    Write(Path("in.adpcm"), BuildVoiceFile(22050, samples_, 64));
    ASSERT_EQ(Run({"decode", Path("in.adpcm"), Path("out.wav")}), 0) << err_.str();
    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWavFile(Path("out.wav"), wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.channels, 1);
    // The WAV must hold 1500 samples, the count from the header, and not the 1573 that thirteen
    // full 64-byte blocks could carry.
    EXPECT_EQ(wav.mono, ImaAdpcm::DecodeMono(ImaAdpcm::EncodeMono(samples_, 64), 1500, 64));
}

TEST_F(VoiceToolTest, InfoPrintsTheHeader) {
    Write(Path("v.adpcm"), BuildVoiceFile(16000, std::vector<int16_t>(48000, 3), 256));
    ASSERT_EQ(Run({"info", Path("v.adpcm")}), 0) << err_.str();
    // Compared as a whole, so the order and wording of the lines are fixed. 48000 samples at 16000
    // Hz last 3 s and fill 96 blocks of up to 505 samples.
    EXPECT_EQ(out_.str(),
              "magic: VADP\n"
              "sample rate: 16000 Hz\n"
              "samples: 48000\n"
              "block size: 256 bytes\n"
              "blocks: 96\n"
              "duration: 3.000 s\n");
}

TEST_F(VoiceToolTest, InfoTellsOfMissingBlocksAndTheBlockSizeRule) {
    std::vector<uint8_t> file = BuildVoiceFile(8000, samples_, 4);  // 4 means 256: 3 blocks
    // Leaves one whole block and 10 bytes of the next. Those hold its header and six code bytes,
    // so it counts as present and the tool reports 2 of 3 blocks, still with exit code 0.
    file.resize(16 + 256 + 10);
    Write(Path("v.adpcm"), file);
    ASSERT_EQ(Run({"info", Path("v.adpcm")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("block size: 256 bytes (header says 4)\n"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("blocks: 2 (3 needed; the missing samples decode as silence)\n"),
              std::string::npos)
        << out_.str();
}

TEST_F(VoiceToolTest, RefusedOrUnreadableFilesExitWith1AndOneLine) {
    // Exactly 16 bytes, long enough for a voice header, so the refusal comes from the magic and
    // not from the length.
    Write(Path("foreign.adpcm"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0});
    Write(Path("bad.wav"), {'n', 'o', 'p', 'e'});
    // A WAV file without samples, which encode must refuse, as a voice file needs at least one.
    Write(Path("empty.wav"), BuildWav16Mono(16000, {}));
    WriteClip("in.wav", 16000);
    // The inputs are missing, foreign, empty or, for one info call, a folder. The last case has a
    // good input and fails on the output path, since the tool doesn't create folders.
    const std::vector<std::vector<std::string>> cases = {
        {"info", Path("missing.adpcm")},
        {"info", Path("foreign.adpcm")},
        {"info", dir_.string()},
        {"decode", Path("foreign.adpcm"), Path("out.wav")},
        {"decode", Path("missing.adpcm"), Path("out.wav")},
        {"encode", Path("bad.wav"), Path("out.adpcm")},
        {"encode", Path("missing.wav"), Path("out.adpcm")},
        {"encode", Path("empty.wav"), Path("out.adpcm")},
        {"encode", Path("in.wav"), Path("no_such_folder/out.adpcm")},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 1) << args[0] << " " << args[1];
        ExpectOneErrorLine();
    }
    // A failed command must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    EXPECT_FALSE(fs::exists(Path("out.adpcm")));
}

TEST_F(VoiceToolTest, EncodeRefusesClipsLongerThanAVoiceFileHolds) {
    // 601 samples at 1 Hz last 601 s, one second over the limit, so a tiny file is enough to reach
    // it.
    Write(Path("long.wav"), BuildWav16Mono(1, std::vector<int16_t>(601, 1)));
    EXPECT_EQ(Run({"encode", Path("long.wav"), Path("out.adpcm")}), 1);
    ExpectOneErrorLine();
    EXPECT_FALSE(fs::exists(Path("out.adpcm")));
}

TEST_F(VoiceToolTest, BadUsageExitsWith2) {
    WriteClip("in.wav", 16000);
    // Arguments are judged before files are opened: info with two paths that don't exist still
    // gives 2 and not 1. A block size must be a number to its last character, so 12x is refused,
    // and 65537 is too large, while values below 8 are allowed.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"play"},
        {"encode"},
        {"encode", Path("in.wav")},
        {"encode", Path("in.wav"), Path("o.adpcm"), "extra"},
        {"encode", Path("in.wav"), Path("o.adpcm"), "--block-size"},
        {"encode", Path("in.wav"), Path("o.adpcm"), "--block-size", "abc"},
        {"encode", Path("in.wav"), Path("o.adpcm"), "--block-size", "65537"},
        {"encode", Path("in.wav"), Path("o.adpcm"), "--block-size=12x"},
        {"encode", Path("in.wav"), Path("o.adpcm"), "--fast"},
        {"decode", Path("in.wav")},
        {"info"},
        {"info", Path("a"), Path("b")},
    };
    for (const auto& args : cases) {
        // Prints the whole list, because the first case is empty and has no args[0] to show.
        EXPECT_EQ(Run(args), 2) << ::testing::PrintToString(args);
        EXPECT_NE(err_.str().find("usage:"), std::string::npos) << err_.str();
    }
    EXPECT_FALSE(fs::exists(Path("o.adpcm")));
}

}  // namespace
}  // namespace farm
