#pragma once
// Maps backend answers onto plain records. The backend answers lists as top-level arrays and
// single records as one-element arrays. Malformed text is logged and reported as no value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kyx {

class JsonHelper {
  public:
    // The answer text of a top-level array, read through a one-member wrapper object {"array": ...}.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view text) {
        std::string wrapped = "{ \"array\": ";
        wrapped.append(text);
        wrapped += "}";
        return FromJson<T>(wrapped);
    }
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view wrapperText) {
        try {
            auto j = nlohmann::json::parse(wrapperText);
            if (!j.is_object() || !j.contains("array") || !j["array"].is_array()) {
                Fail("not an array answer", wrapperText);
                return std::nullopt;
            }
            return j["array"].get<std::vector<T>>();
        } catch (const std::exception& e) {
            Fail(e.what(), wrapperText);
            return std::nullopt;
        }
    }
    template <class T>
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        nlohmann::json j = nlohmann::json::object();
        j["array"] = items;
        return prettyPrint ? j.dump(4) : j.dump();
    }
    // A single-record answer: white space trimmed, parsed as an array, element 0 mapped.
    // An empty array, an object or malformed text gives no value.
    template <class T>
    static std::optional<T> getSingleRecord(std::string_view text) {
        auto items = getJsonArray<T>(Trim(text));
        if (!items) return std::nullopt;
        if (items->empty()) {
            Fail("empty answer where one record was expected", text);
            return std::nullopt;
        }
        return std::move(items->front());
    }
    static std::string_view Trim(std::string_view text);

  private:
    static void Fail(std::string_view why, std::string_view text);
};

}  // namespace kyx
