/*
 * Keeps shared, immutable sprites by name and builds the labels, suit glyphs and names used for
 * cards. Both add() overloads end in the same map, which find() and require() read; the card
 * functions hold no state.
 */
#include "platform/render/sprites.h"

#include "platform/core/log.h"

namespace tess::render {

SpriteHandle SpriteRegistry::add(Sprite sprite) {
  auto handle = std::make_shared<const Sprite>(std::move(sprite));
  // A name added again replaces the entry, while handles given out earlier keep the old sprite
  // alive.
  sprites_[handle->name] = handle;
  return handle;
}

SpriteHandle SpriteRegistry::add(std::string name, BitmapPtr bitmap, float texelsPerUnit, SpriteBorders borders) {
  Sprite s;
  s.name = std::move(name);
  // Read before the bitmap is moved away below; a null bitmap gives an empty source.
  s.source = {0.f, 0.f, bitmap ? static_cast<float>(bitmap->width()) : 0.f,
              bitmap ? static_cast<float>(bitmap->height()) : 0.f};
  s.bitmap = std::move(bitmap);
  // Zero, negative and NaN densities all fail the comparison and become 1.
  s.texelsPerUnit = texelsPerUnit > 0.f ? texelsPerUnit : 1.f;
  s.borders = borders;
  return add(std::move(s));
}

SpriteHandle SpriteRegistry::find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

// Logs a missing name but still returns null, so callers must check the handle.
SpriteHandle SpriteRegistry::require(std::string_view name, std::string_view context) const {
  SpriteHandle s = find(name);
  if (!s) {
    if (context.empty()) {
      Log::error("unknown sprite: {}", name);
    } else {
      Log::error("unknown sprite: {} ({})", name, context);
    }
  }
  return s;
}

std::vector<std::string> SpriteRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(name);
  return out;
}

// Rank 0 is "7" and rank 3 is "10"; a rank out of range, such as -1, gives an empty label.
std::string_view rankLabel(int rank) {
  static constexpr std::string_view kLabels[kRankCount] = {"7", "8", "9", "10", "J", "Q", "K", "A"};
  return rank >= 0 && rank < kRankCount ? kLabels[rank] : std::string_view{};
}

std::string_view suitName(Suit suit) {
  switch (suit) {
    case Suit::Hearts: return "hearts";
    case Suit::Diamonds: return "diamonds";
    case Suit::Clubs: return "clubs";
    case Suit::Spades: return "spades";
  }
  return {};
}

std::string_view suitGlyph(Suit suit) {
  switch (suit) {
    // Spelled as UTF-8 bytes, so one glyph has a size() of 3.
    case Suit::Hearts: return "\xE2\x99\xA5";    // ♥
    case Suit::Diamonds: return "\xE2\x99\xA6";  // ♦
    case Suit::Clubs: return "\xE2\x99\xA3";     // ♣
    case Suit::Spades: return "\xE2\x99\xA0";    // ♠
  }
  return {};
}

bool isRedSuit(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

// Suit 2 with rank 7 gives "card/2/7"; the numbers are not range checked.
std::string cardSpriteName(int suit, int rank) { return "card/" + std::to_string(suit) + "/" + std::to_string(rank); }

}  // namespace tess::render
