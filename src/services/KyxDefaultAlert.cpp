/*
 * Runs a dialog from opening to destruction: Start scales it up and fades the backdrop in, and a
 * button press enters Close, where StartClosing lets only the first press through. The scaler's
 * arrival at step 0 comes back through onFinalPosition to FinalPosition, which destroys the
 * object. Typed or chosen text goes to KyxAlertManager::storedString before the callback runs. The
 * card list keeps its own open flag and tween instead, while DialogKeys lets one open dialog at a
 * time hold the focus and take Escape.
 */
#include "src/services/KyxDefaultAlert.h"

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

void DialogScaler::OnEnable() {
    step_ = 0;
    tween_.Kill();
    transform().localScale = closedScale;
}

void DialogScaler::MoveToPoint(int step) {
    step_ = step;
    // The running tween is dropped first, so that opening and closing never both drive localScale.
    tween_.Kill();
    tween_ = Tweens::Scale(&gameObject(), step == 0 ? closedScale : openScale, seconds)
                 .SetEase(step == 0 ? Ease::InSine : Ease::OutBack)
                 .OnComplete([this, step] { onFinalPosition.Invoke(step); });
}

void KyxDefaultAlert::OnEnable() {
    // An index of -1 means not subscribed; the check keeps a repeated enable from adding a second
    // listener.
    if (alert && arrivalListener_ < 0)
        arrivalListener_ =
            alert->onFinalPosition.AddListener([this](int position) { FinalPosition(position); });
}

void KyxDefaultAlert::OnDisable() {
    if (alert && arrivalListener_ >= 0) alert->onFinalPosition.RemoveListener(arrivalListener_);
    arrivalListener_ = -1;
}

void KyxDefaultAlert::Start() {
    if (alert) alert->MoveToPoint(1);
    if (black) {
        Color c = black->color;
        c.a = 0;
        black->color = c;
        Tweens::Fade(black, blackAlpha, alert ? alert->seconds : 0.15f);
    }
}

void KyxDefaultAlert::SetTexts(const std::string& titleText, const std::string& descriptionText) {
    if (title) title->AssignText(titleText);
    LocalizedText* target = description;
    // On an input dialog the text goes to the placeholder's binder if it has one, otherwise to the
    // description as usual.
    if (inputField && inputField->placeholder)
        if (auto* placeholder = inputField->placeholder->gameObject().GetComponent<LocalizedText>())
            target = placeholder;
    if (target) target->AssignText(descriptionText);
}

void KyxDefaultAlert::SetInputFieldType(InputField::ContentType type) {
    if (inputField) inputField->contentType = type;
}

bool KyxDefaultAlert::StartClosing() {
    if (closing_) return false;
    // Set before the scaling starts, because without a scaler FinalPosition runs right here and
    // destroys only a closing dialog.
    closing_ = true;
    if (alert)
        alert->MoveToPoint(0);
    else
        FinalPosition(0);
    if (black) Tweens::Fade(black, 0, alert ? alert->seconds : 0.15f);
    return true;
}

void KyxDefaultAlert::Close(bool usingCallBack) {
    if (!StartClosing()) return;
    // Stored before the callback, which reads it; declining stores the text too.
    if (inputField) KyxAlertManager::storedString = inputField->text();
    if (usingCallBack && callBack) callBack();
}

void KyxDefaultAlert::FinalPosition(int position) {
    // Arrival at step 1, the end of opening, is ignored.
    if (position == 0 && closing_) GameObject::Destroy(&gameObject());
}

void KyxDefaultAlert::CopyTextToClipboard() {
    Clipboard::Set(DescriptionShown());
}

std::string KyxDefaultAlert::TitleShown() const {
    Text* text = title ? title->GetText() : nullptr;
    return text ? text->text : std::string();
}

std::string KyxDefaultAlert::DescriptionShown() const {
    Text* text = description ? description->GetText() : nullptr;
    return text ? text->text : std::string();
}

void KyxDropDownAlert::SetDropdownOptions(const std::vector<std::string>& options) {
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
}

