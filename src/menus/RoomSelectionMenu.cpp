/*
 * Shows rooms page by page on a fixed set of tiles. Awake gathers the tiles and makes the dummy
 * rooms; enabling the menu subscribes to the tiles' mouse events and draws the first page through
 * ShowModules, which every page change also uses. Hover and selection are held in the menu as room
 * IDs, and each tile compares them with its own room, so reusing a tile for another room carries
 * no highlight over.
 */
#include "src/menus/RoomSelectionMenu.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace kyx {

namespace {
constexpr const char* kPlaceholderPassword = "123";
}

void RoomModule::AssignRoom(const Room& room, RoomSelectionMenu* menu) {
    gameObject().SetActive(true);
    assignedRoom = room;
    hasRoom = true;
    if (nameLbl) nameLbl->SetPlainText(room.name);
    if (ownerLbl) ownerLbl->SetPlainText(room.owner);
    if (storyNameLbl) storyNameLbl->SetPlainText(room.storyID);
    // The password itself is never put on the tile; the line below only shows or hides its marker.
    if (playerCountLbl) playerCountLbl->text = std::to_string(room.players) + "/12";
    if (passwordObj) passwordObj->SetActive(!room.password.empty());
    roomSelectionMenu = menu;
}

bool RoomModule::Hovered() const {
    // The empty checks matter because a room without an ID would otherwise equal "nothing
    // hovered", which is also an empty string.
    if (!hasRoom || !roomSelectionMenu || assignedRoom.ID.empty() || roomSelectionMenu->hoveredRoomID.empty())
        return false;
    return assignedRoom.ID == roomSelectionMenu->hoveredRoomID;
}

bool RoomModule::Selected() const {
    if (!hasRoom || !roomSelectionMenu) return false;
    return assignedRoom.ID == roomSelectionMenu->selectedRoomID;
}

void RoomSelectionMenu::Awake() {
    Menu::Awake();
    // The list is rebuilt from the parent's children, in their order, which is the order rooms
    // fill the page. Children without a RoomModule are passed over.
    roomModules.clear();
    if (roomModulesParent)
        for (auto& child : roomModulesParent->children())
            if (auto* tile = child->GetComponent<RoomModule>()) roomModules.push_back(tile);
    CreateDummyRoomsShower(kDummyRooms);
    if (nextPageBtn) nextPageBtn->onClick.AddListener([this] { NextPage(); });
    if (prevPageBtn) prevPageBtn->onClick.AddListener([this] { PrevPage(); });
    content = roomModulesParent ? RectTransform::Of(roomModulesParent) : nullptr;
    // The starting position is remembered so that ShowModules can bring the list back to it.
    if (content) ogContentPosition = content->anchoredPosition;
}

void RoomSelectionMenu::OnEnable() {
    pageShowing = 0;
    // The listener handles are stored with their tile because OnDisable needs them to remove
    // exactly these listeners; without that, each reopening would add another set and a click
    // would toggle the selection more than once.
    for (RoomModule* tile : roomModules)
        subscriptions_.push_back({tile, tile->OnMouseEnterEvent.AddListener([this](SelectablePanel* p) {
                                      MouseEnteredModule(static_cast<RoomModule*>(p));
                                  }),
                                  tile->OnMouseExitEvent.AddListener([this](SelectablePanel* p) {
                                      MouseExitedModule(static_cast<RoomModule*>(p));
                                  }),
                                  tile->OnMouseClickEvent.AddListener([this](SelectablePanel* p) {
                                      MouseClickedModule(static_cast<RoomModule*>(p));
                                  })});
    ShowModules();
}

void RoomSelectionMenu::OnDisable() {
    for (const Subscription& s : subscriptions_) {
        s.tile->OnMouseEnterEvent.RemoveListener(s.enter);
        s.tile->OnMouseExitEvent.RemoveListener(s.exit);
        s.tile->OnMouseClickEvent.RemoveListener(s.click);
    }
    subscriptions_.clear();
}

void RoomSelectionMenu::Update() {
    if (joinBtn) joinBtn->interactable = !selectedRoomID.empty();
}

void RoomSelectionMenu::CreateDummyRoomsShower(int count) {
    // A negative count gives an empty list, and the loop below then doesn't run.
    dummyRooms.assign(static_cast<size_t>(std::max(0, count)), Room{});
    for (int i = 0; i < count; ++i) {
        Room& room = dummyRooms[static_cast<size_t>(i)];
        // IDs count from 0 but the visible names from 1, so room "0" is "name_1".
        room.ID = std::to_string(i);
        room.owner = "owner_" + std::to_string(i + 1);
        room.name = "name_" + std::to_string(i + 1);
        room.password = random.Range(0, 2) == 0 ? std::string() : kPlaceholderPassword;
        room.storyID = "story_" + std::to_string(i + 1);
        room.players = random.Range(0, 13);
    }
}

void RoomSelectionMenu::ShowModules() {
    // With 10 tiles and 25 rooms, page 2 starts at index 20: five tiles are filled, five are
    // hidden, the label reads "21-25 / 25", and Next is off because 30 < 25 is false. RoomsPerPage
    // must not exceed the number of tiles, as they are indexed unchecked.
    const int p = RoomsPerPage(), g = pageShowing, count = static_cast<int>(Rooms().size());
    for (int i = 0; i < p; ++i) {
        const int index = g * p + i;
        if (index < count)
            roomModules[static_cast<size_t>(i)]->AssignRoom(Rooms()[static_cast<size_t>(index)], this);
        else
            roomModules[static_cast<size_t>(i)]->gameObject().SetActive(false);
    }
    if (roomCountLbl)
        roomCountLbl->text = std::to_string(g * p + 1) + "-" + std::to_string(std::min(p * (g + 1), count)) +
                             " / " + std::to_string(count);
    if (prevPageBtn) prevPageBtn->interactable = g * p > 0;
    if (nextPageBtn) nextPageBtn->interactable = p * (g + 1) < count;
    // Only the vertical position goes back, so a new page starts at the top.
    if (content) content->anchoredPosition = {content->anchoredPosition.x, ogContentPosition.y};
}

void RoomSelectionMenu::NextPage() {
    // The page number isn't checked here; ShowModules keeps it in range by disabling the button at
    // the last page, as it does for PrevPage at the first. The selection is dropped so that Join
    // can't act on a room no longer in view.
    ++pageShowing;
    selectedRoomID.clear();
    ShowModules();
}

void RoomSelectionMenu::PrevPage() {
    --pageShowing;
    selectedRoomID.clear();
    ShowModules();
}

void RoomSelectionMenu::MouseEnteredModule(RoomModule* tile) {
    hoveredRoomID = tile->assignedRoom.ID;
}

void RoomSelectionMenu::MouseExitedModule(RoomModule* tile) {
    // If the next tile's enter event arrives before this exit, the hover already names the new
    // room and must be kept.
    if (tile->assignedRoom.ID == hoveredRoomID) hoveredRoomID.clear();
}

void RoomSelectionMenu::MouseClickedModule(RoomModule* tile) {
    // A second click on the selected room deselects it, and Update then disables Join.
    if (tile->assignedRoom.ID == selectedRoomID)
        selectedRoomID.clear();
    else
        selectedRoomID = tile->assignedRoom.ID;
}

}  // namespace kyx
