/*
 * Builds a price text by filling a translated template, where '*' stands for the amount and '#'
 * for the currency's name, so each language sets its own order.
 */
#include "src/menus/PriceText.h"

#include "src/services/localization/LocalizationManager.h"

namespace kyx {
namespace {
std::string Filled(std::string text, int amount, PriceCurrency currency) {
    const std::string name =
        Localized(currency == PriceCurrency::DNA ? "loc_txt_home_dna" : "loc_txt_menu_credits");
    // Only the first of each mark is replaced, and a template without one is left as it is.
    if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, std::to_string(amount));
    if (size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, name);
    return text;
}
}  // namespace

std::string PriceText(int amount, PriceCurrency currency) {
    return Filled(Localized("loc_txt_price_amount"), amount, currency);
}

std::string PriceLine(int amount, PriceCurrency currency) {
    return Filled(Localized("loc_txt_price"), amount, currency);
}

}  // namespace kyx
