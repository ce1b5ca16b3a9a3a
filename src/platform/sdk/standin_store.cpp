/*
 * Sells products through an HTTP provider and a small sheet, and reports each result to one
 * listener. Initialize checks the catalogue, tells the listener, then calls Restore, which
 * delivers unfinished transactions. Purchase opens the sheet; its Buy handler posts the request,
 * and the answer either completes the purchase or ends in a notice or failure. A completed
 * purchase goes through keep, deliver and, once the app accepts it, ConfirmPendingPurchase, which
 * removes it from the file. An open sheet_ blocks a second purchase, and the ids in pending_ keep
 * the polling going. Replies and timed waits hold a token of lifetime_, so they do nothing after
 * the store is gone.
 */
#include "platform/sdk/standin_store.h"

#include <algorithm>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::sdk {
namespace {

using Json = nlohmann::json;

// Changing this key would give the device a new account at the next start, and transactions held
// under the old subject would no longer be asked for.
constexpr std::string_view kSubjectKey = "standin.store.subject";
constexpr std::size_t kMaxReplyBytes = 256 * 1024;

// Each digit carries 4 random bits, so the 16 digits that subject() asks for make a 64-bit id.
std::string randomHex(std::size_t digits) {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string out;
  for (std::size_t i = 0; i < digits; ++i) out.push_back("0123456789abcdef"[digit(source)]);
  return out;
}

// Empty text is refused, which is what makes isPrice reject "4." and ".99".
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal in the invariant form: up to nine digits, then optionally a point and one or two.
bool isPrice(std::string_view text) {
  // Without a point, find gives npos and substr returns the entire text, so "490" passes at the
  // npos test. "4.99" splits into "4" and "99" and passes; "4.999" has too many cents, and "1.2.3"
  // leaves "2.3", which is not all digits.
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (!allDigits(whole) || whole.size() > 9) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view cents = text.substr(point + 1);
  return allDigits(cents) && cents.size() <= 2;
}

// An ISO 4217 code: three capital letters.
bool isCurrency(std::string_view text) {
  return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A missing key and a value of another type both read as empty text, without an exception. A price
// sent as the number 4.99 instead of the string "4.99" is therefore refused later by isPrice.
std::string textOf(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A transaction of the provider or of the file: {id, productId, receipt}; nothing when a part is
// missing.
std::optional<StorePurchase> readPurchase(const Json& t) {
  if (!t.is_object()) return std::nullopt;
  // The fields are filled by position: product, receipt, then the transaction id, although the
  // JSON names that one "id".
  StorePurchase p{textOf(t, "productId"), textOf(t, "receipt"), textOf(t, "id")};
  if (p.productId.empty() || p.receipt.empty() || p.transactionId.empty()) return std::nullopt;
  return p;
}

// Builds the setter for one property of the sheet: it resolves a node reference and stores that
// node's component of type C in the given member. The callback holds a handle, not the reference,
// so it does nothing if the sheet no longer exists when it runs. A null node clears the member.
template <class C>
auto componentOf(scene::Handle<C> StoreSheet::*member) {
  return [member](StoreSheet& s, scene::PropertyInput& in) {
    scene::Handle<StoreSheet> self(&s);
    return in.nodeRef([self, member](scene::Node* n) {
      if (StoreSheet* sheet = self.get()) sheet->*member = n ? n->getComponent<C>() : nullptr;
    });
  };
}

}  // namespace

std::string_view toString(PurchaseFailure failure) {
  switch (failure) {
    case PurchaseFailure::Cancelled: return "cancelled";
    case PurchaseFailure::Declined: return "declined";
    case PurchaseFailure::Unavailable: return "unavailable";
    case PurchaseFailure::Error: return "error";
  }
  // Reached only by a value that none of the cases names.
  return "?";
}

// The sheet's methods test each handle before use, so a template that leaves out a part loses only
// that part.
void registerStoreSheetComponents(scene::ComponentRegistry& registry) {
  using S = StoreSheet;
  registry.add<S>("StoreSheet")
      .prop("storeText", componentOf<scene::Text>(&S::storeText))
      .prop("productText", componentOf<scene::Text>(&S::productText))
      .prop("priceText", componentOf<scene::Text>(&S::priceText))
      .prop("messageText", componentOf<scene::Text>(&S::messageText))
      .prop("buyButton", componentOf<scene::Button>(&S::buyButton))
      .prop("cancelButton", componentOf<scene::Button>(&S::cancelButton))
      .prop("okButton", componentOf<scene::Button>(&S::okButton))
      .prop("buyLabel", componentOf<scene::Text>(&S::buyLabel))
      .prop("cancelLabel", componentOf<scene::Text>(&S::cancelLabel))
      .prop("okLabel", componentOf<scene::Text>(&S::okLabel));
}

// ---- the sheet ------------------------------------------------------------------------------------------

void StoreSheet::onCreated() {
  // The buttons must be bound before this runs, as a button missing now gets no click
  // subscription. The handler is looked up through the member pointer at click time, so Purchase
  // can set onBuy and onCancel, and notice can set onOk, after the sheet exists.
  scene::Handle<StoreSheet> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, std::function<void()> StoreSheet::*handler) {
    if (scene::Button* b = button.get())
      clicks_ += b->onClick.subscribe([self, handler] {
        StoreSheet* s = self.get();
        if (!s) return;
        // The handler may close the sheet: it runs from a copy.
        if (auto h = s->*handler) h();
      });
  };
  bind(buyButton, &StoreSheet::onBuy);
  bind(cancelButton, &StoreSheet::onCancel);
  bind(okButton, &StoreSheet::onOk);
}

// The price stays the provider's text and only the prefix varies, so nothing is rounded: "EUR"
// with "4.99" gives "EUR 4.99".
std::string StoreSheet::formatPrice(const StoreProduct& product) {
  if (product.currency == "USD") return "$" + product.price;
  if (product.currency == "RUB") return "\u20bd" + product.price;
  if (product.currency == "AMD") return "\u0564\u0580." + product.price;
  return product.currency + " " + product.price;
}

// Buy and Cancel go together. Offer passes (true, false), Processing (false, false) and Notice
// (false, true), so an offer and a notice never show their buttons at once.
void StoreSheet::showButtons(bool offer, bool notice) {
  for (const auto& b : {buyButton, cancelButton})
    if (scene::Button* button = b.get()) button->node().setActive(offer);
  if (scene::Button* b = okButton.get()) b->node().setActive(notice);
}

void StoreSheet::Offer(const StoreProduct& product, const StoreSheetTexts& texts) {
  if (scene::Text* t = storeText.get()) t->setText(texts.storeName);
  if (scene::Text* t = productText.get()) t->setText(product.title);
  if (scene::Text* t = priceText.get()) t->setText(formatPrice(product));
  if (scene::Text* t = messageText.get()) t->setText("");
  if (scene::Text* t = buyLabel.get()) t->setText(texts.buy);
  if (scene::Text* t = cancelLabel.get()) t->setText(texts.cancel);
  showButtons(true, false);
}

void StoreSheet::Processing(const StoreSheetTexts& texts) {
  if (scene::Text* t = messageText.get()) t->setText(texts.processing);
  showButtons(false, false);
}

void StoreSheet::Notice(const std::string& message, const StoreSheetTexts& texts) {
  if (scene::Text* t = messageText.get()) t->setText(message);
  if (scene::Text* t = okLabel.get()) t->setText(texts.ok);
  showButtons(false, true);
}

void StoreSheet::Close() {
  // Clearing the handlers first means a click that still arrives does nothing. It also destroys
  // what they captured, which is why a handler that closes its own sheet must run from a copy.
  onBuy = onCancel = onOk = nullptr;
  node().destroy();
}

// ---- the store ----------------------------------------------------------------------------------------

StandInStore::StandInStore(Config config, Preferences& accounts, Preferences& transactions)
    : config_(std::move(config)), accounts_(accounts), transactions_(transactions) {}

StandInStore::~StandInStore() {
  // Ended first, so that late replies and waits drop out. The sheet is closed as well because its
  // handlers hold a plain pointer to this store.
  lifetime_.end();
  closeSheet();
}

// Asks config_.base anew on each call, so the answer follows the server currently in use.
bool StandInStore::available() const { return config_.base && !config_.base().empty(); }

StoreSheetTexts StandInStore::texts() const {
  if (config_.texts) return config_.texts();
  // Filled by position, so the order must match the fields of StoreSheetTexts.
  return {"Store", "Buy", "Cancel", "OK", "Processing...", "The payment was declined.",
          "The payment is pending. The purchase completes once it is paid.", "The purchase could not be made."};
}

std::string StandInStore::subject() {
  std::string id = accounts_.getString(kSubjectKey);
  // The length alone decides whether a stored id is used: on first use the text is empty, and a
  // new id is made. If saving fails, the new id is still returned for this call.
  if (id.size() == 16) return id;
  id = randomHex(16);
  accounts_.setString(kSubjectKey, id);
  if (!accounts_.save()) Log::warning("store stand-in: this device's store account could not be stored");
  return id;
}

// Sends one call to the provider and hands `done` a plain status: 0 when no HTTP answer came, else
// the server's code, so a timeout gives 0 and a server error gives 503 with its body. It needs
// config_.base to be set, which available() checks before the first request.
void StandInStore::request(std::string method, std::string_view path, std::string body, Reply done) {
  net::HttpRequest r;
  r.method = std::move(method);
  r.url = config_.base() + std::string(path);
  if (r.method != "GET") r.headers = {{"Content-Type", "application/json"}};
  r.body = std::move(body);
  r.connectTimeout = config_.timeout;
  r.totalTimeout = config_.timeout;
  r.caFile = config_.caFile ? config_.caFile() : std::string();
  r.maxBodyBytes = kMaxReplyBytes;
  net::HttpClient& http = config_.http ? *config_.http : net::HttpClient::shared();
  http.send(std::move(r), [alive = lifetime_.token(), done = std::move(done)](net::HttpResponse response) {
    // The answer can come after the store is destroyed. The callbacks passed as `done` use a plain
    // `this`, so the token is tested before any of them runs.
    if (alive.expired() || !done) return;
    const int status = response.failure == net::HttpFailure::None ? static_cast<int>(response.status) : 0;
    if (status == 0) Log::warning("store stand-in: the provider cannot be reached: {}", response.error);
    done(status, std::move(response.body));
  });
}

// ---- initialisation -----------------------------------------------------------------------------------------

void StandInStore::Initialize(const std::vector<std::string>& productIds, StoreListener& listener) {
  // A repeated call during or after a successful initialisation only replaces the listener: the
  // first call's ids stand and no second OnInitialized follows. After a failure both flags are
  // false, so a new call starts over.
  listener_ = &listener;
  if (initialized_ || initializing_) return;
  ids_ = productIds;
  if (!available()) {
    // As on a platform without a store: the answer comes, on a later frame, and is "no".
    initializing_ = true;
    // The store and the token are parameters, not captures: the lambda object dies at the end of
    // this statement, while parameters are copied into the coroutine's frame and survive the wait.
    startTask([](StandInStore* self, LifetimeToken alive) -> Task {
      co_await NextFrame{};
      if (!alive.expired()) self->failInitialize("not available", "there is no store on this device");
    }(this, lifetime_.token()));
    return;
  }
  initializing_ = true;
  request("GET", kProductsPath, {}, [this](int status, std::string body) {
    if (status < 200 || status >= 300) {
      failInitialize("unavailable", status == 0 ? "the store cannot be reached" : "the store answered " + std::to_string(status));
      return;
    }
    initialized(body);
  });
}

void StandInStore::failInitialize(const std::string& reason, const std::string& message) {
  // Cleared before the listener is told, so the listener may call Initialize again from within
  // OnInitializeFailed.
  initializing_ = false;
  Log::warning("store stand-in: not initialised: {} ({})", reason, message);
  if (listener_) listener_->OnInitializeFailed(reason, message);
}

void StandInStore::initialized(const std::string& body) {
  // Parsing without exceptions turns a broken body into a value that is not an object, which then
  // fails the list check below.
  const Json reply = Json::parse(body, nullptr, false);
  const Json* list = reply.is_object() && reply.contains("products") ? &reply["products"] : nullptr;
  if (!list || !list->is_array()) {
    failInitialize("unavailable", "the catalogue is not a list of products");
    return;
  }
  std::map<std::string, StoreProduct, std::less<>> products;
  // Every id of the app starts as unavailable and the catalogue then fills in what it has. With
  // ids a and b and a catalogue of a and c, a can be bought, b is known but unavailable, and c is
  // skipped.
  for (const std::string& id : ids_) products[id] = StoreProduct{id, "", "", "", false};
  for (const Json& entry : *list) {
    if (!entry.is_object()) {
      failInitialize("unavailable", "a product of the catalogue is not an object");
      return;
    }
    StoreProduct p{textOf(entry, "id"), textOf(entry, "price"), textOf(entry, "currency"), textOf(entry, "title"), true};
    // One bad entry fails the whole initialisation, even for a product the app does not sell,
    // since the lookup comes later. An empty title is accepted.
    if (p.id.empty() || !isPrice(p.price) || !isCurrency(p.currency)) {
      failInitialize("unavailable", "the catalogue's product '" + p.id + "' has no price or currency");
      return;
    }
    auto it = products.find(p.id);
    if (it == products.end()) continue;  // not one of the app's
    it->second = std::move(p);
  }
  // The map is built aside and moved in only after every entry has passed, so a failure leaves
  // products_ untouched. The flags are set before OnInitialized so that the listener can already
  // buy from there.
  products_ = std::move(products);
  initializing_ = false;
  initialized_ = true;
  Log::info("store stand-in: initialised with {} products", products_.size());
  if (listener_) listener_->OnInitialized();
  // Comes after OnInitialized, so the listener knows the store is ready before old purchases reach
  // it, and after initialized_ is set, without which Restore returns at once.
  Restore();
}

// The pointer refers into products_, which is replaced only by a successful initialisation, and
// that happens once.
const StoreProduct* StandInStore::product(std::string_view id) const {
  auto it = products_.find(id);
  return it == products_.end() ? nullptr : &it->second;
}

// ---- purchases ----------------------------------------------------------------------------------------------

void StandInStore::Purchase(const std::string& productId) {
  const StoreProduct* p = product(productId);
  if (!initialized_ || !p || !p->available) {
    if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::Unavailable);
    return;
  }
  // A sheet that only shows a notice also counts as open. The listener is not told about the
  // purchase that is not started.
  if (sheet_) {
    Log::warning("store stand-in: a purchase is open already; {} is not started", productId);
    return;
  }
  StoreSheet* sheet = config_.makeSheet ? config_.makeSheet() : nullptr;
  if (!sheet) {
    Log::error("store stand-in: the store's sheet cannot be shown");
    if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::Error);
    return;
  }
  sheet_ = sheet;
  const StoreSheetTexts words = texts();
  sheet->Offer(*p, words);
  sheet->onCancel = [this, productId] {
    // Closed before the listener is told, so that it may start another purchase from
    // OnPurchaseFailed without meeting the open sheet.
    closeSheet();
    if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::Cancelled);
  };
  sheet->onBuy = [this, productId] { buy(productId); };
}

