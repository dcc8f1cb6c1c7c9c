#include "src/community/ChatDropDownItem.h"

#include <string>

#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "src/community/FriendListManager.h"

namespace kyx {

void ChatDropDownItem::Start() {
    FriendListManager* friends = FriendListManager::instance;
    if (!friends || !playerName) return;
    // The name as the player reads it: a rich text holds it escaped.
    const std::string name = playerName->richText ? RichText::Strip(playerName->text) : playerName->text;
    for (const FriendRow& row : friends->list.rows()) {
        if (row.name != name) continue;
        if (notificationObj) notificationObj->SetActive(row.notificationCount > 0);
        if (notificationTXT && row.notificationCount > 0)
            notificationTXT->text = std::to_string(row.notificationCount);
    }
}

}  // namespace kyx
