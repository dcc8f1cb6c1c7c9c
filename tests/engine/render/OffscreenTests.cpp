#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/PictureHeader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/WorldText.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/RectTransform.h"

using namespace kyx;

namespace {

::testing::AssertionResult Near(Color a, Color b) {
    if (std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << a.r << "," << a.g << "," << a.b << "," << a.a;
}
[[maybe_unused]] bool NearBool(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class Offscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(render.Open({RenderMode::Offscreen, 320, 240}));
        engine.AddSystem(&render);
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 1.2f;  // 100 pixels per unit at 240 high
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override { engine.RemoveSystem(&render); }

    SpriteRenderer* Square(const char* name, Color c, Vector3 at, int order) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(Texture::Solid(100, 100, Color::White()));
        r->color = c;
        r->sortingOrder = order;
        return r;
    }

    Engine engine;
    RenderSystem render;
    Camera* camera = nullptr;
};

TEST_F(Offscreen, WorldSpritesSortAndUiDrawsOnTop) {
    Square("Red", {1, 0, 0, 1}, {0, 0, 0}, 1);
    Square("Green", {0, 1, 0, 1}, {0.5f, 0, 0}, 2);    // in front by order
    Square("Hidden", {1, 1, 0, 1}, {-0.5f, 0, 0}, 0);  // behind red by order
    auto* faded = Square("Half", {1, 1, 1, 0.5f}, {-1.2f, -0.8f, 0}, 0);
    (void)faded;

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* corner = GameObject::Create("Corner", canvasObject);
    auto* rt = RectTransform::Of(corner);
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {40, 40};
    corner->AddComponent<Image>()->color = Color::White();
    GameObject* ghost = GameObject::Create("Ghost", canvasObject);
    RectTransform::Of(ghost)->sizeDelta = {320, 240};
    ghost->AddComponent<CanvasGroup>()->alpha = 0;
    ghost->AddComponent<Image>()->color = {1, 0, 1, 1};

    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(5, 140), {0, 0, 1, 1}));    // background
    EXPECT_TRUE(Near(render.ReadPixel(150, 120), {1, 0, 0, 1}));  // red over the hidden yellow
    EXPECT_TRUE(Near(render.ReadPixel(120, 120), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(200, 120), {0, 1, 0, 1}));  // green over red
    EXPECT_TRUE(Near(render.ReadPixel(90, 120), {1, 1, 0, 1}));   // yellow where nothing covers it
    EXPECT_TRUE(Near(render.ReadPixel(10, 10), {1, 1, 1, 1}));    // UI corner over the world
    Color half = render.ReadPixel(45, 195);                       // half white over blue
    EXPECT_NEAR(half.r, 0.5f, 0.03f);
    EXPECT_NEAR(half.b, 1.0f, 0.03f);
}

TEST_F(Offscreen, MaterialsAndShapesAndRotation) {
    auto* grey = Square("Grey", {1, 0, 0, 1}, {0, 0, 0}, 0);
    grey->material = Material::Create("grey");
    grey->material->SetFloat("_GrayScale", 1);
    GameObject* dot = GameObject::Create("Dot");
    dot->transform().localPosition = {1.2f, 0.8f, 0};
    auto* shape = dot->AddComponent<ShapeRenderer>();
    shape->shape = ShapeKind::Circle;
    shape->size = {0.4f, 0.4f};
    shape->color = {0, 1, 0, 1};
    auto* gone = Square("Gone", {1, 1, 1, 1}, {-1.2f, 0.8f, 0}, 0);
    gone->material = Material::Create("dissolve");
    gone->material->SetFloat("_DissolveAmount", 1);
    engine.RunFrames(1);
    Color g = render.ReadPixel(160, 120);
    EXPECT_NEAR(g.r, g.g, 0.02f);  // grey: no hue left
    EXPECT_NEAR(g.r, 0.3f, 0.05f);
    EXPECT_TRUE(Near(render.ReadPixel(280, 40), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(190, 40), {0, 0, 1, 1}));  // outside the circle's square corner
    EXPECT_TRUE(Near(render.ReadPixel(40, 40), {0, 0, 1, 1}));   // fully dissolved
}

