/*
 * Builds the game's dialogs from named templates and fills them with texts, answers and choices. A
 * Create call goes through Make or MakeWith to DialogTemplates::Instantiate, which looks up a
 * builder, runs it on a new root object and gives that root the next drawing order. The plain
 * builders here put the dialog component on the root and the visible parts on a panel below it, so
 * the Create call can find the component and fill it. The builders, the guest check and the card
 * name lookup are shared by the whole program and can be replaced at run time.
 */
#include "src/services/KyxAlertManager.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// The map is a local static, built at the first call, so a DialogTemplates::Set run while other
// files' statics are still being initialised finds it ready. The two functions below work the same
// way.
std::map<std::string, DialogTemplates::Builder>& Builders() {
    static std::map<std::string, DialogTemplates::Builder> builders;
    return builders;
}

// Empty until SetGuestAccountCheck fills it, and calling an empty std::function throws, so test it
// before the call as CreateTutorialReward does.
std::function<bool()>& GuestCheck() {
    static std::function<bool()> check;
    return check;
}

std::function<std::string(const std::string&)>& CardNames() {
    static std::function<std::string(const std::string&)> lookup;
    return lookup;
}

// Each new dialog draws over the ones before it, and every dialog over the panels and Settings
// (up to 300: the small windows and the toasts).
int nextSortingOrder = 400;

// The first dialog gets 400 and the next 401; the counter never goes back when dialogs close. A
// root without a Canvas is left alone and uses up no number, so call this only after the builder
// has made the canvas.
void DrawOverOthers(GameObject& root) {
    if (auto* canvas = root.GetComponent<Canvas>()) canvas->sortingOrder = nextSortingOrder++;
}

// None gives a dialog neither a button nor an onEscape handler, so whoever made it has to take it
// down.
enum class Buttons { None, Ok, OkBack };

// A text binder that shows outside text as typed.
LocalizedText* PlainBinder(GameObject* parent, const std::string& name, float size, const Placement& at,
                           Color color = Color::White(), bool titleFont = false) {
    Text* text = UIFactory::CreateText(parent, name, "", size, at, color);
    // With rich text off, markup in a server message or a player's name shows as plain characters
    // instead of changing the look of the dialog.
    text->richText = false;
    auto* binder = text->gameObject().AddComponent<LocalizedText>();
    binder->titleFont = titleFont;
    binder->UpdateText();  // its font, now that the binder knows which
    return binder;
}

Button* DialogButton(GameObject* panel, const std::string& name, const std::string& key, float x,
                     bool dismiss) {
    // The button stands 22 above the panel's bottom edge and is 44 high, so it reaches up to 66.
    // That fits in the 80 that DialogTextFit keeps free for buttons; change the two together.
    Button* b =
        UIFactory::CreateButton(panel, name, "", {{0.5f, 0}, {x, 22}, {200, 44}, {0.5f, 0}},
                                dismiss ? Color{0.28f, 0.3f, 0.36f, 1} : Color{0.24f, 0.45f, 0.78f, 1});
    BindKey(b->gameObject().GetComponentInChildren<Text>(), key);
    return b;
}

// The dialog's panel follows its texts: the title wraps, the panel grows up to the screen's height,
// a long text shrinks down to its smallest size, and a text still too long scrolls between the
// title and the buttons.
class DialogTextFit : public Component {
  public:
    Text* title = nullptr;
    Text* text = nullptr;
    // The panel's smallest size. The width stays as given here, and only the height grows.
    Vector2 baseSize;
    // Height kept free below the text, for the buttons or, without any, as a bottom margin.
    float buttonsBand = 0;

