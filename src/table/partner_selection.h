#pragma once
// The partner choice of a friends game: the game master sees the friends who joined his table in
// the partner-selection seats, taps one, and the server says whom he chose; the password of the
// table is shown and copied. Owned by the table controller, whose seats, bid panel and game master
// flag it uses.

#include <functional>
#include <string>
#include <vector>

#include "link/payload.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "table/durations.h"

namespace tess::table {

class GameManager;
class User;
struct SeatPlayer;

// What the partner choice asks of the rest of the client, set when the scene is wired; an unset one
// does nothing.
struct PartnerChoiceServices {
  // The picture at `url` (the default one of `gender` for an empty address), handed to `done`.
  std::function<void(const std::string& url, int gender, std::function<void(render::SpriteHandle)> done)> downloadAvatar;
  std::function<void(const std::string& text)> setClipboard;
  std::function<void()> leaveGame;       // the lobby leaves the game (the master dissolved the table)
  std::function<void()> sendStopWaiting;  // out of the queue
  std::function<void()> goMenuFromGame;   // back to the lobby (a game the welcome says is over)
  // The player's data asked for again after a seating (the server settles the stakes with it).
  std::function<void()> refreshPlayerInfo;
  std::function<void(int partnerId)> choosePartner;  // the game master's choice goes to the server
};

// The services of this process.
PartnerChoiceServices& partnerChoiceServices();

class PartnerSelection {
 public:
  static constexpr float kCopiedSeconds = durations::kPasswordCopied;
  static constexpr float kSettingsSlideSeconds = durations::kPartnerSettingsSlide;

  explicit PartnerSelection(GameManager& controller) : controller_(controller) {}

  // Follows the hub's friends events and the copy button of the controller's template.
  void subscribe();

  bool IsPartnerChosen() const { return partnerChosen_; }
  void PlayersInfo();
  void FriendJoined(const link::PayloadMap& data);
  void FriendLeft(const link::PayloadMap& data);
  void PartnerChosen(const link::PayloadMap& data);
  void InitializePartnerSelect();
  void DeInitializePartnerSelect();
  void ResetUserInPartnerSelect(User& user);
  void ChoosePartner(const User& seat);
  void SetPasswordText(const std::string& password);
  void CopyPassword();

 private:
  std::vector<User*> partnerSeats() const;
  void showFriend(User& seat, const SeatPlayer& player, const std::string& avatarUrl);

  GameManager& controller_;
  bool partnerChosen_ = true;
  TaskHandle copied_;
  SubscriptionBag hubEvents_;
};

}  // namespace tess::table
