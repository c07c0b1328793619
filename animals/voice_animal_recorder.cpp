/*
 * Turns microphone input into a stored voice file in two stages: a timed recording held in memory,
 * then a confirmation that encodes it and writes it to disk. Record opens a microphone clip and
 * schedules StopInternal, which mixes that clip down to mono samples. PlayPreview and Confirm both
 * work from those samples and refuse them while animalType differs from the kind they belong to.
 * Confirm replaces the file first, then the preference keys, and tells its listeners last. Loading
 * runs the other way, from file bytes through the parser and the ADPCM decoder to a mono clip.
 */
#include "animals/voice_animal_recorder.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "animals/voice_file.h"
#include "animals/voice_samples.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace farm {

namespace {

constexpr const char* kPrefix = "VoiceAnimalRecorder: ";
constexpr const char* kAnimalPlaceholder = "{animal}";

}  // namespace

void VoiceAnimalRecorder::Declare(Declaration<VoiceAnimalRecorder>& d) {
    using R = VoiceAnimalRecorder;
    d.Operation("Record", &R::Record);
    d.Operation("PlayPreview", &R::PlayPreview);
    d.Operation("Confirm", &R::Confirm);
    d.Operation("CancelOverwriteSession", &R::CancelOverwriteSession);
    // Scripts choose the animal being recorded as the shop does in code: by setting the public
    // field `animalType`. Not one of the recorder's own operations.
    d.Operation("SetAnimalType", [](R& recorder, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        VoiceAnimalType type{};
        // IsDefined is asked as well as Convert, so this operation cannot put a value outside the
        // enumeration into animalType, which later picks the file name and is stored under
        // PP_LAST_TYPE.
        if (!Operations::Convert(args[0], type) || !IsDefined(type)) {
            error = "argument 1 is not an animal type (Dog..Elk or 0..14)";
            return false;
        }
        recorder.animalType = type;
        return true;
    });
}

// Members missing from this list take their in-class initial values, so a new setting has to be
// added here or clones fall back to its default.
VoiceAnimalRecorder::VoiceAnimalRecorder(const VoiceAnimalRecorder& o)
    : Component(o),
      objectAgree(o.objectAgree),
      animalType(o.animalType),
      sampleRate(o.sampleRate),
      durationSeconds(o.durationSeconds),
      meterUpdateInterval(o.meterUpdateInterval),
      meterWindowSamples(o.meterWindowSamples),
      audioSource(o.audioSource),
      saveFileNamePattern(o.saveFileNamePattern),
      adpcmBlockSize(o.adpcmBlockSize) {}

// --- hooks ---

void VoiceAnimalRecorder::Awake() {
    // A source assigned in the scene wins; otherwise the object's own is used before a new one is
    // added.
    if (!audioSource) {
        if (AudioSource* own = GetComponent<AudioSource>())
            audioSource = own;
        else
            audioSource = &gameObject().AddComponent<AudioSource>();
    }
    // The raised value is written back, because UpdateMeter uses the setting directly as its
    // window: 100 becomes 256, with room for 512 floats.
    meterWindowSamples = std::max(256, meterWindowSamples);
    // Room for a stereo window; a reading that needs more grows it once.
    _meterTmp.assign(2 * static_cast<size_t>(meterWindowSamples), 0.0f);
}

void VoiceAnimalRecorder::Update() {
    if (!_isRecording || !_micClip) return;
    const double now = engine().time().unscaledTime;
    if (now < _nextMeterTime) return;
    // Counted from now and not from the last due time, so a long frame costs one late reading
    // instead of a burst. The default 0.05 gives at most 20 readings a second.
    _nextMeterTime = now + std::max(meterUpdateInterval, 0.01f);
    UpdateMeter();
}

// Ends whatever is in flight without keeping it. StopInternal is not used for this, because it
// would build a fresh recording from the partial clip and show the confirm control.
void VoiceAnimalRecorder::OnDisable() {
    CancelInvoke(_stopInvoke);
    _stopInvoke = 0;
    if (_isRecording)
        if (Microphone* mic = FindMicrophone()) mic->End(_device);
    _micClip.reset();
    _isRecording = false;
    StopPreview();
    DropFreshRecord();
    _overwriteSessionActive = false;
    SetAgreeVisible(false);
}

// --- operations ---