void StandInStore::buy(const std::string& productId) {
  // Hides all the buttons, so the request cannot be sent twice or cancelled while the answer is
  // awaited.
  if (StoreSheet* s = sheet_.get()) s->Processing(texts());
  const Json body{{"productId", productId}, {"subject", subject()}};
  request("POST", kPurchasePath, body.dump(), [this, productId](int status, std::string reply) {
    purchaseAnswered(productId, status, reply);
  });
}

void StandInStore::purchaseAnswered(const std::string& productId, int status, const std::string& body) {
  // A failed status gives a null value and so an empty outcome, which matches no branch and ends
  // in the Error notice at the bottom, as does an unknown status word.
  const Json reply = status >= 200 && status < 300 ? Json::parse(body, nullptr, false) : Json();
  const std::string outcome = reply.is_object() ? textOf(reply, "status") : std::string();
  // Returns a function instead of reporting at once: notice runs it after the player presses OK,
  // while the cancelled branch calls it directly.
  auto fail = [this, productId](PurchaseFailure failure) {
    return [this, productId, failure] {
      if (listener_) listener_->OnPurchaseFailed(productId, failure);
    };
  };
  const StoreSheetTexts words = texts();
  if (outcome == "purchased") {
    auto purchase = reply.contains("transaction") ? readPurchase(reply["transaction"]) : std::nullopt;
    // A transaction for another product is not accepted as this purchase; it is logged and falls
    // through to the Error notice.
    if (purchase && purchase->productId == productId) {
      closeSheet();
      completed(*purchase);
      return;
    }
    Log::error("store stand-in: the provider's purchase of {} has no transaction", productId);
  } else if (outcome == "pending") {
    const Json* t = reply.contains("transaction") ? &reply["transaction"] : nullptr;
    const std::string id = t && t->is_object() ? textOf(*t, "id") : std::string();
    if (!id.empty()) pending_.insert(id);
    // No follow-up is passed, because a pending payment has not failed. If it completes, polling
    // finds it and the listener gets it through ProcessPurchase.
    notice(words.pending, nullptr);
    pollPending();
    return;
  } else if (outcome == "cancelled") {
    closeSheet();
    fail(PurchaseFailure::Cancelled)();
    return;
  } else if (outcome == "declined") {
    notice(words.declined, fail(PurchaseFailure::Declined));
    return;
  } else if (outcome == "unavailable") {
    notice(words.failed, fail(PurchaseFailure::Unavailable));
    return;
  }
  notice(words.failed, fail(PurchaseFailure::Error));
}

