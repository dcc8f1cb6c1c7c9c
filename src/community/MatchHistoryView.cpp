/*
 * Builds the match history screen and joins it to a MatchHistorySection that holds the data. Open
 * makes the window, the scroll list and the hidden overview, then gives the section its callbacks:
 * rows come in through addEntry, and a clicked row calls LoadMatchOverview, whose result returns
 * through showOverview. The callbacks must be in place before the first load at the end of Open,
 * because the section skips those that are unset. The open view is tracked in instance until it is
 * destroyed.
 */
#include "src/community/MatchHistoryView.h"

#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/ProfileSection.h"
#include "src/community/ScoreGraph.h"
#include "src/community/ScoreGraphPage.h"
#include "src/account/PlayerData.h"
#include "src/menus/Widgets.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/RecordTools.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/EscapeCloses.h"

using namespace kyx;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.15f, 1};

// Text lines are made 24 narrower than the entry, 496 of 520, so that they keep off its edges.
constexpr float kEntryWidth = 520, kEntryHeight = 48;

// One line of an entry, kept on its line: a long name shrinks the text instead of wrapping it.
Text* EntryText(GameObject* entry, const char* name, const std::string& text, float size, float y,
                Color color) {
    Text* line =
        UIFactory::CreatePlainText(entry, name, size, {{0.5f, 0.5f}, {0, y}, {kEntryWidth - 24, 20}}, color);
    line->SetPlainText(text);
    line->enableWordWrapping = false;
    line->enableAutoSizing = true;
    line->fontSizeMin = 9;
    line->fontSizeMax = size;
    return line;
}

// A score on the players' line, the marked one (the winner's) bold on a light box.
std::string EntryScore(int points, bool marked) {
    const std::string number = std::to_string(points);
    return marked ? "<b><mark=#FFFFFF40 padding=\"2, 2, 0, 0\">" + number + "</mark></b>" : number;
}

// The players' line: names as typed (no markup of theirs is read), the scores, the result word.
Text* PlayersLine(GameObject* entry, const MatchHistoryEntry& e) {
    const RecordMetadata& m = e.seen;
    // Names and result word are escaped because the line is read as rich text further down, where
    // a tag in a name would change its look. The sides in e.seen are already turned, so nothing is
    // swapped here.
    std::string text = RichText::Escape(m.first_player) + " " + EntryScore(m.points_fp, e.won) + " - " +
                       EntryScore(m.points_sp, !e.won) + " " + RichText::Escape(m.second_player);
    // Without a key the line simply ends after the second name.
    if (!e.resultKey.empty())
        text += "   <color=" + std::string(e.won ? "#9BE3B0" : "#F0A0A0") + ">" +
                RichText::Escape(Localized(e.resultKey)) + "</color>";
    Text* line = UIFactory::CreatePlainText(entry, "Players", 17,
                                            {{0.5f, 0.5f}, {0, 10}, {kEntryWidth - 24, 20}}, Color::White());
    // The tags built above need rich text, which is why this line does not go through EntryText.
    line->richText = true;
    line->text = text;
    line->enableWordWrapping = false;
    line->enableAutoSizing = true;
    line->fontSizeMin = 9;
    line->fontSizeMax = 17;
    return line;
}

}  // namespace

Button* MatchHistoryView::CreateEntry(GameObject* list, const MatchHistoryEntry& entry) {
    // Green for a won match, red for the rest, draws included.
    Button* button =
        UIFactory::CreateButton(list, "Entry", "", {{0.5f, 1}, {}, {kEntryWidth, kEntryHeight}},
                                entry.won ? Color{0.2f, 0.42f, 0.3f, 1} : Color{0.42f, 0.22f, 0.22f, 1});
    // The factory's label is sized for one short word; the entry has two lines of its own.
    GameObject* at = &button->gameObject();
    // The two lines stand at y 10 and -12, 22 apart, so with a height of 20 each they do not
    // overlap.
    PlayersLine(at, entry);
    EntryText(at, "Details", Localized(entry.matchTypeKey) + "   " + entry.duration + "   " + entry.dateText,
              13, -12, UIFactory::kMutedText);
    // Asks the layout for 52 per row, 4 more than the entry's own height.
    button->gameObject().AddComponent<LayoutElement>()->preferredHeight = kEntryHeight + 4;
    return button;
}

