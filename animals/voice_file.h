#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace farm {

/// The voice file: "VADP", then little-endian int32 sample rate, total samples and block size,
/// then mono IMA ADPCM blocks to the end of the file.
inline constexpr size_t VoiceFileHeaderSize = 16;

/// Highest sample rate a voice file may declare; keeps rate x duration inside int32.
inline constexpr int MaxVoiceSampleRate = 384000;
/// A clip is a few seconds of voice: anything beyond ten minutes at its own rate is a corrupt or
/// foreign header, refused before it can ask for a huge allocation.
inline constexpr int MaxVoiceDurationSeconds = 600;
/// Whatever the rate, no more samples than ten minutes at 48 kHz: a decoded clip stays within
/// what an audio clip holds, so the tools and the game refuse the same files.
inline constexpr int MaxVoiceSamples = MaxVoiceDurationSeconds * 48000;

/// What the header of a voice file says.
struct VoiceFileInfo {
    int sampleRate = 0;
    int totalSamples = 0;
    int storedBlockSize = 0;   ///< as written in the header
    int blockSize = 0;         ///< as used: below 8 means 256
    int64_t blockCount = 0;    ///< blocks the data holds at least the header of
    int64_t blocksNeeded = 0;  ///< blocks that totalSamples needs
    size_t dataOffset = VoiceFileHeaderSize;
    std::span<const uint8_t> data;  ///< the ADPCM blocks; views the parsed bytes
};

/// Encodes `samples` and returns the whole file, header included.
std::vector<uint8_t> BuildVoiceFile(int sampleRate, std::span<const int16_t> samples,
                                    int blockSize);

/// Reads the header; false with a one-line `error` for a short, foreign or absurd header. Data
/// shorter than the header needs is not an error: the missing samples decode as silence.
bool ParseVoiceFile(std::span<const uint8_t> bytes, VoiceFileInfo& out, std::string& error);

/// Parses and decodes a whole voice file.
bool DecodeVoiceFile(std::span<const uint8_t> bytes, int& sampleRate, std::vector<int16_t>& samples,
                     std::string& error);

}  // namespace farm