void StandInStore::notice(const std::string& message, std::function<void()> after) {
  StoreSheet* s = sheet_.get();
  // With no sheet left to press OK on, the follow-up runs right away so that the result still
  // reaches the listener.
  if (!s) {
    if (after) after();
    return;
  }
  s->Notice(message, texts());
  s->onOk = [this, after = std::move(after)] {
    closeSheet();
    if (after) after();
  };
}

void StandInStore::closeSheet() {
  if (StoreSheet* s = sheet_.get()) s->Close();
  // Resetting the handle lets Purchase open a new sheet immediately, whenever the old node is
  // actually destroyed.
  sheet_.reset();
}

void StandInStore::completed(const StorePurchase& purchase) {
  // Written before the app sees it: a kill from here on loses nothing.
  keep(purchase);
  deliver(purchase);
}

void StandInStore::deliver(const StorePurchase& purchase) {
  if (!listener_) return;
  // Any answer other than Complete leaves the transaction in the file, until the app calls
  // ConfirmPendingPurchase itself or Restore delivers it again. The same holds when there is no
  // listener.
  if (listener_->ProcessPurchase(purchase) == PurchaseAnswer::Complete) ConfirmPendingPurchase(purchase.transactionId);
}

void StandInStore::ConfirmPendingPurchase(const std::string& transactionId) {
  // Remembered before the request goes out, so a transaction list the provider made before taking
  // the confirmation does not deliver this purchase again.
  confirmed_.insert(transactionId);
  forget(transactionId);
  if (!available()) return;
  const Json body{{"subject", subject()}, {"transactionId", transactionId}};
  // A confirmation that does not arrive leaves the transaction with the provider: the next start
  // delivers it again, and the game server credits nothing twice.
  request("POST", kConfirmPath, body.dump(), [transactionId](int status, std::string) {
    if (status < 200 || status >= 300)
      Log::warning("store stand-in: the confirmation of {} was not taken ({})", transactionId, status);
  });
}

