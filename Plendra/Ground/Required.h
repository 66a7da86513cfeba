#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Plendra {

// A value of T or one convertible to it, not another Required (copied as itself).
template <class U, class T>
concept GivenAs = std::convertible_to<U, T> &&
    (std::same_as<std::remove_cvref_t<U>, T> || !std::derived_from<std::remove_cvref_t<U>, T>);

// A member a brace list cannot leave out: it has no default, so `{}` or a list without it
// fails to compile. Otherwise it is the value it holds (a callback stays callable and may
// still be given as nullptr on purpose).
template <class T>
struct Required : T {
    template <GivenAs<T> U>
    Required(U&& value) : T(std::forward<U>(value)) {}
    // Handed on as a T: a std::function made from the Required itself would wrap it, and an
    // empty one would then no longer test empty.
    const T& value() const { return *this; }
};

// A pointer no brace list can leave out; null only when given so.
template <class T>
struct Required<T*> {
    Required(T* value) : m_value(value) {}
    operator T*() const { return m_value; }
    T* operator->() const { return m_value; }
    T* value() const { return m_value; }

private:
    T* m_value;
};

}  // namespace Plendra