TEST_F(Offscreen, TextDrawsGlyphPixels) {
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvasObject);
    RectTransform::Of(label)->sizeDelta = {300, 100};
    auto* text = label->AddComponent<Text>();
    text->text = "<color=#FF0000>█</color>█";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    engine.RunFrames(1);
    // Two full blocks side by side, centred: red left of centre, white right.
    int reds = 0, whites = 0;
    for (int x = 100; x < 220; ++x) {
        Color c = render.ReadPixel(x, 120);
        if (NearBool(c, {1, 0, 0, 1})) ++reds;
        if (NearBool(c, {1, 1, 1, 1})) ++whites;
    }
    EXPECT_GT(reds, 15);
    EXPECT_GT(whites, 15);
    EXPECT_TRUE(Near(render.ReadPixel(130, 120), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(190, 120), {1, 1, 1, 1}));
}

TEST_F(Offscreen, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30x30: 10-pixel red corners, green edges, blue middle.
    std::vector<uint32_t> px(900);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            int zx = x < 10 ? 0 : x < 20 ? 1 : 2, zy = y < 10 ? 0 : y < 20 ? 1 : 2;
            px[static_cast<size_t>(y * 30 + x)] = (zx != 1 && zy != 1)   ? 0xFF0000FFu
                                                  : (zx == 1 && zy == 1) ? 0x0000FFFFu
                                                                         : 0x00FF00FFu;
        }
    auto sprite = Sprite::Create(Texture::FromPixels(30, 30, px));
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 10;
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* frame = GameObject::Create("Frame", canvasObject);
    auto* rt = RectTransform::Of(frame);
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {200, 100};
    auto* image = frame->AddComponent<Image>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(5, 5), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(195, 95), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(12, 5), {0, 1, 0, 1}));  // the edge starts right after 10 pixels
    EXPECT_TRUE(Near(render.ReadPixel(100, 5), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(100, 50), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(205, 50), {0, 0, 0, 1}));
}

TEST_F(Offscreen, ScreenshotIsAReadablePng) {
    Square("Red", {1, 0, 0, 1}, {0, 0, 0}, 0);
    engine.RunFrames(1);
    std::string path = (std::filesystem::temp_directory_path() / "kyx_offscreen_test.png").string();
    ASSERT_TRUE(render.SaveScreenshot(path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 240);
    SDL_FreeSurface(s);
    // The same file read back from memory, as bundle entries and downloads are.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = Texture::FromBytes(bytes, "shot");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Near(picture->GetPixel(160, 120), {1, 0, 0, 1}));
    EXPECT_EQ(Texture::FromBytes("garbage", "bad"), nullptr);
    std::filesystem::remove(path);
}

// A dissolve steps a picture through many amounts, each a whole copy: the copies stay within their
// bound, the most recently used kept.
TEST(TextureEffects, ThePicturesCopiesStayWithinTheirBound) {
    auto picture = Texture::Solid(512, 512, Color::White());  // 1 MB: four copies are kept
    std::weak_ptr<Texture> first = picture->WithEffects(0, 1 / 32.f);
    ASSERT_FALSE(first.expired());
    for (int step = 2; step <= 32; ++step) picture->WithEffects(0, static_cast<float>(step) / 32.f);
    EXPECT_TRUE(first.expired());
    auto last = picture->WithEffects(0, 1);
    EXPECT_EQ(picture->WithEffects(0, 1), last);
    EXPECT_NE(picture->WithEffects(0.5f, 0), nullptr);
}

// A bundle's picture is decoded only within the sizes a downloaded one may have: a header may claim
// any size and the decoder allocates it all. One row past the side limit is a real, cheap picture.
TEST(TextureFromBytes, RefusesAPictureWiderThanTheLimit) {
    for (int width : {static_cast<int>(kMaxPictureSide), static_cast<int>(kMaxPictureSide) + 1}) {
        SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(wide, nullptr);
        std::vector<char> buffer(1 << 20);
        SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        ASSERT_EQ(IMG_SavePNG_RW(wide, mem, 0), 0);
        const std::string bytes(buffer.data(), static_cast<size_t>(SDL_RWtell(mem)));
        SDL_RWclose(mem);
        SDL_FreeSurface(wide);
        auto picture = Texture::FromBytes(bytes, "wide");
        if (width <= static_cast<int>(kMaxPictureSide))
            EXPECT_NE(picture, nullptr);
        else
            EXPECT_EQ(picture, nullptr);
    }
}

TEST(NullRenderer, KeepsAScreenSizeAndSavesNothing) {
    Engine engine;
    RenderSystem render;
    ASSERT_TRUE(render.Open({RenderMode::Null, 800, 600}));
    engine.AddSystem(&render);
    engine.RunFrames(2);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_FALSE(render.SaveScreenshot("/nonexistent/never.png"));
    engine.RemoveSystem(&render);
}

}  // namespace

