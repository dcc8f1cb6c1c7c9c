/*
 * Turns the words of a turn graph into match behaviour: two tables pair a word with a reader for
 * its argument and a function that runs it. Checking and running both go through Read, so a text
 * that passes the check is parsed the same way when it runs. RunAction and RunCondition then take
 * a snapshot of the match in a Step and hand it to the word. Actions mostly queue what the
 * TurnGraphServices makers build, while conditions answer from turn state. CreateTurnControl has
 * to run before the words that count draws, set the draw phase or add movements, since these use
 * the turn control unchecked.
 */
#include "src/match/TurnGraphWords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraphServices.h"

using kyx::Debug;

namespace TurnGraphWords {

namespace {

// ---- argument readers

// What a word's reader took from the text after its prefix.
struct Argument {
    // Views into the caller's text, which must outlive the Argument. Read fills this through
    // Fields, which gives at least one field, so readers may use fields[0] and front() without a
    // test.
    std::vector<std::string_view> fields;  // split at "_"
    int number = 0;                        // a row, a phase or a lesson text index
    InterruptionMoment moment = InterruptionMoment::TurnStart;
};

// Takes the text after the prefix; false with why when it holds no argument of the word.
using Reader = bool (*)(Argument& arg, std::string& why);

// The whole text must be the number and both bounds are inclusive: with 0 to 6, "6" gives 6, while
// "7", "3x", " 3" and "" give nothing. A value too large for int is refused through ec.
std::optional<int> Whole(std::string_view text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Rejoins the fields without copying, which works because they are neighbouring slices of one
// text. Readers that use it refuse surplus fields or take names that contain "_"; those that read
// fields[0] ignore what follows.
std::string_view Rest(const Argument& arg) {
    // Fields() keeps every "_": the text after the prefix is the span of all fields.
    const auto& f = arg.fields;
    return std::string_view(f.front().data(),
                            static_cast<size_t>(f.back().data() + f.back().size() - f.front().data()));
}

// Returns false so that a reader can set the fault and refuse in one expression, as in "found ||
// Fail(why, ...)".
bool Fail(std::string& why, const char* text) {
    why = text;
    return false;
}

// Writes arg.number only on success; the fault text comes from the calling reader, so the message
// says what kind of number was wanted.
bool Number(Argument& arg, std::string_view text, int low, int high, std::string& why, const char* fault) {
    auto value = Whole(text, low, high);
    if (!value) return Fail(why, fault);
    arg.number = *value;
    return true;
}

constexpr int kMostLessonTexts = 1 << 20;

// Accepts whatever follows. For a word without a prefix that is one empty field; for a prefix word
// such as "HighlightUIElement_" the argument goes unchecked until it is run.
bool Anything(Argument&, std::string&) {
    return true;
}
bool Moment(Argument& arg, std::string& why) {
    auto moment = InterruptionMomentFromName(Rest(arg));
    if (!moment) return Fail(why, "names no interruption moment");
    arg.moment = *moment;
    return true;
}
// Only checks the name and stores nothing: the mode is looked up again at run time, because the
// computer player's turn can change the name first.
bool ModeName(Argument& arg, std::string& why) {
    return RoundEffectModeFromName(Rest(arg)) || Fail(why, "names no round-effect mode");
}
bool ListName(Argument& arg, std::string& why) {
    return RoundEffectModeFromName(Rest(arg)) || Fail(why, "names no round-effect list");
}
// Reads the whole rest, so "1" is taken but "1_x" is refused, unlike Phase, which takes 1 from the
// same text.
bool DrawPhase(Argument& arg, std::string& why) {
    return Number(arg, Rest(arg), 0, 2, why, "names no draw phase (0 to 2)");
}
// Further fields after the phase are left for the presentation.
bool Phase(Argument& arg, std::string& why) {
    return Number(arg, arg.fields[0], 0, 99, why, "names no phase");
}
bool LessonText(Argument& arg, std::string& why) {
    if (arg.fields.size() != 1) return Fail(why, "needs one lesson text index");
    return Number(arg, arg.fields[0], 0, kMostLessonTexts, why, "needs one lesson text index");
}
// The range check here is what the row words rely on when they index cardsOnBoard without a test
// of their own.
bool Row(Argument& arg, std::string& why) {
    return Number(arg, Rest(arg), 0, 6, why, "names no board row (0 to 6)");
}
// A row, then an optional presentation element.
bool RowAndElement(Argument& arg, std::string& why) {
    return Number(arg, arg.fields[0], 0, 6, why, "names no board row (0 to 6)");
}
// Counts fields only. In "5_x_hand" the id looked up is "5" and the element is "hand", the third
// field; with two fields the element is empty. Whether the card exists is found out at run time.
bool CardAndElement(Argument& arg, std::string& why) {
    return arg.fields.size() >= 2 || Fail(why, "needs a card id and a second field");
}

// ---- what the words run with

struct Step {
    // Built afresh for one word and not to be kept: arg is a reference and the pointers belong to
    // the match. gm is set for actions, as RunAction returns without one, but conditions can meet
    // a null gm, board, tc or eog.
    std::string_view text;  // the word as the graph writes it
    const Argument& arg;
    GameManager* gm;
    CardManager* board;
    TurnControl* tc;
    EOGTurnControl* eog;
    bool aiTurn;
    // A missing field reads as empty, so optional trailing fields need no length test.
    std::string_view Field(size_t i) const {
        return i < arg.fields.size() ? arg.fields[i] : std::string_view{};
    }
};

TurnGraphServices& S() {
    return TurnGraphServices::Get();
}

// Turns a name written for the local side into the one for the computer player's side. It is
// one-way: a "1" becomes "2", but a "2" stays, so a name without "1" is unchanged.
std::string ReplaceOnes(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '1', '2');
    return out;
}

// The player whose turn it is, seen from this machine: the opponent only on a computer player's
// turn. Without a hub the name is empty; the static gives the returned reference something to
// refer to.
const std::string& OnTurnName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    if (!hub) return none;
    return GameManager::IsAITurn() ? hub->OpponentName() : hub->LocalPlayerName();
}

const std::string& OffTurnName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    if (!hub) return none;
    return GameManager::IsAITurn() ? hub->LocalPlayerName() : hub->OpponentName();
}

