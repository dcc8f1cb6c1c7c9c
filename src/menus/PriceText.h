#pragma once
// A price as the menus show it: the amount with the name of its currency, in the player's
// language.
#include <string>

namespace kyx {

enum class PriceCurrency { DNA, Credits };

// "200 DNA", "500 Credits" (as the language writes them).
std::string PriceText(int amount, PriceCurrency currency);
// "Price: 200 DNA": the line a purchase's confirmation adds under its question.
std::string PriceLine(int amount, PriceCurrency currency);

}  // namespace kyx
