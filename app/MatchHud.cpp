/*
 * Draws the match's heads-up display: the bars with round, names, score, turn and moves, the end
 * and notice panels, the turn order picker and the skip button. Create builds it all once and
 * hides what is not needed yet; afterwards the match pushes state in through the setters, as there
 * is no per-frame update here. ShowResult ends the display: from then on the turn and banner
 * setters write blanks. Results and rewards may arrive in either order and share the end panel.
 */
#include "app/MatchHud.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "engine/text/Utf8.h"
#include "src/account/MatchType.h"
#include "src/account/NetworkManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/match/MatchSkip.h"

namespace kyx {

namespace {

constexpr Color kMuted{0.78f, 0.8f, 0.86f, 1};
constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
// The top bar fits a 4:3 window, whose canvas is 960 units wide.
constexpr float kRoundWidth = 160, kNameWidth = 210, kTurnWidth = 170;

// A bar keeps its height and edge and spans the canvas, whatever the window's shape.
void AcrossTheWidth(Image& bar) {
    // Keeps the vertical anchor the bar was created with, 1 for the top bar and 0 for the bottom
    // one. A sizeDelta of 0 across stretched anchors means the full width of the canvas.
    auto* rect = bar.gameObject().GetComponent<RectTransform>();
    float y = rect->anchorMin.y;
    rect->anchorMin = {0, y};
    rect->anchorMax = {1, y};
    rect->sizeDelta = {0, rect->sizeDelta.y};
}

// Shows text as typed and then suffix, the text cut with an ellipsis where the whole would be wider
// than width (canvas units).
void FitPlainText(Text& label, const std::string& text, float width, const std::string& suffix = "",
                  const std::string& prefix = "") {
    label.SetPlainText(prefix + text + suffix);
    // Works on code points rather than bytes, so a cut cannot split a character that takes several
    // bytes in UTF-8.
    std::u32string codes = Utf8::Decode(text);
    // Drops one code point at a time from the end: "Alexander" becomes "Alexande…", then
    // "Alexand…", until it fits. Prefix and suffix are never shortened, and one code point always
    // remains, so the loop ends even if the line is still too wide.
    while (codes.size() > 1 && label.preferredWidth() > width) {
        codes.pop_back();
        label.SetPlainText(prefix + Utf8::Encode(codes) + "\u2026" + suffix);
    }
}

}  // namespace

// Gives the localization key, not the text; the caller has to pass it through Localized.
const char* ResultTitle(GameResults result) {
    switch (result) {
        case GameResults::Victory:
            return "loc_txt_match_victory";
        case GameResults::Defeat:
            return "loc_txt_match_defeat";
        case GameResults::Draw:
            return "loc_txt_match_draw";
        case GameResults::TimeVictory:
            return "loc_txt_match_victorytime";
        case GameResults::TimeDefeat:
            return "loc_txt_match_defeattime";
        case GameResults::SurrenderVictory:
            return "loc_txt_match_victorysurrender";
        case GameResults::SurrenderDefeat:
            return "loc_txt_match_defeatsurrender";
    }
    // Reached only for a value outside the cases above; it gives a neutral title.
    return "loc_txt_match_over";
}

// Builds the whole display on its own canvas and returns the component, which lives on the
// canvas's root. Both names are kept in full for the score line, whatever the top bar has room
// for.
MatchHud* MatchHud::Create(const std::string& localName, const std::string& opponentName) {
    using UIFactory::Placement;
    Canvas* canvas = UIFactory::CreateCanvas("MatchHud", {1280, 720}, 10);
    GameObject* root = &canvas->gameObject();
    auto* hud = root->AddComponent<MatchHud>();
    hud->localName_ = localName;
    hud->opponentName_ = opponentName;

    // The top bar, left to right: the round, the local name, the scores, the opponent's name, whose
    // turn it is. Names are fitted to their place, so none runs into the next.
    AcrossTheWidth(*UIFactory::CreateImage(root, "TopBar", {0, 0, 0, 0.45f},
                                           {{0.5f, 1}, {0, 0}, {1280, 40}, {0.5f, 1}}));
    hud->round_ = UIFactory::CreateText(root, "Round", "", 20, {{0, 1}, {16, -4}, {kRoundWidth, 32}, {0, 1}},
                                        kMuted, TextAnchor::MiddleLeft);
    // Its right edge is 70 left of the centre, so it spans -280 to -70, beside the scores at -65
    // to 65. On a canvas 960 wide the round text ends at -304, which leaves 24 units between them.
    hud->localNameText_ =
        UIFactory::CreateText(root, "LocalName", "", 20, {{0.5f, 1}, {-70, -4}, {kNameWidth, 32}, {1, 1}},
                              Color::White(), TextAnchor::MiddleRight);
    hud->score_ = UIFactory::CreateText(root, "Scores", "", 24, {{0.5f, 1}, {0, -4}, {130, 32}, {0.5f, 1}});
    hud->score_->fontStyle = FontStyle::Bold;
    hud->opponentNameText_ =
        UIFactory::CreateText(root, "OpponentName", "", 20, {{0.5f, 1}, {70, -4}, {kNameWidth, 32}, {0, 1}},
                              Color::White(), TextAnchor::MiddleLeft);
    hud->turn_ = UIFactory::CreateText(root, "Turn", "", 20, {{1, 1}, {-16, -4}, {kTurnWidth, 32}, {1, 1}},
                                       kMuted, TextAnchor::MiddleRight);
    // Fitted once, since the names do not change during a match; the turn text is fitted anew when
    // it is set.
    FitPlainText(*hud->localNameText_, localName, kNameWidth);
    FitPlainText(*hud->opponentNameText_, opponentName, kNameWidth);
    AcrossTheWidth(*UIFactory::CreateImage(root, "BottomBar", {0, 0, 0, 0.45f},
                                           {{0.5f, 0}, {0, 0}, {1280, 40}, {0.5f, 0}}));
    hud->banner_ = UIFactory::CreateText(root, "Banner", "", 20, {{0.5f, 0}, {0, 4}, {760, 32}, {0.5f, 0}},
                                         {1, 0.86f, 0.45f, 1});
    hud->movements_ = UIFactory::CreateText(root, "Movements", "", 20, {{1, 0}, {-16, 4}, {300, 32}, {1, 0}},
                                            kMuted, TextAnchor::MiddleRight);

    // The end panel and the notice panel share a form: a title, a line, the way back.
    auto panel = [root](const std::string& name, Text*& title, Text*& line) {
        // The holder covers the canvas and carries backdrop and box, so switching it shows or
        // hides both. The title and line pointers are returned through the reference parameters.
        GameObject* holder = &UIFactory::Stretched(root, name)->gameObject();
        UIFactory::CreateImage(holder, "Backdrop", {0, 0, 0, 0.5f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
        Image* box = UIFactory::CreateImage(holder, name + "Box", kPanel, {{0.5f, 0.5f}, {}, {620, 280}});
        GameObject* p = &box->gameObject();
        title = UIFactory::CreateText(p, name + "Title", "", 34, {{0.5f, 1}, {0, -26}, {580, 48}, {0.5f, 1}});
        line = UIFactory::CreateText(p, name + "Line", "", 20, {{0.5f, 1}, {0, -90}, {580, 90}, {0.5f, 1}},
                                     kMuted);
        Button* back = UIFactory::CreateButton(p, name + "Back", Localized("loc_but_match_backtomenu"),
                                               {{0.5f, 0}, {0, 24}, {260, 48}, {0.5f, 0}});
        back->onClick.AddListener([] { MatchHud::BackToMenu(); });
        holder->SetActive(false);
        return holder;
    };
    // The lambda writes the created texts straight into the members that ShowResult and
    // ShowRewards use.
    hud->endPanel_ = panel("EndPanel", hud->result_, hud->rewards_);
    Text* noticeTitle = nullptr;
    hud->noticePanel_ = panel("NoticePanel", noticeTitle, hud->notice_);
    // The notice's title is written once here, so its pointer is not kept; only the line below it
    // changes.
    noticeTitle->SetPlainText(Localized("loc_tit_match_unavailable"));

    Image* pickerBox =
        UIFactory::CreateImage(root, "TurnOrderPicker", kPanel, {{0.5f, 0}, {0, 56}, {560, 150}, {0.5f, 0}});
    hud->picker_ = &pickerBox->gameObject();
    UIFactory::CreateText(hud->picker_, "PickerTitle", Localized("loc_txt_match_pickertitle"), 22,
                          {{0.5f, 1}, {0, -18}, {520, 36}, {0.5f, 1}});
    for (bool opponentStarts : {false, true}) {
        Button* b = UIFactory::CreateButton(
            hud->picker_, opponentStarts ? "OpponentStarts" : "IStart",
            Localized(opponentStarts ? "loc_but_match_opponentstarts" : "loc_but_match_istart"),
            {{0.5f, 0}, {opponentStarts ? 130.f : -130.f, 22}, {220, 46}, {0.5f, 0}});
        b->onClick.AddListener([hud, opponentStarts] {
            // The callback is copied first because HidePicker clears pick_. Hiding before calling
            // also means that a callback which opens the picker again is not undone.
            auto pick = hud->pick_;
            hud->HidePicker();
            if (pick) pick(opponentStarts);
        });
    }
    hud->picker_->SetActive(false);

    Button* skip = UIFactory::CreateButton(root, "SkipButton", "Skip", {{0, 0}, {16, 48}, {140, 44}, {0, 0}});
    skip->onClick.AddListener([] { SkipCurrentAction(); });
    hud->skip_ = &skip->gameObject();
    hud->skip_->SetActive(false);

    // Sets the starting texts through the setters, which use the widgets without checks, so this
    // must follow their creation: 0 to 0, "setting up", nobody on turn and no move count.
    hud->SetScores(0, 0);
    hud->SetRound(0, 0);
    hud->SetTurn(0);
    hud->SetMovementsLeft(-1);
    return hud;
}

// Updates both the score on screen and the line that ScoreText returns, so the two stay in step.
// For 2 to 1 the line reads "Ann  2  -  1  Bob".
void MatchHud::SetScores(int local, int opponent) {
    score_->SetPlainText(std::to_string(local) + "  -  " + std::to_string(opponent));
    // Player names are outside text: shown as typed.
    scoreLine_ = localName_ + "  " + score_->text + "  " + opponentName_;
}

// Rounds of 0 or less mean the match is still being set up, and a limit of 0 or less means there
// is none. With a limit of 3, round 2 reads "round 2 of 3" and round 4 is the final round; without
// a limit the "of" part is left out.
void MatchHud::SetRound(int round, int roundLimit) {
    if (round <= 0)
        round_->SetPlainText(Localized("loc_txt_match_settingup"));
    else if (roundLimit > 0 && round > roundLimit)
        round_->SetPlainText(Localized("loc_txt_match_finalround"));
    else
        round_->SetPlainText(
            Localized("loc_txt_match_round") + " " + std::to_string(round) +
            (roundLimit > 0 ? " " + Localized("loc_txt_match_of") + " " + std::to_string(roundLimit) : ""));
}

// Takes 1 for the local player and 2 for the opponent; any other value blanks the text.
void MatchHud::SetTurn(int turn) {
    if (over_) turn = 0;  // once the match is over nobody is on turn
    if (turn == 2) {
        // The name stands where the language puts "*" and gives way when the line is too long.
        std::string line = Localized("loc_txt_match_theirturn");
        size_t star = line.find('*');
        // Without a star the whole line becomes the prefix and the name follows it. The min below
        // then keeps the start of the suffix within the string, where substr would otherwise
        // throw.
        if (star == std::string::npos) star = line.size();
        // For a line such as "*'s turn" the prefix is empty and the suffix is "'s turn"; only the
        // name between them is shortened to fit.
        FitPlainText(*turn_, opponentName_, kTurnWidth, line.substr(std::min(star + 1, line.size())),
                     line.substr(0, star));
    } else
        turn_->SetPlainText(turn == 1 ? Localized("loc_txt_match_yourturn") : std::string());
}

// Once the match is over any text is replaced by a blank, so a late banner cannot appear beside
// the result.
void MatchHud::SetBanner(const std::string& text) {
    banner_->SetPlainText(over_ ? std::string() : text);
}

// A negative count hides the line, while 0 is shown as a real count. Unlike turn and banner, this
// setter does not look at over_.
void MatchHud::SetMovementsLeft(int movements) {
    movements_->SetPlainText(
        movements >= 0 ? Localized("loc_txt_match_movementsleft") + ": " + std::to_string(movements) : "");
}

void MatchHud::ShowResult(GameResults result) {
    // Set first and not reset in this class, so turn and banner calls that come later stay blank.
    over_ = true;
    SetTurn(0);
    SetBanner("");
    SetMovementsLeft(-1);
    result_->SetPlainText(Localized(ResultTitle(result)));
    // The server's answer may have come first: it stays.
    if (!rewardsShown_) rewards_->SetPlainText(Localized("loc_txt_match_waitingresults"));
    endPanel_->SetActive(true);
}

// May come before or after ShowResult. If it comes first, the panel opens with an empty title, and
// the flag keeps ShowResult from replacing the figures with the waiting text.
void MatchHud::ShowRewards(const MatchType& match) {
    rewardsShown_ = true;
    // Experience and credits always get a plus sign. The rating change can go either way: 12 gives
    // "+12", 0 gives "+0", and -8 brings its own minus.
    rewards_->SetPlainText(Localized("loc_txt_match_experience") + " +" +
                           std::to_string(match.experienceGained) + "   " +
                           Localized("loc_txt_menu_credits") + " +" + std::to_string(match.currencyGained) +
                           "   " + Localized("loc_txt_menu_rating") + " " +
                           (match.mmrGained >= 0 ? "+" : "") + std::to_string(match.mmrGained));
    endPanel_->SetActive(true);
}

// Independent of the end panel: it neither marks the match as over nor hides a result that is
// already shown.
void MatchHud::ShowNotice(const std::string& text) {
    notice_->SetPlainText(text);
    noticePanel_->SetActive(true);
}

// Keeps the callback until a button is pressed, which passes true if the opponent is to start. A
// second call replaces the callback of the first.
void MatchHud::ShowPicker(std::function<void(bool)> pick) {
    pick_ = std::move(pick);
    picker_->SetActive(true);
}

// Also serves to withdraw the question: the callback is dropped without being called.
void MatchHud::HidePicker() {
    pick_ = nullptr;
    picker_->SetActive(false);
}

bool MatchHud::PickerShown() const {
    return picker_->activeSelf();
}

// Static, so the buttons of both panels can call it without a HUD pointer. The network state is
// cleaned before the scene load, and each part is skipped if its object does not exist.
void MatchHud::BackToMenu() {
    // The match is over for this client: nothing of it may wait on the server any more.
    if (NetworkManager::instance) NetworkManager::instance->CleanUser();
    if (Engine* engine = Engine::Current()) engine->LoadScene("MainMenuNew");
}

bool MatchHud::EndPanelShown() const {
    return endPanel_->activeSelf();
}
bool MatchHud::NoticeShown() const {
    return noticePanel_->activeSelf();
}
// Returns the composed line with both full names, not just the figures drawn between them.
const std::string& MatchHud::ScoreText() const {
    return scoreLine_;
}
const std::string& MatchHud::RoundText() const {
    return round_->text;
}
// Returns what is on screen, so a long opponent name may be cut with an ellipsis here.
const std::string& MatchHud::TurnText() const {
    return turn_->text;
}
const std::string& MatchHud::BannerText() const {
    return banner_->text;
}
const std::string& MatchHud::MovementsText() const {
    return movements_->text;
}
const std::string& MatchHud::ResultText() const {
    return result_->text;
}
const std::string& MatchHud::RewardsText() const {
    return rewards_->text;
}
const std::string& MatchHud::NoticeText() const {
    return notice_->text;
}

// May be called repeatedly with the same value; the object is switched only on a change.
void MatchHud::SetSkipShown(bool shown) {
    if (skip_->activeSelf() != shown) skip_->SetActive(shown);
}

bool MatchHud::SkipShown() const {
    return skip_->activeSelf();
}

}  // namespace kyx