// Drops a null action, so a maker may decline by returning null, and drops everything when there
// is no match.
void Queue(ActionPtr action) {
    if (action && GameManager::instance) GameManager::instance->pendingActions.push_back(std::move(action));
}

// A node action whose family is not registered in this build queues nothing.
template <class F>
bool Have(const F& maker, std::string_view action) {
    // Warns once per word text, so a graph that loops does not flood the log. The text includes
    // the argument, so "TutorialAction_3" and "TutorialAction_4" warn separately. The set is also
    // separate for each maker type, as the function is a template.
    if (maker) return true;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(action)).second)
        Debug::LogWarning("Action " + std::string(action) +
                          " has nothing to run it in this build; it queues nothing");
    return false;
}

// Queues what the family's maker builds, when this build has the family.
template <class F, class... Args>
void QueueFrom(const F& maker, const Step& at, Args&&... args) {
    // The arguments are evaluated before the maker is tested, so a caller whose arguments are
    // costly to build tests Have itself first.
    if (Have(maker, at.text)) Queue(maker(std::forward<Args>(args)...));
}

// A missing card is passed over silently; it is tested first so that it does not cause the warning
// about an empty service.
void ShowCard(const Step& at, CommunityCard* card, std::string_view element) {
    if (!card || !Have(S().showcase, at.text)) return;
    Queue(S().showcase(card, std::string(element)));
}

// The counter of a draw phase and its number on the recorder.
void AddDraws(const Step& at, int& counter, int phase, int delta) {
    // The counter changes before it is recorded, so the recorder gets the new count: DoDraw1 with
    // draws1 at 2 records 1 for phase 1.
    counter += delta;
    MatchHooks::Get().RecorderUIUpdateDraw(at.gm->turn, phase, counter);
}

// The graph tests the counter before it spends a draw; a draw is queued whatever it reads.
void SpendDraw(const Step& at, int& counter, int phase) {
    // The NoDraws conditions compare with exactly 0, so spending at 0 leaves -1, which they read
    // as draws remaining. This is why the test has to come first in the graph.
    AddDraws(at, counter, phase, -1);
    QueueFrom(S().drawRequest, at);
}

