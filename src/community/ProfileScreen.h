#pragma once
// The profile screen's scene objects, built into an area: the background picture, the two tabs
// (the profile with its faction statistics, the totals by match kind), the search field, the
// own-profile buttons and the statistics' tooltips.
#include <functional>

namespace kyx {

class GameObject;
class ProfileSection;

struct ProfileScreenControls {
    // The match history of the profile shown (the history screen is drawn above this layer).
    std::function<void()> openHistory;
    // Leaves the screen; none hides the control.
    std::function<void()> back;
};

ProfileSection* BuildProfileScreen(GameObject* area, const ProfileScreenControls& controls);

}  // namespace kyx
