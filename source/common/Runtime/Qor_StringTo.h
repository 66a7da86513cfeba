#pragma once

#include <ios>
#include <sstream>
#include <string>
#include <type_traits>

// One formatted extraction of a T from the text after the manipulator (e.g. std::dec,
// std::hex); true when it did not fail. On failure the value holds what the stream stored:
// 0 when nothing could be read, the type's limit on overflow. An unsigned char reads one
// character and stores its code.
template <typename T>
bool Qor_StringTo(const std::string& text, T& value,
                  std::ios_base& (*manipulator)(std::ios_base&) = std::dec) {
    // A character that cannot be read leaves no value behind, unlike a number.
    if constexpr (std::is_arithmetic_v<T>) value = T{};
    std::istringstream stream(text);
    stream >> manipulator >> value;
    return !stream.fail();
}
