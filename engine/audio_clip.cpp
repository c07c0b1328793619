/*
 * Holds a clip's samples as one interleaved float array and treats it as a ring. Create is the
 * gate that bounds the sizes before the constructor allocates silence. GetData and SetData share
 * CheckRange, then copy in two pieces, wrapping from the end of the array to its start.
 */
#include <algorithm>

#include "platform/audio.h"

namespace farm {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
    if (channels > kMaxChannels || frequency > kMaxFrequency) return nullptr;
    // Widened first, because the product of two ints could overflow before the comparison.
    if (int64_t{lengthSamples} * channels > kMaxValues) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthSamples, channels, frequency));
}

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f) {}

bool AudioClip::CheckRange(size_t count, int offsetSamples) const {
    // The offset counts frames but count is in single values; capping it at the whole clip means
    // one wrap is enough.
    return offsetSamples >= 0 && offsetSamples < samples_ && count <= data_.size();
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (!CheckRange(out.size(), offsetSamples)) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // With 4 stereo frames, offset 3 and 4 values wanted, start is 6, first is 2, and the other 2
    // come from the beginning.
    size_t first = std::min(out.size(), data_.size() - start);
    std::copy_n(data_.begin() + static_cast<ptrdiff_t>(start), first, out.begin());
    std::copy_n(data_.begin(), out.size() - first, out.begin() + static_cast<ptrdiff_t>(first));
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!CheckRange(data.size(), offsetSamples)) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t first = std::min(data.size(), data_.size() - start);
    std::copy_n(data.begin(), first, data_.begin() + static_cast<ptrdiff_t>(start));
    std::copy_n(data.begin() + static_cast<ptrdiff_t>(first), data.size() - first, data_.begin());
    return true;
}

}  // namespace farm
