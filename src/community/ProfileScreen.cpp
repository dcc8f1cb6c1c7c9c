/*
 * Builds the whole profile screen in code: the tab titles, the search, the summary card, the four
 * faction panels and the totals by match kind. Hardly any value is written here. Texts and
 * pictures get a binder with a data key, labels get a localisation key, and the ProfileSection
 * receives pointers to the parts it controls. BuildProfileScreen therefore creates the section
 * first, fills its lists while building, and selects the first tab only when everything is in
 * place.
 */
#include "src/community/ProfileScreen.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/AchievementManager.h"
#include "src/community/GetDataToUI.h"
#include "src/community/ProfileBackgroundSelector.h"
#include "src/community/ProfileSection.h"
#include "src/community/StatsTooltip.h"
#include "src/menus/KyXButton.h"
#include "src/menus/Widgets.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Shared colours: the dark pane behind cards, the faint row behind a statistic, and the muted and
// quiet tones for labels and secondary buttons.
const Color kPane{0.1f, 0.11f, 0.16f, 0.88f};
const Color kRow{1, 1, 1, 0.05f};
const Color kMuted = UIFactory::kMutedText;
const Color kQuiet = UIFactory::kQuietText;

// The binders' faction names and the faction titles, by faction number.
constexpr const char* kFactionKeys[4] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
// Indexed by faction number like kFactionKeys, so both arrays must keep the same order.
constexpr const char* kFactionTitles[4] = {"loc_txt_faction_veravudare", "loc_txt_faction_razorcorp",
                                           "loc_txt_faction_shadowcell", "loc_txt_faction_dawnlight"};
// The panels' own order.
constexpr Factions kPanelOrder[4] = {Factions::alphaguard, Factions::razorcorp, Factions::dawnlight,
                                     Factions::shadowcell};

Placement TopLeft(float x, float y, float w, float h) {
    // Takes y as a distance down from the parent's top edge and negates it, because positions grow
    // upwards. TopLeft(20, 156, 340, 12) gives the position {20, -156}, with anchor and pivot both
    // in the top left corner.
    return {{0, 1}, {x, -y}, {w, h}, {0, 1}};
}

Color FactionColour(Factions f) {
    const std::array<Color, 4> fallback{Color{0.25f, 0.55f, 0.95f, 1}, Color{0.9f, 0.3f, 0.25f, 1},
                                        Color{0.55f, 0.35f, 0.8f, 1}, Color{0.95f, 0.8f, 0.3f, 1}};
    const auto i = static_cast<size_t>(f);
    // The player data's colours win; the fallback serves a screen built without player data. The
    // colour is read once, so parts already built do not follow a later change.
    return PlayerData::instance ? PlayerData::instance->factionColors[i] : fallback[i];
}

Text* Bound(GameObject* parent, const std::string& name, const std::string& key, const Placement& at,
            float size, Color color = Color::White(), TextAnchor anchor = TextAnchor::MiddleCenter) {
    // For values: the text starts empty and its GetDataToUI component carries the key of the data
    // to show. Fixed wording goes through Label instead.
    Text* text = UIFactory::CreateText(parent, name, "", size, at, color, anchor);
    text->gameObject().AddComponent<GetDataToUI>()->dataToGet = key;
    return text;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& key, const Placement& at,
            float size, Color color = kMuted, TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text* text = UIFactory::CreateText(parent, name, "", size, at, color, anchor);
    // For fixed wording: the text starts empty and takes its words from the localisation key.
    BindKey(text, key);
    return text;
}

