#pragma once
// The pictures and names of the server's bots (`BotAvatars`): a seat taken over by a bot gets a
// picture that no other seat of the game shows, with the display name that belongs to it (name i
// goes with picture i). The choice of each screen place is kept in the preferences under "avatar"
// plus the place's number, so that a player who rejoins a running game sees the same bots; a new
// game forgets the choices (5000 means none).
//
// When every picture is already taken, a taken one is used again rather than drawing for ever.
// Main thread.

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/storage/preferences.h"

namespace tess::table {

class BotAvatars : public scene::Component {
 public:
  static constexpr int kNone = 5000;
  static constexpr int kPlaces = 4;
  // Seven "Mr. " and seven "Mrs. ", in a fixed order.
  static const std::array<const char*, 14> names;

  // The one made last that is still alive.
  static BotAvatars* instance();
  // Where the choices are kept (the device's preferences); without one they last for this run only.
  static void setStorage(Preferences* storage);

  std::vector<render::SpriteHandle> avatarSprites;  // from the template
  std::set<int> busyAvatars;                        // pictures taken in the current game

  void ResetAvatars();
  void RescueOldAvatars();
  // A picture and its name for the seat at screen place `userPosition` (its Location).
  render::SpriteHandle GetAvatar(std::string& name, int userPosition, bool fromLastSession);

  // The preference key of a screen place: "avatar" + place.
  static std::string key(int userPosition);
  // Draws from a fixed seed (tests).
  void seed(unsigned value) { random_.seed(value); }

 protected:
  void onCreated() override;

 private:
  Preferences& storage() const;
  int draw();
  render::SpriteHandle take(int index, int userPosition, std::string& name);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tess::table