    void LateUpdate() override {
        // The separator keeps the two texts apart in the key: title "ab" with text "c" differs
        // from title "a" with text "bc". The layout is measured again only when this key changes,
        // not on every frame.
        const std::string key = title->text + '\x1f' + text->text;
        if (key == fitted_) return;
        fitted_ = key;
        const float width = baseSize.x - 60;
        const float titleHeight = std::max(36.f, title->preferredHeight());
        RectTransform::Of(&title->gameObject())->sizeDelta = {width, titleHeight};
        // A title of one line takes the minimum of 36, so the text starts at 22 + 36 + 12 = 70,
        // the same place where PlainDialog first puts it.
        const float textTop = kTop + titleHeight + kGap;
        // Once a text has overflowed, the scroll view stays for the rest of the dialog's life, and
        // a shorter text set later is shown in it too.
        if (scroll_) {  // the content follows the text by itself
            Place(&scroll_->gameObject(), textTop, {width + 16, Room(textTop, textTop + Full())});
            return;
        }
        const float full = Full();
        const float room = Room(textTop, full);
        // The text gets its room before the next line measures it, since auto-sizing shrinks the
        // text to the box it has.
        Place(&text->gameObject(), textTop, {width, room});
        // Two ways to need no scrolling: the text fits at its full size, or auto-sizing has shrunk
        // it enough. The half unit of slack keeps a rounding difference from bringing up a scroll
        // view.
        if (full <= room + 0.5f || text->Layout(1).height <= room + 0.5f) return;
        // Even the smallest size overflows: the text scrolls at its full size.
        scroll_ = UIFactory::CreateScrollView(&gameObject(), "DialogScroll", {{0.5f, 1}, {}, {}, {0.5f, 1}});
        scroll_->movementType = ScrollRect::MovementType::Clamped;
        // The scroll view brings its own background image; cleared, it lets the panel's colour
        // show through.
        scroll_->gameObject().GetComponent<Image>()->color = Color::Clear();
        text->gameObject().SetParent(&scroll_->content->gameObject());
        // Inside the scroll view the height is no longer limited, so shrinking has no purpose; the
        // size is fixed at the maximum to stay readable.
        text->enableAutoSizing = false;
        text->fontSize = text->fontSizeMax;
        Place(&scroll_->gameObject(), textTop, {width + 16, room});
    }

  private:
    static constexpr float kTop = 22, kGap = 12, kScreenHeight = 720, kScreenMargin = 30;
    // Measures the height the text would need at its largest size. The font size is put back
    // afterwards, so measuring does not change what is drawn.
    float Full() {
        const float size = text->fontSize;
        text->fontSize = text->fontSizeMax;
        const float full = text->preferredHeight();
        text->fontSize = size;
        return full;
    }
    // The text's height once the panel has grown towards what it needs.
    float Room(float textTop, float full) {
        // With a base height of 280, textTop 70 and a band of 80, a text of 100 needs 250, so the
        // panel stays at 280 and the room is 130. A text of 700 needs 850, is held to 720 - 60 =
        // 660 and gets 510. std::clamp requires the lower bound not to exceed the upper one, so
        // baseSize.y must not be above 660.
        const float panel =
            std::clamp(textTop + full + buttonsBand, baseSize.y, kScreenHeight - 2 * kScreenMargin);
        RectTransform::Of(&gameObject())->sizeDelta = {baseSize.x, panel};
        return panel - textTop - buttonsBand;
    }
    // The top is counted downwards from the panel's upper edge while the y axis points up, hence
    // the minus. It works for objects anchored and pivoted at the top centre, as the title, text
    // and scroll view are.
    static void Place(GameObject* object, float top, Vector2 size) {
        RectTransform* rect = RectTransform::Of(object);
        rect->anchoredPosition = {0, -top};
        rect->sizeDelta = size;
    }
    ScrollRect* scroll_ = nullptr;
    std::string fitted_;
};

