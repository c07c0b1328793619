/*
 * Keeps one unlocked flag per catalogue slot, in memory and in the preference store, and draws the
 * panel from the selected index. A paid purchase charges the wallet and sets the flag in memory,
 * but stores only a pending record; AcceptAnimal then writes the unlock key, while RollbackPending
 * refunds the price and clears the flag. A rewarded video skips the pending stage and stores the
 * unlock at once. Awake has to load this state before Start rolls back a leftover purchase and
 * shows the first animal.
 */
#include "animals/animal_purchase_system.h"

#include <algorithm>
#include <cmath>

#include "animals/shop_analytics.h"
#include "animals/voice_animal_recorder.h"
#include "core/currency_storage.h"
#include "core/translation.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "services/ad_mediator.h"
#include "ui/panel_switcher.h"

namespace farm {

namespace {

// A label whose handle yields nothing is skipped, so a panel lacking some of its labels still
// refreshes.
void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

constexpr const char* kProgressGroup = "progress";

}  // namespace

void AnimalPurchaseSystem::Declare(Declaration<AnimalPurchaseSystem>& d) {
    using S = AnimalPurchaseSystem;
    // RegisterAnimalsOperations binds the same nine names, so a renamed or added operation
    // concerns both lists.
    d.Operation("ShowAnimal", &S::ShowAnimal);
    d.Operation("BuySelectedAnimal", &S::BuySelectedAnimal);
    d.Operation("OpenRecordForSelectedUnlockedAnimal", &S::OpenRecordForSelectedUnlockedAnimal);
    d.Operation("RefreshSelectedUI", &S::RefreshSelectedUI);
    d.Operation("AcceptAnimal", &S::AcceptAnimal);
    d.Operation("IsUnlocked", &S::IsUnlocked);
    d.Operation("UnlockedCount", &S::UnlockedCount);
    d.Operation("HasPendingPurchase", &S::HasPendingPurchase);
    d.Operation("GetDisplayName", &S::GetDisplayName);
}

// --- texts ---

const std::string& AnimalPurchaseSystem::LocalizedText::Get(GameLanguage lang) const {
    return PickTranslation(lang, en, ru, es, pt);
}

std::string AnimalPurchaseSystem::GetBuyText(GameLanguage lang) {
    switch (lang) {
        case GameLanguage::Spanish:
        case GameLanguage::Portuguese:
            return "Comprar";
        default:
            return "Buy";
    }
}

std::string AnimalPurchaseSystem::GetRerecordText(GameLanguage lang) {
    switch (lang) {
        case GameLanguage::Russian:
            return "Перезаписать";
        case GameLanguage::Spanish:
            return "Volver a grabar";
        case GameLanguage::Portuguese:
            return "Gravar novamente";
        default:
            return "Rerecord";
    }
}

std::string AnimalPurchaseSystem::GetWatchAdText(GameLanguage lang) {
    switch (lang) {
        case GameLanguage::Spanish:
            return "Volver a grabar";
        case GameLanguage::Portuguese:
            return "Gravar novamente";
        default:
            return "Rerecord";
    }
}

std::string AnimalPurchaseSystem::FormatIncome(int moneyPerTick, float intervalSeconds) {
    // Raising the interval to 0.01 keeps zero and negative settings off the label. A whole
    // interval is printed without decimals, so 3.0 becomes "3".
    const float interval = std::max(0.01f, intervalSeconds);
    const std::string seconds = interval == std::floor(interval)
                                    ? std::to_string(static_cast<long long>(interval))
                                    : FormatFixed2(interval);
    return "+" + std::to_string(std::max(0, moneyPerTick)) + "/" + seconds + "s";
}

std::string AnimalPurchaseSystem::FormatTotalIncome(double perSecond) {
    const double rounded = std::nearbyint(perSecond);  // halves to even, the default mode
    // The tolerance grows with the value: at 12 it is about 0.000012, so 12.000001 prints as
    // "+12/s" while 0.33 keeps its decimals. At 0 both sides are 0, and the comparison still holds
    // because it is <=.
    const double tolerance = 1e-6 * std::max(std::fabs(perSecond), std::fabs(rounded));
    const std::string number = std::fabs(perSecond - rounded) <= tolerance
                                   ? std::to_string(RoundToInt(rounded))
                                   : FormatFixed2(perSecond);
    return "+" + number + "/" + "s";
}

// --- hooks ---

void AnimalPurchaseSystem::Awake() {
    Load();
}

void AnimalPurchaseSystem::OnEnable() {
    // Both subscriptions capture `this`, so OnDisable resets them and enabling subscribes afresh.
    // The refresh at the end picks up a language change made while the shop was disabled.
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [this](GameLanguage) { RefreshSelectedUI(); });
    if (InputField* field = inputAnimalName.get())
        _nameChanged =
            field->onValueChanged.Subscribe([this](const std::string& v) { OnNameChanged(v); });
    RefreshSelectedUI();
}

