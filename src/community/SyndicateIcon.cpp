/*
 * Builds a three-layer emblem and loads the sprites and colours that fill it. Create makes the
 * stacked images once; after that the Update methods swap sprites and tints on them, and
 * LoadFromSyndicateInfo sets all six values from one syndicate record. Colour texts pass through
 * ReadColor on the way in and come back as six hex digits from the getters. The natural-order
 * comparator sorts the sprite folders, so that a position in a loaded set can serve as a sprite
 * index.
 */
#include "src/community/SyndicateIcon.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/text/ColorUtility.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/services/CommunityRecords.h"

namespace kyx {

// Cuts both names into alternating runs of digits and other characters and compares them pair by
// pair until one differs. For "icon2" and "icon10" the runs "icon" tie, then "2" is shorter than
// "10", so the result is -1.
int AlphanumComparatorFast::Compare(const std::string& x, const std::string& y) {
    size_t i = 0, j = 0;
    // Returns the run starting at the given position and moves the position past it. It reads
    // s[at] at once, so the position must be inside the string; the loop below checks that for
    // both names.
    auto chunk = [](const std::string& s, size_t& at) {
        const size_t start = at;
        // The cast matters: std::isdigit is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        const bool digits = std::isdigit(static_cast<unsigned char>(s[at])) != 0;
        while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) != 0) == digits) ++at;
        return s.substr(start, at - start);
    };
    while (i < x.size() && j < y.size()) {
        const std::string a = chunk(x, i), b = chunk(y, j);
        int result = 0;
        if (std::isdigit(static_cast<unsigned char>(a[0])) &&
            std::isdigit(static_cast<unsigned char>(b[0]))) {
            // As whole numbers, without overflow: leading zeros off, then length, then digits.
            const std::string na = a.substr(std::min(a.find_first_not_of('0'), a.size()));
            // A run of zeros alone has no other digit, so std::min turns npos into the size and
            // the run becomes empty. "0" and "000" therefore tie, and both come before "1".
            const std::string nb = b.substr(std::min(b.find_first_not_of('0'), b.size()));
            result = na.size() != nb.size() ? (na.size() < nb.size() ? -1 : 1) : na.compare(nb);
        } else {
            result = a.compare(b);
        }
        if (result != 0) return result < 0 ? -1 : 1;
    }
    // All shared runs tied, so the shorter name goes first: "icon" before "icon2", and "icon1"
    // before "icon01".
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

namespace SyndicateArt {

namespace {

// Sorted by number, because a plain text sort would put sprite 10 before sprite 2. Position i then
// matches index i of the single-sprite getters, provided the set is numbered from 1 without gaps.
std::vector<std::shared_ptr<Sprite>> LoadSet(const char* folder) {
    std::vector<std::string> names = Resources::List(folder, Sprite::Extensions());
    std::sort(names.begin(), names.end(), AlphanumComparatorFast{});
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const std::string& name : names) sprites.push_back(Resources::Load<Sprite>(name));
    return sprites;
}

}  // namespace

// Index 0 loads "syndicate_icon1". Both the background and the middle layer take their shapes from
// here.
std::shared_ptr<Sprite> GetSyndicateShield(int index) {
    return Resources::Load<Sprite>(std::string(kShapes) + "/syndicate_icon" + std::to_string(index + 1));
}

std::shared_ptr<Sprite> GetSyndicateSymbol(int index) {
    return Resources::Load<Sprite>(std::string(kSymbols) + "/syndicate_symbol_icon" +
                                   std::to_string(index + 1));
}

std::vector<std::shared_ptr<Sprite>> GetAllSyndicateShields() {
    return LoadSet(kShapes);
}

std::vector<std::shared_ptr<Sprite>> GetAllSyndicateSymbols() {
    return LoadSet(kSymbols);
}

// Length and digits are checked before the parser sees the text, so "FFF" or "red" gives white
// whatever other forms the parser accepts. A failed parse returns a new white, not whatever was
// left in c.
Color ReadColor(const std::string& rrggbb) {
    Color c = Color::White();
    const bool hex6 = rrggbb.size() == 6 && std::all_of(rrggbb.begin(), rrggbb.end(), [](char ch) {
                          return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
                      });
    if (!hex6 || !ColorUtility::TryParseHtmlString("#" + rrggbb, c)) return Color::White();
    return c;
}

}  // namespace SyndicateArt