void StandInStore::Restore() {
  if (!initialized_) return;
  // unfinished() returns a copy, so deliver may confirm a purchase and rewrite the file during the
  // loop. The provider's list is fetched afterwards and skips what the file still holds.
  for (const StorePurchase& p : unfinished()) deliver(p);
  fetchOpenTransactions();
}

void StandInStore::fetchOpenTransactions() {
  if (!available()) return;
  request("GET", std::string(kTransactionsPath) + "?subject=" + subject(), {},
          [this](int status, std::string body) {
            if (status >= 200 && status < 300) openTransactions(body);
          });
}

void StandInStore::openTransactions(const std::string& body) {
  const Json reply = Json::parse(body, nullptr, false);
  const Json* list = reply.is_object() && reply.contains("transactions") ? &reply["transactions"] : nullptr;
  if (!list || !list->is_array()) {
    Log::error("store stand-in: the provider's open transactions are not a list");
    return;
  }
  // Ids in the file have been handed over already and await confirmation; without this set each
  // poll would deliver them again. If the file holds A and the provider lists A as complete, B as
  // pending and C as complete, A is skipped, B joins pending_, C is delivered, and B starts the
  // next poll.
  std::set<std::string> known;
  for (const StorePurchase& p : unfinished()) known.insert(p.transactionId);
  for (const Json& t : *list) {
    if (!t.is_object()) continue;
    const std::string id = textOf(t, "id");
    if (textOf(t, "state") == "pending") {
      if (!id.empty()) pending_.insert(id);
      continue;
    }
    // Anything listed in another state is no longer pending; once the last id is gone, polling
    // stops.
    pending_.erase(id);
    auto purchase = readPurchase(t);
    if (!purchase || known.contains(purchase->transactionId) || confirmed_.contains(purchase->transactionId)) continue;
    // Products the app knows but the catalogue lacks still pass, so an earlier purchase of one is
    // delivered. An unknown product is neither kept nor confirmed and stays with the provider.
    if (!product(purchase->productId)) {
      Log::warning("store stand-in: transaction {} is of a product this app does not sell", purchase->transactionId);
      continue;
    }
    completed(*purchase);
  }
  if (!pending_.empty()) pollPending();
}