void AddMovements(const Step& at) {
    if (!at.board) return;
    // Goes from colour 7 down to 0, which fixes the order of the queued drags: with 2 movements
    // for colour 7 and 1 for colour 3, the drag for 7 is queued first. The card lists are gathered
    // now, before those drags run.
    for (int color = 7; color >= 0; --color) {
        int m = at.tc->startingCardMovements[static_cast<size_t>(color)];
        if (m == 0) continue;
        auto cards = at.board->GetCardsFromColor(static_cast<CardColors>(color), at.tc->startingCard);
        if (cards.empty()) continue;
        // The computer player's choice is called at once, while the local player's drag is queued.
        // A missing prompt is skipped without a warning, as the drag does not depend on it.
        if (at.aiTurn) {
            if (Have(S().aiMakeMovements, at.text)) S().aiMakeMovements(static_cast<CardColors>(color), m);
        } else {
            if (S().nextMovementPrompt) S().nextMovementPrompt(color, m);
            QueueFrom(S().movementDrag, at, std::move(cards), m);
        }
    }
}

void CreateTurnControl(const Step& at) {
    GameManager& gm = *at.gm;
    // Starts the turn with fresh counters and skip flags and destroys the previous control. at.tc
    // was read before this and still points to the old one, so it must not be used here; the next
    // word's Step picks up the new one.
    gm.turnControl = std::make_unique<TurnControl>();
    MatchHub* hub = MatchHub::Get();
    const bool humanMatch = hub && hub->CurrentMatchType() != TypeOfMatch::friendMatch &&
                            hub->CurrentMatchType() != TypeOfMatch::AI && !hub->OpponentIsAI();
    // The turn timer runs only against another person outside friend matches, and only the side
    // whose turn it is sends the order.
    if (humanMatch && LocalTimerManager::instance && gm.IsLocalTurn())
        LocalTimerManager::SendOrder(LocalTimerOrder::StartTimer);
    if (S().recordPhaseAction) S().recordPhaseAction(0, gm.turn);
}

// ---- the node actions

struct ActionWord {
    // Matched in full unless it ends in "_", and must not be empty, since Read looks at its last
    // character.
    std::string_view name;  // a prefix when it ends in "_"
    Reader read;
    void (*run)(const Step& at);
    bool lessonOnly = false;
};

