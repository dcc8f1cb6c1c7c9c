#pragma once
// JSON mapping of a plain record by field name: keys are the field names, and fields the text
// lacks keep their defaults (members the record lacks are ignored). Numbers are read only within
// their field's range: a whole number for an integer field (2^31 or 1.5 into an int is refused),
// a finite number within range for a floating-point field; a refusal throws, so the whole record
// (and its answer) is refused, never half-read.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace kyx {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

[[noreturn]] inline void RefuseNumber(std::string_view what, const nlohmann::json& v) {
    throw std::out_of_range("field \"" + std::string(what) + "\": " + v.dump() + " is out of its range");
}

// One value of outside JSON as T, numbers range-checked; throws for a value T cannot hold.
template <class T>
T CheckedGet(const nlohmann::json& v, std::string_view what) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(L::max())) RefuseNumber(what, v);
            return static_cast<T>(v.get<uint64_t>());
        }
        if (v.is_number_integer()) {
            const int64_t n = v.get<int64_t>();
            if (n < 0 && !L::is_signed) RefuseNumber(what, v);
            if (L::is_signed && (n < static_cast<int64_t>(L::min()) || n > static_cast<int64_t>(L::max())))
                RefuseNumber(what, v);
            if (!L::is_signed && static_cast<uint64_t>(n) > static_cast<uint64_t>(L::max()))
                RefuseNumber(what, v);
            return static_cast<T>(n);
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // Whole and within [min, 2^digits): both bounds are exact doubles, compared before any
            // conversion (converting an out-of-range double is undefined).
            if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(L::min()) ||
                d >= std::ldexp(1.0, L::digits))
                RefuseNumber(what, v);
            return static_cast<T>(d);
        }
        return v.get<T>();  // not a number: the library's type error
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return v.get<T>();
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            RefuseNumber(what, v);
        return static_cast<T>(d);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(CheckedGet<std::underlying_type_t<T>>(v, what));
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return v.get<T>();
        T out;
        out.reserve(v.size());
        for (const nlohmann::json& e : v) out.push_back(CheckedGet<typename T::value_type>(e, what));
        return out;
    } else {
        return v.get<T>();
    }
}

// The checked form of `j.value(key, fallback)`: a missing key gives the fallback.
template <class T>
T CheckedValue(const nlohmann::json& j, const char* key, const T& fallback) {
    if (!j.is_object()) return j.value(key, fallback);  // the library's type error
    auto it = j.find(key);
    return it == j.end() ? fallback : CheckedGet<T>(*it, key);
}

}  // namespace kyx

#define KYX_JSON_FROM_CHECKED(v1) \
    nlohmann_json_t.v1 = ::kyx::CheckedValue(nlohmann_json_j, #v1, nlohmann_json_default_obj.v1);

#define KYX_JSON_RECORD(Type, ...)                                                    \
    void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) {      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))      \
    }                                                                                 \
    void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) {    \
        const Type nlohmann_json_default_obj{};                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KYX_JSON_FROM_CHECKED, __VA_ARGS__)) \
    }
