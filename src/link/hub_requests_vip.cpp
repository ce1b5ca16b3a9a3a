// The VIP requests of the hub (rename, leave-rate reset) and the rate-us answer of the offers.

#include "link/hub_requests.h"

#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {

bool vipRequestAccepted(const network::WebResult& r) {
  if (r.failed() || r.status < 200 || r.status >= 300) return false;
  if (r.text.empty()) return true;
  const Json body = Json::parse(r.text, nullptr, false);
  if (!body.is_object()) return !body.is_discarded();
  if (body.contains("error")) return false;
  auto success = body.find("success");
  return !(success != body.end() && success->is_boolean() && !success->get<bool>());
}

void HubRequests::post_changeVipName(const std::string& name, std::function<void(bool accepted)> done) {
  const Json body = {{"jwt", tokens().JWT}, {"vipName", name}};
  sendJson("POST", paths().url_vip_change_name(), body, {}, guarded([done = std::move(done)](network::WebResult r) {
             const bool accepted = vipRequestAccepted(r);
             if (!accepted) Log::error("VIP name: refused (status {}): {}", r.status, r.failed() ? r.errorText() : r.text);
             if (done) done(accepted);
           }));
}

void HubRequests::post_eraseLeaveRate(std::function<void(bool accepted)> done) {
  const Json body = {{"jwt", tokens().JWT}};
  sendJson("POST", paths().url_vip_erase_leave_rate(), body, {}, guarded([done = std::move(done)](network::WebResult r) {
             const bool accepted = vipRequestAccepted(r);
             if (!accepted) Log::error("leave rate: the reset was refused (status {})", r.status);
             if (done) done(accepted);
           }));
}

void HubRequests::post_rateUs(int state) {
  network::FormFields form = {{"userId", playerIdText()}, {"state", std::to_string(state)}};
  sendForm(paths().url_rateUs(), form, {}, network::kFormContentType, guarded([](network::WebResult r) {
             if (r.failed()) Log::warning("rate us: the answer was not delivered ({})", r.errorText());
           }));
}

}  // namespace tess::link
