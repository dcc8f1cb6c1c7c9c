#pragma once
// The rewards the backend granted and the player has not seen: loaded once when the manager
// starts and shown one dialog at a time; closing a dialog marks its reward awarded and opens the
// next. Showing a reward changes nothing on the client: the backend credits it when it is marked,
// and the client's counters take the reward once the backend has answered the mark.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/community/BoardRecords.h"

namespace kyx {

class Image;
class KyxDefaultAlert;
class RectTransform;
class RewardsManager;
struct Sprite;
class Text;

class CurrencyReward : public Component {
  public:
    Text* title = nullptr;
    Text* amount = nullptr;
    Image* image = nullptr;
    std::shared_ptr<Sprite> creditsSprite, carbonSprite, dnaSprite;
    static constexpr Color kCarbonColor{0.9f, 0.35f, 0.3f, 1};
    static constexpr Color kDnaColor{0.1f, 0.5f, 0.95f, 1};

    void BuildItem(const std::string& type, const std::string& amountText);
};

class SkinReward : public Component {
  public:
    Image* image = nullptr;
    Text* skinName = nullptr;
    void BuildItem(const std::string& skinCode);
};

class AlertGenericReward : public Component {
  public:
    RewardsManager* manager = nullptr;
    KyxDefaultAlert* dialog = nullptr;
    GameObject* rewardsPivot = nullptr;
    // The row templates: each makes a row under the given parent.
    std::function<SkinReward*(GameObject*)> skinReward;
    std::function<CurrencyReward*(GameObject*)> currencyReward;

    void BuildAlert(const std::string& title, const std::string& description, const std::string& type,
                    const std::string& code, RewardsManager* owner);
    void CloseRewards();
};

class RewardsManager : public Component {
  public:
    std::vector<GenericReward> pendingRewards;
    std::optional<GenericReward> actualReward;
    // Makes a new reward dialog (the template).
    std::function<AlertGenericReward*()> alertRewardObj;

    void Start() override;
    void ShowNextReward();
    // The answer's rewards, in order, become the pending list and the first is shown.
    void TakePending(std::vector<GenericReward> rewards);

    // What the backend credited with the mark of a reward, on the local player's record: the
    // currency's amount, or the skin unlocked; then the counters are shown again.
    static void TakeAwarded(const GenericReward& reward);

  private:
    Sequence _GetRewards();
    Sequence _SetRewardReaded(GenericReward reward);
};

// The reward dialog template: a plain dialog whose close control shows the next reward.
AlertGenericReward* MakeRewardDialog();

}  // namespace kyx