// The tooltip: the statistic's casual and ranked values in the faction's colour, with an arrow
// towards the statistic.
StatsTooltip* MakeTooltip(GameObject* pivot) {
    Image* box = UIFactory::CreateImage(pivot, "StatsTooltip", {0.05f, 0.06f, 0.09f, 0.97f},
                                        {{0.5f, 0.5f}, {}, {190, 60}});
    // Neither the box nor the arrow takes the pointer, so a tooltip lying over a statistic does
    // not come between the pointer and it.
    box->raycastTarget = false;
    GameObject* o = &box->gameObject();
    auto* tip = o->AddComponent<StatsTooltip>();
    tip->myTransform = box->rectTransform();
    Image* arrow =
        UIFactory::CreateImage(o, "Arrow", {0.05f, 0.06f, 0.09f, 0.97f}, {{0.5f, 0.5f}, {}, {18, 10}});
    arrow->raycastTarget = false;
    tip->arrow = arrow->rectTransform();
    Label(o, "CasualLabel", "loc_txt_profile_casual", {{0, 1}, {14, -5}, {100, 24}, {0, 1}}, 17);
    Label(o, "RankedLabel", "loc_txt_profile_ranked", {{0, 1}, {14, -31}, {100, 24}, {0, 1}}, 17);
    tip->casualTXT = UIFactory::CreateText(o, "CasualValue", "0", 19, {{1, 1}, {-14, -5}, {70, 24}, {1, 1}},
                                           Color::White(), TextAnchor::MiddleRight);
    tip->rankedTXT = UIFactory::CreateText(o, "RankedValue", "0", 19, {{1, 1}, {-14, -31}, {70, 24}, {1, 1}},
                                           Color::White(), TextAnchor::MiddleRight);
    // All four colours are handed over because this function gets only the pivot and does not know
    // which faction the tooltip will be for.
    tip->alphaColor = FactionColour(Factions::alphaguard);
    tip->razorColor = FactionColour(Factions::razorcorp);
    tip->dawnColor = FactionColour(Factions::dawnlight);
    tip->shadowColor = FactionColour(Factions::shadowcell);
    return tip;
}

// One faction's panel: its title and five statistics, each opening its tooltip.
GameObject* FactionPanel(GameObject* holder, Factions faction, GameObject* tooltipLayer) {
    const auto f = static_cast<size_t>(faction);
    // Used for the object name and as the ending of the data keys below.
    const std::string name = kFactionKeys[f];
    Image* pane = UIFactory::CreateImage(holder, "Stats_" + name, kPane, {{0, 1}, {}, {190, 430}, {0, 1}});
    GameObject* p = &pane->gameObject();
    Image* band = UIFactory::CreateImage(p, "Band", FactionColour(faction), UIFactory::TopCentre(0, 190, 6));
    band->raycastTarget = false;
    Text* title = Label(p, "Title", kFactionTitles[f], UIFactory::TopCentre(18, 176, 34), 21,
                        FactionColour(faction), TextAnchor::MiddleCenter);
    // Longer translations shrink to stay within the 176-wide title, and none grows beyond 21.
    title->enableAutoSizing = true;
    title->fontSizeMax = 21;
    struct Stat {
        const char* stat;
        const char* label;
        const char* key;
    };
    // stat is the name given to the tooltip spawner, while key is the start of the data key for
    // the value. The two differ in places: "wins" goes with "win_overall_", which becomes
    // "win_overall_razorcorp" on that faction's panel.
    const Stat stats[] = {{"games", "loc_txt_profile_games", "games_overall_"},
                          {"winrate", "loc_txt_profile_winrate", "winrate_overall_"},
                          {"wins", "loc_txt_profile_wins", "win_overall_"},
                          {"losses", "loc_txt_profile_losses", "lose_overall_"},
                          {"ties", "loc_txt_profile_ties", "tie_overall_"}};
    // Top edge of the current row, measured from the top of the panel. Rows are 60 high and 70
    // apart, so the fifth runs from 350 to 410 and still fits the 430-high panel.
    float y = 70;
    for (const Stat& s : stats) {
        // Pivoted at its middle: the tooltip is placed from there.
        Image* row = UIFactory::CreateImage(p, std::string("Stat_") + s.stat, kRow,
                                            {{0.5f, 1}, {0, -(y + 30)}, {170, 60}, {0.5f, 0.5f}});
        GameObject* r = &row->gameObject();
        Label(r, "Label", s.label, UIFactory::TopCentre(4, 160, 22), 15, kMuted, TextAnchor::MiddleCenter);
        Bound(r, "Value", s.key + name, UIFactory::TopCentre(26, 160, 30), 26);
        auto* spawner = r->AddComponent<StatsToolTipSpawner>();
        spawner->faction = faction;
        spawner->statToTrack = s.stat;
        // Tooltips are made under the shared layer instead of the row, so the neighbouring panels
        // do not cover them.
        spawner->spawnPivot = tooltipLayer;
        // The spawner gets the function itself and can make a tooltip when one is needed; none is
        // built here.
        spawner->toolTipTemplate = MakeTooltip;
        y += 70;
    }
    return p;
}

