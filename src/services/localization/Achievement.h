#pragma once
// One achievement of the table (assets/data/achievements.json) with its progress; the text lookup
// writes its name and description.
#include <string>

namespace kyx {

struct Achievement {
    std::string ID, name, description;
    int targetCounter = 0;
    int score = 0;
    std::string iconName;
    std::string family;
    int parent = -1;  // index of its family, linked when the achievement manager starts
    bool unlocked = false;
    std::string trigger;
    int counter = 0;
    int counterMax = 0;
    std::string triggerToReset;
    bool saveCounter = true;
};

}  // namespace kyx
