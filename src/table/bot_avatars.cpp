/*
 * Gives a bot's seat a picture index, from which both the sprite and the name follow. GetAvatar
 * uses the index stored for the place or lets draw pick one, and either way ends in take, which
 * marks it busy and saves it. The busy set and the stored choices are cleared separately, by
 * ResetAvatars and RescueOldAvatars.
 */
#include "table/bot_avatars.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace tess::table {
namespace {

scene::Handle<BotAvatars>& current() {
  static scene::Handle<BotAvatars> handle;
  return handle;
}

Preferences*& storageSlot() {
  static Preferences* storage = nullptr;
  return storage;
}

}  // namespace

const std::array<const char*, 14> BotAvatars::names = {
    "Mr. Aram", "Mr. Levon",  "Mr. Tigran", "Mr. Hayk",  "Mr. Vahan",    "Mr. Gor",    "Mr. Suren",
    "Mrs. Ani", "Mrs. Lilit", "Mrs. Nare",  "Mrs. Mane", "Mrs. Astghik", "Mrs. Siran", "Mrs. Gayane"};

BotAvatars* BotAvatars::instance() { return current().get(); }

// The pointer is not owned: its target must stay alive until another one, or null, is set.
void BotAvatars::setStorage(Preferences* storage) { storageSlot() = storage; }

void BotAvatars::onCreated() { current() = scene::Handle<BotAvatars>(this); }

Preferences& BotAvatars::storage() const {
  if (Preferences* p = storageSlot()) return *p;
  static MemoryPreferences forThisRun;
  return forThisRun;
}

std::string BotAvatars::key(int userPosition) { return "avatar" + std::to_string(userPosition); }

void BotAvatars::ResetAvatars() { busyAvatars.clear(); }

void BotAvatars::RescueOldAvatars() {
  // kNone is written out because a missing key reads as 0, which is a real picture.
  for (int place = 0; place < kPlaces; ++place) storage().setInt(key(place), kNone);
  storage().save();
}

// Needs at least one picture, which GetAvatar checks first. With 4 pictures and 0 and 2 busy,
// `free` is {1, 3} and the draw is between its positions 0 and 1.
int BotAvatars::draw() {
  const int count = static_cast<int>(avatarSprites.size());
  std::vector<int> free;
  for (int i = 0; i < count; ++i)
    if (!busyAvatars.contains(i)) free.push_back(i);
  if (free.empty()) {
    // Every picture shows already: one of them is used again.
    std::uniform_int_distribution<int> any(0, count - 1);
    return any(random_);
  }
  std::uniform_int_distribution<int> pick(0, static_cast<int>(free.size()) - 1);
  return free[static_cast<std::size_t>(pick(random_))];
}

render::SpriteHandle BotAvatars::take(int index, int userPosition, std::string& name) {
  busyAvatars.insert(index);
  storage().setInt(key(userPosition), index);
  storage().save();
  // There may be more pictures than names; an index of 14 or above gets the first name.
  name = index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : names[0];
  return avatarSprites[static_cast<std::size_t>(index)];
}

render::SpriteHandle BotAvatars::GetAvatar(std::string& name, int userPosition, bool fromLastSession) {
  const int count = static_cast<int>(avatarSprites.size());
  if (count == 0) {
    Log::error("BotAvatars: no bot pictures in the template");
    name = names[0];
    return {};
  }
  if (fromLastSession) {
    const int stored = storage().getInt(key(userPosition), 0);
    if (stored != kNone) {
      // take uses the index unchecked, so a stored number outside the current pictures has to be
      // caught here.
      if (stored >= 0 && stored < count) return take(stored, userPosition, name);
      Log::error("BotAvatars: the stored picture {} of place {} is not one of the {} pictures; another is drawn",
                 stored, userPosition, count);
    }
  }
  return take(draw(), userPosition, name);
}

}  // namespace tess::table
