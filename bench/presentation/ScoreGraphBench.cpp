// The score graph page of a nine-round match with 300 recorded steps, as the end panel's graph tab
// and the match history's overview build it: the whole graph (labels, guide lines, hover areas,
// both lines), both deck strips, and a round selected with its step lines read from the catalogue,
// and the objects of the graph before it destroyed at the frame's end.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ScoreGraph.h"
#include "src/community/ScoreGraphPage.h"

namespace {

using namespace kyx;

RecordDataContainer NineRounds() {
    RecordDataContainer record(
        RecordPlayerData("Ann", Factions::razorcorp, {"02-1-001", "02-1-002", "02-3-001", "02-3-002"}, 0, 3,
                         1000, 900, {}),
        RecordPlayerData("Bob", Factions::dawnlight, {"04-1-001", "04-1-002", "04-3-001"}, 0, 2, 1000, 400,
                         {}),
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
        if (step.action == RecordActionType::FactPlay) {
            step.factionCardData.emplace();
            step.factionCardData->cardID = "02-1-001";
        } else {
            step.cardData.emplace();
            step.cardData->cardID = "00-0-00" + std::to_string(1 + i % 8);
        }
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
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";  // the catalogue
    GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    GameObject* page =
        &UIFactory::CreateRect(canvas, "GraphPage", {{0.5f, 0.5f}, {}, {1080, 350}})->gameObject();
    Window_Graph* graph = BuildScoreGraphPage(page);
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
