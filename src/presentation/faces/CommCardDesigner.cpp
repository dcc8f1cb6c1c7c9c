/*
 * Keeps a board card's face in step with its match state and paints it. Awake finds the card,
 * BuildCard fills the stored images and texts of the aspects, and from then on Update compares the
 * card with the shown... fields and patches what has changed. Update also picks the aspect, and
 * Draw paints that one from the stored data, so a change reaches the screen only once it has been
 * written into an aspect. FixedUpdate can start a delayed first build by counting down; until a
 * build completes, Update chooses size and aspect but compares nothing.
 */
#include "src/presentation/faces/CommCardDesigner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "src/account/PlayerData.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/faces/FaceText.h"
#include "src/services/content/AssetBundleManager.h"

using kyx::Color;
using kyx::Rect;
using kyx::Vector2;

namespace {

constexpr int kCommunityArtBundle = 0;
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    // The cast matters: std::isspace has undefined behaviour for a negative char, which the bytes
    // of accented letters can be.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The tag becomes colour only where the text is laid out as rich text; NameSettings turns that off
// for card names, so tagged text must not go through it.
std::string ColorTag(Color c, const std::string& text) {
    return "<color=#" + HexRGB(c) + ">" + text + "</color>";
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

const char* CommunityArtName(CardColors color) {
    return CommunityCard::CommunityName(color);
}

// Repeated calls return the designer already attached. A card object that has some other Renderer
// instead is left alone and gives null, so callers must handle a null result.
CommCardDesigner* CommCardDesigner::Dress(CommunityCard& card) {
    if (auto* existing = card.gameObject().GetComponent<CommCardDesigner>()) return existing;
    if (card.gameObject().GetComponent<kyx::Renderer>()) return nullptr;
    return card.gameObject().AddComponent<CommCardDesigner>();
}

CardDesignerManager* CommCardDesigner::Table() const {
    return CardDesignerManager::Instance();
}

// The card may sit on this object or on its direct parent. If neither has one, communityCard stays
// null and the building, updating and drawing methods return early.
void CommCardDesigner::Awake() {
    communityCard = gameObject().GetComponent<CommunityCard>();
    if (!communityCard && gameObject().parent())
        communityCard = gameObject().parent()->GetComponent<CommunityCard>();
    // The ally aspect shows only its border, header, art and value.
    for (FaceImage* hidden :
         {&allyAspect.factionBorder, &allyAspect.factionIcon, &allyAspect.valueBorder, &allyAspect.valueBack})
        hidden->shown = false;
    for (size_t i = 0; i < 3; ++i) {
        allyAspect.drawIcon[i].shown = allyAspect.moveBack[i].shown = false;
        allyAspect.moveText[i].shown = false;
    }
    allyAspect.startPosAndComm.shown = allyAspect.cardName.shown = false;
    squareAspect.startPosAndComm.shown = squareAspect.cardName.shown = false;
    // The front artwork stays hidden until UpdateSkin puts the replaced picture there.
    for (CommAspect* a : {&bigAspect, &squareAspect, &allyAspect}) a->artworkFront.shown = false;
}

const CommAspect& CommCardDesigner::Aspect(CommDesignerAspect which) const {
    switch (which) {
        case CommDesignerAspect::Big:
            return bigAspect;
        case CommDesignerAspect::Ally:
            return allyAspect;
        case CommDesignerAspect::Square:
            break;
    }
    // Square breaks out of the switch to this return, so a value outside the enum also gets a
    // usable aspect.
    return squareAspect;
}

void CommCardDesigner::BuildCard(const kyx::Component* sender) {
    // Only this designer, its own card or a CardManager may build. A null sender is refused with a
    // log entry, except when communityCard is null too; that case passes here and returns at the
    // null check below.
    const bool allowed =
        sender == this || sender == communityCard || dynamic_cast<const CardManager*>(sender);
    if (!allowed) {
        std::string name = sender ? sender->gameObject().name : "null";
        std::string type = sender ? typeid(*sender).name() : "null";
        kyx::Debug::LogError("ERROR: OBJECT " + name + " of type " + type + " is not allowed to build card");
        return;
    }
    CardDesignerManager* table = Table();
    if (!communityCard || !table) return;
    const CommunityCardValues& card = communityCard->properties;
    const size_t p = PositionIndex(static_cast<int>(card.startingPosition));
    // The suffix "-0" marks the card's basic look: a cardID of "12" gives "12-0". Update compares
    // against the same string to tell whether a skin is on, so both places must keep the same
    // form.
    currentSkin = communityCard->activeSkin = card.cardID + "-0";
    UpdateCardColor();
    squareAspect.header.color = table->positionColors[p];
    bigAspect.header.color = allyAspect.header.color = squareAspect.header.color;
    UpdateMovements();
    // Icons fill from the first slot: 2 draws show slots 0 and 1 and hide slot 2. A count above 3
    // shows three icons, and zero or less shows none.
    for (int i = 0; i < 3; ++i) {
        bool shown = i < card.communityDraws;
        squareAspect.drawIcon[static_cast<size_t>(i)].shown =
            bigAspect.drawIcon[static_cast<size_t>(i)].shown = shown;
    }
    const bool factionDraws = card.factionDraws != 0;
    for (CommAspect* a : {&squareAspect, &bigAspect}) {
        a->factionBorder.shown = a->factionIcon.shown = factionDraws;
        if (factionDraws) a->factionBorder.color = table->positionColors[p];
        a->valueBorder.color = table->positionColors[p];
        a->valueText.text = std::to_string(card.value);
    }
    bigAspect.cardName.text = card.cardName;
    // The ally aspect shows its value from the start too.
    Value(card.value);
    shownActiveDraws_ = communityCard->statusManager.activeDraws;
    UpdateArtWork();
    // Set last, so that Update starts comparing only when there is a complete face to patch.
    built = true;
}

// The back takes the palette colour while the shown value equals the starting value, and the
// darker colour otherwise: with a start of 3, a 3 gets the palette colour, a 2 or a 5 the darker
// one. It reads communityCard unchecked, so callers must have tested it.
void CommCardDesigner::ShowValueBacks(const std::array<Color, 8>& palette) {
    CardDesignerManager* table = Table();
    const CommunityCardValues& card = communityCard->properties;
    if (!table || !IsCommunityColor(card.cardColor)) return;
    const size_t c = static_cast<size_t>(card.cardColor);
    Color back = shownValue_ == card.startingValue ? palette[c] : table->darkerCommColors[c];
    squareAspect.valueBack.color = bigAspect.valueBack.color = back;
}

void CommCardDesigner::UpdateCardColor() {
    CardDesignerManager* table = Table();
    if (!communityCard || !table) return;
    const CommunityCardValues& card = communityCard->properties;
    // Recorded before the range check on purpose: a colour that is no community colour would
    // otherwise differ from shownColor_ in every frame and make Update repeat the work each time.
    shownColor_ = card.cardColor;
    // The colour is used as an array index below, so other values stop here and the borders keep
    // their last look.
    if (!IsCommunityColor(card.cardColor)) return;
    const size_t c = static_cast<size_t>(card.cardColor);
    const std::array<Color, 8> palette = table->CommColors();
    if (table->DefaultPaletteInForce() && card.cardColor == CardColors::black) {
        // Without its picture the black border shows the normal palette's black.
        auto black = [&](const SpriteRef& sprite) {
            // A white tint leaves the picture's own colours unchanged; the dark colour is needed
            // only when a plain rectangle is drawn instead.
            return FaceImage{sprite, nullptr, sprite ? Color::White() : table->darkCommColors[c]};
        };
        squareAspect.border = black(table->squareBorderBlack);
        bigAspect.border = black(table->bigBorderBlack);
        allyAspect.border = black(table->allyBorderBlack);
    } else {
        squareAspect.border = {table->squareBorder, nullptr, palette[c]};
        bigAspect.border = {table->bigBorder, nullptr, palette[c]};
        allyAspect.border = {table->allyBorder, nullptr, palette[c]};
    }
    ShowValueBacks(palette);
    // Both strings must be fresh before they are joined into the big aspect's line, where each
    // half carries its own colour tag.
    UpdateCommunityString();
    UpdateStartPosString();
    bigAspect.startPosAndComm.text = startPos + " | " + community;
}

// Clears the text when there is no table or no community colour, whereas UpdateStartPosString
// keeps its previous text when it cannot look one up.
void CommCardDesigner::UpdateCommunityString() {
    CardDesignerManager* table = Table();
    CardColors color = communityCard ? communityCard->properties.cardColor : CardColors::none;
    if (!table || !IsCommunityColor(color)) {
        community.clear();
        return;
    }
    const size_t c = static_cast<size_t>(color);
    community = ColorTag(table->lightCommColors[c], table->communitiesStrings[c]);
}

void CommCardDesigner::UpdateStartPosString() {
    CardDesignerManager* table = Table();
    if (!table || !communityCard) return;
    const size_t p = PositionIndex(static_cast<int>(communityCard->properties.startingPosition));
    startPos = ColorTag(table->positionColors[p], table->startingPosStrings[p]);
}

void CommCardDesigner::Value(int value) {
    if (!communityCard) return;
    // Stored before ShowValueBacks runs at the end, because that method compares shownValue_ with
    // the starting value. Update reads it too, to notice the next change.
    shownValue_ = value;
    const int start = communityCard->properties.startingValue;
    std::string text = std::to_string(value);
    // With a starting value of 4, a 6 is tagged green, a 1 red, and a 4 stays untagged, in the
    // text's own colour.
    if (value > start)
        text = "<color=#00FF00>" + text + "</color>";
    else if (value < start)
        text = "<color=#FF0000>" + text + "</color>";
    squareAspect.valueText.text = bigAspect.valueText.text = allyAspect.valueText.text = text;
    if (CardDesignerManager* table = Table()) ShowValueBacks(table->CommColors());
}

// Packs the non-zero entries of the eight community movements into three slots, in community
// order. Movements of 0, 2, 0, -1 and then zeros give slot 0 "+" over 2 in palette colour 1, slot
// 1 "-" over 1 in palette colour 3, and a hidden slot 2. A fourth non-zero entry is not shown.
void CommCardDesigner::UpdateMovements() {
    CardDesignerManager* table = Table();
    if (!communityCard || !table) return;
    const std::array<Color, 8> palette = table->CommColors();
    const auto& movements = communityCard->properties.movements;
    size_t i = 0;
    for (size_t c = 0; c < 8 && i < 3; ++c) {
        const int m = movements[c];
        if (m == 0) continue;
        // The sign has a line of its own, so the number is made absolute to keep a second minus
        // from appearing.
        std::string text = (m >= 1 ? "+\n" : "-\n") + std::to_string(std::abs(m));
        squareAspect.moveBack[i] = {nullptr, nullptr, palette[c], true};
        bigAspect.moveBack[i] = squareAspect.moveBack[i];
        squareAspect.moveText[i] = bigAspect.moveText[i] = {text, true};
        ++i;
    }
    // Slots left over may still hold badges from an earlier call with more movements, so they are
    // hidden explicitly.
    for (; i < 3; ++i) {
        squareAspect.moveBack[i].shown = bigAspect.moveBack[i].shown = false;
        squareAspect.moveText[i].shown = bigAspect.moveText[i].shown = false;
    }
}

// Borders and movement badges both take their colours from the current palette, so a change of
// palette needs both updates.
void CommCardDesigner::UpdateCardAndMovementColors() {
    UpdateCardColor();
    UpdateMovements();
}

void CommCardDesigner::UpdateCommunityDrawsColor(Color color) {
    // Replaces red, green and blue but keeps each icon's own alpha.
    for (FaceImage& icon : squareAspect.drawIcon) icon.color = {color.r, color.g, color.b, icon.color.a};
}

void CommCardDesigner::UpdateArtWork() {
    if (!communityCard) return;
    // The asset name is the community name, an underscore and the card name without blanks, so
    // "Old Mill" ends in "_OldMill". A change of community therefore also selects a different
    // picture.
    std::string name = std::string(communityCard->GetCommunityName()) + "_" +
                       WithoutBlanks(communityCard->properties.cardName);
    // Skips loading a picture that is already up. UpdateSkin overwrites shownArtwork_ with the
    // skin's name, so a call while a skin is worn would load the basic art again; Update checks
    // currentSkin before calling for that reason.
    if (name == shownArtwork_) return;
    shownArtwork_ = name;
    squareAspect.artwork.texture =
        kyx::AssetBundleManager::instance
            ? kyx::AssetBundleManager::instance->LoadTexture(kCommunityArtBundle, name)
            : nullptr;
    UpdateArtWorkSprite();
}

// Copies the square aspect's art to the other aspects and writes its name to the card, so the
// square artwork must be set first.
void CommCardDesigner::UpdateArtWorkSprite() {
    bigAspect.artwork = allyAspect.artwork = squareAspect.artwork;
    if (communityCard) communityCard->properties.artwork = shownArtwork_;
}

void CommCardDesigner::UpdateSkin(const std::string& ownerName) {
    kyx::PlayerData* players = kyx::PlayerData::instance;
    if (!communityCard || !players) return;
    // Any name other than the local player's selects the opponent.
    const kyx::KyxPlayer& owner =
        ownerName == players->localPlayer.playerName ? players->localPlayer : players->oponentPlayer;
    const std::string& cardID = communityCard->properties.cardID;
    // Takes the first of the owner's skins whose id contains the card's id. The check for an empty
    // id is needed because an empty string is found in every string and would match the first
    // skin.
    auto found =
        std::find_if(owner.communitySkins.begin(), owner.communitySkins.end(),
                     [&](const std::string& id) { return !cardID.empty() && Contains(id, cardID.c_str()); });
    if (found != owner.communitySkins.end() && *found != currentSkin) {
        // The old picture must be copied to the front before the art is overwritten just below.
        squareAspect.artworkFront = squareAspect.artwork;
        squareAspect.artworkFront.shown = true;
        const FaceImage skin{players->GetCommunitySprite(*found), nullptr, Color::White(), true};
        squareAspect.artwork = bigAspect.artwork = allyAspect.artwork = skin;
        shownArtwork_ = communityCard->properties.artwork = players->CommunitySpriteName(*found);
        currentSkin = *found;
        // The face takes the skin's name; the card keeps its catalogue name, which the match
        // logs and the scripts compare.
        bigAspect.cardName.text = players->GetCommunitySkin(*found).cardName;
    }
    // Written even when no new skin was found, so the card reports the look its face has.
    communityCard->activeSkin = currentSkin;
}

// The position in kNames is the index into highlights, so the order of the names matters. An
// unknown name is logged and changes nothing.
void CommCardDesigner::SetHighlight(const std::string& name, bool active) {
    static const char* kNames[] = {"faction", "draws", "movements"};
    for (size_t i = 0; i < 3; ++i)
        if (name == kNames[i]) {
            highlights[i] = active;
            return;
        }
    kyx::Debug::LogError("Name of highlight does not exist: " + name);
}

// A counter of 2 drops to 1, then 0, and the third step builds the face. It then rests at -1,
// where no branch applies, so the countdown builds once.
void CommCardDesigner::FixedUpdate() {
    if (counter > 0) {
        --counter;
    } else if (counter == 0) {
        BuildCard(this);
        counter = -1;
    }
}

void CommCardDesigner::Update() {
    if (!communityCard) return;
    std::string size = DisplaySizeName(communityCard->displaySize);
    // Lower case makes the searches for "row", "big" and "show" independent of how the size name
    // is capitalised.
    std::transform(size.begin(), size.end(), size.begin(), [](unsigned char c) { return std::tolower(c); });
    targetAlphaSecondary = Contains(size, "row") ? 0.f : 1.f;
    // Covers a share of the remaining gap each frame: at 0.02 seconds, a tenth. The clamp keeps a
    // frame longer than 0.2 seconds from overshooting the target.
    secondaryAlpha = kyx::Lerp(secondaryAlpha, targetAlphaSecondary,
                               std::clamp(5 * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f));
    // During a phantom effect the aspect stays as it was. Otherwise a big or show size wins over
    // the row, rows 0 and 6 use the ally aspect, and everything else, including a row of -1
    // without a manager, is square.
    if (CardHooks::Get().CurrentEffectMode() != EffectMode::PhantomEffect) {
        int row = CardManager::instance ? CardManager::instance->GetCurrentPosition(communityCard) : -1;
        if (Contains(size, "big") || Contains(size, "show"))
            currentAspect = CommDesignerAspect::Big;
        else if (row == 0 || row == 6)
            currentAspect = CommDesignerAspect::Ally;
        else
            currentAspect = CommDesignerAspect::Square;
    }
    if (!built) return;
    // The match changes values, colours and draws on the card; the face follows in the same frame.
    const CommunityCardValues& card = communityCard->properties;
    if (card.cardColor != shownColor_) {
        UpdateCardAndMovementColors();
        // A skin's art is the skin's whatever the community.
        if (currentSkin == card.cardID + "-0") UpdateArtWork();
    }
    const std::string& skinOwner = communityCard->statusManager.activeSkinOwner;
    if (skinOwner != shownSkinOwner_) {
        shownSkinOwner_ = skinOwner;
        // An emptied owner is only remembered; the face keeps the skin it has.
        if (!skinOwner.empty()) UpdateSkin(skinOwner);
    }
    if (card.value != shownValue_) Value(card.value);
    if (communityCard->statusManager.activeDraws != shownActiveDraws_) {
        shownActiveDraws_ = communityCard->statusManager.activeDraws;
        UpdateCommunityDrawsColor(shownActiveDraws_ ? Color::White() : kGrey);
    }
}

// ---- drawing

kyx::TextSettings CommCardDesigner::NameSettings(const std::string& cardName, float panelWidth,
                                                 float panelHeight) {
    // Looks for the largest size at which no single word is wider than the panel and the wrapped
    // name fits half the panel height. A height of 110 tries 20 down to 14 in a box 55 high.
    kyx::TextSettings name;
    name.richText = false;
    name.wrap = true;
    name.alignment = kyx::TextAnchor::MiddleCenter;
    name.width = panelWidth;
    name.height = panelHeight * 0.5f;
    const float largest = std::max(5.f, std::floor(panelHeight * 0.19f));
    const float smallest = std::max(5.f, std::ceil(panelHeight * 0.12f));
    std::vector<std::string> words = kyx::SplitText(cardName, ' ');
    for (float size = largest; size >= smallest; size -= 1) {
        name.base.size = size;
        // Each word is measured unwrapped and without a width limit, so one that is too wide for
        // the panel is noticed here instead of being hidden by the layout.
        kyx::TextSettings word = name;
        word.wrap = false;
        word.width = 0;
        bool wordsFit = std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            return kyx::PreferredTextSize(w, word).x <= panelWidth;
        });
        if (wordsFit && kyx::LayoutText(cardName, name).height <= name.height + 0.5f) return name;
    }
    // No whole step fitted, so automatic sizing may go below the smallest step, down to the
    // kFaceTextFloor share of it but not under 5.
    name.base.size = smallest;
    name.autoSize = true;
    name.maxSize = smallest;
    name.minSize = std::max(5.f, smallest * kyx::kFaceTextFloor);
    return name;
}

