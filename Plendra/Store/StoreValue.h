/*
 * Converts attribute values to and from the few types SQLite stores. An AttributeKind selects a
 * StoreKind specialization at compile time, whose Type is the C++ type, with get to read and put
 * to write. Most kinds inherit the pair from an integer, real or optional helper. A value of an
 * unexpected type raises no error: get falls back to zero, false or absent.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Plendra {

// One stored attribute value as SQLite keeps it: absent, integer, real, text
// or bytes.
using StoreValue = std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>>;

// Seconds since 1970-01-01 00:00 UTC.
using StoreDate = double;
using StoreBytes = std::vector<uint8_t>;

enum class AttributeKind {
    Int16,
    Int32,
    Int64,
    Float,
    Double,
    Bool,
    String,
    Date,
    Binary,
    Decimal,
    OptionalInt
};

// How each kind reads from and writes to a StoreValue. Scalars always hold a
// number (0 by default); strings, dates, bytes and optional integers may be
// absent.
template <AttributeKind K>
struct StoreKind;

template <typename T>
struct StoreIntegerKind {
    using Type = T;
    // The cast narrows without a range check: a stored 40000 read as Int16 becomes -25536.
    static T get(const StoreValue& v) {
        auto* i = std::get_if<int64_t>(&v);
        return i ? static_cast<T>(*i) : T{0};
    }
    static StoreValue put(T v) { return static_cast<int64_t>(v); }
};

template <>
struct StoreKind<AttributeKind::Int16> : StoreIntegerKind<int16_t> {};
template <>
struct StoreKind<AttributeKind::Int32> : StoreIntegerKind<int32_t> {};
template <>
struct StoreKind<AttributeKind::Int64> : StoreIntegerKind<int64_t> {};
template <>
struct StoreKind<AttributeKind::Bool> {
    using Type = bool;
    // Any nonzero integer is true, so a stored 2 reads as true and is written back as 1.
    static bool get(const StoreValue& v) {
        auto* i = std::get_if<int64_t>(&v);
        return i && *i != 0;
    }
    static StoreValue put(bool v) { return int64_t{v ? 1 : 0}; }
};

template <typename T>
struct StoreRealKind {
    using Type = T;
    // Only a double matches: a value holding the integer 3 reads as 0, not 3.0.
    static T get(const StoreValue& v) {
        auto* d = std::get_if<double>(&v);
        return d ? static_cast<T>(*d) : T{0};
    }
    static StoreValue put(T v) { return static_cast<double>(v); }
};

template <>
struct StoreKind<AttributeKind::Float> : StoreRealKind<float> {};
template <>
struct StoreKind<AttributeKind::Double> : StoreRealKind<double> {};
template <>
struct StoreKind<AttributeKind::Decimal> : StoreRealKind<double> {};

template <typename T>
struct StoreOptionalKind {
    using Type = std::optional<T>;
    static Type get(const StoreValue& v) {
        if (auto* x = std::get_if<T>(&v)) return *x;
        return std::nullopt;
    }
    // An empty string or byte list is still a value and is stored as one; only nullopt becomes
    // monostate.
    static StoreValue put(const Type& v) {
        if (v) return *v;
        return std::monostate{};
    }
};

template <>
struct StoreKind<AttributeKind::String> : StoreOptionalKind<std::string> {};
template <>
struct StoreKind<AttributeKind::Date> : StoreOptionalKind<double> {};
template <>
struct StoreKind<AttributeKind::Binary> : StoreOptionalKind<StoreBytes> {};
template <>
struct StoreKind<AttributeKind::OptionalInt> : StoreOptionalKind<int64_t> {};

}  // namespace Plendra