void AnimalPurchaseSystem::OnDisable() {
    _languageChanged.reset();
    _nameChanged.reset();
}

void AnimalPurchaseSystem::Start() {
    // A pending purchase found by Load never reached AcceptAnimal. It is refunded first, so that
    // the portraits and the panel are drawn from the corrected flags.
    if (_hasPendingPurchase) RollbackPending();
    for (int i = 0; i < static_cast<int>(animals.size()); ++i) RefreshPortrait(i);
    // The first frame may come before the analytics are ready: the sync waits until they are.
    if (syncAnalyticsFromSaveOnStart) _analyticsSync.Request();
    _analyticsSync.Poll(engine(), [this] { SyncAnalyticsFromSave(); });
    if (!animals.empty())
        ShowAnimal(0);
    else
        ClearPanel();
}

void AnimalPurchaseSystem::Update() {
    // Repeats the poll begun in Start, since the analytics may become ready only on a later frame.
    _analyticsSync.Poll(engine(), [this] { SyncAnalyticsFromSave(); });
}

void AnimalPurchaseSystem::SyncAnalyticsFromSave() {
    if (!trackAnalytics || !shop_analytics::Available(engine())) return;
    // A purchase made while the sync waited is not an unlock until its voice is accepted.
    int owned = 0;
    for (int i = 0; i < static_cast<int>(_unlocked.size()); ++i) {
        if (!_unlocked[i] || (_hasPendingPurchase && i == _pendingIndex)) continue;
        ++owned;
        // The id counts from 1 and the order from the index: index 0 gives "animal_1_unlock" with
        // order 720. ReportFinalUnlock uses the same pair, so the two places must change together.
        shop_analytics::ReachCheckpoint(engine(), "animal_" + std::to_string(i + 1) + "_unlock",
                                        720 + i, kProgressGroup);
    }
    // Passes the local count because _unlockedCount includes a purchase that is still pending.
    ReportOwnedMilestones(owned);
}

// --- loading and the stored state ---

std::string AnimalPurchaseSystem::UnlockKey(int index) const {
    return UnlockKeyPrefix + std::to_string(index);
}

std::string AnimalPurchaseSystem::CustomNameKey(int index) const {
    return CustomNameKeyPrefix + std::to_string(index);
}

// Rebuilds the flags from the stored keys. A pending purchase comes back locked, because its
// unlock key is not written until it is accepted.
void AnimalPurchaseSystem::Load() {
    PreferenceStore& prefs = engine().prefs();
    _unlocked.assign(animals.size(), false);
    for (size_t i = 0; i < animals.size(); ++i) {
        // This default applies only while the key is missing: a stored 0 keeps the animal locked
        // even if the catalogue marks it as owned from the start.
        const bool ownedFromStart =
            animals[i] && (animals[i]->unlockedByDefault || animals[i]->purhare);
        _unlocked[i] = prefs.GetInt(UnlockKey(static_cast<int>(i)), ownedFromStart ? 1 : 0) == 1;
    }
    RecomputeCount();
    _hasPendingPurchase = prefs.GetInt(PendingExistsKey, 0) == 1;
    // A missing index is read as -1, which RollbackPending treats as outside the catalogue: it
    // still refunds the amounts but unlocks and renames nothing.
    if (_hasPendingPurchase) {
        _pendingIndex = prefs.GetInt(PendingIndexKey, -1);
        _pendingMoney = prefs.GetInt(PendingMoneyKey, 0);
        _pendingWheat = prefs.GetInt(PendingWheatKey, 0);
    }
}

