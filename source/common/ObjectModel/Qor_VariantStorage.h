#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// How a variant's 64-bit storage word holds its value: integers and bools
// inline, zero-extended to the whole word; every other type as a pointer to a
// heap copy the variant owns.
namespace Qor_VariantStorage {

// The inline value sits in the word's low bytes.
static_assert(std::endian::native == std::endian::little,
              "inline variant values need little endian");

template <typename T>
constexpr bool isInline = std::is_integral_v<T>;

template <typename T>
T inlineValue(const void* source) {
    T value;
    std::memcpy(&value, source, sizeof(T));
    return value;
}

template <typename T>
uint64_t toWord(T value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? 1u : 0u;
    else
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
}

template <typename T>
const T* pointed(const void* word) {
    uint64_t bits;
    std::memcpy(&bits, word, sizeof(bits));
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(bits));
}

inline uint64_t wordOf(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace Qor_VariantStorage
