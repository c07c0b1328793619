/*
 * Fills the table through which settings and wallet methods are called by name.
 * RegisterCoreOperations runs one group after the other, and methods with a single signature are
 * bound directly. The two reward operations have an overload with and without an amount, so they
 * go through BindOptionalArgument, which picks one at call time from the number of arguments.
 */
#include "core/core_operations.h"

#include <string>

#include "core/currency_storage.h"

namespace farm {

namespace {

/// One name for an operation with an optional argument: no argument calls `plain`, one
/// argument calls `withValue` (a button passes none, a script may pass the amount).
template <class T, class V>
void BindOptionalArgument(Operations& ops, std::string_view name, void (T::*plain)(),
                          void (T::*withValue)(V)) {
    ops.AddFor<T>(name,
                  [plain, withValue](Component& c, const Json& args, std::string& error) -> bool {
                      T& target = static_cast<T&>(c);
                      size_t given = 0;
                      // Zero or one argument is accepted. With any other count the call fails
                      // before either overload runs, and the error text is left to CountArgs.
                      if (!Operations::CountArgs(args, 0, 1, given, error)) return false;
                      if (given == 0) {
                          (target.*plain)();
                          return true;
                      }
                      V value{};
                      std::string why;
                      // Conversion comes before the call, so an unusable argument leaves the
                      // component untouched and the caller gets the reason prefixed with the
                      // argument's position.
                      if (!Operations::Convert(args[0], value, why)) {
                          error = "argument 1 " + why;
                          return false;
                      }
                      (target.*withValue)(value);
                      return true;
                  });
}

void RegisterSettingsOperations(Operations& ops) {
    using S = GameSettingsUI;
    ops.Bind("ToggleMusic", &S::ToggleMusic);
    ops.Bind("ToggleSfx", &S::ToggleSfx);
    ops.Bind("NextLanguage", &S::NextLanguage);
    ops.Bind("OpenSocialLink", &S::OpenSocialLink);
    ops.Bind("RefreshUI", &S::RefreshUI);
    ops.Bind("SetMusicEnabledExternal", &S::SetMusicEnabledExternal);
    ops.Bind("SetSfxEnabledExternal", &S::SetSfxEnabledExternal);
    ops.Bind("SetLanguageExternal", &S::SetLanguageExternal);
}

void RegisterWalletOperations(Operations& ops) {
    using W = CurrencyStorage;
    ops.Bind("AddMoney", &W::AddMoney);
    ops.Bind("SpendMoney", &W::SpendMoney);
    ops.Bind("SetMoney", &W::SetMoney);
    ops.Bind("AddWheat", &W::AddWheat);
    ops.Bind("SpendWheat", &W::SpendWheat);
    ops.Bind("SetWheat", &W::SetWheat);
    ops.Bind("FlashMoney", &W::FlashMoney);
    ops.Bind("FlashWheat", &W::FlashWheat);
    // The explicit template arguments fix both parameter types, which lets the compiler tell the
    // two overloads apart although they are written the same.
    BindOptionalArgument<W, float>(ops, "TryAddMoneyByReward", &W::TryAddMoneyByReward,
                                   &W::TryAddMoneyByReward);
    BindOptionalArgument<W, int>(ops, "TryAddWheatByReward", &W::TryAddWheatByReward,
                                 &W::TryAddWheatByReward);
    ops.Bind("RefreshUI", &W::RefreshUI);
    ops.Bind("Save", &W::Save);
    ops.Bind("Load", &W::Load);
}

}  // namespace

void RegisterCoreOperations(Operations& ops) {
    RegisterSettingsOperations(ops);
    RegisterWalletOperations(ops);
}

}  // namespace farm