// Must follow every group of flag changes, since the stored count is not derived anywhere else. A
// pending purchase is counted too, because its flag is already set.
void AnimalPurchaseSystem::RecomputeCount() {
    _unlockedCount = static_cast<int>(std::count(_unlocked.begin(), _unlocked.end(), true));
    engine().prefs().SetInt(UnlockedCountKey, _unlockedCount);
    engine().prefs().Flush();
}

// Copies the pending fields to the store, so they have to be filled in first. The flush lets the
// refund amounts outlive a session that ends before the voice is accepted.
void AnimalPurchaseSystem::SavePendingState() {
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(PendingExistsKey, 1);
    prefs.SetInt(PendingIndexKey, _pendingIndex);
    prefs.SetInt(PendingMoneyKey, _pendingMoney);
    prefs.SetInt(PendingWheatKey, _pendingWheat);
    prefs.Flush();
}

// Forgets the pending purchase without refunding it and leaves the unlocked flag alone; the
// callers settle both themselves.
void AnimalPurchaseSystem::ClearPendingState() {
    _pendingIndex = -1;
    _pendingMoney = 0;
    _pendingWheat = 0;
    _hasPendingPurchase = false;
    PreferenceStore& prefs = engine().prefs();
    prefs.DeleteKey(PendingExistsKey);
    prefs.DeleteKey(PendingIndexKey);
    prefs.DeleteKey(PendingMoneyKey);
    prefs.DeleteKey(PendingWheatKey);
    prefs.Flush();
}

// Returns the price and locks the animal again. With no wallet or a refused refund it returns
// early and the purchase stays pending, so a caller that needs it gone must check
// _hasPendingPurchase afterwards.
void AnimalPurchaseSystem::RollbackPending() {
    if (!_hasPendingPurchase) return;
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet) {
        engine().log().Warning(
            "AnimalPurchaseSystem: CurrencyStorage is not assigned. Pending purchase rollback "
            "skipped.");
        return;
    }
    // The refund first: when the wallet cannot take it whole, the purchase stays pending (and is
    // tried again at the next start) rather than being dropped half refunded.
    const CurrencyStorage::ChangeResult refund =
        wallet->Transact(static_cast<double>(std::max(0, _pendingMoney)),
                         static_cast<int64_t>(std::max(0, _pendingWheat)));
    if (refund != CurrencyStorage::ChangeResult::Done &&
        refund != CurrencyStorage::ChangeResult::Nothing)
        return;
    if (IsValidIndex(_pendingIndex)) {
        _unlocked[static_cast<size_t>(_pendingIndex)] = false;
        RefreshPortrait(_pendingIndex);
        // The flag of a pending animal is set, so OnNameChanged may have stored a name for it.
        // Deleting the key brings the catalogue name back for the locked animal.
        engine().prefs().DeleteKey(CustomNameKey(_pendingIndex));
        engine().prefs().Flush();
    } else {
        engine().log().Warning("AnimalPurchaseSystem: pending purchase of animal " +
                               std::to_string(_pendingIndex) +
                               " is outside the catalogue; refunding only.");
    }
    // A notification would run OnNameChanged, which takes empty text as a request to delete the
    // selected animal's custom name, and another animal may be selected by now.
    if (InputField* field = inputAnimalName.get()) field->SetTextWithoutNotify("");
    for (const Ref<GameObject>& o : rerecordObjects) SetActive(o, false);
    // Resets _pendingIndex to -1, so it has to come after the steps that use the index.
    ClearPendingState();
    RecomputeCount();
    engine().log().Info("AnimalPurchaseSystem: pending purchase rolled back.");
}

// --- queries ---

bool AnimalPurchaseSystem::IsValidIndex(int index) const {
    // Both sizes are checked because `animals` is a public field and may change after Load has
    // sized the flags. Until Load has run, no index is valid.
    return index >= 0 && index < static_cast<int>(animals.size()) &&
           index < static_cast<int>(_unlocked.size());
}

// Null stands for an index out of range and for an unset slot alike. The pointer leads into
// `animals`, so it must not be kept across a change to that vector.
const AnimalPurchaseSystem::AnimalData* AnimalPurchaseSystem::Entry(int index) const {
    if (!IsValidIndex(index)) return nullptr;
    const auto& entry = animals[static_cast<size_t>(index)];
    return entry ? &*entry : nullptr;
}