// Read takes the first match, so a new prefix must not be the start of another word placed after
// it. The functions use gm freely, but tc and eog must already exist for those that touch them.
const ActionWord kActions[] = {
    {"RFXMode_", ModeName,
     [](const Step& at) {
         std::string name(Rest(at.arg));
         // The graph is written from the local player's side and serves both; a rewritten name
         // that is no mode falls back to None below.
         if (at.aiTurn) name = ReplaceOnes(name);
         QueueFrom(S().changeRoundEffectModeRequest, at,
                   RoundEffectModeFromName(name).value_or(RoundEffectMode::None));
     }},
    {"InterruptRFX_", Moment,
     [](const Step& at) { QueueFrom(S().interruptionRequest, at, OnTurnName(), at.arg.moment); }},
    {"OppInterruptRFX_", Moment,
     [](const Step& at) { QueueFrom(S().interruptionRequest, at, OffTurnName(), at.arg.moment); }},
    {"ChangeDrawPhase_", DrawPhase, [](const Step& at) { at.tc->drawPhase = at.arg.number; }},
    {"ChangePhaseUI_", Phase,
     [](const Step& at) {
         if (at.aiTurn)
             QueueFrom(S().phaseStartUIAction, at, at.arg.number, false);
         else
             QueueFrom(S().phaseStartUIRequest, at, at.arg.number);
     }},
    {"TutorialAction_", LessonText,
     [](const Step& at) {
         QueueFrom(S().lessonTextStep, at, S().lessonNumber ? S().lessonNumber() : -1, at.arg.number);
     },
     true},
    {"ShowStartingCard_", Anything, [](const Step& at) { ShowCard(at, at.tc->startingCard, at.Field(1)); },
     true},
    {"ShowCommunityCard_", CardAndElement,
     [](const Step& at) {
         CommunityCard* card =
             at.board ? at.board->GetCommunityCardFromID(std::string(at.Field(0))) : nullptr;
         ShowCard(at, card, at.Field(2));
     },
     true},
    {"ShowRandomInRow_", RowAndElement,
     [](const Step& at) {
         if (!at.board) return;
         auto& cards = at.board->cardsOnBoard[static_cast<size_t>(at.arg.number)];
         // Returns before the random pick, so an empty row shows nothing and draws no random
         // number.
         if (cards.empty()) return;
         int pick = at.gm->random.Range(0, static_cast<int>(cards.size()));
         ShowCard(at, cards[static_cast<size_t>(pick)], at.Field(1));
     },
     true},
    {"HighlightUIElement_", Anything,
     [](const Step& at) { QueueFrom(S().highlightElement, at, std::string(at.Field(0))); }, true},
    {"AddDraw0", Anything, [](const Step& at) { AddDraws(at, at.tc->draws0, 0, 1); }},
    {"AddDraw1", Anything, [](const Step& at) { AddDraws(at, at.tc->draws1, 1, 1); }},
    {"AddDraw2", Anything, [](const Step& at) { AddDraws(at, at.tc->draws2, 2, 1); }},
    {"AddDrawEOG", Anything, [](const Step& at) { at.eog->draws += 1; }},
    {"DoDraw0", Anything, [](const Step& at) { SpendDraw(at, at.tc->draws0, 0); }},
    {"DoDraw1", Anything, [](const Step& at) { SpendDraw(at, at.tc->draws1, 1); }},
    {"DoDraw2", Anything, [](const Step& at) { SpendDraw(at, at.tc->draws2, 2); }},
    {"DoDrawEOG", Anything,
     [](const Step& at) {
         // Game-end draws are counted in the game-end control, apart from the three phase
         // counters, and are not sent to the recorder.
         at.eog->draws -= 1;
         QueueFrom(S().drawRequest, at);
     }},
    {"SelectOrderEOG", Anything,
     [](const Step& at) { QueueFrom(S().selectEOGOrderRequest, at, OnTurnName()); }},
    {"OppSelectOrderEOG", Anything,
     [](const Step& at) { QueueFrom(S().selectEOGOrderRequest, at, OffTurnName()); }},
    {"PlayFaction", Anything,
     [](const Step& at) {
         // Recorded for both sides, before the split; the turn banner is only for the local
         // player.
         if (S().recordPhaseAction) S().recordPhaseAction(33, at.gm->turn);
         if (at.aiTurn) return QueueFrom(S().aiFactionPlay, at);
         QueueFrom(S().factionPlay, at);
         MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_play", {});
     }},
    {"CreateTurnControl", Anything, CreateTurnControl},
    {"SelectStartingCard", Anything,
     [](const Step& at) {
         if (at.aiTurn) {
             if (Have(S().aiChooseStartingCard, at.text)) S().aiChooseStartingCard();
             return;
         }
         MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_select", {});
         if (!at.board) return;
         // Have is tested here rather than through QueueFrom so that the board is not searched
         // when nothing can use the list.
         if (Have(S().startingCardDrag, at.text))
             Queue(S().startingCardDrag(at.board->GetBoardCards({}, {}, std::vector<int>{3}, false, false)));
     }},
    // The draw queued before this check has not landed yet: the check's action names the card just
    // drawn when it runs, after the draw's.
    {"CheckDrawLEC", Anything, [](const Step& at) { QueueFrom(S().checkDrawLECRequest, at, nullptr); }},
    {"UpdateRoundUI", Anything,
     [](const Step& at) {
         MatchHooks::Get().UpdateRoundDisplay(at.gm->round);
         if (S().recordPhaseAction) S().recordPhaseAction(34, at.gm->turn);
     }},
    {"AddMovements", Anything, AddMovements},
    {"StartOvertime", Anything, [](const Step& at) { QueueFrom(S().startOvertimeRequest, at); }},
    {"DrawFaction", Anything,
     [](const Step& at) { QueueFrom(S().factionDrawRequest, at, OnTurnName(), OnTurnName()); }},
    {"ActiveDraws", Anything, [](const Step& at) { QueueFrom(S().activeDrawsRequest, at); }},
    {"UpdateScoreUI", Anything,
     [](const Step& at) {
         if (at.board) at.board->UpdateScoreUI();
     }},
    {"WaitForTutorialSkip", Anything, [](const Step& at) { QueueFrom(S().lessonSkipWait, at); }, true},
    {"EndTurn", Anything, [](const Step& at) { QueueFrom(S().endTurnRequest, at); }},
    {"EndMatch", Anything, [](const Step& at) { QueueFrom(S().endMatchRequest, at); }},
    {"CheckMoveLEC", Anything, [](const Step& at) { QueueFrom(S().checkMoveLECRequest, at); }},
    {"DisableTutorialText", Anything,
     [](const Step&) {
         if (S().disableLessonText) S().disableLessonText();
     },
     true},
};

// ---- the condition names

