/*
 * Independent developer helpers that share no state: a frame-time label, a small calculator for
 * chances and lists, and a file logger. The label is built once in Start and rewritten in each
 * Update, while the others do their work within a single call and report through the log or a
 * member.
 */
#include "src/services/debug/DebugUtilities.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"

namespace kyx {

std::string FPSDisplay::Format(float seconds) {
    char line[64];
    // 0.02 seconds gives "20.0 ms (50 fps)"; zero or less shows 0 fps instead of dividing by it.
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", seconds * 1000.0,
                  seconds > 0 ? 1.0 / seconds : 0.0);
    return line;
}

void FPSDisplay::Start() {
    RenderSystem* r = RenderSystem::Current();
    const int width = r ? r->width() : 1280, height = r ? r->height() : 720;
    Canvas* canvas = UIFactory::CreateCanvas("FPSDisplayCanvas",
                                             {static_cast<float>(width), static_cast<float>(height)}, 90);
    canvas->gameObject().SetParent(&gameObject());
    label = UIFactory::CreateText(
        &canvas->gameObject(), "FPS", "", static_cast<float>(2 * height / 60),
        {{0, 1}, {0, 0}, {static_cast<float>(width), static_cast<float>(2 * height / 100)}, {0, 1}},
        Color::White(), TextAnchor::UpperLeft);
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame: from 0.020, a frame of 0.030 gives 0.021, so
    // one slow frame barely shifts the label.
    deltaTime += (static_cast<float>(Time::unscaledDeltaTime()) - deltaTime) * 0.1f;
    if (label) label->text = Format(deltaTime);
}

float ProbabilityCalculator::Calculate() const {
    if (probabilities.empty()) return 0;
    float p = probabilities.front() / 100;
    for (size_t i = 1; i < probabilities.size(); ++i) {
        const float q = probabilities[i] / 100;
        // Subtracting the product avoids counting the case where both happen twice: 50 and 50 give
        // 0.5 + 0.5 - 0.25, so 75 percent.
        p = p + q - p * q;
    }
    Debug::Log("Total Probability: " + std::to_string(p * 100));
    return p * 100;
}

std::string ProbabilityCalculator::DivideArrayAndSort() const {
    std::vector<std::string> pieces = SplitText(stringToSort, ',');
    std::sort(pieces.begin(), pieces.end());
    std::string out;
    // The separator also follows the last piece: "b,a" becomes "a//b//". The order is that of
    // text, so "10" comes before "9".
    for (const std::string& piece : pieces) out += piece + "//";
    Debug::Log(out);
    return out;
}

void ProbabilityCalculator::CreateRandomList(uint64_t seed) {
    RandomSource random(seed);
    stringToSort.clear();
    for (int i = 0; i < 256; ++i) stringToSort += (i ? ", " : "") + std::to_string(random.Range(0, 8));
}

void ReadMails(const std::string& folder) {
    std::ifstream in(folder + "/mails.txt");
    if (!in) {
        Debug::Log("error, Path not found");
        return;
    }
    for (std::string line; std::getline(in, line);) Debug::Log(line);
}

}  // namespace kyx
