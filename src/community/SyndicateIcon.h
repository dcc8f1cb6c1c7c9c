#pragma once
// A syndicate's emblem: a background shape, a middle shape over it and a symbol in front, each
// tinted with its own colour. The shapes and symbols are packed sprite sets whose index i is the
// sprite numbered i + 1; colours travel as "RRGGBB".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Image;
class Sprite;
struct SyndicateInfo;

// Names in natural order: digit runs compare as numbers, so "icon2" comes before "icon10".
struct AlphanumComparatorFast {
    static int Compare(const std::string& x, const std::string& y);
    bool operator()(const std::string& x, const std::string& y) const { return Compare(x, y) < 0; }
};

namespace SyndicateArt {
inline constexpr const char* kShapes = "Res_Syndicate/BackgroundAndMiddle";
inline constexpr const char* kSymbols = "Res_Syndicate/Symbol";
std::shared_ptr<Sprite> GetSyndicateShield(int index);
std::shared_ptr<Sprite> GetSyndicateSymbol(int index);
std::vector<std::shared_ptr<Sprite>> GetAllSyndicateShields();
std::vector<std::shared_ptr<Sprite>> GetAllSyndicateSymbols();
// "RRGGBB" read with "#" in front; a text that is not a colour shows white.
Color ReadColor(const std::string& rrggbb);
}  // namespace SyndicateArt

class SyndicateIcon : public Component {
  public:
    Image* background = nullptr;
    Image* middle = nullptr;
    Image* foreground = nullptr;

    // Three stacked images under parent, drawn background first.
    static SyndicateIcon* Create(GameObject* parent, const std::string& name, float size);

    void UpdateAllSprites(std::shared_ptr<Sprite> back, std::shared_ptr<Sprite> mid,
                          std::shared_ptr<Sprite> front);
    void UpdateBackgroundSprite(std::shared_ptr<Sprite> sprite);
    void UpdateMiddleSprite(std::shared_ptr<Sprite> sprite);
    void UpdateForegroundSprite(std::shared_ptr<Sprite> sprite);
    void UpdateAllColors(const std::string& back, const std::string& mid, const std::string& front);
    void UpdateAllColors(Color back, Color mid, Color front);
    void UpdateBackgroundColor(Color c);
    void UpdateMiddleColor(Color c);
    void UpdateForegroundColor(Color c);
    void LoadFromSyndicateInfo(const SyndicateInfo& info);
    std::string GetBackgroundColor() const;
    std::string GetMiddleColor() const;
    std::string GetFrontColor() const;
};

}  // namespace kyx
