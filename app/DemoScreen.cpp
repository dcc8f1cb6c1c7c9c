/*
 * Builds a sign-in screen in two layers: a fan of cards generated pixel by pixel in the world, and
 * over it a canvas with the form on the left and a scrolling news list at the lower right. The
 * form's rows are stacked by a vertical layout group, which takes their heights from the
 * LayoutElement that Label and Row attach. Nothing here contacts a server: the two buttons only
 * rewrite the status line, and the slider only its own label.
 */
#include "app/DemoScreen.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"

namespace kyx {
namespace {
using UIFactory::Placement;

// A card back: a coloured face with a lighter frame and a diamond in the middle.
std::shared_ptr<Sprite> CardSprite(uint32_t face, uint32_t frame) {
    // The pixels are stored row by row, so pixel (x, y) sits at y * w + x, and colours are written
    // as RRGGBBAA.
    const int w = 120, h = 170;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = std::abs(x - w / 2), dy = std::abs(y - h / 2);
            bool edge = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
            // The weights give the diamond the card's own proportions. The limit is 6800, so on
            // the centre row dx may reach 39 (6630), and in the centre column dy may reach 56
            // (6720).
            bool diamond = dx * 170 + dy * 120 < 40 * 170;
            bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
            // Corner pixels also count as edge, so they must be tested first; otherwise the 3x3
            // cut-outs would be painted with the frame colour instead of staying transparent.
            px[static_cast<size_t>(y * w + x)] = corner ? 0u : (edge || diamond) ? frame : face;
        }
    return Sprite::Create(Texture::FromPixels(w, h, px, "card"));
}

void BuildBackground() {
    GameObject* cam = GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 3.6f;
    camera->backgroundColor = {0.07f, 0.08f, 0.12f, 1};
    const uint32_t faces[] = {0x8E2C2CFF, 0x2C5E8EFF, 0x2C8E5AFF, 0x7A4E9EFF, 0xB8862BFF};
    // Card 2 is the middle of the fan: x 3.4, y 1.2 and no tilt. Card 0 sits at x 2.3, y 0.96,
    // turned by 20 degrees, and card 4 mirrors it at x 4.5 with -20. The rising sortingOrder draws
    // each card over the one before it.
    for (int i = 0; i < 5; ++i) {
        GameObject* card = GameObject::Create("Card " + std::to_string(i));
        card->transform().localPosition = {2.3f + i * 0.55f, 1.2f - std::abs(i - 2) * 0.12f, -i * 0.01f};
        card->transform().localEulerAngles.z = 20.f - i * 10.f;
        auto* r = card->AddComponent<SpriteRenderer>();
        r->sprite = CardSprite(faces[i], 0xE8DDB5FF);
        r->sortingOrder = i;
        // A slow sway, to show the loop is alive.
        Tweens::Move(card, card->transform().localPosition + Vector3{0, 0.15f, 0}, 1.5f + 0.2f * i).SetEase(Ease::InOutSine);
    }
}

// The height is 1.4 times the font size, in the rectangle and in the layout element alike, so size
// 20 takes a row of 28. The text is returned for callers that change it later.
Text* Label(GameObject* parent, const std::string& text, float size, Color color = Color::White()) {
    Text* t = UIFactory::CreateText(parent, "Label", text, size, {{0, 0}, {0, 0}, {360, size * 1.4f}}, color, TextAnchor::MiddleLeft);
    t->gameObject().AddComponent<LayoutElement>()->preferredHeight = size * 1.4f;
    return t;
}

// Handing the widget back with its own type lets one expression create it, give it a row height
// and keep the pointer.
template <class T>
T* Row(T* widget, float height) {
    // The template keyword is required because the type of widget depends on T.
    widget->gameObject().template AddComponent<LayoutElement>()->preferredHeight = height;
    return widget;
}
}  // namespace