// Also true for a pending purchase; code that needs a final unlock has to compare the pending
// index as well.
bool AnimalPurchaseSystem::IsUnlocked(int index) const {
    return index >= 0 && index < static_cast<int>(_unlocked.size()) &&
           _unlocked[static_cast<size_t>(index)];
}

std::string AnimalPurchaseSystem::GetDisplayName(int index) const {
    if (IsValidIndex(index)) {
        // A stored name made only of blanks is passed over in favour of the catalogue name.
        // Trimming serves just for this test: the stored text is returned as it is.
        std::string custom = engine().prefs().GetString(CustomNameKey(index));
        if (!Trim(custom).empty()) return custom;
    }
    const AnimalData* entry = Entry(index);
    return entry ? entry->animalName : std::string();
}

bool AnimalPurchaseSystem::TryGetSelectedVoiceData(VoiceAnimalType& type, float& speakInterval,
                                                   std::string& displayName,
                                                   int& moneyPerTick) const {
    // The outputs get defaults first, so a call that returns false still leaves them defined.
    type = VoiceAnimalType::Dog;
    speakInterval = 1;
    displayName.clear();
    moneyPerTick = 0;
    const AnimalData* entry = Entry(_selectedIndex);
    if (!entry) return false;
    type = entry->voiceAnimalType;
    moneyPerTick = std::max(0, entry->moneyPerTick);
    speakInterval = std::max(0.1f, entry->incomeIntervalSeconds);
    const InputField* field = inputAnimalName.get();
    std::string typed = field ? Trim(field->text()) : std::string();
    // Text in the input field wins over the stored name, and blanks alone count as no text.
    displayName = !typed.empty() ? std::move(typed) : GetDisplayName(_selectedIndex);
    return true;
}

// --- the panel ---

void AnimalPurchaseSystem::ShowAnimal(int index) {
    // An index out of range drops the selection. An unset slot within the range stays selected,
    // and RefreshSelectedUI clears the panel for it.
    if (IsValidIndex(index)) {
        _selectedIndex = index;
        RefreshSelectedUI();
        return;
    }
    engine().log().Warning("AnimalPurchaseSystem: invalid index " + std::to_string(index));
    _selectedIndex = -1;
    ClearPanel();
}

void AnimalPurchaseSystem::RefreshSelectedUI() {
    const AnimalData* entry = Entry(_selectedIndex);
    if (!entry) {
        ClearPanel();
        return;
    }
    const int i = _selectedIndex;
    const bool u = IsUnlocked(i);
    // An animal is owned, offered for a video or priced. A locked animal with the video flag shows
    // no prices even if the catalogue gives it some. BuySelectedAnimal tests the same conditions
    // in the same order, so the button's text and its action must change together.
    const bool video = !u && entry->unlockForRewardAd;
    const bool priced = !u && !video;
    const GameLanguage lang = GameSettingsUI::CurrentLanguage(engine());

    RefreshTotalIncomeUI();
    SetText(textAnimalName, GetDisplayName(i));
    SetText(textAnimalDescription, entry->animalDescription.Get(lang));
    SetText(textAnimalMoneyPrice, priced ? std::to_string(std::max(0, entry->moneyPrice)) : "");
    SetText(textAnimalWheatPrice, priced ? std::to_string(std::max(0, entry->wheatPrice)) : "");
    SetText(textMoneyInSecond, FormatIncome(entry->moneyPerTick, entry->incomeIntervalSeconds));
    if (video || (u && entry->rerecordForRewardAd))
        SetText(textBuy, GetWatchAdText(lang));
    else if (u)
        SetText(textBuy, GetRerecordText(lang));
    else
        SetText(textBuy, GetBuyText(lang));
    if (Image* icon = iconAnimal.get())
        icon->sprite = u && entry->avatar ? entry->avatar : defaultAvatar;
    // Set without notifying, or OnNameChanged would write the shown name back to the store and
    // report a custom name that the player never typed.
    if (InputField* field = inputAnimalName.get()) field->SetTextWithoutNotify(GetDisplayName(i));
    if (u)
        ShowRerecordOnly(i);
    else
        for (const Ref<GameObject>& o : rerecordObjects) SetActive(o, false);
    SetActive(objectPriceMoney, priced);
    // A wheat price of 0 is hidden, while the money price of a priced animal is shown even at 0.
    SetActive(objectPriceWheat, priced && entry->wheatPrice > 0);
    SetActive(objectReward, u);
}

