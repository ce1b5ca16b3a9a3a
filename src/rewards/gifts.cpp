/*
 * Turns a catalogue reply into gifts, fetches their pictures and debits confirmed purchases. Load
 * parses first and replaces the catalogue only on success, then restarts the picture task under a
 * new generation number. The task and the cache's callbacks share inFlight_, completed_ and
 * generation_: callbacks free places and store pictures, while the task looks once a frame whether
 * it can start more or finish. Purchases are priced from the offered list and do not wait for
 * pictures.
 */
#include "rewards/gifts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "link/account.h"
#include "link/json_fields.h"
#include "link/picture_cache.h"
#include "platform/core/log.h"

namespace tess::rewards {
namespace {

// A reply larger than this is no catalogue.
constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
// The escaped name is cut to this many characters when longer, and a hash of the whole name added.
constexpr std::size_t kMaxEscapedName = 96;
// 16 hex digits are 8 bytes of the digest. A cut name is thus at most 96 + 1 + 16 = 113 characters
// before the id and extension.
constexpr std::size_t kNameHashDigits = 16;

Gifts*& currentGifts() {
  static Gifts* gifts = nullptr;
  return gifts;
}

// Compares ASCII ranges directly, so the locale plays no part. "%" and "~" must stay out of this
// set: one starts an escape, the other marks a cut name.
bool kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string hexHash(std::string_view text, std::size_t digits) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out;
  // Each byte gives two digits, so an odd count overshoots by one and the substr below trims it.
  for (unsigned int i = 0; i < length && out.size() < digits; ++i) out += fmt::format("{:02x}", digest[i]);
  return out.substr(0, digits);
}

std::optional<GiftData> readGift(const nlohmann::json& entry, std::size_t index) {
  if (!entry.is_object()) {
    Log::warning("gifts: entry {} is not an object; it is left out", index);
    return std::nullopt;
  }
  GiftData gift;
  // The reader reports a bad field by throwing; catching it here costs one entry instead of the
  // whole catalogue.
  try {
    link::fields::readRecord(entry, gift);
  } catch (const link::fields::RecordError&) {
    Log::warning("gifts: entry {} lacks a key or holds one of another type; it is left out", index);
    return std::nullopt;
  }
  // Runs on the converted integer, so a price of -0.5 has already become 0 and passes.
  if (gift.price < 0) {
    Log::warning("gifts: gift {} costs {}; it is left out", gift.id, gift.price);
    return std::nullopt;
  }
  return gift;
}

// The picture must not be null, and its size is read before the pointer is moved into the sprite.
render::SpriteHandle spriteOf(image::BitmapPtr picture, int id) {
  render::Sprite whole;
  whole.name = "gift/" + std::to_string(id);
  whole.source = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
  whole.bitmap = std::move(picture);
  return std::make_shared<const render::Sprite>(std::move(whole));
}

}  // namespace

// The catalogue's entries are strict: every key as written, each value of its JSON kind.
const link::fields::FieldList<GiftData>& fieldsOf(const GiftData&) {
  using link::fields::field;
  using R = GiftData;
  // Built on first use and deliberately not destroyed, so the returned reference stays valid even
  // while other statics are torn down at exit.
  static const link::fields::FieldList<R>& list = *new link::fields::FieldList<R>{
      "gift",
      {field<&R::id>("id"), field<&R::price>("price"), field<&R::order>("order"), field<&R::show>("show"),
       field<&R::vip>("vip"), field<&R::name>("name"), field<&R::src>("src")},
      {.exactKeys = true, .exactKinds = true, .allRequired = true}};
  return list;
}

std::optional<GiftsData> ReadGiftsData(std::string_view text) {
  if (text.size() > kMaxReplyBytes) {
    Log::error("gifts: the catalogue reply is larger than {} bytes", kMaxReplyBytes);
    return std::nullopt;
  }
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) {
    Log::error("gifts: the catalogue reply is not a JSON object");
    return std::nullopt;
  }
  const auto list = reply.find("gifts");
  if (list == reply.end() || !list->is_array()) {
    Log::error("gifts: the catalogue reply has no \"gifts\" list");
    return std::nullopt;
  }
  GiftsData data;
  std::set<int> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto gift = readGift((*list)[i], i);
    if (!gift) continue;
    // The first readable entry of an id wins. An entry rejected above has not claimed its id, so a
    // later good one can still use it.
    if (!ids.insert(gift->id).second) {
      Log::warning("gifts: a second gift of id {} is left out", gift->id);
      continue;
    }
    data.gifts.push_back(std::move(*gift));
  }
  return data;
}

std::vector<GiftData> OfferedGifts(const GiftsData& data) {
  std::vector<GiftData> offered;
  std::copy_if(data.gifts.begin(), data.gifts.end(), std::back_inserter(offered), [](const GiftData& g) { return g.show; });
  std::stable_sort(offered.begin(), offered.end(), [](const GiftData& a, const GiftData& b) { return a.order < b.order; });
  return offered;
}