bool CommCardDesigner::HasRing(const CommunityCard& card) {
    return card.cardParticleState != CardParticleState::none || card.possibleSelect;
}

// A particle state with its own colour wins over the pickable colour. White and none share
// kPickableColor; none gets here from Draw only when possibleSelect is set.
Color CommCardDesigner::RingColorOf(const CommunityCard& card) {
    switch (card.cardParticleState) {
        case CardParticleState::yellow:
            return {1, 0.8f, 0.15f, 1};
        case CardParticleState::blue:
            return {0.35f, 0.6f, 1, 1};
        case CardParticleState::red:
            return {0.95f, 0.3f, 0.3f, 1};
        case CardParticleState::white:
        case CardParticleState::none:
            break;
    }
    return kPickableColor;
}

Vector2 CommCardDesigner::WorldSize() const {
    kyx::Transform& t = transform();
    kyx::Vector3 scale = t.lossyScale();
    Vector2 size{std::fabs(::Card::kFaceSize.x * scale.x), std::fabs(::Card::kFaceSize.y * scale.y)};
    // Taken modulo 180, turns of 90 and 270 degrees both come out as 90 and swap width and height.
    float z = std::fmod(std::fabs(t.localEulerAngles.z), 180.f);
    if (z > 45 && z < 135) std::swap(size.x, size.y);
    // Turning about y narrows the face: 60 degrees halves the width. The floor of 0.05 keeps a
    // sliver at 90 degrees, where the width would reach zero. It follows the swap so that it
    // narrows the width as seen on screen.
    size.x *= std::max(0.05f, std::fabs(std::cos(t.localEulerAngles.y * 3.14159265f / 180.f)));
    return size;
}

