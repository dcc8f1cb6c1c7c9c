/*
 * Refuses a text in stages, cheapest first: its byte count, then a pass that counts open
 * containers and keeps no values, and last the parse that builds the value. Both public functions
 * go through one template and differ just in the result type, so plain and ordered JSON obey the
 * same limits. An accepted text is read twice, and the second read relies on the first having
 * bounded the nesting.
 */
#include "engine/core/OutsideJson.h"

namespace kyx {

namespace {

// A first pass that only follows the nesting (nlohmann's SAX parser is iterative) and stops at the
// first container beyond the limit or the first syntax error, before any value is built.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // Just the position is kept, as the library's own message may quote the text.
        errorAt_ = position;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    size_t errorAt() const { return errorAt_; }

  private:
    bool Enter() {
        // The limit itself is allowed: with maxDepth 2, [[1]] passes, while the third bracket of
        // [[[1]]] makes the depth 3 and the false result stops the parser.
        if (++depth_ > maxDepth_) tooDeep_ = true;
        return !tooDeep_;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    size_t errorAt_ = 0;
};

template <class Json>
Json Parse(std::string_view text, std::string& why, JsonLimits limits) {
    why.clear();
    if (text.size() > limits.maxBytes) {
        why = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return Json::value_t::discarded;
    }
    DepthCheck check(limits.maxDepth);
    if (!nlohmann::json::sax_parse(text, &check)) {
        // sax_parse returns false for both refusals. A stop by Enter() does not go through
        // parse_error, so errorAt() would still be 0 and tooDeep() has to be asked first.
        why = check.tooDeep() ? "nested deeper than " + std::to_string(limits.maxDepth)
                              : "malformed JSON at byte " + std::to_string(check.errorAt());
        return Json::value_t::discarded;
    }
    // The last argument turns exceptions off, so a failure here is also a discarded value and not
    // a throw.
    return Json::parse(text, nullptr, false);
}

}  // namespace

nlohmann::json ParseOutsideJson(std::string_view text, std::string& why, JsonLimits limits) {
    return Parse<nlohmann::json>(text, why, limits);
}

nlohmann::ordered_json ParseOutsideOrderedJson(std::string_view text, std::string& why, JsonLimits limits) {
    return Parse<nlohmann::ordered_json>(text, why, limits);
}

}  // namespace kyx
