/*
 * Builds two pop-up windows entirely in code, both on one canvas that is looked up by name and
 * created on first need. Each opener returns early while a window of its own name still hangs
 * under that canvas, so repeated taps do not stack copies. The credits window hands its parts to a
 * CreditsWindow component, which also does the closing. The rules window leaves its opening and
 * closing to an ObjectMovement with two positions, whose final-position event goes to
 * GameRulesWindow. Labels start empty and get their text from a localisation key.
 */
#include "src/menus/InfoWindows.h"

#include "src/menus/KyXButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/SmallWindows.h"
#include "src/presentation/kit/ObjectMovement.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

const Color kWindow{0.12f, 0.13f, 0.18f, 1};
// Serves both as the rules window's starting height and as its second movement position, so it
// leaves to the place it came from.
constexpr float kHiddenY = -720;  // below the screen

// The scene's canvas of the small windows, above the menus and the friends panel.
GameObject* WindowsCanvas() {
    // The name is the only link to a canvas made earlier: lookup and creation must use the same
    // string, or each opening would add another canvas.
    if (GameObject* found = GameObject::Find("InfoWindows")) return found;
    return &UIFactory::CreateCanvas("InfoWindows", {1280, 720}, 300)->gameObject();
}

Text* Line(GameObject* parent, const std::string& name, const std::string& key, float size, float y, float h,
           Color color = Color::White()) {
    Text* text = UIFactory::CreateText(parent, name, "", size, UIFactory::TopCentre(y, 680, h), color);
    BindKey(text, key, size >= 30);
    return text;
}

// The beta sign-up under the credits: an address field and its button; a thank-you after it.
void BuildBetaSignUp(GameObject* content) {
    RectTransform* panel = UIFactory::CreateRect(content, "BetaPanel", UIFactory::TopCentre(330, 680, 160));
    GameObject* p = &panel->gameObject();
    Line(p, "BetaText", "loc_txt_beta_join", 18, 0, 28, UIFactory::kMutedText);
    InputField* email = UIFactory::CreateInputField(p, "BetaEmail", "", UIFactory::TopCentre(34, 420, 44));
    // The limit comes from the component that receives this field below, so both work with one
    // number.
    email->characterLimit = static_cast<int>(joinBetaButtom::kMaxAddress);
    email->contentType = InputField::ContentType::EmailAddress;
    // The cast is unchecked and relies on CreateInputField making its placeholder a Text.
    BindKey(static_cast<Text*>(email->placeholder), "loc_txt_beta_email");
    Button* join = KeyButton(p, "JoinBetaButton", "loc_but_beta_join", UIFactory::TopCentre(86, 160, 40));
    // The button's look is tinted white or grey: its label stays dark on both.
    if (Text* label = join->gameObject().GetComponentInChildren<Text>())
        label->color = {0.1f, 0.1f, 0.12f, 1};
    Text* invalid = Line(p, "BetaInvalid", "loc_txt_beta_invalid", 15, 132, 22, {0.95f, 0.6f, 0.5f, 1});
    // Parented to the content, not to the sign-up panel, so it can still show when that panel is
    // switched off.
    Text* thanks = Line(content, "BetaThanks", "loc_txt_beta_thanks", 20, 380, 40, {0.5f, 0.9f, 0.6f, 1});
    thanks->gameObject().SetActive(false);
    auto* beta = p->AddComponent<joinBetaButtom>();
    beta->email = email;
    beta->button = join;
    beta->disableButton2 = join->gameObject().GetComponent<Image>();
    // Despite the names, disableButton takes the text line about an invalid address, while
    // disableButton2 above takes the join button's image.
    beta->disableButton = &invalid->gameObject();
    beta->thisPanel = p;
    beta->correct = &thanks->gameObject();
    // The raw pointer holds because the component sits on the panel that is the button's parent,
    // so the two go together.
    join->onClick.AddListener([beta] { beta->ButtonPressed(); });
}

}  // namespace

void OpenCreditsWindow() {
    GameObject* canvas = WindowsCanvas();
    if (canvas->FindChild("CreditsWindow")) return;
    RectTransform* rootRect = UIFactory::Stretched(canvas, "CreditsWindow");
    GameObject* root = &rootRect->gameObject();
    // The backdrop covers the screen, so nothing under the window takes clicks.
    Image* background = UIFactory::CreateImage(root, "Background", {0, 0, 0, 0}, {});
    RectTransform::Of(&background->gameObject())->Stretch();
    RectTransform* content = UIFactory::CreateRect(root, "Container", {{0.5f, 0.5f}, {0, 30}, {720, 520}});
    GameObject* c = &content->gameObject();
    Line(c, "CreditsTitle", "loc_tit_credits", 36, 0, 48);
    Line(c, "CreditsText", "loc_txt_credits", 19, 70, 270, UIFactory::kMutedText);
    BuildBetaSignUp(c);
    // Anchored to the bottom middle of the full-screen root instead of the container, so moving or
    // scaling the container leaves it in place.
    Button* close = KeyButton(root, "CloseCredits", "loc_but_close",
                              {{0.5f, 0}, {0, 40}, {200, 44}, {0.5f, 0}}, UIFactory::kQuietText);
    auto* credits = root->AddComponent<CreditsWindow>();
    credits->background = background;
    credits->container = c;
    credits->closeBtn = &close->gameObject();
    close->onClick.AddListener([credits] { credits->CloseWindow(); });
    EscapeCloses::PressOnEscape(close);
}

void OpenGameRulesWindow() {
    GameObject* canvas = WindowsCanvas();
    if (canvas->FindChild("GameRulesWindow")) return;
    Image* panel =
        UIFactory::CreateImage(canvas, "GameRulesWindow", kWindow, {{0.5f, 0.5f}, {0, kHiddenY}, {760, 460}});
    GameObject* p = &panel->gameObject();
    Line(p, "RulesTitle", "loc_tit_rules", 32, 24, 44);
    Text* rules = Line(p, "RulesText", "loc_txt_rules", 20, 84, 290, UIFactory::kMutedText);
    rules->alignment = TextAnchor::UpperLeft;
    // Up from below the screen to the middle (step 0), and back down (step 1), which ends it.
    auto* mover = p->AddComponent<ObjectMovement>();
    mover->transformType = TransformType::uiElement;
    // Without this the window would go on to step 1 by itself; it has to wait in the middle until
    // the close button asks for that step.
    mover->autoGoToNextPoint = false;
    mover->objectPositions = {{2.5f, {0, 0, 0}, 0, false, EasingType::Back, EasingProperty::Out},
                              {45, {0, kHiddenY, 0}, 0, false, EasingType::Cuadratic, EasingProperty::In}};
    // The component keeps the address of the mover's event, so the mover must live as long as it
    // does; both are on the panel.
    p->AddComponent<GameRulesWindow>()->objectMovement = &mover->OnFinalPosition;
    // PressOnEscape returns the button, which lets the listener be chained on. The click only
    // starts the move down, so the window still exists, and still blocks a new opening, while it
    // slides out.
    EscapeCloses::PressOnEscape(KeyButton(p, "CloseRules", "loc_but_close",
                                          {{0.5f, 0}, {0, 24}, {200, 44}, {0.5f, 0}}, UIFactory::kQuietText))
        ->onClick.AddListener([mover] { mover->MoveToPoint(1); });
}

}  // namespace kyx