void KyxDropDownAlert::CloseDropDownAlert(bool usingCallBack) {
    if (!StartClosing()) return;
    // Without a dropdown or caption an empty string is stored, so the callback can't read an
    // earlier dialog's answer.
    KyxAlertManager::storedString =
        dropdown && dropdown->captionText ? dropdown->captionText->text : std::string();
    if (usingCallBack && callBack) callBack();
}

void FactionIntroductionAlert::SetBackground(int faction) {
    if (background && faction >= 0 && faction < int(backgrounds.size()))
        background->sprite = backgrounds[faction];
}

void FactionIntroductionAlert::SetGifAnimation(int faction) {
    static const char* const kNames[] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
    if (faction >= 0 && faction < 4) gifAnimation = kNames[faction];
}

void CardListShow::ShowAndUpdateList(const std::string& shownTitle, const std::vector<std::string>& ids) {
    titleText = shownTitle;
    cardIds = ids;
    open = true;
    listScale = 0;
    tween_.Kill();
    tween_ =
        Tweens::Value(&gameObject(), 0, 1, 0.15f, [this](float v) { listScale = v; }).SetEase(Ease::OutSine);
    onListChanged.Invoke();
}

void CardListShow::Accept() {
    if (!open) return;
    // The answer runs while open is still true; if it calls Close itself, the Close below returns
    // at once.
    if (callBack) callBack();
    Close();
}

void CardListShow::Close() {
    if (!open) return;
    open = false;
    tween_.Kill();
    // Shrinks from the current scale: a list closed while still opening at 0.4 goes from 0.4 to 0
    // without a jump.
    tween_ = Tweens::Value(&gameObject(), listScale, 0, 0.15f, [this](float v) { listScale = v; })
                 .SetEase(Ease::OutSine)
                 .OnComplete([this] { GameObject::Destroy(&gameObject()); });
}

bool DialogKeys::IsOpen() {
    if (gameObject().destroyed() || !gameObject().activeInHierarchy()) return false;
    if (auto* alert = gameObject().GetComponent<KyxDefaultAlert>()) return !alert->closing();
    if (auto* list = gameObject().GetComponent<CardListShow>()) return list->open;
    // A root with neither dialog component counts as open for as long as it is active.
    return true;
}

DialogKeys* DialogKeys::Top() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    DialogKeys* top = nullptr;
    int topOrder = 0;
    for (auto& root : engine->activeScene().roots()) {
        auto* keys = root->GetComponent<DialogKeys>();
        if (!keys || !keys->IsOpen()) continue;
        auto* canvas = root->GetComponent<Canvas>();
        const int order = canvas ? canvas->sortingOrder : 0;
        // On equal sorting orders the later root wins: with orders 10, 20, 20 the third is on top.
        if (!top || order >= topOrder) top = keys, topOrder = order;
    }
    return top;
}

namespace {
bool Within(GameObject* object, GameObject* root) {
    // A null object gives false, so having nothing selected counts as focus outside the dialog.
    for (GameObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void DialogKeys::LateUpdate() {
    if (Top() != this) return;
    EventSystem* events = EventSystem::current();
    if (events && events->GetKeyDown(Keys::Escape) && onEscape) {
        KyxCallback escape = onEscape;  // the answer may destroy this dialog
        escape();
        // Leaves at once, since the members used below may be gone after the answer.
        return;
    }
    if (events && !Within(events->currentSelectedGameObject(), &gameObject()))
        events->SetSelectedGameObject(firstButton ? &firstButton->gameObject() : &gameObject());
}

void InstantiateAlert::GenerateAlert() {
    DialogTemplates::Instantiate(AlertToInstantiate);
}

void GenericChangeIamge::ChangeImage(int index) {
    if (!target) return;
    // An index out of range keeps the present sprite; a null entry in the list hides the target.
    if (index >= 0 && index < int(images.size())) target->sprite = images[index];
    target->SetEnabled(target->sprite != nullptr);
}

}  // namespace kyx