namespace {
TEST_F(Offscreen, OutlineDrawsAroundTheGraphic) {
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Box", canvasObject);
    RectTransform::Of(box)->sizeDelta = {40, 40};  // centred: 140..180 x 100..140
    box->AddComponent<Image>()->color = Color::White();
    auto* outline = box->AddComponent<Outline>();
    outline->effectColor = {1, 0, 0, 1};
    outline->effectDistance = {3, -3};
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(160, 120), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(138, 120), {1, 0, 0, 1}));  // left of the box, inside the outline
    EXPECT_TRUE(Near(render.ReadPixel(160, 142), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(135, 120), {0, 0, 0, 1}));
}
}  // namespace

namespace {
// What lies wholly outside a mask is skipped; what reaches into it still shows there, also a
// turned image whose unturned rectangle lies outside.
TEST_F(Offscreen, AMaskShowsWhatReachesIntoItAndNothingElse) {
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* mask = GameObject::Create("Mask", canvasObject);
    RectTransform::Of(mask)->sizeDelta = {100, 100};  // centred: 110..210 x 70..170
    mask->AddComponent<RectMask2D>();
    auto box = [&](const char* name, Color c, Vector2 at, Vector2 size) {
        GameObject* o = GameObject::Create(name, mask);
        RectTransform::Of(o)->anchoredPosition = at;
        RectTransform::Of(o)->sizeDelta = size;
        o->AddComponent<Image>()->color = c;
        return o;
    };
    box("Across", {1, 0, 0, 1}, {50, 0}, {40, 40});  // 190..230: half inside
    // 5 pixels below the mask unturned; turned by 45 degrees its corner reaches 7 pixels in.
    box("Turned", {0, 1, 0, 1}, {0, -85}, {60, 60})->transform().localEulerAngles = {0, 0, 45};
    box("Away", {1, 1, 1, 1}, {0, 200}, {40, 40});
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(200, 120), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(220, 120), {0, 0, 0, 1}));  // clipped
    EXPECT_TRUE(Near(render.ReadPixel(160, 165), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(160, 175), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(160, 20), {0, 0, 0, 1}));
}

// An unwrapped line slid far left of its box, as a text field slides a long line under its caret,
// still shows where it reaches into the mask.
TEST_F(Offscreen, AnUnwrappedLineSlidPastItsBoxShowsWhereItReachesIntoTheMask) {
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* mask = GameObject::Create("Mask", canvasObject);
    RectTransform::Of(mask)->sizeDelta = {100, 40};  // centred: 110..210 x 100..140
    mask->AddComponent<RectMask2D>();
    GameObject* o = GameObject::Create("Line", mask);
    RectTransform::Of(o)->sizeDelta = {100, 40};
    RectTransform::Of(o)->anchoredPosition = {-300, 0};  // the box wholly left of the mask
    Text* line = o->AddComponent<Text>();
    line->text = std::string(60, '#');  // about 850 pixels at this size: it reaches across the mask
    line->fontSize = 24;
    line->color = Color::White();
    line->alignment = TextAnchor::MiddleLeft;
    line->enableWordWrapping = false;
    engine.RunFrames(1);
    bool lit = false;
    for (int x = 112; x < 208 && !lit; ++x) lit = !NearBool(render.ReadPixel(x, 120), {0, 0, 0, 1});
    EXPECT_TRUE(lit) << "the line vanished once its box left the mask";
}

