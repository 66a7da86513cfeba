#pragma once

#include <ios>
#include <sstream>
#include <string>
#include <type_traits>

namespace Qor_StringOfDetail {

// Enumerations are written as their underlying number; one-byte ones therefore come out as
// the character of that byte, like unsigned char.
template <typename T>
decltype(auto) streamable(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else
        return static_cast<const T&>(value);
}

template <typename Stream, typename T, typename Manipulator>
void write(Stream& stream, const T& value, Manipulator manipulator) {
    stream << manipulator << streamable(value);
}

template <typename Stream, typename T>
void write(Stream& stream, const T& value) {
    stream << streamable(value);
}

}  // namespace Qor_StringOfDetail

// The text a narrow string stream with default settings gives for the value.
template <typename T>
void Qor_StringOf(const T& value, std::string& text) {
    std::ostringstream stream;
    Qor_StringOfDetail::write(stream, value);
    text = stream.str();
}

// The same, with a manipulator such as std::hex applied first.
template <typename T>
void Qor_StringOf(const T& value, std::string& text,
                  std::ios_base& (*manipulator)(std::ios_base&)) {
    std::ostringstream stream;
    Qor_StringOfDetail::write(stream, value, manipulator);
    text = stream.str();
}