// The plain look every standard template shares: backdrop, a panel that scales open, title and
// text, and the template's buttons, which call Close with true (confirm) or false (dismiss). Escape
// dismisses a dialog with a dismiss button and confirms one with OK alone.
template <class Alert>
Alert* PlainDialog(GameObject& root, Buttons buttons, Vector2 panelSize = {560, 280}, bool fitTexts = true) {
    UIFactory::MakeCanvas(root);  // its order is set as the dialog is made
    // Far larger than the screen so that it covers it at any shape, and fully transparent at
    // first; the alert gets it as black.
    Image* black = UIFactory::CreateImage(&root, "Backdrop", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* panel = UIFactory::CreateImage(&root, "DialogPanel", {0.14f, 0.15f, 0.21f, 0.98f},
                                          {{0.5f, 0.5f}, {}, panelSize});
    GameObject* p = &panel->gameObject();
    auto* scale = p->AddComponent<DialogScaler>();
    auto* alert = root.AddComponent<Alert>();
    alert->black = black;
    alert->alert = scale;
    alert->OnEnable();  // the scaler came first: listen to it now
    const float width = panelSize.x - 60;
    alert->title = PlainBinder(p, "DialogTitle", 26, {{0.5f, 1}, {0, -22}, {width, 36}, {0.5f, 1}},
                               Color::White(), true);
    // The text's height leaves 70 above it for the title and 80 below it for the buttons: 130 in a
    // panel of 280.
    alert->description =
        PlainBinder(p, "DialogText", 20, {{0.5f, 1}, {0, -70}, {width, panelSize.y - 150}, {0.5f, 1}},
                    {0.85f, 0.87f, 0.9f, 1});
    // Long texts (rules, server errors) shrink to stay inside the panel.
    Text* text = alert->description->GetText();
    text->enableAutoSizing = true;
    text->fontSizeMin = 11;
    text->fontSizeMax = 20;
    // Without the fit the panel keeps its size and a long text can only shrink, down to 11.
    // Dialogs that place a field or a picture at a fixed spot in the panel turn it off.
    if (fitTexts) {
        auto* fit = p->AddComponent<DialogTextFit>();
        fit->title = alert->title->GetText();
        fit->text = text;
        fit->baseSize = panelSize;
        fit->buttonsBand = buttons == Buttons::None ? 30.f : 80.f;
    }
    // Added even to a dialog without buttons, because EscapeCloses holds back while
    // DialogKeys::Top() gives a dialog; otherwise Escape could close a panel underneath.
    auto* keys = root.AddComponent<DialogKeys>();
    if (buttons == Buttons::None) return alert;
    // Each button is 200 wide, so centres at -120 and 120 leave a gap of 40 between the two; a
    // lone OK is centred.
    Button* ok = DialogButton(p, "DialogOk", "loc_but_ok", buttons == Buttons::OkBack ? -120.f : 0.f, false);
    // The captured pointer stays good because the button sits below the root that carries the
    // alert, so both go away together.
    ok->onClick.AddListener([alert] { alert->Close(true); });
    keys->firstButton = ok;
    keys->onEscape = [alert, buttons] { alert->Close(buttons == Buttons::Ok); };
    if (buttons == Buttons::OkBack)
        DialogButton(p, "DialogBack", "loc_but_back", 120, true)->onClick.AddListener([alert] {
            alert->Close(false);
        });
    return alert;
}

void PlainInputDialog(GameObject& root) {
    // The panel stays at 560 by 280, so the field anchored to its centre keeps its place whatever
    // the length of the texts.
    auto* alert = PlainDialog<KyxDefaultAlert>(root, Buttons::OkBack, {560, 280}, false);
    alert->inputField = UIFactory::CreateInputField(&alert->alert->gameObject(), "DialogInput", "",
                                                    {{0.5f, 0.5f}, {0, -10}, {460, 44}});
    auto* hint = alert->inputField->placeholder->gameObject().AddComponent<LocalizedText>();
    hint->titleFont = false;
    // The placeholder may be some other kind of graphic than Text, in which case there is no rich
    // text to turn off.
    if (auto* text = dynamic_cast<Text*>(alert->inputField->placeholder)) text->richText = false;
}

void PlainDropdownDialog(GameObject& root) {
    auto* alert = PlainDialog<KyxDropDownAlert>(root, Buttons::OkBack, {560, 280}, false);
    // The list starts without options; CreateDropdownAlert fills it once the dialog has been made.
    alert->dropdown = UIFactory::CreateDropdown(&alert->alert->gameObject(), "DialogDropdown", {},
                                                {{0.5f, 0.5f}, {0, -10}, {460, 44}});
}

void PlainEulaDialog(GameObject& root) {
    auto* alert = PlainDialog<KyxDefaultAlert>(root, Buttons::OkBack, {760, 520});
    // The texts come from localization keys set here, not from the caller. The binders were
    // already updated while their keys were unset, so both need another UpdateText to show
    // anything.
    alert->title->key = "loc_tit_termsofuse";
    alert->description->key = "loc_txt_termsofuse";
    alert->title->UpdateText();
    alert->description->UpdateText();
}

void PlainStoryDialog(GameObject& root) {
    auto* alert = PlainDialog<FactionIntroductionAlert>(root, Buttons::Ok, {760, 440});
    alert->background = UIFactory::CreateImage(&alert->alert->gameObject(), "StoryPicture", {1, 1, 1, 0.25f},
                                               {{0.5f, 0.5f}, {}, {}});
    RectTransform* picture = RectTransform::Of(&alert->background->gameObject());
    picture->anchorMin = {0, 0};  // the whole panel, as it grows with the story
    picture->anchorMax = {1, 1};
    // The picture spans the whole panel, the OK button included, so as a raycast target it could
    // catch the clicks meant for the button.
    alert->background->raycastTarget = false;
}

void PlainRewardDialog(GameObject& root) {
    constexpr Vector2 kPanel{560, 380};
    auto* alert = PlainDialog<KyxDefaultAlert>(root, Buttons::Ok, kPanel, false);
    // The faction's picture under the title and the text under the picture, so neither covers the
    // other; the picture shows only once it has one.
    auto* switcher = root.AddComponent<GenericChangeIamge>();
    // The picture runs from 64 to 174 below the panel's top, just under a title of one line, which
    // ends at 58.
    switcher->target = UIFactory::CreateImage(&alert->alert->gameObject(), "RewardPicture", {1, 1, 1, 1},
                                              {{0.5f, 1}, {0, -64}, {110, 110}, {0.5f, 1}});
    switcher->target->SetEnabled(false);
    RectTransform* text = RectTransform::Of(&alert->description->GetText()->gameObject());
    text->anchoredPosition = {0, -184};
    // The text starts at 184, 10 below the picture, and gets 380 - 184 - 80 = 116 of height, which
    // leaves the usual 80 for the button.
    text->sizeDelta = {kPanel.x - 60, kPanel.y - 184 - 80};
}

// The card lists drawn plainly: the title (wrapped) and one card name a line, scrolling when the
// list is longer than the panel; accept and close.
class PlainCardListView : public Component {
  public:
    CardListShow* list = nullptr;
    Text* title = nullptr;
    Text* cards = nullptr;
    GameObject* panel = nullptr;
    ScrollRect* scroll = nullptr;
    // Reads the list anew on every update, so a change to its title, cards or scale shows without
    // any notice to this view. The fields must all be set before the first update, as none is
    // tested for null.
    void Update() override {
        title->SetPlainText(list->titleText);
        std::string lines;
        for (const std::string& id : list->cardIds)
            lines += (lines.empty() ? "" : "\n") + KyxAlertManager::CardName(id);
        cards->SetPlainText(lines);
        const float titleHeight = std::max(36.f, title->preferredHeight());
        RectTransform::Of(&title->gameObject())->sizeDelta = {500, titleHeight};
        RectTransform* box = RectTransform::Of(&scroll->gameObject());
        const float top = 22 + titleHeight + 12;
        box->anchoredPosition = {0, -top};
        // With a title of one line top is 70, so the box gets 560 - 70 - 80 = 410, the height it
        // was created with; a wrapped title takes its extra lines from the list.
        box->sizeDelta = {516, kPanelHeight - top - 80};
        // Only the height is scaled, so the panel unfolds vertically at its full width.
        panel->transform().localScale.y = list->listScale;
    }
    static constexpr float kPanelHeight = 560;
};

// With accept the dialog asks for a yes or no; without it the list is only for reading and gets a
// single centred button.
void PlainCardListDialog(GameObject& root, bool accept) {
    UIFactory::MakeCanvas(root);  // its order is set as the dialog is made
    UIFactory::CreateImage(&root, "Backdrop", {0, 0, 0, 0.55f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* panel = UIFactory::CreateImage(&root, "DialogPanel", {0.14f, 0.15f, 0.21f, 0.98f},
                                          {{0.5f, 0.5f}, {}, {560, PlainCardListView::kPanelHeight}});
    GameObject* p = &panel->gameObject();
    auto* list = root.AddComponent<CardListShow>();
    auto* view = root.AddComponent<PlainCardListView>();
    view->list = list;
    view->panel = p;
    view->title =
        UIFactory::CreateText(p, "DialogTitle", "", 26, {{0.5f, 1}, {0, -22}, {500, 36}, {0.5f, 1}});
    view->scroll =
        UIFactory::CreateScrollView(p, "CardListScroll", {{0.5f, 1}, {0, -70}, {516, 410}, {0.5f, 1}});
    view->scroll->movementType = ScrollRect::MovementType::Clamped;
    view->scroll->gameObject().GetComponent<Image>()->color = Color::Clear();
    view->cards = UIFactory::CreateText(&view->scroll->content->gameObject(), "CardList", "", 16, {});
    auto* keys = root.AddComponent<DialogKeys>();
    // Escape closes and never accepts, even when there is an OK button.
    keys->onEscape = [list] { list->Close(); };
    if (accept) {
        Button* ok = DialogButton(p, "DialogOk", "loc_but_ok", -120, false);
        ok->onClick.AddListener([list] { list->Accept(); });
        keys->firstButton = ok;
    }
    Button* back = DialogButton(p, "DialogBack", "loc_but_back", accept ? 120.f : 0.f, true);
    back->onClick.AddListener([list] { list->Close(); });
    // Without OK the back button is the only one, so it takes the role of first button.
    if (!accept) keys->firstButton = back;
}

// Registers the plain builders once. Every public DialogTemplates function calls this first, so
// the names below exist whichever of them is used first.
void PlainTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& b = Builders();
    // The three names share one look but have separate entries, so Set can replace the error
    // dialog, say, without touching the other two. The builders only run when a dialog is made.
    for (const char* name : {"Alert", "AlertError", "AlertAnnouncement"})
        b.emplace(name, [](GameObject& root) { PlainDialog<KyxDefaultAlert>(root, Buttons::Ok); });
    b.emplace("AlertConfirmation",
              [](GameObject& root) { PlainDialog<KyxDefaultAlert>(root, Buttons::OkBack); });
    b.emplace("AlertDisplay", [](GameObject& root) { PlainDialog<KyxDefaultAlert>(root, Buttons::None); });
    b.emplace("AlertInputField", PlainInputDialog);
    b.emplace("AlertDropDown", PlainDropdownDialog);
    b.emplace("AlertEula", PlainEulaDialog);
    b.emplace("AlertStory", PlainStoryDialog);
    b.emplace("AlertTutorialReward", PlainRewardDialog);
    b.emplace("ConfirmDeckAlert", [](GameObject& root) { PlainCardListDialog(root, true); });
    b.emplace("CardListShowAlert", [](GameObject& root) { PlainCardListDialog(root, false); });
}

// A factory's dialog component; a template without it is a fault of the templates: logged, and a
// plain dialog shows the texts instead.
template <class Alert>
Alert* Make(const std::string& templateName) {
    GameObject* root = DialogTemplates::Instantiate(templateName);
    if (auto* alert = root->GetComponent<Alert>()) return alert;
    Debug::LogError("The dialog template " + templateName +
                    " lacks its dialog component; a plain dialog shows");
    GameObject::Destroy(root);
    root = GameObject::Create("Alert");
    Alert* alert = nullptr;
    // The choice has to be made at compile time: PlainDialog sets members such as title and
    // description, which CardListShow is not built around, so the other branch builds a card list
    // and fetches the component from its root.
    if constexpr (std::is_base_of_v<KyxDefaultAlert, Alert>)
        alert = PlainDialog<Alert>(*root, Buttons::Ok);
    else {
        PlainCardListDialog(*root, true);
        alert = root->GetComponent<Alert>();
    }
    // Instantiate gave a drawing order to the root that was just destroyed; the replacement was
    // made without it and needs its own.
    DrawOverOthers(*root);
    return alert;
}

// The callback goes in before the texts, so a template that reacts to its texts sees both.
template <class Alert>
Alert* MakeWith(const std::string& templateName, std::string_view title, std::string_view description,
                KyxCallback callBack) {
    // Every dialog leaves one log line naming its kind, title and text.
    Debug::Log("Dialog " + templateName + ": \"" + std::string(title) + "\": " + std::string(description));
    Alert* alert = Make<Alert>(templateName);
    // An empty answer is not stored, so a callback that the template's builder has set stays in
    // place.
    if (callBack) alert->callBack = std::move(callBack);
    alert->SetTexts(std::string(title), std::string(description));
    return alert;
}

// Replaces each mark such as {0} with the value at that index, as often as it occurs: "{0} and
// {0}" with "x" gives "x and x". The search goes on behind the inserted value, so a value
// containing its own mark cannot loop forever. A mark without a value stays in the text.
std::string Fill(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// A number of seconds as the shortest decimal that reads back the same.
std::string Seconds(float s) {
    char buffer[32];
    // 12.5 gives "12.5" and 30 gives "30", without trailing zeros; even a result with sign and
    // exponent, such as "-1.23457e-05", fits in the buffer.
    std::snprintf(buffer, sizeof buffer, "%g", double(s));
    return buffer;
}

const char* Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void DialogTemplates::Set(const std::string& name, Builder builder) {
    PlainTemplates();
    // Replaces the builder of a known name or adds a new name. Dialogs already on screen keep the
    // look they were built with.
    Builders()[name] = std::move(builder);
}

bool DialogTemplates::Has(const std::string& name) {
    PlainTemplates();
    return Builders().count(name) != 0;
}

GameObject* DialogTemplates::Instantiate(const std::string& name) {
    PlainTemplates();
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Debug::LogError("The dialog template " + name + " does not exist; a plain dialog shows instead");
        // This entry is there because PlainTemplates adds it and nothing removes entries. The root
        // is then named after the template really used, not the one asked for.
        it = Builders().find("Alert");
    }
    GameObject* root = GameObject::Create(it->first);
    it->second(*root);
    // Must follow the builder, which creates the Canvas that carries the order.
    DrawOverOthers(*root);
    return root;
}

KyxDefaultAlert* KyxAlertManager::CreateAlert(std::string_view title, std::string_view description,
                                              KyxCallback callBack) {
    return MakeWith<KyxDefaultAlert>("Alert", title, description, std::move(callBack));
}

KyxDefaultAlert* KyxAlertManager::CreateErrorAlert(std::string_view description) {
    return MakeWith<KyxDefaultAlert>("AlertError", Localized("loc_tlt_generalerror_discord"), description,
                                     {});
}

void KyxAlertManager::CreateInputFieldAlert(std::string_view title, std::string_view description,
                                            KyxCallback callBack, InputField::ContentType type) {
    // A missing answer is only logged; the dialog still opens, but what the player types reaches
    // nobody. CreateDropdownAlert treats it the same way.
    if (!callBack) Debug::LogWarning("An input dialog without an answer: " + std::string(title));
    MakeWith<KyxDefaultAlert>("AlertInputField", title, description, std::move(callBack))
        ->SetInputFieldType(type);
}

void KyxAlertManager::CreateDropdownAlert(std::string_view title, std::string_view description,
                                          KyxCallback callBack, const std::vector<std::string>& options) {
    if (!callBack) Debug::LogWarning("A choice dialog without an answer: " + std::string(title));
    MakeWith<KyxDropDownAlert>("AlertDropDown", title, description, std::move(callBack))
        ->SetDropdownOptions(options);
}

GameObject* KyxAlertManager::CreateDisplayAlert(std::string_view title, std::string_view description) {
    // Gives the object back because the plain template has no button: the caller keeps it to
    // remove the dialog when the wait is over.
    return &MakeWith<KyxDefaultAlert>("AlertDisplay", title, description, {})->gameObject();
}

void KyxAlertManager::CreateAnnouncementAlert(std::string_view title, std::string_view description) {
    MakeWith<KyxDefaultAlert>("AlertAnnouncement", title, description, {});
}

void KyxAlertManager::CreateEulaAlert(KyxCallback confirmationCallBack) {
    if (!confirmationCallBack) Debug::LogWarning("The terms dialog without an answer");
    // Uses Make, not MakeWith, because the template brings its own texts and SetTexts would
    // replace them.
    Make<KyxDefaultAlert>("AlertEula")->callBack = std::move(confirmationCallBack);
}

KyxDefaultAlert* KyxAlertManager::CreateConfirmationAlert(std::string_view title,
                                                          std::string_view description,
                                                          KyxCallback confirmationCallBack) {
    // A question whose yes does nothing would be a trap for the player: a plain dialog instead.
    if (!confirmationCallBack) {
        Debug::LogWarning("A confirmation dialog without an answer shows as a plain dialog: " +
                          std::string(title));
        return CreateAlert(title, description);
    }
    return MakeWith<KyxDefaultAlert>("AlertConfirmation", title, description,
                                     std::move(confirmationCallBack));
}

void KyxAlertManager::CreateStoryAlert(std::string_view title, std::string_view description, int index,
                                       KyxCallback callback) {
    auto* alert = Make<FactionIntroductionAlert>("AlertStory");
    alert->SetTexts(std::string(title), std::string(description));
    alert->SetBackground(index);
    // Unlike in MakeWith, an empty callback is stored as well and clears one the template may have
    // set.
    alert->callBack = std::move(callback);
    alert->SetGifAnimation(index);
}

void KyxAlertManager::CreateTutorialReward(int index) {
    std::string title = Localized("loc_tlt_tutorial_reward");
    // Each '*' in the title becomes the faction's name: "* reward" with index 1 reads "RAZORCORP
    // reward". For an index outside 0 to 3 the name is empty, so the stars are just removed.
    const std::string faction = FactionNameUpper(index);
    for (size_t at = title.find('*'); at != std::string::npos; at = title.find('*', at + faction.size()))
        title.replace(at, 1, faction);
    auto* alert =
        MakeWith<KyxDefaultAlert>("AlertTutorialReward", title, Localized("loc_txt_tutorial_reward"), {});
    // A replaced template may do without the picture; the reward then shows with its texts alone.
    if (auto* picture = alert->gameObject().GetComponent<GenericChangeIamge>()) picture->ChangeImage(index);
    // Whether the player is a guest is asked as the reward opens, not when it is answered. For a
    // guest the answer leads on to the request to register, and a yes there to the registration
    // dialog.
    if (GuestCheck() && GuestCheck()()) alert->callBack = [] { CreatePleaseRegisterAlert(); };
}

void KyxAlertManager::CreatePleaseRegisterAlert() {
    CreateConfirmationAlert(Localized("loc_tit_registerguest_pleaseregister"),
                            Localized("loc_not_registerguest_pleaseregister"),
                            [] { CreateRegisterGuestAlert(); });
}

CardListShow* KyxAlertManager::CreateConfirmDeckAlert(std::string_view title,
                                                      const std::vector<std::string>& cardsId,
                                                      KyxCallback confirmationCallBack) {
    auto* list = Make<CardListShow>("ConfirmDeckAlert");
    list->callBack = std::move(confirmationCallBack);
    list->ShowAndUpdateList(std::string(title), cardsId);
    return list;
}

void KyxAlertManager::CreateCardListShowAlert(std::string_view title,
                                              const std::vector<std::string>& cardsId) {
    Make<CardListShow>("CardListShowAlert")->ShowAndUpdateList(std::string(title), cardsId);
}

std::string KyxAlertManager::TimerErrorText(const TimerErrorReport& r, TimerErrorType error) {
    const std::string& last = r.lastFactionCard;
    switch (error) {
        case TimerErrorType::OverTime:
            return Fill("Time Out when on OverTime Phase!\nLast Round Effect: {0}", {last});
        case TimerErrorType::RoundTimer:
            return Fill("Time Out on Round Timer!\nLast Round Effect: {0}\nTime Left: {1}",
                        {last, Seconds(r.secondsLeft)});
        case TimerErrorType::Bank:
            return Fill("Time Out while counting TimerBank Timer!\nLast Round Effect: {0}\nTime Left: {1}",
                        {last, Seconds(r.turn == 1 ? r.ownBankLeft : r.opponentBankLeft)});
        // The banks are chosen the other way round than for Bank. On turn 1 with 12.5 left in the
        // own bank and 30 in the opponent's, Bank reports 12.5 and ForcedBank 30.
        case TimerErrorType::ForcedBank:
            return Fill(
                "Time Out while counting a Round Effect TimerBank Timer!\nLast Round Effect: {0}\nTime Left: "
                "{1}",
                {last, Seconds(r.turn == 2 ? r.ownBankLeft : r.opponentBankLeft)});
        // Any other error value ends here and reports the timer's flags instead of a time left.
        default:
            return Fill(
                "Something went wrong with the timer.\nLast Round Effect: {0}\nRoundTimer: {1}\nCounting "
                "Bank?: "
                "{2}\nForced Bank?: {3}\nOn Overtime?: {4}",
                {last, Bool(r.counting), Bool(r.countingBank), Bool(r.forcedBank), Bool(r.inOvertime)});
    }
}

void KyxAlertManager::CreateTimerErrorAlert(const TimerErrorReport& report, TimerErrorType error) {
    MakeWith<KyxDefaultAlert>("AlertError", "ERROR, please send this to the discord bug channel",
                              TimerErrorText(report, error), {});
}

std::string KyxAlertManager::TimerDesyncText(std::string_view error,
                                             const std::vector<TimedRoundEffectNote>& notes) {
    // The error comes first, then one line for each note in the order given; without notes the
    // text is the error alone.
    std::string text(error);
    for (const TimedRoundEffectNote& n : notes)
        text += Fill("\nRound Effect: {0} - Owner: {1} - On Time: {2}.",
                     {n.cardName, n.owner, std::to_string(n.seconds)});
    return text;
}

void KyxAlertManager::CreateTimerDesyncErrorAlert(
    std::string_view error, const std::vector<TimedRoundEffectNote>& recentTimedRoundEffects) {
    MakeWith<KyxDefaultAlert>("AlertError", "DESYNC", TimerDesyncText(error, recentTimedRoundEffects), {});
}

void KyxAlertManager::CreateRegisterGuestAlert() {
    // The plain set has no template of this name, so a builder has to be registered through
    // DialogTemplates::Set beforehand; failing that, Instantiate logs an error and opens the
    // "Alert" template without texts.
    DialogTemplates::Instantiate("AlertRegisterGuest");
}

void KyxAlertManager::SetGuestAccountCheck(std::function<bool()> check) {
    GuestCheck() = std::move(check);
}

void KyxAlertManager::SetCardNameLookup(std::function<std::string(const std::string&)> lookup) {
    CardNames() = std::move(lookup);
}

std::string KyxAlertManager::CardName(const std::string& id) {
    // Without a lookup the card's id itself is shown, so a list still has one line for each card.
    return CardNames() ? CardNames()(id) : id;
}

std::string KyxAlertManager::FactionNameUpper(int faction) {
    static const char* const kNames[] = {"VERAVUDARE", "RAZORCORP", "SHADOWCELL", "DAWNLIGHT"};
    return faction >= 0 && faction < 4 ? kNames[faction] : std::string();
}

// Looks only at the root objects of the active scene, which is where PlainDialog puts its
// component, and leaves out dialogs that are closing or destroyed. Plain card lists carry
// CardListShow instead and are not found. Without an engine the result is empty. The pointers are
// not owned, so do not keep them beyond the life of the dialogs.
std::vector<KyxDefaultAlert*> KyxAlertManager::Shown() {
    std::vector<KyxDefaultAlert*> alerts;
    if (Engine* engine = Engine::Current())
        for (auto& root : engine->activeScene().roots())
            if (auto* alert = root->GetComponent<KyxDefaultAlert>();
                alert && !root->destroyed() && !alert->closing())
                alerts.push_back(alert);
    return alerts;
}

}  // namespace kyx
