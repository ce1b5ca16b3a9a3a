// The store's request: a completed purchase's receipt for the server to verify and credit, and the
// wait for the store that the server's popups use before they offer a purchase.
#include "link/account.h"
#include "link/hub_requests.h"
#include "link/json_fields.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Passed only with the purchase form; the other forms here give sendForm no limit of their own.
constexpr std::chrono::milliseconds kBuyChipsTimeout{10000};

// The 64-bit value of "vipDt" as the hub's tolerant conversion reads it: an integer, or a text
// holding one; anything else is 0 with a warning.
std::int64_t vipEndOf(const nlohmann::json& reply) {
  std::int64_t end = 0;
  try {
    fields::read(reply, "vipDt", end);
  } catch (const fields::RecordError& e) {
    Log::warning("EXCEPTED:: {}", e.what());
    return 0;
  }
  return end;
}

}  // namespace

std::string vipNameOf(const nlohmann::json& fullName) {
  if (!fullName.is_string()) return {};
  std::string name = fullName.get<std::string>();
  // A name that starts with a space stays whole, its space included.
  const auto space = name.find(' ');
  // "Anna Smith" becomes "Anna"; a name without a space is kept as it is.
  if (space != std::string::npos && space > 0) name.resize(space);
  return name;
}

// All or nothing for the chip counts: if one of the three cannot be read, the whole reply is
// refused and error says why. On success error is left untouched.
std::optional<BuyChipsReply> readBuyChipsReply(std::string_view text, std::string& error) {
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object()) {
    error = reply.is_discarded() ? "the reply is not JSON" : "the reply is not a JSON object";
    return std::nullopt;
  }
  BuyChipsReply r;
  try {
    fields::read(reply, "red", r.red);
    fields::read(reply, "yellow", r.yellow);
    fields::read(reply, "green", r.green);
  } catch (const fields::RecordError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (const nlohmann::json* vip = fields::find(reply, "vipDt"); vip && !vip->is_null()) {
    // The mere presence of a "vipDt" that is not null marks the reply as VIP. If its value cannot
    // be read, the date is 0 while fromVIP stays true.
    r.fromVIP = true;
    r.vipEndDate = vipEndOf(reply);
    if (const nlohmann::json* name = fields::find(reply, "fullName")) r.vipName = vipNameOf(*name);
  }
  return r;
}

void HubRequests::post_sendBuyChips(const std::string& receipt, const std::string& currency,
                                    const std::string& amount, bool reportFailure,
                                    std::function<void(BuyChipsOutcome)> done) {
  // Sends the receipt at once, then starts buyChips to wait for the answer. The purchase details
  // travel as JSON text inside the single form field "params".
  const Settings* s = settings();
  OrderedJson params;
  params["userId"] = playerIdText();
  params["currency"] = currency;
  params["amount"] = amount;
  const network::FormFields form = {
      {"platform", Settings::platformName(s)},
      {"receipt", receipt},
      {"params", params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)},
  };
  auto pending = started();
  // The token names the player beside the form's id, so a form cannot credit another player.
  network::Headers headers;
  if (!tokens().JWT.empty()) headers = sessionHeader();
  sendForm(paths().url_buy_chips(), form, std::move(headers), network::kJsonContentType, filler(pending),
           kBuyChipsTimeout);
  startTask(buyChips(receipt, reportFailure, std::move(done), std::move(pending)));
}

// The parameters are taken by value because the coroutine uses them after the wait, when the
// caller's own are gone. Each way out goes through finish, so done is called once, with Credited,
// Refused or Failed.
Task HubRequests::buyChips(std::string receipt, bool reportFailure, std::function<void(BuyChipsOutcome)> done,
                           std::shared_ptr<Pending> pending) {
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  auto finish = [&](BuyChipsOutcome outcome, const std::string& why) {
    // Recording and reporting happen only for an outcome other than Credited, and only if the
    // caller asked. done is called either way, after them.
    if (outcome != BuyChipsOutcome::Credited && reportFailure) {
      ReportData record{env_.hub->playerId(), "payment_failed", receipt};
      if (env_.recordLog) {
        env_.recordLog(record);
      } else {
        Log::error("buy chips: no error log for the failed payment of user {}", record.userId);
      }
      report(BuyChipsRequestFailedException(why, r.status));
    }
    if (done) done(outcome);
  };
  if (r.failed()) {
    // Refused means the server did answer, with a 4xx: a 402 is Refused, while a 503 or a timeout
    // is Failed. A caller can thus tell a final no from an answer that never came.
    const bool refused = r.failure == net::HttpFailure::None && r.status >= 400 && r.status < 500;
    Log::warning("buy chips: {} ({})", refused ? "the server refused the purchase" : "no answer", r.status);
    finish(refused ? BuyChipsOutcome::Refused : BuyChipsOutcome::Failed, r.errorText());
    co_return;
  }
  std::string problem;
  const std::optional<BuyChipsReply> reply = readBuyChipsReply(r.text, problem);
  if (!reply) {
    Log::error("buy chips: the reply cannot be read: {}", problem);
    finish(BuyChipsOutcome::Failed, problem);
    co_return;
  }
  if (!reply->credits()) {
    Log::warning("buy chips: the reply credits nothing");
    finish(BuyChipsOutcome::Refused, "the reply credits nothing");
    co_return;
  }
  // The queued calls below capture this copy, since reply is local to the coroutine and may be
  // gone when they run.
  const BuyChipsReply credit = *reply;
  if (credit.vipEndDate != 0 && env_.hub->onVIPData.subscriberCount() > 0) {
    queue([this, credit] {
      // The player is marked before the event is raised, so listeners already find the mark in
      // place.
      if (markPlayerVip) markPlayerVip();
      env_.hub->onVIPData.raise(true, credit.vipEndDate, credit.vipName);
    });
  }
  // Independent of the VIP event: a reply with a VIP date and 500 red raises both, this one with
  // fromVIP true. A VIP reply without chips raises only the first.
  if ((credit.red > 0 || credit.yellow > 0 || credit.green > 0) && env_.hub->onBuyChips.subscriberCount() > 0) {
    queue([this, credit] { env_.hub->onBuyChips.raise(credit.red, credit.yellow, credit.green, credit.fromVIP); });
  }
  // The outcome is Credited even if nobody listened to the events; it reflects the server's answer
  // alone.
  finish(BuyChipsOutcome::Credited, {});
}

TaskHandle HubRequests::waitForStoreInit(std::function<bool()> storeInitialized, std::function<bool()> inGame,
                                         std::function<void()> show) {
  // The callbacks are moved into the task because it may run for many frames after this call
  // returns.
  return startTask(storeInitWait(std::move(storeInitialized), std::move(inGame), std::move(show)));
}

Task HubRequests::storeInitWait(std::function<bool()> storeInitialized, std::function<bool()> inGame,
                                std::function<void()> show) {
  while (!storeInitialized || !storeInitialized()) co_await NextFrame{};
  // Asked once, after the wait, because a game may have begun while the store was starting. An
  // empty inGame counts as no table, and the offer is shown.
  if (inGame && inGame()) {
    Log::info("store: ready, but a table is showing: the offer is dropped");
    co_return;
  }
  if (show) show();
}

}  // namespace tess::link
