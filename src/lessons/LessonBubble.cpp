#include "src/lessons/LessonBubble.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/lessons/TutorialManagerNew.h"

namespace kyx {

namespace {

const Color kBubble{0.12f, 0.16f, 0.24f, 0.96f};
// Narrow enough to stand over three rows of one side, clear of the piles beside the board at 4:3;
// a long line shrinks to fit instead of running under the button.
constexpr Vector2 kBoxSize{360, 190}, kTextSize{336, 124}, kSkipSize{140, 36};
constexpr float kSkipBottom = 10;

TutorialManagerNew* Lesson() {
    return TutorialManagerNew::instance;
}

// Where the pointer stands for each element the lesson may point at (canvas units from the centre).
bool PointerPlace(const std::string& element, Vector2& at) {
    if (element == "score1")
        at = {-50, 300};
    else if (element == "score2")
        at = {50, 300};
    else if (element == "afterlife")
        at = {-560, -40};
    else if (element == "discard")
        at = {560, -200};
    else
        return false;
    return true;
}

}  // namespace

LessonBubble* LessonBubble::Create() {
    Canvas* canvas = UIFactory::CreateCanvas("LessonBubble", {1280, 720}, 18);
    GameObject* root = &canvas->gameObject();
    auto* bubble = root->AddComponent<LessonBubble>();
    Image* box = UIFactory::CreateImage(root, "LessonText", kBubble, {{0.5f, 0.5f}, {0, 0}, kBoxSize});
    // Only its button takes the pointer: the board under the bubble stays playable.
    box->raycastTarget = false;
    bubble->box_ = &box->gameObject();
    bubble->fade_ = bubble->box_->AddComponent<CanvasGroup>();
    bubble->text_ = UIFactory::CreateText(bubble->box_, "LessonLine", "", 20,
                                          {{0.5f, 1}, {0, -10}, kTextSize, {0.5f, 1}});
    bubble->text_->enableAutoSizing = true;
    bubble->text_->fontSizeMin = 13;
    bubble->text_->fontSizeMax = 20;
    Button* skip =
        UIFactory::CreateButton(bubble->box_, "LessonSkip", "OK",
                                {{0.5f, 0}, {0, kSkipBottom}, kSkipSize, {0.5f, 0}}, {0.25f, 0.45f, 0.3f, 1});
    skip->onClick.AddListener([] {
        if (TutorialManagerNew* lesson = Lesson()) lesson->SkipTutorialText();
    });
    bubble->skip_ = &skip->gameObject();
    bubble->pointer_ = UIFactory::CreateText(root, "LessonPointer", "v", 40, {{0.5f, 0.5f}, {0, 0}, {60, 60}},
                                             {1, 0.86f, 0.3f, 1});
    bubble->pointer_->gameObject().SetActive(false);
    bubble->box_->SetActive(false);
    return bubble;
}

bool LessonBubble::Shown() const {
    return box_->activeSelf();
}

bool LessonBubble::SkipShown() const {
    return Shown() && skip_->activeSelf();
}

const std::string& LessonBubble::Text() const {
    return text_->text;
}

void LessonBubble::Update() {
    TutorialManagerNew* lesson = Lesson();
    const bool shown = lesson && lesson->TextShown() && lesson->assignedText;
    if (!shown) {
        if (Shown()) box_->SetActive(false);
        lesson_ = line_ = -1;
    } else {
        if (!Shown()) box_->SetActive(true);
        if (lesson->ShownLesson() != lesson_ || lesson->ShownLine() != line_) {
            // A new line grows in from a flat line, transparent.
            lesson_ = lesson->ShownLesson();
            line_ = lesson->ShownLine();
            text_->SetPlainText(lesson->ShownText());
            const Vector2 at{lesson->assignedText->screenX * 200, lesson->assignedText->screenY * 100};
            box_->GetComponent<RectTransform>()->anchoredPosition = at;
            // Where the OK button stands, in canvas units from the top left (what a script clicks).
            Debug::Log("Lesson line " + std::to_string(lesson_) + "." + std::to_string(line_) + " at " +
                       std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + "; OK at " +
                       std::to_string(int(640 + at.x)) + "," +
                       std::to_string(int(360 - at.y + kBoxSize.y / 2 - kSkipBottom - kSkipSize.y / 2)));
            box_->transform().localScale = {2, 0, 1};
            fade_->alpha = 0;
        }
        skip_->SetActive(lesson->SkipShown());
        const float t = std::clamp(static_cast<float>(8 * Time::deltaTime()), 0.f, 1.f);
        Vector3& scale = box_->transform().localScale;
        scale.x += (1 - scale.x) * t;
        scale.y += (1 - scale.y) * t;
        fade_->alpha += (1 - fade_->alpha) * t;
    }
    const std::string& element = lesson ? lesson->Highlighted() : std::string();
    if (element != pointed_) {
        pointed_ = element;
        Vector2 at;
        const bool place = PointerPlace(element, at);
        pointer_->gameObject().SetActive(place);
        if (place) pointer_->rectTransform()->anchoredPosition = at;
    }
}

}  // namespace kyx
