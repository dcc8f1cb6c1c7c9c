#pragma once
// The match history screen over the menu: the list of the shown profile's last matches, each
// seen from the logged-in player's side, and the overview of the one opened (both sides' scores
// per round on the score graph, the result) with the start of its replay.
#include "engine/core/Object.h"

namespace kyx {
class Button;
class MatchHistorySection;
class RectTransform;
class Text;
class Window_Graph;
struct MatchHistoryEntry;
}  // namespace kyx

class MatchHistoryView : public kyx::Component {
  public:
    static inline MatchHistoryView* instance = nullptr;
    // Opens over the active scene for ProfileSection::loadedProfileUserName; a second call
    // reloads the open one.
    static MatchHistoryView* Open();
    // One entry of the list: players and points with the result over the kind, length and date.
    static kyx::Button* CreateEntry(kyx::GameObject* list, const kyx::MatchHistoryEntry& entry);

    kyx::MatchHistorySection* section = nullptr;
    kyx::RectTransform* list = nullptr;  // the entries' column
    kyx::GameObject* overview = nullptr;
    kyx::Text* overviewTitle = nullptr;
    kyx::Window_Graph* graph = nullptr;
    kyx::Button* watchButton = nullptr;
    kyx::Button* closeButton = nullptr;

    void OnDestroy() override;
};