void BuildDemoScreen(Scene&) {
    BuildBackground();
    Canvas* canvas = UIFactory::CreateCanvas("LoginCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();

    Image* panel = UIFactory::CreateImage(root, "LoginPanel", {0.12f, 0.13f, 0.18f, 0.92f}, {{0, 0.5f}, {60, 0}, {420, 600}, {0, 0.5f}});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    // The group starts fully transparent, so the fade brings in the panel and everything on it
    // together.
    group->alpha = 0;
    Tweens::Fade(group, 1, 0.6f).SetEase(Ease::OutQuad);
    auto* layout = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    // The 420 wide panel less 30 on each side leaves the 360 used for the rows. In height, the
    // eleven rows take 405.2, their ten gaps 120 and the padding 56, which makes 581.2 of the 600.
    // Another row needs a taller panel or smaller rows.
    layout->padding = {30, 30, 28, 28};
    layout->spacing = 12;
    layout->childForceExpandHeight = false;
    GameObject* p = &panel->gameObject();

    Text* title = Label(p, "<color=#F2C14E>KYX</color> <size=70%>card game</size>", 44);
    title->fontStyle = FontStyle::Bold;
    Label(p, "Sign in to play", 20, {0.75f, 0.77f, 0.82f, 1});
    InputField* user = Row(UIFactory::CreateInputField(p, "UserName", "User name", {{0, 0}, {}, {360, 44}}), 44);
    user->contentType = InputField::ContentType::Standard;
    user->characterLimit = 24;
    InputField* pass = Row(UIFactory::CreateInputField(p, "Password", "Password", {{0, 0}, {}, {360, 44}}, InputField::ContentType::Password), 44);
    (void)pass;
    Row(UIFactory::CreateToggle(p, "RememberMe", "Remember me", {{0, 0}, {}, {360, 28}}, true), 28);
    Row(UIFactory::CreateDropdown(p, "Language", {"English", "Español", "Русский"}, {{0, 0}, {}, {360, 40}}), 40);
    // This text is written by hand to match the slider's starting value of 50; the listener is
    // attached after creation and rewrites it on later changes. Change both together.
    Text* volumeLabel = Label(p, "Music volume: 50%", 18, {0.75f, 0.77f, 0.82f, 1});
    Slider* volume = Row(UIFactory::CreateSlider(p, "MusicVolume", {{0, 0}, {}, {360, 24}}, 0, 100, 50), 24);
    volume->wholeNumbers = true;
    volume->onValueChanged.AddListener([volumeLabel](float v) { volumeLabel->text = "Music volume: " + std::to_string(static_cast<int>(v)) + "%"; });
    Text* status = nullptr;
    Button* login = Row(UIFactory::CreateButton(p, "LoginButton", "Log in", {{0, 0}, {}, {360, 48}}), 48);
    Button* guest = Row(UIFactory::CreateButton(p, "GuestButton", "Play as guest", {{0, 0}, {}, {360, 40}}, {0.28f, 0.3f, 0.36f, 1}), 40);
    status = Label(p, "<mark=#F2C14E40 padding=\"6, 6, 2, 2\">Server</mark> 127.0.0.1  <color=#00FF00>online</color>", 16,
                   {0.75f, 0.77f, 0.82f, 1});
    // The listeners copy the status pointer, so they can be attached only once the label exists; a
    // copy taken earlier would stay null. The label is created after the buttons because creation
    // order sets the order of the rows.
    login->onClick.AddListener([user, status] {
        // The name is the player's own text: shown as typed.
        status->SetPlainText(user->text().empty() ? std::string("Enter your user name") : "Signing in as " + user->text() + "...");
    });
    // This text is fixed and carries a colour tag, so it is set as markup, unlike the typed name
    // above.
    guest->onClick.AddListener([status] { status->text = "<color=#F2C14E>Guest</color> play starts soon"; });

    ScrollRect* news = UIFactory::CreateScrollView(root, "News", {{1, 0}, {-60, 60}, {420, 220}, {1, 0}});
    const char* items[] = {"Season two opens with new faction cards", "Лучшие игроки недели", "Weekend tournament: sign up now",
                           "Deck builder: drag cards to reorder", "<b>Patch notes</b> 1.0.3", "Community cards get new art",
                           "Friends list shows who is online", "Replays can be paused and stepped"};
    // Eight items of 34 come to at least 272, more than the 220 high view, so the list has
    // something to scroll.
    for (const char* item : items) {
        Text* t = UIFactory::CreateText(&news->content->gameObject(), "NewsItem", item, 18, {}, Color::White(), TextAnchor::MiddleLeft);
        t->gameObject().AddComponent<LayoutElement>()->preferredHeight = 34;
    }
    UIFactory::CreateText(root, "Version", "v0.1", 14, {{1, 1}, {-20, -16}, {120, 20}, {1, 1}}, {0.5f, 0.52f, 0.58f, 1}, TextAnchor::UpperRight);
}

}  // namespace kyx