// What lies wholly under a later opaque fill is not drawn, and the frame's bytes stay those of
// drawing everything: under and beside opaque panels of the same canvas and of a later one, in a
// mask that cuts a cover down, with outlines, turned and half-covered pictures, and text.
TEST_F(Offscreen, WhatLiesUnderALaterOpaquePanelIsLeftOutWithTheSamePixels) {
    Square("World", {1, 0, 0, 1}, {0, 0, 0}, 0);
    auto canvas = [&](const char* name, int order) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    };
    auto box = [&](GameObject* parent, const char* name, Color c, Vector2 at, Vector2 size) {
        GameObject* o = GameObject::Create(name, parent);
        RectTransform::Of(o)->anchoredPosition = at;
        RectTransform::Of(o)->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->color = c;
        return image;
    };
    GameObject* back = canvas("Back", 0);
    box(back, "Veil", {0, 0, 0, 0.5f}, {0, 0}, {320, 240});
    box(back, "Picture", {1, 1, 1, 0.8f}, {-80, 0}, {60, 60})->sprite =
        Sprite::Create(Texture::Solid(16, 16, {0, 1, 0, 1}));
    box(back, "Outlined", {0, 0, 1, 0.7f}, {-60, 60}, {30, 30})->gameObject().AddComponent<Outline>();
    box(back, "Turned", {1, 1, 0, 0.6f}, {-100, -60}, {30, 30})->transform().localEulerAngles = {0, 0, 30};
    box(back, "Across", {0, 1, 1, 0.6f}, {-5, 0}, {30, 30});  // reaches past the panel's edge
    GameObject* label = GameObject::Create("Label", back);
    RectTransform::Of(label)->anchoredPosition = {-80, -30};
    RectTransform::Of(label)->sizeDelta = {120, 40};
    label->AddComponent<Text>()->text = "Under the panel";
    box(back, "LeftPanel", {0.2f, 0.3f, 0.4f, 1}, {-80, 0}, {160, 240});  // x 0..160
    GameObject* front = canvas("Front", 1);
    box(front, "UnderTopRight", {1, 0, 1, 0.5f}, {80, 60}, {40, 40});
    GameObject* mask = GameObject::Create("Mask", front);
    RectTransform::Of(mask)->anchoredPosition = {80, 60};
    RectTransform::Of(mask)->sizeDelta = {100, 60};
    mask->AddComponent<RectMask2D>();
    // A panel wider than its mask covers only what the mask lets show.
    box(mask, "MaskedPanel", {0.9f, 0.9f, 0.9f, 1}, {0, 0}, {160, 120});
    box(front, "BesideTheMask", {1, 0.5f, 0, 0.5f}, {80, 100}, {140, 30});
    box(front, "OverThePanel", {0, 0, 0, 0.4f}, {-80, 0}, {20, 20});

    render.leaveOutCovered = false;
    engine.RunFrames(1);
    const auto everything = render.ReadScreenPixels();
    const int drawnAll = render.lastDrawCalls();
    render.leaveOutCovered = true;
    engine.RunFrames(1);
    const auto covered = render.ReadScreenPixels();
    ASSERT_TRUE(everything && covered);
    const SDL_Surface* a = everything->surface();
    const SDL_Surface* b = covered->surface();
    ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->h * a->pitch)), 0);
    EXPECT_LT(render.lastDrawCalls(), drawnAll) << "nothing was left out";
}