void AnimalPurchaseSystem::ClearPanel() {
    for (const Ref<Text>* label : {&textAnimalName, &textAnimalDescription, &textAnimalMoneyPrice,
                                   &textAnimalWheatPrice, &textMoneyInSecond, &textBuy})
        SetText(*label, "");
    if (Image* icon = iconAnimal.get()) icon->sprite = defaultAvatar;
    if (InputField* field = inputAnimalName.get()) field->SetTextWithoutNotify("");
    // Refreshed even with nothing selected, because the total covers all the owned animals.
    RefreshTotalIncomeUI();
    for (const Ref<GameObject>& o : rerecordObjects) SetActive(o, false);
    SetActive(objectPriceMoney, false);
    SetActive(objectPriceWheat, false);
    SetActive(objectReward, false);
}

void AnimalPurchaseSystem::RefreshTotalIncomeUI() {
    if (!textTotalIncome) return;
    // Each owned animal adds its money divided by its interval: 5 every 2.5 seconds and 1 every 4
    // seconds give 2 + 0.25 = 2.25 per second. A pending purchase is included, as its flag is set.
    double sum = 0;
    for (size_t i = 0; i < animals.size() && i < _unlocked.size(); ++i)
        if (_unlocked[i] && animals[i])
            sum += std::max(0, animals[i]->moneyPerTick) /
                   static_cast<double>(std::max(0.01f, animals[i]->incomeIntervalSeconds));
    SetText(textTotalIncome, FormatTotalIncome(sum));
}

// Has to be called after an animal's flag changes, because RefreshSelectedUI updates only the
// shop's own icon.
void AnimalPurchaseSystem::RefreshPortrait(int index) {
    const AnimalData* entry = Entry(index);
    if (!entry) return;
    if (Image* portrait = entry->imagePersonalAnimal.get())
        portrait->sprite = IsUnlocked(index) && entry->avatar ? entry->avatar : defaultAvatar;
}

// rerecordObjects runs parallel to the catalogue, one object per index. An index beyond its end
// hides them all.
void AnimalPurchaseSystem::ShowRerecordOnly(int index) {
    for (size_t k = 0; k < rerecordObjects.size(); ++k)
        SetActive(rerecordObjects[k], static_cast<int>(k) == index);
}

// --- buying ---

void AnimalPurchaseSystem::BuySelectedAnimal() {
    // One button serves three cases: an owned animal goes to the recorder, a video animal to the
    // advert and a priced one to the wallet.
    const AnimalData* entry = Entry(_selectedIndex);
    if (!entry) return;
    const int i = _selectedIndex;
    const bool u = IsUnlocked(i);
    // Acting on another animal gives up the earlier purchase, and its refund arrives in time to
    // help pay for this one. `u` stays right, since the rollback can lock only a different animal.
    // Pressing again on the pending animal itself keeps the purchase and takes the owned branch.
    if (_hasPendingPurchase && _pendingIndex != i) RollbackPending();

    if (u) {
        if (entry->rerecordForRewardAd) {
            ReportOccasion("animal_rerecord_ad_start", 410, "_rerecord_start", 620, i);
            ReportOccasion("animal_rerecord_ad_success", 411, "_rerecord_success", 640, i);
            if (trackAnalytics && shop_analytics::Available(engine()))
                shop_analytics::TrackFirstAdReward(engine());
        }
        ReportRecordOpen(i);
        OpenRecorderFor(i);
        return;
    }
    if (entry->unlockForRewardAd) {
        ReportOccasion("animal_reward_start_first", 407, "_reward_start", 560, i);
        RequestRewardUnlock(i);
        return;
    }
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet) {
        engine().log().Warning("AnimalPurchaseSystem: CurrencyStorage is not assigned.");
        return;
    }
    const int moneyPrice = entry->moneyPrice;
    const int wheatPrice = entry->wheatPrice;
    // A pending purchase whose refund the wallet refused is still owed: charging again would
    // overwrite it.
    if (_hasPendingPurchase) return;
    // Both prices in one step: the wallet flashes every currency that is short and takes
    // nothing unless it can take both.
    const CurrencyStorage::ChangeResult paid =
        wallet->Transact(-static_cast<double>(std::max(0, moneyPrice)),
                         -static_cast<int64_t>(std::max(0, wheatPrice)));
    // Other results end the purchase here, before the flag or the pending record has been touched.
    if (paid != CurrencyStorage::ChangeResult::Done &&
        paid != CurrencyStorage::ChangeResult::Nothing)
        return;
    // Set in memory only. The unlock key waits for AcceptAnimal, so after a restart Load finds the
    // animal locked and Start can refund it.
    _unlocked[static_cast<size_t>(i)] = true;
    RecomputeCount();
    _pendingIndex = i;
    // The amounts are kept with the purchase, so the refund does not depend on later catalogue
    // prices. A negative price is stored as it is, and the refund clamps it to 0 just as the
    // charge did.
    _pendingMoney = moneyPrice;
    _pendingWheat = wheatPrice;
    _hasPendingPurchase = true;
    SavePendingState();
    RefreshPortrait(i);
    // The recorder gets its animal type before its panel is shown.
    PutIntoRecorder(i);
    if (PanelSwitcher* switcher = panelSwitcher.get()) switcher->ShowGroup(RecordPanelGroup);
    RefreshSelectedUI();
    engine().log().Info("AnimalPurchaseSystem: animal " + std::to_string(i) +
                        " bought (pending accept).");
    // Raised last, so that handlers find the purchase, the recorder and the panel already in
    // place.
    RecorderOpened.Raise(i);
}

