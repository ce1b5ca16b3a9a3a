// The replies of the sign-in and account requests over any text: the sign-in reply read whole (and,
// when accepted, its fast-game block through its own reader and the name it shows), the user-info
// refresh and the registration check. Nothing may escape as an exception; a reply is accepted only
// with a session token and a player id, and a reply with "error" (in any case) is never accepted.

#include "fuzz_support.h"
#include "link/hub_requests.h"
#include "link/json_fields.h"
#include "link/sign_in_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  using namespace tess::link;
  fuzz::installDiscardingLog();
  const std::string_view text = fuzz::asText(data, size);

  const SignInRead read = readSignInReply(text);
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Keys are matched as the reader matches them: exactly, else ignoring case.
  const bool hasError = fields::find(json, "error") != nullptr;
  switch (read.outcome) {
    case SignInRead::Outcome::Accepted: {
      TESS_FUZZ_CHECK(!hasError);
      TESS_FUZZ_CHECK(!read.reply.jwt.empty());
      TESS_FUZZ_CHECK(read.reply.userId > 0);
      TESS_FUZZ_CHECK(read.reason.empty());
      const std::string shown = read.reply.displayName();
      TESS_FUZZ_CHECK(shown.size() <= read.reply.fullName.size());
      if (read.reply.fastGame) (void)readFastGameData(*read.reply.fastGame);
      if (read.reply.bages) TESS_FUZZ_CHECK(read.reply.bages->is_array());
      break;
    }
    case SignInRead::Outcome::Refused:
      TESS_FUZZ_CHECK(hasError);
      break;
    case SignInRead::Outcome::Unreadable:
      TESS_FUZZ_CHECK(!hasError);
      TESS_FUZZ_CHECK(!read.reason.empty());
      break;
  }

  std::string error;
  const auto info = fields::parse<UserInfoReply>(text, error);
  TESS_FUZZ_CHECK(info.has_value() == error.empty());
  error.clear();
  const auto check = fields::parse<AuthStandardCheckResponseBody>(text, error);
  TESS_FUZZ_CHECK(check.has_value() == error.empty());
  return 0;
}