std::string GiftPictureFileName(std::string_view name, int id) {
  std::string escaped;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (kept(c)) {
      escaped += ch;
    } else {
      escaped += fmt::format("%{:02X}", c);
    }
  }
  if (escaped.size() > kMaxEscapedName) {
    // Cut before an escape that would be split; "~" appears in no escaped name, so a cut one never
    // equals an uncut one.
    std::size_t cut = kMaxEscapedName;
    // An escape has three characters, so a cut can split it after "%" or after "%X". For "a"
    // followed by many slashes, escapes start at 1, 4, ... 94; the "%" at 94 moves the cut from 96
    // to 94.
    for (std::size_t back = 1; back <= 2 && back <= cut; ++back)
      if (escaped[cut - back] == '%') cut -= back;
    escaped.resize(cut);
    escaped.push_back('~');
    escaped.append(hexHash(name, kNameHashDigits));
  }
  // A negative id gets "n" for its sign, so that the "-" before the id stays the last one.
  escaped.push_back('-');
  if (id < 0) escaped.push_back('n');
  // Widened before negating, because the lowest int has no positive counterpart. The name "rose"
  // with id -9 gives "rose-n9.png".
  escaped.append(std::to_string(id < 0 ? -static_cast<std::int64_t>(id) : static_cast<std::int64_t>(id)));
  escaped.append(".png");
  return escaped;
}

Gifts::Gifts(net::PictureCache& cache) : cache_(cache) { currentGifts() = this; }

Gifts::~Gifts() {
  endHost();
  // A newer instance may have taken the slot; destroying an older one must not clear it.
  if (currentGifts() == this) currentGifts() = nullptr;
}

Gifts* Gifts::current() { return currentGifts(); }

void Gifts::Load(std::string_view replyText) {
  std::optional<GiftsData> data = ReadGiftsData(replyText);
  if (!data) return;
  catalogue_ = std::move(*data);
  offered_ = OfferedGifts(catalogue_);
  ++catalogues_;
  Log::info("gifts: a catalogue of {} gifts, {} offered", catalogue_.gifts.size(), offered_.size());
  // Stopping the old task starts no more of its downloads, but those under way still call back.
  // The new generation makes them drop their pictures, and inFlight_ is not reset because they
  // still occupy places.
  loader_.stop();
  ++generation_;
  loading_ = true;
  loader_ = startTask(loadPictures(generation_, catalogue_.gifts));
}

// The pointer leads into the catalogue's vector, so do not keep it across a Load.
const GiftData* Gifts::find(int id) const {
  const auto it = std::find_if(catalogue_.gifts.begin(), catalogue_.gifts.end(), [id](const GiftData& g) { return g.id == id; });
  return it == catalogue_.gifts.end() ? nullptr : &*it;
}

render::SpriteHandle Gifts::picture(int id) const {
  const auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : it->second;
}

Task Gifts::loadPictures(int generation, std::vector<GiftData> gifts) {
  std::size_t next = 0;
  // inFlight_ also counts downloads of earlier catalogues, so loading ends only when those have
  // ended too.
  while (next < gifts.size() || inFlight_ > 0) {
    int readsThisFrame = 0;
    // With ten cached pictures the frames start 4, 4 and 2: each read frees its place inside the
    // call, so only readsThisFrame stops the loop. Real downloads are held back by inFlight_
    // instead.
    while (next < gifts.size() && inFlight_ < kParallelDownloads && readsThisFrame < kCachedReadsPerFrame) {
      const GiftData& gift = gifts[next++];
      ++inFlight_;
      const int before = completed_;
      cache_.GetAs(gift.src, GiftPictureFileName(gift.name, gift.id),
                   [this, alive = lifetimeToken(), generation, id = gift.id](image::BitmapPtr picture) {
                     // Must come before any member is touched, since the callback can arrive after
                     // this object is gone.
                     if (alive.expired()) return;
                     // A download of an older catalogue still holds its place until it ends.
                     --inFlight_;
                     ++completed_;
                     if (generation != generation_) return;
                     if (picture) {
                       pictures_[id] = spriteOf(std::move(picture), id);
                     } else {
                       Log::warning("gifts: gift {} has no picture", id);
                     }
                   });
      // A picture read from its file (or refused at once) came inside the call.
      if (completed_ != before) ++readsThisFrame;
    }
    co_await NextFrame{};
  }
  // Pictures of gifts no longer in the catalogue go.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (find(it->first)) {
      ++it;
    } else {
      it = pictures_.erase(it);
    }
  }
  // Cleared before the event, so a handler that asks loading() gets false.
  loading_ = false;
  onPicturesLoaded.raise();
}

// Each call debits once, with no memory of earlier ids, so call it once per confirmation. Prices
// below 0 were rejected on reading, so a debit cannot raise the balance.
bool Gifts::OnGiftBought(int id, link::Account& account) {
  const auto it = std::find_if(offered_.begin(), offered_.end(), [id](const GiftData& g) { return g.id == id; });
  if (it == offered_.end()) {
    Log::warning("gifts: the server confirmed gift {}, which the shop does not offer; nothing is debited", id);
    return false;
  }
  // The balance changes before the event, so handlers that read it see the new amount.
  account.yellow -= it->price;
  Log::info("gifts: gift {} bought for {} gold", id, it->price);
  onBalanceChanged.raise();
  return true;
}

}  // namespace tess::rewards