void VoiceAnimalRecorder::Record() {
    if (_isRecording) return;
    Microphone* mic = FindMicrophone();
    std::vector<std::string> devices;
    // A missing Microphone and a list without devices end the same way, and both before the
    // earlier recording is dropped, so it survives the failed attempt.
    if (mic) devices = mic->devices();
    if (devices.empty()) {
        engine().log().Error("No microphone devices found.");
        return;
    }

    // From here on the earlier unconfirmed recording is given up, even if the microphone then
    // fails to start.
    StopPreview();
    _overwriteSessionActive = true;
    DropFreshRecord();
    SetAgreeVisible(false);

    // One spare second, so the clip still has room when the stop comes a frame late.
    _device = devices.front();
    // The test keeps the spare second from overflowing int; the default of 3 seconds asks for a
    // clip of 4.
    const int length = durationSeconds < INT_MAX ? durationSeconds + 1 : INT_MAX;
    _micClip = mic->Start(_device, false, length, sampleRate);
    if (!_micClip) {
        engine().log().Error(std::string(kPrefix) + "starting the microphone \"" + _device +
                             "\" returned no clip.");
        // Taken back so that a later PlayPreview asks for a first recording and not for new audio.
        _overwriteSessionActive = false;
        return;
    }

    _isRecording = true;
    _rms01 = 0;
    _db = kSilenceDb;
    // Due at once, so the first Update after the start already tries a reading.
    _nextMeterTime = engine().time().unscaledTime;
    CancelInvoke(_stopInvoke);
    _stopInvoke = Invoke(
        [this] {
            // The id is spent once this runs; clearing it keeps a later CancelInvoke from naming a
            // finished call.
            _stopInvoke = 0;
            StopInternal();
        },
        static_cast<float>(durationSeconds), TimeBase::Game);
}

void VoiceAnimalRecorder::PlayPreview() {
    if (_isRecording) {
        engine().log().Warning("Cannot play preview while recording.");
        return;
    }
    // Done before the check, so a press with nothing fresh still silences a running preview.
    StopPreview();
    if (!HasFreshPreview()) {
        engine().log().Warning(_overwriteSessionActive
                                   ? "Nothing to play yet. Record new audio first."
                                   : "Nothing to play. Record this animal first.");
        return;
    }
    // The samples carry no rate of their own: sampleRate must still be the one Record used, here
    // and in Confirm, or the voice plays at another speed.
    auto clip = AudioClip::Create("RecordedVoice_Preview", static_cast<int>(_lastPcmMono.size()), 1,
                                  sampleRate);
    if (!clip || !clip->SetData(_lastPcmMono, 0)) {
        engine().log().Warning("Preview clip creation failed.");
        return;
    }
    _previewRoutine = StartRoutine(PreviewRoutine(std::move(clip)));
}

void VoiceAnimalRecorder::Confirm() {
    if (!HasFreshPreview()) {
        engine().log().Warning("Nothing to confirm. Record this animal first.");
        return;
    }
    std::vector<int16_t> pcm(_lastPcmMono.size());
    std::transform(_lastPcmMono.begin(), _lastPcmMono.end(), pcm.begin(), FloatToPcm16);
    // Stays readable through LastCompressedBytes even when the write below fails.
    _lastCompressedBytes = BuildVoiceFile(sampleRate, pcm, adpcmBlockSize);

    const std::string path = GetRuntimeVoicePathFor(animalType);
    PrivateFiles& files = engine().files();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The folder is made on first use, and a failure there skips the write.
    const bool written = (files.Exists(folder) || files.CreateDirectories(folder)) &&
                         files.WriteAllAtomic(path, _lastCompressedBytes);
    if (!written) {
        // Keys and listeners keep pointing at the previous voice, which is still whole on disk.
        // The failed write has logged its error; this says what it means for the game.
        engine().log().Warning(std::string(kPrefix) + "the voice for " +
                               VoiceAnimalTypeName(animalType) + " was not saved.");
        return;
    }

    _lastSavedPath = path;
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(PP_HAS_LAST, 1);
    prefs.SetInt(PP_LAST_TYPE, static_cast<int>(animalType));
    prefs.SetString(PP_LAST_PATH, path);
    prefs.Flush();

    _overwriteSessionActive = false;
    engine().log().Info("Saved compressed voice for " + VoiceAnimalTypeName(animalType) + ": " +
                        path);
    // Raised last, because a listener may read LastSavedPath and load the file at once. The
    // samples and LastClip are not dropped above, so a listener can still fall back to the clip.
    VoiceConfirmed.Raise(animalType);
}

void VoiceAnimalRecorder::CancelOverwriteSession() {
    StopPreview();
    DropFreshRecord();
    _overwriteSessionActive = false;
    SetAgreeVisible(false);
}