// The summary card: avatar, name, title, level, experience, rating and the whole record.
void ProfileCard(GameObject* panel, ProfileSection* section, const ProfileScreenControls& controls) {
    Image* card = UIFactory::CreateImage(panel, "ProfileCard", kPane, TopLeft(0, 0, 380, 430));
    GameObject* c = &card->gameObject();
    Image* avatar = UIFactory::CreateImage(c, "ProfileAvatar", Color::White(), TopLeft(20, 20, 96, 96));
    // The binder sits on the image itself, as it does for the rating icon and the experience bar
    // below.
    avatar->gameObject().AddComponent<GetDataToUI>()->dataToGet = "ProfileAvatar";
    Text* name = Bound(c, "ProfileName", "ProfileName", TopLeft(130, 22, 236, 36), 28, Color::White(),
                       TextAnchor::MiddleLeft);
    // A long player name stays on one line and shrinks, instead of wrapping into the title below
    // it.
    name->enableWordWrapping = false;
    name->enableAutoSizing = true;
    name->fontSizeMax = 28;
    Bound(c, "ProfileTitle", "ProfileLevelAchieve", TopLeft(130, 60, 236, 26), 19, Color::White(),
          TextAnchor::MiddleLeft);
    Label(c, "ProfileLevelLabel", "loc_txt_menu_level", TopLeft(130, 88, 90, 26), 18);
    Bound(c, "ProfileLevel", "ProfileLevel", TopLeft(220, 88, 100, 26), 18, Color::White(),
          TextAnchor::MiddleLeft);
    Bound(c, "ProfileExperience", "ExperienceTXT", TopLeft(20, 128, 340, 24), 16, kMuted,
          TextAnchor::MiddleLeft);
    Image* back =
        UIFactory::CreateImage(c, "ExperienceBack", {0.2f, 0.22f, 0.28f, 1}, TopLeft(20, 156, 340, 12));
    Image* bar = UIFactory::CreateImage(&back->gameObject(), "ExperienceBar", {0.35f, 0.75f, 0.45f, 1}, {});
    RectTransform::Of(&bar->gameObject())->Stretch();
    // The bar is stretched over its whole background, so progress has to be shown by the filled
    // share of the image and not by its width.
    bar->type = ImageType::Filled;
    bar->gameObject().AddComponent<GetDataToUI>()->dataToGet = "ProfileExperienceBar";
    Image* rank = UIFactory::CreateImage(c, "ProfileMmrIcon", Color::White(), TopLeft(20, 184, 40, 40));
    rank->gameObject().AddComponent<GetDataToUI>()->dataToGet = "ProfileMmrIcon";
    Label(c, "ProfileMmrLabel", "loc_txt_menu_rating", TopLeft(70, 184, 120, 40), 18);
    Bound(c, "ProfileMmr", "ProfileMmr", TopLeft(190, 184, 170, 40), 22, Color::White(),
          TextAnchor::MiddleLeft);
    Label(c, "ProfileGamesLabel", "loc_txt_profile_games", TopLeft(20, 232, 170, 30), 18);
    Bound(c, "ProfileGames", "games_overall", TopLeft(190, 232, 170, 30), 20, Color::White(),
          TextAnchor::MiddleLeft);
    Label(c, "ProfileWinRateLabel", "loc_txt_profile_winrate", TopLeft(20, 264, 170, 30), 18);
    Bound(c, "ProfileWinRate", "winrate_overall", TopLeft(190, 264, 170, 30), 20, Color::White(),
          TextAnchor::MiddleLeft);
    Button* history =
        KeyButton(c, "MatchHistoryButton", "loc_tit_profile_matchhistory", TopLeft(20, 308, 340, 40), kQuiet);
    // Without a handler from the caller the button is still built but gets no listener.
    if (controls.openHistory) history->onClick.AddListener(controls.openHistory);
    // Only on the player's own profile.
    Button* achievements =
        KeyButton(c, "AchievementsButton", "loc_but_achievements", TopLeft(20, 356, 340, 28), kQuiet);
    achievements->onClick.AddListener([] {
        // The manager is looked up on the player data's object at each press, so it may be added
        // after this screen is built. Without player data or a manager the press does nothing.
        PlayerData* hub = PlayerData::instance;
        if (auto* manager = hub ? hub->gameObject().GetComponent<AchievementManager>() : nullptr)
            manager->OpenPanel();
    });
    // The section gets the button objects of the achievements, avatar and background controls so
    // that it can switch them with the profile it shows.
    section->achievementsButton = &achievements->gameObject();
    Button* avatarButton =
        KeyButton(c, "AvatarButton", "loc_but_profile_avatar", TopLeft(20, 390, 166, 28), kQuiet);
    section->changeProfilePicButton = &avatarButton->gameObject();
    Button* background =
        KeyButton(c, "BackgroundButton", "loc_but_profile_background", TopLeft(194, 390, 166, 28), kQuiet);
    background->onClick.AddListener([] { OpenProfileBackground::Open(); });
    section->changeBackgroundButton = &background->gameObject();
}