bool Skipped(const Step& at, InterruptionMoment m, bool opponent) {
    // The game end keeps its flags in its own control, one per side; other moments index the turn
    // control's arrays. With no control the answer is false, meaning not skipped.
    if (m == InterruptionMoment::GameEnd)
        return at.eog && (opponent ? at.eog->opponentSkippedInterrupt : at.eog->skippedInterrupt);
    auto i = static_cast<size_t>(m);
    return at.tc && (opponent ? at.tc->opponentSkippedInterrupt[i] : at.tc->skippedInterrupt[i]);
}
// Whether a player holds an interruption card for the moment; turn 1 asks for its own turn, 2 for
// its opponent's.
bool Holds(const std::string& player, InterruptionMoment m, int turn) {
    // The service is tested first, so without it nobody holds a card and the "No" conditions come
    // out true.
    return S().hasInterruptionCard && S().hasInterruptionCard(player, m, turn);
}
bool OnTurnHolds(InterruptionMoment m) {
    return Holds(OnTurnName(), m, 1);
}
bool OffTurnHolds(InterruptionMoment m) {
    return Holds(OffTurnName(), m, 2);
}

struct ConditionWord {
    std::string_view name;  // a prefix when it ends in "_"
    Reader read;
    bool (*run)(const Step& at);
};

// RunCondition does not require a match, so these test the pointers they use. A missing one
// usually gives false, but "NoRFX_" then gives true, as nothing can be pending.
const ConditionWord kConditions[] = {
    {"NoRFX_", ListName,
     [](const Step& at) {
         std::string list(Rest(at.arg));
         if (GameManager::IsAITurn()) list = ReplaceOnes(list);
         auto mode = RoundEffectModeFromName(list);
         RoundEffectManager* rem = RoundEffectManager::instance;
         auto* pending = mode && rem && at.gm ? rem->PendingList(*mode, at.gm->round) : nullptr;
         return !pending || pending->empty();
     }},
    {"NoIRFX_", Moment, [](const Step& at) { return !OnTurnHolds(at.arg.moment); }},
    {"NoOppIRFX_", Moment, [](const Step& at) { return !OffTurnHolds(at.arg.moment); }},
    {"BothNoIRFX_", Moment,
     [](const Step& at) { return !OffTurnHolds(at.arg.moment) && !OnTurnHolds(at.arg.moment); }},
    {"SkippedIRFX_", Moment, [](const Step& at) { return Skipped(at, at.arg.moment, false); }},
    {"OppSkippedIRFX_", Moment, [](const Step& at) { return Skipped(at, at.arg.moment, true); }},
    {"BothSkippedIRFX_", Moment,
     [](const Step& at) { return Skipped(at, at.arg.moment, false) && Skipped(at, at.arg.moment, true); }},
    {"IRFXMomentFinished_", Moment,
     [](const Step& at) {
         InterruptionMoment m = at.arg.moment;
         // Finished when each player has either skipped or holds no card. If the player on turn
         // skipped but the other still holds a card and has not, the second half is false and the
         // moment goes on.
         return (Skipped(at, m, false) || !OnTurnHolds(m)) && (Skipped(at, m, true) || !OffTurnHolds(m));
     }},
    {"OppInterruptTurn_", Moment,
     [](const Step& at) {
         bool* flag = nullptr;
         if (at.arg.moment == InterruptionMoment::GameEnd) {
             if (at.eog) flag = &at.eog->opponentInterruptTurn;
         } else if (at.tc) {
             flag = &at.tc->opponentInterruptTurn[static_cast<size_t>(at.arg.moment)];
         }
         // With no control there is nothing to flip. Otherwise, starting from false, successive
         // reads give false, true, false, so an extra evaluation shifts whose turn it is; checking
         // a graph does not run this and leaves the flag alone.
         if (!flag) return false;
         // Reading the flag flips it, so the two players take turns at the moment.
         bool value = *flag;
         *flag = !value;
         return value;
     }},
    {"NotShowedTutorial_", LessonText,
     [](const Step& at) { return !S().lessonTextNotShown || S().lessonTextNotShown(at.arg.number); }},
    {"CardsInRow_", Row,
     [](const Step& at) {
         return at.board && !at.board->cardsOnBoard[static_cast<size_t>(at.arg.number)].empty();
     }},
    {"Faction", Anything, [](const Step& at) { return at.tc && at.tc->startingCardHasFaction; }},
    {"NoDrawsEOG", Anything, [](const Step& at) { return at.eog && at.eog->draws == 0; }},
    {"NoDraws0", Anything, [](const Step& at) { return at.tc && at.tc->draws0 == 0; }},
    {"NoDraws1", Anything, [](const Step& at) { return at.tc && at.tc->draws1 == 0; }},
    {"NoDraws2", Anything, [](const Step& at) { return at.tc && at.tc->draws2 == 0; }},
    {"NoneHaveEOGCards", Anything,
     [](const Step&) {
         // Not the opposite of "BothHaveEOGCards": when exactly one player holds a card, both
         // conditions are false.
         return !OnTurnHolds(InterruptionMoment::GameEnd) && !OffTurnHolds(InterruptionMoment::GameEnd);
     }},
    {"BothHaveEOGCards", Anything,
     [](const Step&) {
         return OnTurnHolds(InterruptionMoment::GameEnd) && OffTurnHolds(InterruptionMoment::GameEnd);
     }},
    {"LocalIsLeader", Anything, [](const Step& at) { return at.gm && at.gm->LocalIsLeader(); }},
    {"3Neutrals", Anything, [](const Step& at) { return at.board && at.board->cardsOnBoard[3].size() > 2; }},
};