void AnimalPurchaseSystem::OpenRecordForSelectedUnlockedAnimal() {
    if (!Entry(_selectedIndex) || !IsUnlocked(_selectedIndex)) return;
    ReportRecordOpen(_selectedIndex);
    OpenRecorderFor(_selectedIndex);
}

void AnimalPurchaseSystem::PutIntoRecorder(int index) {
    const AnimalData* entry = Entry(index);
    if (!entry) return;
    const std::string name = GetDisplayName(index);
    SetText(textAnimalName, name);
    if (InputField* field = inputAnimalName.get()) field->SetTextWithoutNotify(name);
    if (VoiceAnimalRecorder* recorder = voiceRecorder.get())
        recorder->animalType = entry->voiceAnimalType;
    ShowRerecordOnly(index);
}

void AnimalPurchaseSystem::OpenRecorderFor(int index) {
    // Selects the animal as well, because a video may end after the player has moved on to another
    // entry.
    _selectedIndex = index;
    PutIntoRecorder(index);
    if (PanelSwitcher* switcher = panelSwitcher.get()) switcher->ShowGroup(RecordPanelGroup);
    RefreshSelectedUI();
    RecorderOpened.Raise(index);
}

void AnimalPurchaseSystem::RequestRewardUnlock(int index) {
    AdMediator* ads = AdMediator::Instance(engine());
    if (!ads) {
        engine().log().Warning("AnimalPurchaseSystem: AdMediator.Instance is null.");
        return;
    }
    // The callbacks hold a handle and not `this`, since the video may end after the shop is gone;
    // they then do nothing.
    Ref<AnimalPurchaseSystem> self(this);
    ads->ShowReward(
        [self, index] {
            if (AnimalPurchaseSystem* shop = self.get()) shop->UnlockFromReward(index);
        },
        [self, index] {
            AnimalPurchaseSystem* shop = self.get();
            if (!shop) return;
            shop->ReportOccasion("animal_reward_fail_first", 409, "_reward_fail", 600, index);
            shop->RefreshSelectedUI();
        });
}

void AnimalPurchaseSystem::UnlockFromReward(int index) {
    if (!IsValidIndex(index)) return;
    // A record left for this animal would let a later rollback lock it again. One for a different
    // animal stays pending.
    if (_hasPendingPurchase && _pendingIndex == index) ClearPendingState();
    _unlocked[static_cast<size_t>(index)] = true;
    engine().prefs().SetInt(UnlockKey(index), 1);
    engine().prefs().Flush();
    RecomputeCount();
    RefreshPortrait(index);
    OpenRecorderFor(index);
    ReportOccasion("animal_reward_success_first", 408, "_reward_success", 580, index);
    if (trackAnalytics && shop_analytics::Available(engine()))
        shop_analytics::TrackFirstAdReward(engine());
    ReportFinalUnlock(index, AnimalUnlockSource::Reward);
    engine().log().Info("AnimalPurchaseSystem: animal " + std::to_string(index) +
                        " unlocked from rewarded ad.");
}

