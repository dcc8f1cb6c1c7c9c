/*
 * Switches the overlay on with a message and off again; isOpen and shownText are kept up even when
 * no overlay or text is attached.
 */
#include "src/services/LoadingUI.h"

#include "engine/ui/Graphic.h"

namespace kyx {

void LoadingUI::Awake() {
    if (!SingletonAwake()) return;
    if (ui) ui->SetActive(false);
}

void LoadingUI::OpenLoadingUI(std::string_view text) {
    isOpen = true;
    shownText = std::string(text);
    if (textMessage) textMessage->SetText(shownText);
    if (ui) ui->SetActive(true);
}

void LoadingUI::CloseLoadingUI() {
    isOpen = false;
    if (ui) ui->SetActive(false);
}

}  // namespace kyx
