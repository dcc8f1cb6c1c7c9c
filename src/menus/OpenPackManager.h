#pragma once
// The pack window: a carbon pack is opened on the server, its model bursts and shoots five cards,
// the player keeps three, and all five turn over. A kept card the player owns pays DNA by its
// rarity, a new one is unlocked; the server settles the choice itself and only checks this one.
// A pack the server still lists as opened is reopened straight at the choice.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/EventHandlers.h"
#include "src/account/AccountRecords.h"
#include "src/presentation/faces/CardFace.h"

namespace kyx {

class Image;
class RectTransform;
class Text;
struct Sprite;
class OpenPackManager;

// The pack answer, once its wrapper is cut: the entries joined by "," (five faction cards, and a
// community skin's code as a sixth when the pack brings one).
struct CardsInPackResponse {
    std::string code;
    std::string cards;
    std::string package;
};

// DNA a kept card pays when it is owned already, by its rarity (action, neutral, epic, legendary).
int DuplicateDna(int rarity);

class PackCard : public Component, public IPointerClickHandler {
  public:
    std::unique_ptr<CardFace> face;
    GameObject* cardFrontShiny = nullptr;
    Image* cardBack = nullptr;
    GameObject* particles = nullptr;
    GameObject* highlight = nullptr;
    GameObject* duplicatedAnim = nullptr;
    Text* dnaText = nullptr;
    Text* caption = nullptr;  // under the card: its name, rarity and faction
    RectTransform* artPivot = nullptr;
    OpenPackManager* manager = nullptr;  // the window that made it
    std::string ID;
    bool selected = false;
    int rarity = 0;
    float YPos = 0;
    float offset = 0;
    // The card backs by faction (the app's card designer).
    static inline std::function<std::shared_ptr<Sprite>(int faction)> cardBackOf;

    void Awake() override;
    void FixedUpdate() override;
    void UpdateCardArt(const FactionCardData& card);
    // "Name" over "Rarity · Faction", in the player's language.
    static std::string CaptionOf(const FactionCardData& card);
    void SelectOrDeselectThisCard();
    void RotateCard();
    void DarkerCard();
    void UnloadSprites();
    void OnPointerClick(PointerEventData&) override { SelectOrDeselectThisCard(); }

  private:
    Sequence _RotateCard();
    Sequence _DarkerCard();
};

// The pack model: a closed pack that falls, glows, bursts into its pieces and shoots its five
// cards up. Its opening plays while "Open" is set; "Hover" leans it toward the player.
class CarbonPackAnimationEvents : public Component {
  public:
    GameObject* shockwaveParticles = nullptr;
    GameObject* insideParticles = nullptr;
    GameObject* fireParticles = nullptr;
    std::vector<GameObject*> originalParts;
    GameObject* explosiveParts = nullptr;
    float minExplosionForce = 260;
    float maxExplosionForce = 420;
    float explosionRadius = 5;
    GameObject* cardsParent = nullptr;
    std::vector<GameObject*> cards;
    bool finishedOpening = false;
    // The animation parameters.
    bool Open() const { return open_; }
    bool Hover() const { return hover_; }
    void SetOpen(bool open);
    void SetHover(bool hover) { hover_ = hover; }

    void Start() override;
    void ChangeCardBackFaction(int card, int faction);
    void GroundCollisionParticles();
    void StartInsideParticles();
    void StopInsideParticles();
    void Explode();
    void StartShootingCards();
    // The opening's animation events at their times.
    static constexpr double kGroundAt = 0.35, kInsideAt = 0.45, kExplodeAt = 1.25, kShootAt = 1.45;

  private:
    Sequence _Opening();
    Sequence _ShootCards();
    bool open_ = false;
    bool hover_ = false;
    bool opening_ = false;
};

class SecondaryOpenBtn : public Component,
                         public IPointerEnterHandler,
                         public IPointerExitHandler,
                         public IPointerClickHandler {
  public:
    static inline SecondaryOpenBtn* currentHover = nullptr;
    OpenPackManager* manager = nullptr;
    CarbonPackAnimationEvents* CurrentPack();
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnDestroy() override;
};

class OpenPackManager : public Component {
  public:
    static constexpr const char* kOpenPath = "store/open_carbon_pack/";
    static constexpr double kRequestSeconds = 5;
    std::vector<std::string> cardsStr;
    bool windowIsOpen = false;
    std::vector<Text*> scrollBarTexts;
    GameObject* selector = nullptr;
    GameObject* ui = nullptr;
    GameObject* communitySkinObj = nullptr;
    // Fills the skin panel with the skin of that code (the community collection's reveal).
    std::function<void(const std::string& skinCode)> loadCardSkin;
    GameObject* openButton = nullptr;
    GameObject* secondaryOpenButton = nullptr;
    GameObject* confirmButton = nullptr;
    GameObject* continueButton = nullptr;
    GameObject* openAnotherPackButton = nullptr;
    GameObject* backButton = nullptr;
    GameObject* helpTexts = nullptr;
    // The card row with its hidden and shown places.
    RectTransform* cardsPivot = nullptr;
    Vector2 cardsHidden{0, -700};
    Vector2 cardsShown{0, 0};
    std::function<PackCard*(GameObject* parent)> cardObj;
    Image* rawImage = nullptr;  // the pack view behind the window
    std::array<PackCard*, 5> allCards{};
    int selectedCardsCount = 0;
    std::function<CarbonPackAnimationEvents*(GameObject* parent)> packPF;
    GameObject* packParent = nullptr;  // "CarbonPackParent"
    CarbonPackAnimationEvents* currentPack = nullptr;
    // The view leans toward the pack while it is pointed at (the model's scale: far and close).
    float farScale = 1;
    float closeScale = 1.15f;

    bool openingAnimation() const { return !currentPack || !currentPack->finishedOpening; }
    void OpenPackWindow();
    void OpenPack(bool restore);
    void SelectOrDeselectCard(PackCard* card);
    void RotateAllCards();
    void Continue();
    void ClosePackWindow();
    void RestorePackWindow();
    void Update() override;
    // The answer text cut as the server wraps it; none when it is too short or not the record.
    static std::optional<CardsInPackResponse> CutAnswer(std::string_view text);
    bool Requesting() const { return request_.Running(); }
    bool Revealing() const { return reveal_.Running(); }
    // How many cards the player keeps: three, or every different card the catalogue knows when
    // the pack lays out fewer.
    int KeepCount() const;

  private:
    Sequence _OpenWindowAnim();
    Sequence _CloseWindowAnim();
    Sequence GetCardsInPack();
    Sequence _RotateAllCards();
    Sequence _Continue();
    Sequence _RestorePackWindow();
    void ReplacePack();
    void LayOutCard(int slot, const std::string& id);
    void MoveCards(bool shown);
    void SetBarAlpha(float alpha);
    void OfferLeaving();
    SequenceHandle request_, reveal_, fade_;
    std::optional<PendingPack> unsettled_;  // laid out, its choice not sent
};

// Reopens the first pending pack when the main menu starts.
class RestorePack : public Component {
  public:
    OpenPackManager* packManager = nullptr;
    void Start() override;
};

}  // namespace kyx