SyndicateIcon* SyndicateIcon::Create(GameObject* parent, const std::string& name, float size) {
    RectTransform* rect = UIFactory::CreateRect(parent, name, {{0.5f, 0.5f}, {}, {size, size}});
    auto* icon = rect->gameObject().AddComponent<SyndicateIcon>();
    icon->background = UIFactory::CreateImage(&rect->gameObject(), "Background", Color::White(), {});
    icon->middle = UIFactory::CreateImage(&rect->gameObject(), "Middle", Color::White(), {});
    icon->foreground = UIFactory::CreateImage(&rect->gameObject(), "Foreground", Color::White(), {});
    // The images do not catch pointer events, so a click on an emblem inside a list row can reach
    // the row's button.
    for (Image* part : {icon->background, icon->middle, icon->foreground}) {
        RectTransform::Of(&part->gameObject())->Stretch();
        part->preserveAspect = true;
        part->raycastTarget = false;
    }
    // The symbol is stretched to its parent, so this sizeDelta is a difference from the parent's
    // size: at size 52 it is 15.6 smaller, which leaves 36.4.
    RectTransform::Of(&icon->foreground->gameObject())->sizeDelta = {-size * 0.3f, -size * 0.3f};
    return icon;
}

void SyndicateIcon::UpdateAllSprites(std::shared_ptr<Sprite> back, std::shared_ptr<Sprite> mid,
                                     std::shared_ptr<Sprite> front) {
    UpdateBackgroundSprite(std::move(back));
    UpdateMiddleSprite(std::move(mid));
    UpdateForegroundSprite(std::move(front));
}

// This and the setters below do nothing while their image is null, as it is in an icon that did
// not go through Create.
void SyndicateIcon::UpdateBackgroundSprite(std::shared_ptr<Sprite> sprite) {
    if (background) background->sprite = std::move(sprite);
}

void SyndicateIcon::UpdateMiddleSprite(std::shared_ptr<Sprite> sprite) {
    if (middle) middle->sprite = std::move(sprite);
}

void SyndicateIcon::UpdateForegroundSprite(std::shared_ptr<Sprite> sprite) {
    if (foreground) foreground->sprite = std::move(sprite);
}

void SyndicateIcon::UpdateAllColors(const std::string& back, const std::string& mid,
                                    const std::string& front) {
    UpdateAllColors(SyndicateArt::ReadColor(back), SyndicateArt::ReadColor(mid),
                    SyndicateArt::ReadColor(front));
}

void SyndicateIcon::UpdateAllColors(Color back, Color mid, Color front) {
    UpdateBackgroundColor(back);
    UpdateMiddleColor(mid);
    UpdateForegroundColor(front);
}

void SyndicateIcon::UpdateBackgroundColor(Color c) {
    if (background) background->color = c;
}

void SyndicateIcon::UpdateMiddleColor(Color c) {
    if (middle) middle->color = c;
}

void SyndicateIcon::UpdateForegroundColor(Color c) {
    if (foreground) foreground->color = c;
}

// Background and middle index the shape set, while the front indexes the symbol set.
void SyndicateIcon::LoadFromSyndicateInfo(const SyndicateInfo& info) {
    UpdateAllColors(info.syn_icon_color_back, info.syn_icon_color_middle, info.syn_icon_color_front);
    UpdateAllSprites(SyndicateArt::GetSyndicateShield(info.syn_icon_img_back),
                     SyndicateArt::GetSyndicateShield(info.syn_icon_img_middle),
                     SyndicateArt::GetSyndicateSymbol(info.syn_icon_img_front));
}

// The three getters give "FFFFFF" without an image, the same white that ReadColor falls back to.
std::string SyndicateIcon::GetBackgroundColor() const {
    return background ? ColorUtility::ToHtmlStringRGB(background->color) : "FFFFFF";
}

std::string SyndicateIcon::GetMiddleColor() const {
    return middle ? ColorUtility::ToHtmlStringRGB(middle->color) : "FFFFFF";
}

std::string SyndicateIcon::GetFrontColor() const {
    return foreground ? ColorUtility::ToHtmlStringRGB(foreground->color) : "FFFFFF";
}

}  // namespace kyx
