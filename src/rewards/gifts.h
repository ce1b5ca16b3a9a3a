#pragma once
// The gift catalogue and the gifts' pictures (Gifts): the server's catalogue reply read whole into
// GiftsData, the gifts it offers in display order, and a picture per gift id for every gift of the
// catalogue, offered or not (a seat shows the last gift its player received, whatever the shop
// offers now). A later catalogue replaces the earlier one; a reply that cannot be read leaves it.
//
// Pictures come through the picture cache under a file name made from the gift's name and id
// (GiftPictureFileName): at most four downloads run at once, and at most four cached files are
// decoded in one frame, so a warm cache of many gifts never stalls a frame. When every picture of a
// catalogue has come or failed, onPicturesLoaded fires and the shop builds its items.
//
// The debit of a gift the server confirmed is made here once (OnGiftBought), so that it happens
// whether or not a shop is on screen.
//
// Main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"

namespace tess::net {
class PictureCache;
}
namespace tess::link {
class Account;
namespace fields {
template <class Record>
class FieldList;
}
}  // namespace tess::link

namespace tess::rewards {

struct GiftData {
  std::string name;
  int price = 0;  // gold chips
  int id = 0;
  bool show = false;
  bool vip = false;
  int order = 0;
  std::string src;  // the picture's address

  bool operator==(const GiftData&) const = default;
};

// A catalogue entry's fields, for link/json_fields.h.
const link::fields::FieldList<GiftData>& fieldsOf(const GiftData&);

struct GiftsData {
  std::vector<GiftData> gifts;  // in reply order
};

// The catalogue reply: nothing (logged) unless it is a JSON object with a "gifts" list. An entry that
// is not an object, lacks one of "id", "price", "show", "vip", "order", "name", "src" or holds it in
// another type, holds a price below 0, or repeats an id already read is left out (logged); the
// other entries stand.
std::optional<GiftsData> ReadGiftsData(std::string_view text);

// The gifts with "show" true, by "order" ascending; equal orders keep their reply order.
std::vector<GiftData> OfferedGifts(const GiftsData& data);

// The cache file of a gift's picture: its name with ASCII letters, digits, "-" and "_" kept and
// every other byte written "%XX" (a long result is cut and a hash of the whole name added), then "-"
// and the id, then ".png". Two gifts of different ids never share a file, the same gift always gets
// the same one, and no name yields a separator, "." or "..".
std::string GiftPictureFileName(std::string_view name, int id);

class Gifts : public TaskHost {
 public:
  static constexpr int kParallelDownloads = 4;
  static constexpr int kCachedReadsPerFrame = 4;

  explicit Gifts(net::PictureCache& cache);
  ~Gifts() override;
  Gifts(const Gifts&) = delete;
  Gifts& operator=(const Gifts&) = delete;

  // The model the views read: the last one made and not yet destroyed, or nullptr.
  static Gifts* current();

  // A catalogue reply (the text of the catalogue request): read whole; when it reads, it replaces
  // the catalogue and its pictures are fetched; otherwise the catalogue stays as it was.
  void Load(std::string_view replyText);

  const GiftsData& catalogue() const { return catalogue_; }
  const std::vector<GiftData>& offered() const { return offered_; }
  // The gift of that id in the catalogue, or nullptr.
  const GiftData* find(int id) const;
  // The gift's picture, or null when it has none (yet).
  render::SpriteHandle picture(int id) const;
  // Whether pictures of the current catalogue are still coming.
  bool loading() const { return loading_; }
  // How many catalogues were read so far.
  int catalogues() const { return catalogues_; }

  // The server confirmed a gift bought: the price of that offered gift leaves the gold balance. An
  // id the shop does not offer debits nothing (logged; the next user info sets the balance).
  // Returns whether something was debited.
  bool OnGiftBought(int id, link::Account& account);

  // Every picture of the current catalogue has come or failed.
  Event<> onPicturesLoaded;
  // A confirmed purchase lowered the gold balance.
  Event<> onBalanceChanged;

 private:
  Task loadPictures(int generation, std::vector<GiftData> gifts);

  net::PictureCache& cache_;
  GiftsData catalogue_;
  std::vector<GiftData> offered_;
  std::map<int, render::SpriteHandle> pictures_;
  TaskHandle loader_;
  int generation_ = 0;
  int inFlight_ = 0;
  int completed_ = 0;
  int catalogues_ = 0;
  bool loading_ = false;
};

}  // namespace tess::rewards
