/*
 * Lays out the data of one room, the tile that shows it and the menu that pages the rooms over its
 * tiles. The number of tiles sets the page size, and pageShowing picks the slice of the list. Each
 * tile holds a room of its own and a pointer back to the menu, which keeps one selected and one
 * hovered room ID.
 */
#pragma once
// A paged, single-selection list of game rooms. Nothing lists real rooms yet: the menu makes 21
// placeholder rooms when it wakes, and its join button has no action. No screen opens it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "src/menus/Menu.h"
#include "src/menus/Widgets.h"

namespace kyx {

class Button;
class RectTransform;
class RoomSelectionMenu;
class Text;

struct Room {
    std::string ID;
    std::string owner;
    std::string name;
    std::string password;
    std::string storyID;
    int players = 0;
};

class RoomModule : public SelectablePanel {
  public:
    Room assignedRoom;
    // assignedRoom is held by value, so a tile without a room still carries a default one with an
    // empty ID and 0 players; this flag tells the two apart.
    bool hasRoom = false;
    Text* nameLbl = nullptr;
    Text* ownerLbl = nullptr;
    Text* storyNameLbl = nullptr;
    Text* playerCountLbl = nullptr;
    GameObject* passwordObj = nullptr;
    RoomSelectionMenu* roomSelectionMenu = nullptr;

    void AssignRoom(const Room& room, RoomSelectionMenu* menu);
    bool Selected() const override;
    bool Hovered() const override;
};

class RoomSelectionMenu : public Menu {
  public:
    static constexpr int kDummyRooms = 21;
    std::string selectedRoomID, hoveredRoomID;
    std::vector<Room> dummyRooms;
    GameObject* roomModulesParent = nullptr;
    RectTransform* content = nullptr;
    Vector2 ogContentPosition;
    std::vector<RoomModule*> roomModules;
    int pageShowing = 0;
    Text* roomCountLbl = nullptr;
    Button* joinBtn = nullptr;
    Button* prevPageBtn = nullptr;
    Button* nextPageBtn = nullptr;
    RandomSource random{RandomSource::SeedFromClock()};

    const std::vector<Room>& Rooms() const { return dummyRooms; }
    // Follows roomModules, so it is 0 while there are no tiles, and both page bounds below are
    // then 0 too.
    int RoomsPerPage() const { return static_cast<int>(roomModules.size()); }
    // With 8 tiles and pageShowing 2 the page starts at index 16 and the next at 24. Neither bound
    // is limited to the room count: with 21 rooms, 24 lies past the end.
    int MinIndexPage() const { return pageShowing * RoomsPerPage(); }
    int MinIndexNextPage() const { return RoomsPerPage() * (pageShowing + 1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CreateDummyRoomsShower(int count);
    void ShowModules();
    void NextPage();
    void PrevPage();
    void MouseEnteredModule(RoomModule* tile);
    void MouseExitedModule(RoomModule* tile);
    void MouseClickedModule(RoomModule* tile);

  private:
    struct Subscription {
        RoomModule* tile;
        int enter, exit, click;
    };
    std::vector<Subscription> subscriptions_;
};

}  // namespace kyx
