#pragma once
// The saw's repair progress as it is kept in the preference store: one JSON record under
// base + "_State", and the older three-key form it replaced (read, and converted by the saw).
// The saw owns the keys; the barn reads them when it has no saw to ask.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace farm {

/// Fields in this order, by these names, in one compact JSON object.
struct SawSaveState {
    int version = 1;
    int barnLevel = 1;
    float currentFill = 0;
    int64_t goldSawEndUtcTicks = 0;
};

Json ToJson(const SawSaveState& state);
void FromJson(const Json& json, SawSaveState& state);
/// {"version":1,"barnLevel":2,"currentFill":0.5,"goldSawEndUtcTicks":0}
std::string SerializeSawState(const SawSaveState& state);
/// The same text written into `out`, whose storage is reused: a drag saves in every frame.
void SerializeSawState(const SawSaveState& state, std::string& out);

/// The keys of one record base ("SawMiniGame_Save").
struct SawRecordKeys {
    explicit SawRecordKeys(std::string_view base = "SawMiniGame_Save");
    std::string base;
    std::string state;         ///< base + "_State": the JSON record
    std::string barnLevel;     ///< base + "_BarnLevel": older form, int
    std::string currentFill;   ///< base + "_CurrentFill": older form, float
    std::string goldSawTicks;  ///< base + "_GoldSawTicks": older form, decimal string
};

enum class SawRecordSource { None, Json, OlderKeys };

/// Reads the record: the JSON one when it parses, else the older keys when "_BarnLevel" exists,
/// else none. `olderDefaultLevel` is the level an older record without a readable level gets.
/// Damaged values (a record that is not JSON, a fill that is not a number or below 0, ticks that
/// do not parse) read safely with one warning each, prefixed by `owner`. Never writes.
SawRecordSource ReadSawRecord(const PreferenceStore& prefs, const SawRecordKeys& keys,
                              int olderDefaultLevel, Log& log, std::string_view owner,
                              SawSaveState& out);

/// ReadSawRecord for a reader that asks every frame: parses (and warns) again only when one of
/// the four stored values changed, so an unchanged store costs four look-ups and no allocation.
class SawRecordCache {
  public:
    SawRecordSource Read(const PreferenceStore& prefs, std::string_view base, int olderDefaultLevel,
                         Log& log, std::string_view owner, SawSaveState& out);
    /// Forces the next Read to parse again.
    void Invalidate() { valid_ = false; }

  private:
    using Raw = std::optional<PreferenceStore::Value>;
    static Raw Look(const PreferenceStore& prefs, const std::string& key);
    static bool Same(const PreferenceStore& prefs, const std::string& key, const Raw& raw);

    std::optional<SawRecordKeys> keys_;
    bool valid_ = false;
    int olderDefaultLevel_ = 1;
    Raw state_, barnLevel_, currentFill_, goldSawTicks_;
    SawRecordSource source_ = SawRecordSource::None;
    SawSaveState record_;
};

}  // namespace farm
