#pragma once
// Maps backend answers onto plain records. The backend answers lists as top-level arrays and
// single records as one-element arrays. Malformed, oversized or too deeply nested text is logged
// and reported as no value; answers that may hold secrets (accounts) are never quoted in the log.
// A list a screen shows is kept to what that screen can show: its first entries are mapped, and
// one log line tells how many were left out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/OutsideJson.h"

namespace kyx {

class JsonHelper {
  public:
    // Whether a refusal's log line may quote the start of the answer.
    enum class Quote { Shown, Withheld };

    // The answer text of a top-level array, read through a one-member wrapper object {"array": ...}.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view text, Quote quote = Quote::Shown) {
        std::string wrapped = "{ \"array\": ";
        wrapped.append(text);
        wrapped += "}";
        return FromJson<T>(wrapped, quote);
    }
    // The same, mapping only the first `bound` entries; `what` names the list in the log line
    // that tells of the others. Entries beyond the bound are not read.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view text, size_t bound,
                                                      std::string_view what, Quote quote = Quote::Shown) {
        std::string wrapped = "{ \"array\": ";
        wrapped.append(text);
        wrapped += "}";
        return FromJson<T>(wrapped, quote, bound, what);
    }
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view wrapperText, Quote quote = Quote::Shown,
                                                  size_t bound = SIZE_MAX, std::string_view what = {}) {
        std::string refused;
        auto j = ParseOutsideJson(wrapperText, refused);
        if (j.is_discarded()) {
            Fail(refused, wrapperText, quote);
            return std::nullopt;
        }
        if (!j.is_object() || !j.contains("array") || !j["array"].is_array()) {
            Fail("not an array answer", wrapperText, quote);
            return std::nullopt;
        }
        const nlohmann::json& array = j["array"];
        try {
            if (array.size() <= bound) return array.get<std::vector<T>>();
            LogCutList(what, array.size(), bound);
            std::vector<T> kept;
            kept.reserve(bound);
            for (size_t i = 0; i < bound; ++i) kept.push_back(array[i].get<T>());
            return kept;
        } catch (const std::exception& e) {
            Fail(e.what(), wrapperText, quote);
            return std::nullopt;
        }
    }
    // Keeps the first `bound` items of a list for its screen; one log line tells of the others.
    template <class T>
    static void KeepFirst(std::vector<T>& items, size_t bound, std::string_view what) {
        if (items.size() <= bound) return;
        LogCutList(what, items.size(), bound);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(bound), items.end());
    }
    // The one line for a list cut to its screen: how many came and how many are shown.
    static void LogCutList(std::string_view what, size_t total, size_t shown);
    template <class T>
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        nlohmann::json j = nlohmann::json::object();
        j["array"] = items;
        return prettyPrint ? j.dump(4) : j.dump();
    }
    // A single-record answer: white space trimmed, parsed as an array, element 0 mapped.
    // An empty array, an object or malformed text gives no value.
    template <class T>
    static std::optional<T> getSingleRecord(std::string_view text, Quote quote = Quote::Shown) {
        auto items = getJsonArray<T>(Trim(text), quote);
        if (!items) return std::nullopt;
        if (items->empty()) {
            Fail("empty answer where one record was expected", text, quote);
            return std::nullopt;
        }
        return std::move(items->front());
    }
    static std::string_view Trim(std::string_view text);

  private:
    static void Fail(std::string_view why, std::string_view text, Quote quote);
};

}  // namespace kyx