Rect CommCardDesigner::WorldBounds() const {
    // Room for the ring is added on both sides whether or not one is showing, so the bounds do not
    // change with HasRing.
    Vector2 size = WorldSize() + Vector2{2 * kPickableRing, 2 * kPickableRing};
    kyx::Vector3 p = transform().position();
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

namespace {

// A sprite wins over a texture, and with neither the rectangle is filled with the colour. Movement
// badges rely on that fill, as their images have no picture.
void DrawImage(kyx::RenderContext& context, const FaceImage& image, Rect dst, float alpha = 1) {
    if (!image.shown) return;
    Color color = image.color;
    color.a *= alpha;
    if (image.sprite && image.sprite->texture) {
        kyx::DrawOptions options;
        options.color = color;
        context.DrawSprite(*image.sprite, dst, options);
    } else if (image.texture) {
        kyx::DrawOptions options;
        options.color = color;
        context.DrawTexture(
            *image.texture,
            {0, 0, static_cast<float>(image.texture->width()), static_cast<float>(image.texture->height())},
            dst, options);
    } else {
        context.FillRect(dst, color);
    }
}

void DrawText(kyx::RenderContext& context, const FaceText& text, Rect box, float size, float alpha = 1,
              bool bold = false, bool shrinkToFit = false) {
    if (!text.shown || text.text.empty() || alpha <= 0.01f) return;
    kyx::TextSettings settings;
    settings.wrap = false;
    settings.alignment = kyx::TextAnchor::MiddleCenter;
    settings.width = box.width;
    settings.height = box.height;
    // Sizes below 5 are raised to 5; with shrinkToFit the text may shrink from this size, but
    // again not below 5.
    settings.base.size = std::max(5.f, size);
    settings.base.bold = bold;
    if (shrinkToFit) {
        settings.autoSize = true;
        settings.minSize = 5;
        settings.maxSize = settings.base.size;
    }
    kyx::DrawTextLayout(context, kyx::LayoutText(text.text, settings), settings, {box.x, box.y},
                        {1, 1, 1, alpha});
}

}  // namespace

// Gives the square that holds the value. For an inner area 100 wide and 150 high the header is 18
// high and the side is 34 for big, 50 for ally, starting 25 from the inner left edge, and 46 for
// square.
Rect CommCardDesigner::ValueBox(Rect face, CommDesignerAspect aspect) {
    // Based on the shorter side, so the frame is equally thick on all edges and stays so on a card
    // turned sideways. Draw and BigNameBox repeat this formula and must agree with it.
    const float border = std::min(face.width, face.height) * kFrameShare;
    const Rect inner{face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border};
    const float header = inner.height * 0.12f;
    switch (aspect) {
        case CommDesignerAspect::Big: {
            // Low on the left, the name beside it.
            const float side = inner.width * 0.34f;
            return {inner.x + border * 0.5f, inner.y + inner.height - side - border * 0.5f, side, side};
        }
        case CommDesignerAspect::Ally: {
            // Centred just under the header: a card stacked over it in a full row leaves it in sight.
            const float side = inner.width * 0.5f;
            return {inner.x + (inner.width - side) / 2, inner.y + header + border * 0.5f, side, side};
        }
        case CommDesignerAspect::Square:
            break;
    }
    // On the left just under the header, where the next card of a full row does not reach.
    const float side = inner.width * 0.46f;
    return {inner.x + border * 0.5f, inner.y + header + border * 0.5f, side, side};
}

Rect CommCardDesigner::BigNameBox(Rect face) {
    const float border = std::min(face.width, face.height) * kFrameShare;
    const Rect inner{face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border};
    const Rect value = ValueBox(face, CommDesignerAspect::Big);
    // Starts half a border right of the value box; taking a whole border off the width leaves the
    // same half border free at the right edge.
    return {value.x + value.width + border * 0.5f, value.y,
            inner.x + inner.width - value.x - value.width - border, value.height};
}

Rect CommCardDesigner::FaceOnScreen(const kyx::Camera& camera) const {
    const Vector2 size = WorldSize();
    const float k = camera.PixelsPerUnit();
    const Vector2 centre = camera.WorldToScreenPoint(transform().position());
    return {centre.x - size.x * k / 2, centre.y - size.y * k / 2, size.x * k, size.y * k};
}

// Paints from back to front, so the order of the calls decides what covers what. A card still in
// the deck draws nothing.
void CommCardDesigner::Draw(kyx::RenderContext& context, const kyx::Camera& camera) {
    if (!communityCard || communityCard->isInDeck) return;
    const float k = camera.PixelsPerUnit();
    const Rect face = FaceOnScreen(camera);
    if (HasRing(*communityCard)) {
        float width = kPickableRing * k;
        // A full rectangle larger than the face on each side; the face painted over it leaves only
        // the rim. It comes before the test for the back, so a face-down card can have a ring too.
        context.FillRect({face.x - width, face.y - width, face.width + 2 * width, face.height + 2 * width},
                         RingColorOf(*communityCard));
    }
    const float turned = std::fmod(std::fabs(transform().localEulerAngles.y), 360.f);
    // Between 90 and 270 degrees the back faces the viewer, so a plain back replaces everything
    // below; at exactly 90 the front is still drawn.
    if (turned > 90 && turned < 270) {
        context.FillRect(face, kBackColor);
        return;
    }
    const CommAspect& a = Aspect(currentAspect);
    const float border = std::min(face.width, face.height) * kFrameShare;
    DrawImage(context, a.border, face);
    const Rect inner{face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border};
    const CommCardStatusManager& statuses = communityCard->statusManager;
    // Covers the middle of the border image, leaving it visible as a frame. The art goes on at
    // 0.85 alpha, so the bluish frozen backdrop also shows through it a little.
    context.FillRect(inner, statuses.frozen ? Color{0.2f, 0.35f, 0.5f, 1} : Color{0.08f, 0.08f, 0.1f, 1});
    const float header = inner.height * 0.12f;
    DrawImage(context, a.header, {inner.x, inner.y, inner.width, header});
    const Rect art{inner.x, inner.y + header, inner.width, inner.height * 0.5f};
    // DrawImage would paint a solid block for an image without a picture, so missing art is
    // replaced by a hidden image and the backdrop stays visible.
    DrawImage(context,
              a.artwork.sprite || a.artwork.texture ? a.artwork : FaceImage{nullptr, nullptr, {}, false}, art,
              0.85f);

    const bool big = currentAspect == CommDesignerAspect::Big;
    const bool ally = currentAspect == CommDesignerAspect::Ally;
    const Rect value = ValueBox(face, currentAspect);
    const float valueSide = value.width;
    const float ring = valueSide * 0.08f;
    DrawImage(context, a.valueBorder, value);
    DrawImage(context, a.valueBack,
              {value.x + ring, value.y + ring, value.width - 2 * ring, value.height - 2 * ring});
    DrawText(context, a.valueText, value, valueSide * 0.62f, 1, true);
    if (!ally) {
        // In a row secondaryAlpha fades towards 0, but badges, draw dots and the faction mark stop
        // at 0.35 and remain visible. The big aspect shows them in full.
        const float alpha = big ? 1 : std::max(secondaryAlpha, 0.35f);
        const float badge = std::min(inner.height * 0.2f, inner.width * 0.3f);
        for (size_t i = 0; i < 3; ++i) {
            const Rect r{inner.x + inner.width - badge, inner.y + header + i * (badge + border * 0.3f), badge,
                         badge};
            DrawImage(context, a.moveBack[i], r, alpha);
            if (a.moveBack[i].shown) DrawText(context, a.moveText[i], r, badge * 0.36f, alpha, true);
        }
        const float dot = header * 0.32f;
        for (size_t i = 0; i < 3; ++i)
            if (a.drawIcon[i].shown) {
                Color color = a.drawIcon[i].color;
                color.a *= alpha;
                // Centres lie 1.4, 3.8 and 6.2 times dot from the left edge. The place depends on
                // the slot index, not on how many icons are shown.
                context.FillCircle({inner.x + dot * (1.4f + 2.4f * i), inner.y + header / 2}, dot, color);
            }
        if (a.factionBorder.shown) {
            // Beside a value low on the face; under one at the top, clear of the movement badges.
            const Rect f = big ? Rect{value.x + value.width + border * 0.5f, value.y + value.height * 0.3f,
                                      valueSide * 0.5f, valueSide * 0.5f}
                               : Rect{value.x, value.y + value.height + border * 0.5f, valueSide * 0.5f,
                                      valueSide * 0.5f};
            DrawImage(context, a.factionBorder, f, alpha);
            // Built anew with a near-black tint and the shared alpha, so the stored colour and
            // shown flag of factionIcon have no effect here; factionBorder.shown decides for both.
            DrawImage(context, {a.factionIcon.sprite, nullptr, {0.1f, 0.1f, 0.12f, alpha}, true},
                      {f.x + ring, f.y + ring, f.width - 2 * ring, f.height - 2 * ring});
        }
    }
    if (big) {
        if (a.cardName.shown) {
            // NameSettings uses half the height it is given, so the box height is doubled to let
            // the name fill the whole box.
            const Rect box = BigNameBox(face);
            const kyx::TextSettings name = NameSettings(a.cardName.text, box.width, box.height * 2);
            // Even the smallest size may overflow with a very long name; the clip keeps it off the
            // value and the frame. It must be popped before anything else is drawn.
            context.PushClip(box);
            kyx::DrawTextLayout(context, kyx::LayoutText(a.cardName.text, name), name, {box.x, box.y},
                                Color::White());
            context.PopClip();
        }
        DrawText(context, a.startPosAndComm, {inner.x, inner.y, inner.width, header}, header * 0.7f, 1, false,
                 true);
    }
    if (statuses.allyProtected) context.FillRect({inner.x, inner.y, inner.width, border / 2}, Color::White());
    // Each active highlight draws the same outline around the whole face, so several at once look
    // like one.
    for (size_t i = 0; i < 3; ++i)
        if (highlights[i])
            context.DrawPolyline({{face.x, face.y},
                                  {face.x + face.width, face.y},
                                  {face.x + face.width, face.y + face.height},
                                  {face.x, face.y + face.height}},
                                 border * 0.6f, {1, 0.9f, 0.3f, 1}, true);
}
