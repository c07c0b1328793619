#pragma once
// The bits of one trivially copyable type read as another of the same size. std::bit_cast where
// the standard library has it; the web toolchain's (libc++ 13) has not, and there the compiler's
// own builtin, which std::bit_cast is made of, does the same. FARM_FORCE_STD_FALLBACKS picks the
// builtin on any toolchain (its tests).
#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast) && !defined(FARM_FORCE_STD_FALLBACKS)
#include <bit>
#elif !defined(__has_builtin)
#error "a bit cast needs std::bit_cast or __builtin_bit_cast"
#elif !__has_builtin(__builtin_bit_cast)
#error "a bit cast needs std::bit_cast or __builtin_bit_cast"
#endif

namespace farm {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast) && !defined(FARM_FORCE_STD_FALLBACKS)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace farm
