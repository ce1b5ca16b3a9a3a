#pragma once
// Sprites by name. A sprite is a rectangle of a bitmap, its natural size in local units and its
// slicing borders. Templates name sprites; the registry resolves the names once, when a template
// is loaded, and a missing name is reported to the loader.
//
// Procedural sprites registered by registerProceduralSprites():
//
//   Cards (natural size 120 x 168, drawn at 2 texels per unit):
//     "card/<suit>/<rank>"   suit 0..3 or hearts, diamonds, clubs, spades;
//                            rank 0..7 or 7, 8, 9, 10, J, Q, K, A (rank index 0..7 maps to those in order)
//                            e.g. "card/0/7" == "card/hearts/A", "card/3/0" == "card/spades/7"
//     "card/back"            the back of every card
//   Panels and shapes (white, so a tint colours them):
//     "panel"                rounded rectangle, radius 24 (sliced, borders 28)
//     "panel/small"          rounded rectangle, radius 12 (sliced, borders 14)
//     "panel/outline"        rounded outline 3 units thick, radius 24 (sliced, borders 28)
//     "panel/pill"           rounded ends of radius 32, any length either way (sliced, borders 32)
//     "white"                a plain 4 x 4 white square (sliced, borders 0): backgrounds, dimmers, bars
//     "circle"               filled disc, 128 across
//     "circle/outline"       ring 6 units thick, 128 across
//     "ring"                 ring 14 units thick, 128 across: for radial fills (turn timers)
//   Chips (96 across): "chip/red", "chip/green", "chip/gold"
//   Avatars (128 across): "avatar/player", "avatar/bot", and the default pictures of the genders
//                         "avatar/male", "avatar/female"
//   "glow"                a soft white light fading to nothing at its edge, 128 across
//   Suits on their own (64 across, coloured): "suit/hearts", "suit/diamonds", "suit/clubs", "suit/spades"
//   Icons (64 across, white on transparent, tint to colour):
//     "icon/close", "icon/back", "icon/settings", "icon/sound_on", "icon/sound_off",
//     "icon/music_on", "icon/music_off", "icon/chat", "icon/star", "icon/lock", "icon/check",
//     "icon/plus"
//   The table's pictures (registerTableSprites, called by registerProceduralSprites):
//     "avatar/bot/0" .. "avatar/bot/13"  the bots' pictures (128 across; 7 to 13 with a bow)
//     "emoji/1" .. "emoji/12"            the emoji (128 across)
//     "badge/level/0" .. "badge/level/4" the level badges: up to 50, to 100, to 500, above, VIP (64 across)
//     "suit/notrump"                     "NT", the no-trump mark of a bid (64 across; needs fonts)
//   The tournament screens' pictures (registerTournamentSprites, called by registerProceduralSprites),
//   64 across: "tournament/timer/0" .. "/2" the countdown's clock in green, yellow, red;
//   "tournament/rank/0" .. "/4" the place medals (gold, silver, bronze, a rewarded place, any other);
//   "tournament/cup/0" .. "/4" the cups of the same five kinds
//   The team screens' pictures (registerTeamSprites, called by registerProceduralSprites), 64 across:
//   "team/shield" the shield of a logo, "team/ribbon" its name ribbon (128 by 32), "team/crown" the
//   leader's mark, "team/icon/1" ..
//   "team/icon/80" the logo icons (white on transparent): 1-20 main, 21-40 brutal, 41-60 gentlemen,
//   61-80 cool

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/types.h"

namespace tess::render {

// Slicing borders in texels of the sprite's bitmap, measured inward from each edge.
struct SpriteBorders {
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
  bool any() const { return left > 0.f || top > 0.f || right > 0.f || bottom > 0.f; }
  bool operator==(const SpriteBorders&) const = default;
};

struct Sprite {
  std::string name;
  BitmapPtr bitmap;
  Rect source;              // texels of `bitmap` that make this sprite
  float texelsPerUnit = 1;  // texels per local unit; natural size = source size / texelsPerUnit
  SpriteBorders borders;    // in texels
  // Looks the same turned about its centre (a disc, a ring, a round glow): drawn whole into a
  // square, it is drawn upright whatever the turn (see render::withoutTurn()).
  bool roundSymmetric = false;

  Vec2 size() const { return {source.w / texelsPerUnit, source.h / texelsPerUnit}; }
  // Borders in local units at the natural scale.
  SpriteBorders unitBorders() const {
    return {borders.left / texelsPerUnit, borders.top / texelsPerUnit, borders.right / texelsPerUnit,
            borders.bottom / texelsPerUnit};
  }
};

// A shared handle; null means "no sprite". Sprites never change once registered, so a handle stays
// valid even if the registry later replaces the name.
using SpriteHandle = std::shared_ptr<const Sprite>;

class SpriteRegistry {
 public:
  // Adds or replaces a sprite under sprite.name.
  SpriteHandle add(Sprite sprite);
  // A whole bitmap as a sprite.
  SpriteHandle add(std::string name, BitmapPtr bitmap, float texelsPerUnit = 1.f, SpriteBorders borders = {});

  // The sprite of that name, or null.
  SpriteHandle find(std::string_view name) const;
  // The sprite of that name; when there is none logs "unknown sprite: <name>" (with `context`, e.g. the
  // template and node path, when given) and returns null.
  SpriteHandle require(std::string_view name, std::string_view context = {}) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  std::vector<std::string> names() const;  // sorted
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, SpriteHandle, std::less<>> sprites_;
};

// Suits and ranks as card sprites name them.
enum class Suit { Hearts = 0, Diamonds = 1, Clubs = 2, Spades = 3 };
inline constexpr int kRankCount = 8;  // 7 8 9 10 J Q K A
std::string_view rankLabel(int rank);  // "7".."A"; "" when out of range
// J, Q and K, whose faces carry a figure rather than pips.
constexpr bool isCourtRank(int rank) { return rank >= 4 && rank <= 6; }
std::string_view suitName(Suit suit);  // "hearts", ...
std::string_view suitGlyph(Suit suit);  // UTF-8 "♥" ...
bool isRedSuit(Suit suit);
// "card/<suit index>/<rank index>", the canonical name.
std::string cardSpriteName(int suit, int rank);

// Draws and registers every procedural sprite listed at the top of this file. The card faces need
// fonts; without a TextEngine (nullptr) or when a font is missing, card faces are not registered and
// an error is logged. Returns the number of sprites registered.
class TextEngine;
int registerProceduralSprites(SpriteRegistry& registry, TextEngine* text);
int registerTableSprites(SpriteRegistry& registry, TextEngine* text);
int registerTournamentSprites(SpriteRegistry& registry);
int registerTeamSprites(SpriteRegistry& registry);
// The badges' shields, ribbons, star and logos ("badge/..."); the logos of letters need fonts.
int registerBadgeSprites(SpriteRegistry& registry, TextEngine* text);

}  // namespace tess::render
