#pragma once
// Asks the player, at most every 60 hours and only on Android, to rate the app in the store after a
// won match; after a yes it never asks again.
#include <chrono>
#include <ctime>
#include <string>

namespace kyx {

class RequestRatingManager {
  public:
    static constexpr const char* kAlreadyRated = "AlreadyRatedApp";
    static constexpr const char* kLastRequest = "LastRateRequestTime";
    static inline std::string storePageAddress =
        "https://play.google.com/store/apps/details?id=com.kyx.kyxmarch";

    static void RequestRating();
    // The same at a given local time, for the match's end and for tests.
    static void RequestRating(const std::tm& localNow);
    static void OpenPlayStorePage();

    // "2019-3-7-9-5-0": the six numbers without leading zeros.
    static std::string FormatTime(const std::tm& t);
    // False for a text that is not six such numbers.
    static bool ParseTime(const std::string& text, std::tm& out);
};

}  // namespace kyx