void AnimalPurchaseSystem::AcceptAnimal() {
    if (!_hasPendingPurchase || !IsValidIndex(_pendingIndex)) return;
    // Copied because ClearPendingState resets _pendingIndex to -1 while later steps still need the
    // index.
    const int index = _pendingIndex;
    _unlocked[static_cast<size_t>(index)] = true;
    // Flushed before the pending record is removed, so the store is never without both the unlock
    // and the refund amounts.
    engine().prefs().SetInt(UnlockKey(index), 1);
    engine().prefs().Flush();
    RecomputeCount();
    ClearPendingState();
    RefreshPortrait(index);
    RefreshSelectedUI();
    ReportFinalUnlock(index, AnimalUnlockSource::Paid);
    engine().log().Info("AnimalPurchaseSystem: animal " + std::to_string(index) + " accepted.");
}

// --- custom names ---

void AnimalPurchaseSystem::OnNameChanged(const std::string& value) {
    const AnimalData* entry = Entry(_selectedIndex);
    if (!entry || !IsUnlocked(_selectedIndex)) return;
    const std::string name = Trim(value);
    const std::string key = CustomNameKey(_selectedIndex);
    // The catalogue name is never stored as a custom one. Without the key GetDisplayName falls
    // back to the catalogue, so emptying the field restores the default name.
    if (name.empty() || name == entry->animalName)
        engine().prefs().DeleteKey(key);
    else
        engine().prefs().SetString(key, name);
    engine().prefs().Flush();
    // Only the label is rewritten: it shows the catalogue name for an empty entry while the field
    // keeps what the player is typing.
    SetText(textAnimalName, GetDisplayName(_selectedIndex));
    if (trackAnalytics && shop_analytics::Available(engine()))
        shop_analytics::ReachCheckpoint(engine(), "animal_custom_name_first", 415, kProgressGroup);
}

// --- analytics ---

void AnimalPurchaseSystem::ReportOccasion(const char* generalId, int generalOrder,
                                          const char* suffix, int base, int index) {
    // Reports a general checkpoint and one for the animal: index 2 with "_reward_start" and base
    // 560 gives "animal_3_reward_start" with order 562. The bases in use lie at least 20 apart, so
    // the orders stay distinct for indices below 20.
    if (!trackAnalytics || !shop_analytics::Available(engine())) return;
    shop_analytics::ReachCheckpoint(engine(), generalId, generalOrder, kProgressGroup);
    if (IsValidIndex(index))
        shop_analytics::ReachCheckpoint(engine(), "animal_" + std::to_string(index + 1) + suffix,
                                        base + index, kProgressGroup);
}

void AnimalPurchaseSystem::ReportRecordOpen(int index) {
    ReportOccasion("animal_record_open_first", 414, "_record_open", 700, index);
}

void AnimalPurchaseSystem::ReportFinalUnlock(int index, AnimalUnlockSource source) {
    if (!trackAnalytics || !shop_analytics::Available(engine()) || !IsValidIndex(index)) return;
    Engine& e = engine();
    shop_analytics::ReachCheckpoint(e, "animal_unlock_first", 417, kProgressGroup);
    shop_analytics::TrackFirstAnimalPurchase(e);
    if (source == AnimalUnlockSource::Paid)
        shop_analytics::ReachCheckpoint(e, "animal_paid_unlock_first", 418, kProgressGroup);
    else
        shop_analytics::ReachCheckpoint(e, "animal_reward_unlock_first", 419, kProgressGroup);
    shop_analytics::ReachCheckpoint(e, "animal_" + std::to_string(index + 1) + "_unlock",
                                    720 + index, kProgressGroup);
    // Relies on the callers having run RecomputeCount, so that this animal is in the count.
    ReportOwnedMilestones(_unlockedCount);
}

void AnimalPurchaseSystem::ReportOwnedMilestones(int count) {
    if (count <= 0) return;
    // Reports each threshold reached and not just the newest: 9 owned animals send 1, 4 and 8.
    // This lets the sync at start fill in the earlier ones.
    for (int milestone : {1, 4, 8, 12, 15})
        if (count >= milestone) shop_analytics::TrackAnimalOwnedCount(engine(), milestone);
}

}  // namespace farm