// The outputs are reset first, but when only the file is missing they already hold the stored kind
// and path although the result is false.
bool VoiceAnimalRecorder::TryGetLastConfirmed(VoiceAnimalType& type, std::string& path) const {
    type = VoiceAnimalType::Dog;
    path.clear();
    const PreferenceStore& prefs = engine().prefs();
    if (prefs.GetInt(PP_HAS_LAST, 0) != 1) return false;
    const int stored = prefs.GetInt(PP_LAST_TYPE, 0);
    if (!IsDefined(static_cast<VoiceAnimalType>(stored))) {
        engine().log().Warning(std::string(kPrefix) + "the last confirmed kind " +
                               std::to_string(stored) + " is not an animal kind.");
        return false;
    }
    type = static_cast<VoiceAnimalType>(stored);
    path = prefs.GetString(PP_LAST_PATH);
    if (path.empty()) path = GetRuntimeVoicePathFor(type);
    return !path.empty() && engine().files().Exists(path);
}

std::string VoiceAnimalRecorder::GetVoiceFileNameFor(VoiceAnimalType type) const {
    std::string name = IsBlank(saveFileNamePattern) ? DefaultFileNamePattern : saveFileNamePattern;
    const std::string animal = VoiceAnimalTypeLowerName(type);
    const std::string_view placeholder = kAnimalPlaceholder;
    // The search resumes behind the inserted text, so a replacement is not scanned again:
    // "{animal}_voice.adpcm" becomes "dog_voice.adpcm". A pattern without the placeholder gives
    // one name for all kinds, whose voices would then overwrite each other.
    for (size_t at = name.find(placeholder); at != std::string::npos;
         at = name.find(placeholder, at + animal.size()))
        name.replace(at, placeholder.size(), animal);
    return name;
}

std::string VoiceAnimalRecorder::GetRuntimeVoicePathFor(VoiceAnimalType type) const {
    return (engine().files().Root() / VoicesFolder / GetVoiceFileNameFor(type)).string();
}

bool VoiceAnimalRecorder::TryLoadVoiceFromPath(const std::string& path,
                                               std::shared_ptr<AudioClip>& clip) const {
    clip.reset();
    const PrivateFiles& files = engine().files();
    if (path.empty() || !files.Exists(path)) return false;
    std::vector<uint8_t> bytes;
    if (!files.ReadAll(path, bytes)) return false;

    Log& log = engine().log();
    VoiceFileInfo info;
    std::string error;
    if (!ParseVoiceFile(bytes, info, error)) {
        log.Warning(std::string(kPrefix) + "cannot load '" + path + "': " + error);
        return false;
    }
    // Checked before decoding: the samples are allocated twice over on the way to the clip.
    if (info.totalSamples > AudioClip::kMaxValues) {
        log.Warning(std::string(kPrefix) + "cannot load '" + path +
                    "': " + std::to_string(info.totalSamples) + " samples do not fit a clip");
        return false;
    }
    const std::vector<int16_t> pcm =
        ImaAdpcm::DecodeMono(info.data, info.totalSamples, info.blockSize);
    // The rate comes from the file and not from sampleRate, so a voice saved under another setting
    // keeps its pitch.
    auto loaded = AudioClip::Create("SavedVoice", info.totalSamples, 1, info.sampleRate);
    if (!loaded) {
        log.Warning(std::string(kPrefix) + "cannot load '" + path + "': no clip of " +
                    std::to_string(info.totalSamples) + " samples at " +
                    std::to_string(info.sampleRate) + " Hz");
        return false;
    }
    // Writes straight into the clip's buffer, which relies on the decoder returning no more than
    // totalSamples values.
    std::transform(pcm.begin(), pcm.end(), loaded->data().begin(), Pcm16ToFloat);
    clip = std::move(loaded);
    return true;
}

// --- private steps ---

