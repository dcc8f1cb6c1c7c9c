#pragma once
// The match history screen over the menu: the list of the shown profile's last matches, each
// seen from the logged-in player's side, and in its place the overview of the one opened (the score
// graph page: both sides' scores per round, their decks and each round's steps) with the start of
// its replay.
#include "engine/core/Object.h"

namespace kyx {
class Button;
class MatchHistorySection;
class RectTransform;
class ScrollRect;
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
    kyx::ScrollRect* scroll = nullptr;   // the list's scroll view; halfway down it asks for more
    kyx::RectTransform* list = nullptr;  // the entries' column
    kyx::GameObject* listPanel = nullptr;
    kyx::GameObject* overview = nullptr;
    kyx::Text* overviewTitle = nullptr;
    kyx::Window_Graph* graph = nullptr;
    kyx::Button* watchButton = nullptr;
    kyx::Button* listButton = nullptr;  // back from the overview to a fresh list
    kyx::Button* closeButton = nullptr;

    // The list in front, the overview hidden.
    void ShowList();
    void OnDestroy() override;
};