// The totals by match kind: wins, losses, ties and win rate, casual and ranked, and all games.
void TotalsPanel(GameObject* panel) {
    Image* card =
        UIFactory::CreateImage(panel, "TotalsCard", kPane, {{0.5f, 1}, {0, 0}, {620, 360}, {0.5f, 1}});
    GameObject* c = &card->gameObject();
    // These words are part of the data keys, while the array below holds the matching column
    // titles in the same order.
    const char* const modes[] = {"casual", "ranked"};
    const char* const modeTitles[] = {"loc_txt_profile_casual", "loc_txt_profile_ranked"};
    // The columns start at 260 and 440 and are 160 wide, which leaves 20 between them and 20 to
    // the right edge of the 620-wide card.
    for (int m = 0; m < 2; ++m)
        Label(c, std::string("Mode_") + modes[m], modeTitles[m], TopLeft(260.f + 180 * m, 20, 160, 32), 21,
              Color::White(), TextAnchor::MiddleCenter);
    struct Row {
        const char* label;
        const char* stat;
    };
    const Row rows[] = {{"loc_txt_profile_wins", "win"},
                        {"loc_txt_profile_losses", "lose"},
                        {"loc_txt_profile_ties", "tie"},
                        {"loc_txt_profile_winrate", "winrate"}};
    // Rows start at 66 and advance by 46, so y is 250 after the four rows. The two lines over all
    // games are placed from there, at 266 and 308, and the last ends at 344 inside the 360-high
    // card.
    float y = 66;
    for (const Row& r : rows) {
        Label(c, std::string("Row_") + r.stat, r.label, TopLeft(30, y, 220, 36), 19);
        // The key joins statistic, match kind and "overall", as in "win_casual_overall". The
        // faction panels order theirs differently, with the faction at the end.
        for (int m = 0; m < 2; ++m)
            Bound(c, std::string(r.stat) + "_" + modes[m], std::string(r.stat) + "_" + modes[m] + "_overall",
                  TopLeft(260.f + 180 * m, y, 160, 36), 22);
        y += 46;
    }
    Label(c, "Row_games", "loc_txt_profile_games", TopLeft(30, y + 16, 220, 36), 19);
    // The width of 340 spans both columns and the gap between them, as this number covers casual
    // and ranked games together.
    Bound(c, "games_all", "games_overall", TopLeft(260, y + 16, 340, 36), 22);
    Label(c, "Row_winrate_all", "loc_txt_profile_winrate", TopLeft(30, y + 58, 220, 36), 19);
    Bound(c, "winrate_all", "winrate_overall", TopLeft(260, y + 58, 340, 36), 22);
}

}  // namespace

