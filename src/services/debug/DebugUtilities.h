#pragma once
// Small developer tools: the frame-time label, the design-time probability calculator and the
// reader of the local beta sign-up file.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class Text;

// The smoothed frame time as "12.3 ms (81 fps)" in a strip along the top of the screen.
class FPSDisplay : public Component {
  public:
    float deltaTime = 0;
    Text* label = nullptr;
    std::string text;  // kept for the label's layout; not read

    void Start() override;
    void Update() override;
    static std::string Format(float deltaTime);
};

class ProbabilityCalculator {
  public:
    std::vector<float> probabilities;  // percentages
    std::string stringToSort;

    // The chance, in percent, that at least one of the independent events happens; also logged.
    float Calculate() const;
    // The pieces of stringToSort between commas, sorted as text, logged as one message.
    std::string DivideArrayAndSort() const;
    // stringToSort := 256 uniform integers from 0 to 7, joined by ", ".
    void CreateRandomList(uint64_t seed);
};

// Logs each line of mails.txt in folder, or "error, Path not found".
void ReadMails(const std::string& folder);

}  // namespace kyx
