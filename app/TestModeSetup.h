#pragma once
// The automated test mode (or, without it, the production error reporter) wired to the account,
// the server link and the running match.

#include <string>

namespace kyx {

struct AppOptions;

void CreateTestMode(const AppOptions& options);

}  // namespace kyx
