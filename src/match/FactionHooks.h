#pragma once
// What faction-card play calls outside the match engine: the faction bubble, the play
// announcement, the in-match message, sounds, the HUD's discard counters and the recorder. The
// defaults do nothing; the scene or a test installs an implementation.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/match/MatchRecording.h"

class CommunityCard;
class FactionCard;

class FactionHooks {
  public:
    virtual ~FactionHooks() = default;

    virtual void ShowFactionBubble(FactionCard&) {}
    // Asks both clients to hide the bubble showing this card.
    virtual void RequestHideFactionBubble(const std::string& /*cardID*/, const std::string& /*owner*/) {}
    virtual void ShowPlayAnnouncement(FactionCard&) {}
    virtual void HidePlayAnnouncement() {}
    // A local in-match message by localisation key, not sent to the opponent.
    virtual void ShowLocalMessage(const std::string& /*key*/) {}
    virtual void PlayCardUpSound() {}
    virtual void PlayCardDrawnSound() {}
    virtual void PlayBlackSmokeSound() {}
    // The visual under a lasting effect's slot: the own or the opponent's one by who placed it.
    virtual void ShowLastingEffectVFX(FactionCard&, int /*row*/) {}
    virtual void DestroyLastingEffectVFX(int /*row*/) {}
    virtual void UpdateDiscardCounts(int /*local*/, int /*opponent*/) {}
    virtual void RecordFaction(FactionRecordType type, int turn, const FactionRecord& record) {
        MatchRecording::Get().RecordFaction(type, turn, record);
    }
    // The choice panels of the selections.
    virtual void OpenRowButtons(const std::vector<int>& /*rows*/) {}
    virtual void CloseRowButtons() {}
    virtual void OpenAfterlifeViewer(const std::string& /*buttonText*/,
                                     const std::vector<CommunityCard*>& /*offered*/) {}
    virtual void CloseAfterlifeViewer() {}
    virtual void OpenHandView(const std::string& /*handOwner*/,
                              const std::vector<std::string>& /*pickableIDs*/,
                              const std::string& /*buttonText*/) {}
    virtual void CloseHandView() {}
    // The faction bubble shows a card, or stops showing it.
    virtual void HideFactionBubble(const FactionCard&) {}
    // Kill dust where a round-effect card is destroyed.
    virtual void CastDestroyDust(kyx::Vector3) {}

    static FactionHooks& Get() {
        static FactionHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(FactionHooks* hooks) { current_ = hooks; }

  private:
    static inline FactionHooks* current_ = nullptr;
};
