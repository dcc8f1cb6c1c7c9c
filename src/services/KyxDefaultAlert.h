#pragma once
// The dialog components: the standard dialog on the root of every dialog template, its dropdown and
// faction-story variants, the card-list dialog and the button that opens a template by name. A
// dialog opens by itself when it starts, closes on a press of one of its buttons (scale and
// backdrop out, the typed text kept, then the answer) and destroys itself once scaled shut.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class Dropdown;
class Image;
class Selectable;
class LocalizedText;
struct Sprite;

using KyxCallback = std::function<void()>;

// The dialog's scale animator: step 0 closed, step 1 open; raises its arrival at each step.
class DialogScaler : public Component {
  public:
    Vector3 closedScale{0, 0, 1};
    Vector3 openScale{1, 1, 1};
    float seconds = 0.15f;
    UIEvent<int> onFinalPosition;

    void OnEnable() override;
    void MoveToPoint(int step);
    int step() const { return step_; }

  private:
    int step_ = 0;
    Tween tween_;
};

class KyxDefaultAlert : public Component {
  public:
    DialogScaler* alert = nullptr;
    Image* black = nullptr;  // the backdrop
    LocalizedText* title = nullptr;
    LocalizedText* description = nullptr;
    InputField* inputField = nullptr;  // set on a text-input dialog
    KyxCallback callBack;
    float blackAlpha = 0.55f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Shows the texts unchanged; on a text-input dialog the description becomes the field's
    // placeholder and the description binder keeps the template's text.
    void SetTexts(const std::string& titleText, const std::string& descriptionText);
    void SetCallBack(KyxCallback callback) { callBack = std::move(callback); }
    void SetInputFieldType(InputField::ContentType type);
    // What the buttons call: true for the confirming one. A dialog closes once.
    virtual void Close(bool usingCallBack);
    void FinalPosition(int position);
    void CopyTextToClipboard();

    bool closing() const { return closing_; }
    std::string TitleShown() const;
    std::string DescriptionShown() const;
    // The older names of the two presses.
    void Confirm() { Close(true); }
    void Decline() { Close(false); }

  protected:
    // Scale and backdrop out; false when the dialog is already closing.
    bool StartClosing();
    bool closing_ = false;

  private:
    int arrivalListener_ = -1;
};

// Kept for the callers that name a shown dialog.
using KyxAlert = KyxDefaultAlert;

class KyxDropDownAlert : public KyxDefaultAlert {
  public:
    Dropdown* dropdown = nullptr;
    void SetDropdownOptions(const std::vector<std::string>& options);
    void CloseDropDownAlert(bool usingCallBack);
    void Close(bool usingCallBack) override { CloseDropDownAlert(usingCallBack); }
};

class FactionIntroductionAlert : public KyxDefaultAlert {
  public:
    Image* background = nullptr;
    std::vector<std::shared_ptr<Sprite>> backgrounds;  // by faction number
    // The faction animation's sequence name; the template's animator follows it.
    std::string gifAnimation;
    void SetBackground(int faction);
    void SetGifAnimation(int faction);
};

// The card-list dialog of the deck confirmation and the card list: its face is drawn by its
// template; accept runs the answer, then the list scales shut and the dialog goes.
class CardListShow : public Component {
  public:
    KyxCallback callBack;
    std::string titleText;
    std::vector<std::string> cardIds;
    bool open = false;
    float listScale = 0;  // the list's vertical scale, 0 to 1
    UIEvent<> onListChanged;

    void ShowAndUpdateList(const std::string& shownTitle, const std::vector<std::string>& ids);
    void Accept();
    void Close();

  private:
    Tween tween_;
};

// A dialog's keys: while its dialog is the newest open one, the keyboard focus stays inside it
// (on its first button, or on the dialog itself when it has none), so Return never presses a
// button behind it, and Escape runs its escape answer.
class DialogKeys : public Component {
  public:
    Selectable* firstButton = nullptr;
    KyxCallback onEscape;

    void LateUpdate() override;
    bool IsOpen();
    // The newest open dialog of the active scene: the one drawn on top.
    static DialogKeys* Top();
};

// A button's companion that opens a dialog template with the template's own texts.
class InstantiateAlert : public Component {
  public:
    std::string AlertToInstantiate;
    void GenerateAlert();
};

// Sets the picture at an index of its list on its target image.
class GenericChangeIamge : public Component {
  public:
    std::vector<std::shared_ptr<Sprite>> images;
    Image* target = nullptr;
    void ChangeImage(int index);
};

}  // namespace kyx