ProfileSection* BuildProfileScreen(GameObject* area, const ProfileScreenControls& controls) {
    // Created before anything else, because the parts below are registered with it and their
    // listeners capture it.
    auto* section = area->AddComponent<ProfileSection>();
    // The picture behind everything, coloured by the section (black while loading, grey after).
    Image* backgroundImage = UIFactory::CreateImage(area, "ProfileBackgroundImage", Color::White(), {});
    RectTransform::Of(&backgroundImage->gameObject())->Stretch();
    backgroundImage->raycastTarget = false;
    // Moved to the front of the child order so that it is drawn behind the other children of the
    // area, including those already there.
    backgroundImage->gameObject().SetSiblingIndex(0);
    section->backgroundImage = backgroundImage;

    // The tabs' titles, top left.
    const char* const tabKeys[] = {"loc_but_home_profile", "loc_tit_profile_stats"};
    // The tab number is the link between title and panel: title i calls ChangeState(i), so titles
    // and panels have to be added in the same order.
    for (int i = 0; i < 2; ++i) {
        Text* title =
            Label(area, std::string("ProfileTab") + std::to_string(i), tabKeys[i],
                  TopLeft(40.f + 190 * i, 14, 180, 40), 24, Color::White(), TextAnchor::MiddleCenter);
        // The text is itself the pressable area of the tab, so it has to accept the pointer.
        title->raycastTarget = true;
        title->gameObject().AddComponent<Button>()->onClick.AddListener(
            [section, i] { section->ChangeState(i); });
        section->topBartexts.push_back(title);
    }
    // The search, top right: another player's profile by name.
    InputField* search =
        UIFactory::CreateInputField(area, "ProfileSearch", "", {{1, 1}, {-170, -14}, {280, 40}, {1, 1}});
    search->characterLimit = 40;
    // Markup typed into the field is shown as typed and not interpreted as formatting.
    search->textComponent->richText = false;
    // The hint is localised only when the placeholder is a Text; another kind of graphic is left
    // alone.
    if (auto* hint = dynamic_cast<Text*>(search->placeholder)) BindKey(hint, "loc_txt_profile_search");
    // Submitting the field and pressing the button next to it both end in SearchProfile, with the
    // same text.
    search->onSubmit.AddListener([section](const std::string& text) { section->SearchProfile(text); });
    KeyButton(area, "ProfileSearchButton", "loc_but_profile_search", {{1, 1}, {-40, -14}, {120, 40}, {1, 1}})
        ->onClick.AddListener([section, search] { section->SearchProfile(search->text()); });
    // The back button exists only when the caller supplies a handler, and Escape then presses it.
    // It ends at 470 from the right edge, 20 clear of the search field, which reaches to 450.
    if (controls.back)
        EscapeCloses::PressOnEscape(KeyButton(area, "ProfileBackButton", "loc_but_back",
                                              {{1, 1}, {-470, -14}, {140, 40}, {1, 1}}, kQuiet))
            ->onClick.AddListener(controls.back);

    // The tooltips go above both tabs.
    auto tabPanel = [&](const std::string& name) {
        RectTransform* rect = UIFactory::Stretched(area, name);
        // Leaves the top 70 units free for the tab titles and the search, which end at 54.
        rect->SetOffsetMax({0, -70});
        rect->gameObject().AddComponent<CanvasGroup>();
        // The order of the calls decides the index in panels: the main tab becomes 0 and the
        // totals 1, matching the tab titles.
        section->panels.push_back(&rect->gameObject());
        return &rect->gameObject();
    };
    GameObject* main = tabPanel("ProfileMain");
    GameObject* totals = tabPanel("ProfileTotals");
    totals->SetActive(false);
    // Created after both tab panels, so as a later child it is drawn over them.
    RectTransform* tooltipLayer = UIFactory::Stretched(area, "ProfileTooltips");

    // The width is the sum of its parts: the 380-wide card, a gap of 20 and the 796-wide faction
    // area make 1196.
    RectTransform* content =
        UIFactory::CreateRect(main, "ProfileContent", {{0.5f, 1}, {0, 0}, {1196, 430}, {0.5f, 1}});
    // Laid out for a 1280-wide canvas: the card and the statistics shrink together on narrower ones.
    content->gameObject().AddComponent<FitParentWidth>()->margin = 40;
    ProfileCard(&content->gameObject(), section, controls);
    RectTransform* holder =
        UIFactory::CreateRect(&content->gameObject(), "FactionStats", TopLeft(400, 0, 796, 430));
    auto* row = holder->gameObject().AddComponent<HorizontalLayoutGroup>();
    // Four panels of 190 and three gaps of 12 fill the 796-wide holder exactly. Control and
    // expansion of the children are turned off, so the panels keep the size they were built with.
    row->spacing = 12;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    // statsPanel follows the order on screen, not the faction number: index 2 holds dawnlight and
    // index 3 shadowcell.
    for (size_t i = 0; i < 4; ++i)
        section->statsPanel[i] =
            FactionPanel(&holder->gameObject(), kPanelOrder[i], &tooltipLayer->gameObject());
    TotalsPanel(totals);
    // Has to come after both panels and both titles are registered, since it selects the first tab
    // among them.
    section->ChangeState(0);
    return section;
}

}  // namespace kyx