MatchHistoryView* MatchHistoryView::Open() {
    // The open window is reused, so no second canvas is laid over the first.
    if (instance) {
        instance->section->ReloadRecordsPanels();
        return instance;
    }
    Canvas* canvas = UIFactory::CreateCanvas("MatchHistory", {1280, 720}, 40);
    GameObject* root = &canvas->gameObject();
    auto* view = root->AddComponent<MatchHistoryView>();
    instance = view;
    // Over the whole menu: what lies around the window takes no clicks while it is open.
    UIFactory::CreateImage(root, "Backdrop", {0, 0, 0, 0.6f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    // Laid out for a 1280-wide canvas: the window shrinks whole on narrower ones.
    RectTransform* frame = UIFactory::CreateRect(root, "Window", {{0.5f, 0.5f}, {}, {1180, 640}});
    frame->gameObject().AddComponent<FitParentWidth>()->margin = 10;
    GameObject* window = &frame->gameObject();
    UIFactory::CreateImage(window, "Back", kPanel, {{0.5f, 0.5f}, {}, {1180, 640}});
    UIFactory::CreateText(
        window, "Title",
        Localized("loc_tit_profile_matchhistory") + " - " + ProfileSection::loadedProfileUserName, 26,
        UIFactory::TopCentre(60, 700, 40));
    view->closeButton = UIFactory::CreateButton(window, "Close", "X", {{0.5f, 0.5f}, {560, 290}, {40, 40}},
                                                {0.5f, 0.2f, 0.2f, 1});
    // Both ways of closing destroy the root and with it the view and the section that sit on it;
    // OnDestroy then clears instance, and the next Open builds anew.
    view->closeButton->onClick.AddListener([root] { GameObject::Destroy(root); });
    root->AddComponent<EscapeCloses>()->close = [root] { GameObject::Destroy(root); };
    // Debug mode (development builds): the record store's tools beside the list.
    if (const PlayerData* hub = PlayerData::instance; hub && hub->DebugMode()) {
        Button* tools =
            UIFactory::CreateButton(window, "RecordToolsButton", "Record tools",
                                    {{0.5f, 0.5f}, {-480, 290}, {160, 40}}, {0.3f, 0.32f, 0.4f, 1});
        // Works as a toggle. The panel is looked up by name at each click, so no pointer to it is
        // kept that could outlive it.
        tools->onClick.AddListener([window] {
            if (GameObject* open = window->FindChild("RecordTools"))
                GameObject::Destroy(open);
            else
                AddRecordTools(window, {{0.5f, 0.5f}, {420, -30}, {300, 400}});
        });
    }
    ScrollRect* scroll =
        UIFactory::CreateScrollView(window, "Entries", {{0.5f, 0.5f}, {-300, -30}, {540, 540}, {0.5f, 0.5f}});
    view->scroll = scroll;
    view->list = scroll->content;
    view->section = root->AddComponent<MatchHistorySection>();
    // Halfway down the list the next page of older records is asked for.
    scroll->onValueChanged.AddListener([view](Vector2 at) { view->section->LoadMoreRecords(at.y); });
    view->section->matchRecorder = MatchRecorder::INS();

    // The overview in the list's place: the opened match's line, its score graph page (decks and
    // each round's steps) and the replay's start.
    view->listPanel = &scroll->gameObject();
    // Opaque: the menu behind does not show through the graph.
    view->overview = &UIFactory::CreateImage(window, "Overview", {0.1f, 0.11f, 0.15f, 1},
                                             {{0.5f, 0.5f}, {0, -20}, {1120, 560}})
                          ->gameObject();
    view->overviewTitle = UIFactory::CreateText(view->overview, "OverviewTitle", "", 18,
                                                UIFactory::TopCentre(16, 700, 32), UIFactory::kMutedText);
    // Hung from the overview's top edge, 56 down, which leaves room for the title.
    GameObject* page =
        &UIFactory::CreateRect(view->overview, "GraphPage", {{0.5f, 1}, {0, -56}, {1080, 350}, {0.5f, 1}})
             ->gameObject();
    view->graph = BuildScoreGraphPage(page);
    view->watchButton =
        UIFactory::CreateButton(view->overview, "WatchReplay", Localized("loc_but_profile_watchreplay"),
                                {{0.5f, 0}, {130, 50}, {240, 44}});
    // loadedRecord is empty until a record has been read, and the store may be null; in both cases
    // the click does nothing.
    view->watchButton->onClick.AddListener([view] {
        MatchRecorder* store = MatchRecorder::INS();
        if (store && view->section->loadedRecord) store->PlayRecord(*view->section->loadedRecord);
    });
    view->listButton =
        UIFactory::CreateButton(view->overview, "BackToList", Localized("loc_tit_profile_matchhistory"),
                                {{0.5f, 0}, {-130, 50}, {240, 44}}, {0.3f, 0.32f, 0.4f, 1});
    // Goes back by a full reload, not just by switching panels: the rows are cleared, the list
    // comes forward and the first page is requested again.
    view->listButton->onClick.AddListener([view] { view->section->LoadMatchHistoryData(); });
    view->overview->SetActive(false);

    // clearEntries and showList run at once when a load starts, addEntry and showOverview when an
    // answer has come.
    view->section->showList = [view] { view->ShowList(); };
    view->section->clearEntries = [view] {
        for (auto& child : view->list->gameObject().children()) GameObject::Destroy(child.get());
    };
    view->section->addEntry = [view](const MatchHistoryEntry& entry) {
        Button* line = CreateEntry(&view->list->gameObject(), entry);
        // Copied out for the click handler, because the entry passed in belongs to the section's
        // vector and may be moved or cleared before the click.
        const int index = entry.index;
        // Outdated records carry -2, so their row is listed but cannot be clicked.
        line->interactable = index >= 0;
        line->onClick.AddListener([view, index] { view->section->LoadMatchOverview(index); });
    };
    view->section->showOverview = [view](const RecordDataContainer& record, const std::vector<int>& local,
                                         const std::vector<int>& opponent) {
        view->listPanel->SetActive(false);
        view->overview->SetActive(true);
        // True when the record's local side is the profile on show. The graph gets the negation,
        // so a record whose local side is somebody else, or is missing, passes true.
        const bool profileIsLocal = record.LocalPlayerData && record.LocalPlayerData->playerName ==
                                                                  ProfileSection::loadedProfileUserName;
        // The heading needs both sides; with one missing it is emptied, so no names remain from
        // the record opened before.
        view->overviewTitle->text =
            record.LocalPlayerData && record.OpponentPlayerData
                ? record.LocalPlayerData->playerName + " vs " + record.OpponentPlayerData->playerName
                : std::string();
        view->graph->CreateGraph(local, opponent, record, !profileIsLocal);
    };
    view->section->LoadMatchHistoryData();
    return view;
}

void MatchHistoryView::ShowList() {
    overview->SetActive(false);
    listPanel->SetActive(true);
}

void MatchHistoryView::OnDestroy() {
    // The comparison keeps a view that is being destroyed from clearing the pointer to a different
    // one.
    if (instance == this) instance = nullptr;
}