// What is drawn, and through which camera, is gathered from the tree only when it changes; it
// follows every change: a renderer added, disabled or switched off with its object, the order of
// siblings, a destroyed object, and a camera's depth, which no change of the tree marks.
TEST_F(Offscreen, WhatIsDrawnFollowsTheTreeAndTheCameras) {
    auto centre = [&] { return render.ReadPixel(160, 120); };
    GameObject* stack = GameObject::Create("Stack");
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {0, 0, 1, 1}));
    auto* red = Square("Red", {1, 0, 0, 1}, {0, 0, 0}, 0);
    red->gameObject().SetParent(stack);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {1, 0, 0, 1})) << "added";
    auto* green = Square("Green", {0, 1, 0, 1}, {0, 0, 0}, 0);
    green->gameObject().SetParent(stack);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {0, 1, 0, 1})) << "the later sibling draws over an equal one";
    green->gameObject().SetSiblingIndex(0);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {1, 0, 0, 1})) << "reordered";
    red->SetEnabled(false);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {0, 1, 0, 1})) << "disabled";
    green->gameObject().SetActive(false);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {0, 0, 1, 1})) << "switched off";
    green->gameObject().SetActive(true);
    GameObject::Destroy(&green->gameObject());
    engine.RunFrames(1);
    EXPECT_TRUE(Near(centre(), {0, 0, 1, 1})) << "destroyed";

    GameObject* other = GameObject::Create("Other Camera");
    auto* second = other->AddComponent<Camera>();
    second->backgroundColor = {1, 1, 0, 1};
    second->depth = 1;
    engine.RunFrames(1);
    EXPECT_EQ(Camera::main(), camera);
    second->depth = -1;
    EXPECT_EQ(Camera::main(), second);
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(5, 5), {1, 1, 0, 1}));
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(Offscreen, LinesLabelsAndReadingTheScreenBack) {
    camera->backgroundColor = Color::Black();
    GameObject* chain = GameObject::Create("Chain");
    auto* line = chain->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->width = 0.1f;  // 10 pixels
    line->color = {0, 1, 0, 1};
    struct Debug : Component {
        void Update() override { GUI::Label({10, 10, 200, 40}, "<color=#FF0000>█</color>", 30); }
    };
    GameObject::Create("Debug")->AddComponent<Debug>();
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(160, 120), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(160, 127), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(50, 120), {0, 0, 0, 1}));  // past the line's end
    auto picture = render.ReadScreenPixels();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Near(picture->GetPixel(160, 120), {0, 1, 0, 1}));
    bool red = false;
    for (int x = 10; x < 40 && !red; ++x) red = Near(picture->GetPixel(x, 28), {1, 0, 0, 1});
    EXPECT_TRUE(red);
}
}  // namespace

namespace {
TEST_F(Offscreen, WorldTextSitsOnItsObject) {
    camera->backgroundColor = Color::Black();
    GameObject* face = GameObject::Create("Value");
    face->transform().localPosition = {1, 0, 0};  // 100 pixels right of the centre
    auto* t = face->AddComponent<WorldText>();
    t->text = "<color=#00FF00>█</color>";
    t->fontSize = 0.4f;
    t->size = {1, 1};
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(260, 120), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(160, 120), {0, 0, 0, 1}));
}
}  // namespace

namespace {
TEST_F(Offscreen, WorldSpaceCanvasDrawsAndClicksWhereItsObjectIs) {
    camera->backgroundColor = Color::Black();
    EventSystem events;
    engine.AddSystem(&events);
    GameObject* card = GameObject::Create("Card");
    card->transform().localPosition = {1, 0, 0};
    card->transform().localScale = {0.01f, 0.01f, 1};  // 100 canvas units per world unit
    auto* canvas = card->AddComponent<Canvas>();
    canvas->renderMode = RenderModeUI::WorldSpace;
    card->AddComponent<GraphicRaycaster>();
    RectTransform::Of(card)->sizeDelta = {100, 100};
    GameObject* face = GameObject::Create("Face", card);
    RectTransform::Of(face)->Stretch();
    face->AddComponent<Image>()->color = Color::White();
    int clicks = 0;
    face->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    engine.RunFrames(1);
    EXPECT_TRUE(Near(render.ReadPixel(260, 120), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(215, 75), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(render.ReadPixel(205, 120), {0, 0, 0, 1}));
    events.InjectClick({290, 150});
    events.InjectClick({150, 120});  // beside it: nothing
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5);  // 100 px per unit x 0.01
    engine.RemoveSystem(&events);
}
}  // namespace

// A window without a graphics device draws with the software renderer, as the offscreen mode does.
TEST(GraphicsDevice, OnlyARenderNodeOrACardCountsAsADevice) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kyx-dri-" + std::to_string(::getpid()));
    struct Case {
        const char* node;  // nullptr: the folder is missing
        bool device;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"by-path", false},
                          Case{"renderD128", true}, Case{"card0", true}}) {
        fs::remove_all(root);
        if (c.node) fs::create_directories(root);
        if (c.node && *c.node) std::ofstream(root / c.node).put('\n');
        EXPECT_EQ(HasGraphicsDevice(root.string()), c.device) << (c.node ? c.node : "(missing)");
    }
    fs::remove_all(root);
}
