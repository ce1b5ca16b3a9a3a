/*
 * Gives the desktop guest a lasting identity kept in the preferences. Login asks identity(), which
 * returns what stored() accepts or else makes and saves a new one; the callback runs before Login
 * returns.
 */
#include "link/game_services.h"

#include <random>

#include "platform/core/log.h"

namespace tess::link {
namespace {

// Each digit carries four random bits, so 16 digits give 64 bits and 64 digits give 256.
std::string randomHex(std::size_t digits) {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string out;
  out.reserve(digits);
  for (std::size_t i = 0; i < digits; ++i) out.push_back("0123456789abcdef"[digit(source)]);
  return out;
}

// Accepts lower case only, the form randomHex writes.
bool isHex(std::string_view text, std::size_t size) {
  if (text.size() != size) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::optional<GameServicesIdentity> DesktopGameServicesLogin::stored() const {
  GameServicesIdentity id{preferences_.getString(kEmailKey), preferences_.getString(kPlayerIdKey),
                          preferences_.getString(kNameKey), preferences_.getString(kTokenKey)};
  // The e-mail must match the player id it was built from, so a half-changed identity is refused
  // as a whole. The name is not checked.
  if (!isHex(id.playerId, 16) || !isHex(id.token, 64) || id.email != id.playerId + "@players.game-services.invalid") {
    return std::nullopt;
  }
  return id;
}

GameServicesIdentity DesktopGameServicesLogin::identity() {
  if (auto id = stored()) return *id;
  // A first run has neither key and makes its identity without a warning.
  if (preferences_.hasKey(kEmailKey) || preferences_.hasKey(kTokenKey)) {
    Log::warning("game services: the stored identity is damaged; a new one is made");
  }
  GameServicesIdentity id;
  id.playerId = randomHex(16);
  id.email = id.playerId + "@players.game-services.invalid";
  id.name = "Player";
  id.token = randomHex(64);
  preferences_.setString(kEmailKey, id.email);
  preferences_.setString(kPlayerIdKey, id.playerId);
  preferences_.setString(kNameKey, id.name);
  preferences_.setString(kTokenKey, id.token);
  // A failed save does not stop the sign-in: the new identity is still returned.
  if (!preferences_.save()) Log::warning("game services: the new identity could not be stored");
  return id;
}

void DesktopGameServicesLogin::Login(std::function<void(LoginResult)> done) {
  const GameServicesIdentity id = identity();
  LoginResult result;
  result.success = true;
  result.email = id.email;
  result.userId = id.playerId;
  result.userName = id.name;
  result.token = id.token;
  if (done) done(std::move(result));
}

}  // namespace tess::link