void StandInStore::pollPending() {
  // Keeps a single wait running at a time. The cycle is wait, fetch, openTransactions, then back
  // here for as long as pending_ has ids.
  if (poll_.running() || pending_.empty()) return;
  const float seconds = config_.pendingPollSeconds;
  poll_ = startTask([](StandInStore* self, LifetimeToken alive, float wait) -> Task {
    co_await WaitSeconds{wait};
    // The store may be destroyed during the wait, so the token is tested before `self` is touched.
    if (alive.expired()) co_return;
    self->fetchOpenTransactions();
  }(this, lifetime_.token(), seconds));
}

// ---- the transactions file ----------------------------------------------------------------------------------

std::vector<StorePurchase> StandInStore::unfinished() const {
  std::vector<StorePurchase> out;
  // The default "[]" makes a missing entry an empty list without an error; only text that does not
  // parse to a list is logged.
  const Json list = Json::parse(transactions_.getString(kTransactionsKey, "[]"), nullptr, false);
  if (!list.is_array()) {
    Log::error("store stand-in: the unfinished transactions cannot be read");
    return out;
  }
  for (const Json& t : list)
    if (auto p = readPurchase(t)) out.push_back(std::move(*p));
  return out;
}

bool StandInStore::keep(const StorePurchase& purchase) {
  std::vector<StorePurchase> list = unfinished();
  // An id already in the file counts as kept, so each transaction is stored once however often it
  // arrives.
  for (const StorePurchase& p : list)
    if (p.transactionId == purchase.transactionId) return true;
  list.push_back(purchase);
  Json out = Json::array();
  for (const StorePurchase& p : list) out.push_back({{"id", p.transactionId}, {"productId", p.productId}, {"receipt", p.receipt}});
  transactions_.setString(kTransactionsKey, out.dump());
  if (!transactions_.save()) {
    Log::error("store stand-in: transaction {} could not be written; the provider still holds it", purchase.transactionId);
    return false;
  }
  return true;
}

bool StandInStore::forget(const std::string& transactionId) {
  std::vector<StorePurchase> list = unfinished();
  const auto before = list.size();
  std::erase_if(list, [&](const StorePurchase& p) { return p.transactionId == transactionId; });
  // An unknown id returns false without a write. True means that the entry was found and the
  // shortened list was saved.
  if (list.size() == before) return false;
  Json out = Json::array();
  for (const StorePurchase& p : list) out.push_back({{"id", p.transactionId}, {"productId", p.productId}, {"receipt", p.receipt}});
  transactions_.setString(kTransactionsKey, out.dump());
  return transactions_.save();
}

}  // namespace tess::sdk