void VoiceAnimalRecorder::StopInternal() {
    if (!_isRecording) return;
    Microphone* mic = FindMicrophone();
    // Read before End, since an ended device reports no position.
    int pos = mic ? mic->GetPosition(_device) : 0;
    if (mic) mic->End(_device);
    _isRecording = false;

    if (!_micClip) {
        engine().log().Error("No mic clip.");
        return;
    }
    // The player refused the microphone while the recording waited for his answer: nothing was
    // heard, so there is nothing to keep (the clip would read as silence of the full length).
    if (mic && (mic->endedByRefusal() || mic->permission() == MicrophonePermission::Denied)) {
        engine().log().Error(std::string(kPrefix) +
                             "the microphone was refused; nothing was recorded.");
        _micClip.reset();
        return;
    }
    // A clip that filled up has already ended the device, which then reports no position.
    if (pos <= 0)
        pos = static_cast<int>(std::min<int64_t>(
            _micClip->samples(), std::max<int64_t>(0, int64_t{sampleRate} * durationSeconds)));
    // With the default settings the fallback is 16000 * 3 = 48000 frames. Whichever way the
    // position was found, the read below must stay inside the clip.
    pos = std::min(pos, _micClip->samples());

    _lastPcmMono.clear();
    if (pos > 0) {
        const int channels = _micClip->channels();
        // Samples of the channels lie interleaved: 48000 stereo frames need 96000 floats. If
        // GetData fails, the mono list stays empty and no fresh recording results.
        std::vector<float> frames(static_cast<size_t>(pos) * static_cast<size_t>(channels));
        if (_micClip->GetData(frames, 0)) MixToMono(frames, channels, pos, _lastPcmMono);
    }
    // The kind is taken when the recording ends, so a change of animalType while it runs gives the
    // voice to the new kind.
    _lastRecordedType = animalType;
    _hasFreshRecord = !_lastPcmMono.empty();

    _lastClip.reset();
    if (_hasFreshRecord) {
        _lastClip =
            AudioClip::Create("LastVoice", static_cast<int>(_lastPcmMono.size()), 1, sampleRate);
        if (_lastClip) _lastClip->SetData(_lastPcmMono, 0);
    }
    SetAgreeVisible(_hasFreshRecord);
    _micClip.reset();
}

void VoiceAnimalRecorder::UpdateMeter() {
    Microphone* mic = FindMicrophone();
    if (!mic) return;
    const int pos = mic->GetPosition(_device);
    if (pos <= 0) return;
    // The window ends at the newest frame: position 5000 with a window of 1024 starts at 3976,
    // while position 300 starts at 0 and reads only 300 frames.
    const int start = std::max(0, pos - std::min(meterWindowSamples, _micClip->samples()));
    const int count = pos - start;
    if (count <= 0) return;

    const int channels = _micClip->channels();
    const size_t needed = static_cast<size_t>(count) * static_cast<size_t>(channels);
    if (_meterTmp.size() < needed) _meterTmp.resize(needed);
    // The buffer may be longer than this reading, so the span is cut to the values needed.
    const std::span<float> window(_meterTmp.data(), needed);
    if (!_micClip->GetData(window, start)) return;

    const float rms = PeakChannelRms(window, channels, count);
    // Only the 0 to 1 reading is capped; the decibel value is worked out from the uncapped level.
    _rms01 = std::min(1.0f, rms);
    _db = RmsToDb(rms);
}

// A change of kind hides the recording without dropping it, so switching back makes it usable
// again.
bool VoiceAnimalRecorder::HasFreshPreview() const {
    return _hasFreshRecord && animalType == _lastRecordedType && !_lastPcmMono.empty();
}

void VoiceAnimalRecorder::StopPreview() {
    if (_previewRoutine != 0) {
        StopRoutine(_previewRoutine);
        _previewRoutine = 0;
    }
    if (AudioSource* source = audioSource.get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

// Leaves _lastSavedPath alone, since that names a file already on disk and not the unconfirmed
// recording.
void VoiceAnimalRecorder::DropFreshRecord() {
    _hasFreshRecord = false;
    _lastPcmMono.clear();
    _lastClip.reset();
    _lastCompressedBytes.clear();
    _lastRecordedType = VoiceAnimalType::Dog;
}

void VoiceAnimalRecorder::SetAgreeVisible(bool visible) {
    GameObject* agree = objectAgree.get();
    if (agree && !agree->IsDestroyed()) agree->SetActive(visible);
}

Routine VoiceAnimalRecorder::PreviewRoutine(std::shared_ptr<AudioClip> clip) {
    if (AudioSource* source = audioSource.get()) {
        source->Stop();
        source->SetClip(std::move(clip));
        source->Play();
    }
    for (;;) {
        // Fetched again each frame, because the source can be destroyed while the routine waits.
        AudioSource* source = audioSource.get();
        if (!source || source->IsDestroyed() || !source->isPlaying()) break;
        co_await NextFrame{};
    }
    // Reached when playback ends by itself; StopPreview, which cuts the routine off, clears the id
    // on its own.
    _previewRoutine = 0;
}

Microphone* VoiceAnimalRecorder::FindMicrophone() const {
    return engine().registry().Find<Microphone>();
}

}  // namespace farm
