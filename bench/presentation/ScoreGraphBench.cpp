// The score graph of a nine-round match with 300 recorded steps: the whole graph built (labels,
// guide lines, hover areas, both lines) and a round selected with its step lines, as the end
// panel's graph tab does, and the objects of the graph before it destroyed at the frame's end.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/presentation/ScoreGraph.h"

namespace {

using namespace kyx;

RecordDataContainer NineRounds() {
    RecordDataContainer record(RecordPlayerData("Ann", Factions::razorcorp, {"a"}, 0, 3, 1000, 900, {}),
                               RecordPlayerData("Bob", Factions::dawnlight, {"b"}, 0, 2, 1000, 400, {}),
                               TypeOfMatch::AI);
    int ann = 0, bob = 0;
    for (int round = 1; round <= 9; ++round) {
        record.LocalPlayerData->AddRoundScore(ann += 3 + round % 4);
        record.OpponentPlayerData->AddRoundScore(bob += 2 + round % 5);
    }
    const RecordActionType kinds[] = {RecordActionType::CommDraw, RecordActionType::CommMove,
                                      RecordActionType::CommKill, RecordActionType::FactPlay,
                                      RecordActionType::TurnEnd};
    for (int i = 0; i < 300; ++i) {
        RecordMatchAction step;
        step.round = 1 + i * 9 / 300;
        step.playerTurn = 1 + i % 2;
        step.action = kinds[i % 5];
        record.matchActionsList.push_back(step);
    }
    record.EndGame(600, GameResults::Victory, "Ann");
    return record;
}

std::vector<int> WithStart(const std::vector<int>& scores) {
    std::vector<int> out{0};
    out.insert(out.end(), scores.begin(), scores.end());
    return out;
}

void BM_ScoreGraph(benchmark::State& state) {
    Engine engine{EngineOptions{}};
    GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    auto* graph = canvas->AddComponent<Window_Graph>();
    graph->graphContainer = UIFactory::CreateRect(canvas, "graphContainer", {{0.5f, 0.5f}, {}, {520, 250}});
    for (Text** text : {&graph->yourScoreTXT, &graph->oppScoreTXT, &graph->yourTitle, &graph->oppTitle,
                        &graph->startingTurnTXT})
        *text = UIFactory::CreateText(canvas, "Text", "", 14, {});
    graph->yourDataPivot = &UIFactory::CreateRect(canvas, "Yours", {})->gameObject();
    graph->oppDataPivot = &UIFactory::CreateRect(canvas, "Theirs", {})->gameObject();
    graph->actionLine = [](GameObject* parent, const RecordMatchAction* step) {
        Text* line = UIFactory::CreateText(parent, "Step", step ? " > step" : "heading", 12, {});
        return &line->gameObject();
    };
    const RecordDataContainer record = NineRounds();
    const std::vector<int> local = WithStart(*record.LocalPlayerData->scorePerRound);
    const std::vector<int> opponent = WithStart(*record.OpponentPlayerData->scorePerRound);
    engine.RunFrames(1);
    for (auto _ : state) {
        graph->CreateGraph(local, opponent, record, false);
        graph->ChangeCurrentIndex(5);
        engine.RunFrames(1);
    }
    state.counters["points"] = static_cast<double>(graph->circles.size());
    state.counters["step lines"] = static_cast<double>(graph->allPanels.size());
}
BENCHMARK(BM_ScoreGraph)->Unit(benchmark::kMillisecond);

}  // namespace