// ---- look-up

// The word the text names and its argument; why := the fault when there is none.
template <class Word, size_t N>
const Word* Read(const Word (&words)[N], std::string_view text, Argument& arg, std::string& why) {
    for (const Word& word : words) {
        const bool prefix = word.name.back() == '_';
        // A prefix is compared at the start of the text only, so "OppInterruptRFX_" is not taken
        // for "InterruptRFX_".
        if (prefix ? text.substr(0, word.name.size()) != word.name : text != word.name) continue;
        // For a full word this passes the empty end of the text, giving one empty field that still
        // points into it, which keeps Rest valid.
        arg.fields = Fields(text.substr(prefix ? word.name.size() : text.size()));
        // Once the name matches, the search ends: a bad argument returns null with the reader's
        // fault rather than "does not exist".
        return word.read(arg, why) ? &word : nullptr;
    }
    why = "does not exist";
    return nullptr;
}

// Whether the text is a word of the table whose reader takes its argument; why := the fault.
template <class Word, size_t N>
bool Check(const Word (&words)[N], std::string_view text, std::string* why) {
    Argument arg;
    std::string fault;
    if (Read(words, text, arg, fault)) return true;
    // Written only on failure; after a success the caller's string keeps what it held.
    if (why) *why = fault;
    return false;
}

// The pointers are read anew for each word because an earlier word may have replaced the turn
// control.
Step At(std::string_view text, const Argument& arg) {
    GameManager* gm = GameManager::instance;
    return Step{text,
                arg,
                gm,
                CardManager::instance,
                gm ? gm->turnControl.get() : nullptr,
                gm ? gm->gameEndTurnControl.get() : nullptr,
                GameManager::IsAITurn()};
}

}  // namespace

// Keeps empty fields: "a__b" gives "a", "" and "b", and "" gives one empty field. Rest depends on
// this, and on the views being slices of the given text.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find('_', start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool CheckAction(std::string_view action, std::string* why) {
    return Check(kActions, action, why);
}

bool CheckCondition(std::string_view name, std::string* why) {
    return Check(kConditions, name, why);
}

// Also false for a word that is unknown or has a bad argument, so a caller that must tell these
// apart needs CheckAction as well.
bool IsLessonOnly(std::string_view action) {
    Argument arg;
    std::string why;
    const ActionWord* word = Read(kActions, action, arg, why);
    return word && word->lessonOnly;
}

void RunAction(std::string_view action) {
    // Without a match the action is ignored, even a misspelt one; this is also what lets the
    // action functions use gm without a test.
    if (!GameManager::instance) return;
    Argument arg;
    std::string why;
    const ActionWord* word = Read(kActions, action, arg, why);
    if (!word) return Debug::LogError("Action " + std::string(action) + " " + why);
    word->run(At(action, arg));
}

bool RunCondition(std::string_view name) {
    Argument arg;
    std::string why;
    const ConditionWord* word = Read(kConditions, name, arg, why);
    // A bad word is logged and counts as false, so the graph carries on as if the condition did
    // not hold.
    if (!word) {
        Debug::LogError("Condition " + std::string(name) + " " + why);
        return false;
    }
    return word->run(At(name, arg));
}

}  // namespace TurnGraphWords
