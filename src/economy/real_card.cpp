/*
 * Runs the delivery form for the card offers and the timed decoration of such an offer. The
 * country text is parsed into ordered name and code pairs, and the names become the drop-down
 * options in the same order, so option i and pair i are the same row. Submit validates before it
 * hands the fields to the send service; PasteData, Success and Fail are the entry points for what
 * comes back. The decoration schedules one delayed step at a time and gives its tweens one id, so
 * one kill ends them together. The form's instance and services and the set of enabled offers are
 * process-wide statics.
 */
#include "economy/real_card.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/component_props.h"
#include "shell/node_tweens.h"
#include "shell/template_props.h"

namespace tess::economy {
namespace {

// Function-local static, built on first use, so no code depends on the order in which globals are
// initialized. onCreated sets it, onDestroy clears it and instance() reads it.
scene::Handle<RealCardGiftSubmitForm>& formInstance() {
  static scene::Handle<RealCardGiftSubmitForm> h;
  return h;
}

// An unset or dead handle is passed over, so a template may leave out a panel or a warning without
// the callers having to check.
void activate(const scene::NodeHandle& node, bool active) {
  if (scene::Node* n = node.get()) n->setActive(active);
}

void paint(const scene::Handle<scene::Graphic>& g, render::Color c) {
  if (scene::Graphic* x = g.get()) x->setColor(c);
}

// The countries the cards are shipped to. The drop-down shows every option at once (it does not
// scroll), so the list stays short enough for the screen.
constexpr std::string_view kCountries =
    "Country,-\n"
    "Armenia,AM\n"
    "Belarus,BY\n"
    "France,FR\n"
    "Georgia,GE\n"
    "Germany,DE\n"
    "Kazakhstan,KZ\n"
    "Kyrgyzstan,KG\n"
    "Russia,RU\n"
    "Ukraine,UA\n"
    "United Kingdom,GB\n"
    "United States,US\n";

}  // namespace

// ---- the country list --------------------------------------------------------------------------

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  // Each field is one of three forms followed by an optional comma, as the pattern
  // (?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+) reads them: empty (at a separator), quoted
  // (a doubled quote inside stays doubled) or plain. Scanned by hand: the standard library's regular
  // expressions do not build warning-free here.
  const auto separator = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  // A field's closing comma is consumed with the field, so a comma met at the start of a round
  // stands for an empty field. A trailing comma adds nothing: "a," gives just "a".
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (separator(line[i])) {
      out.emplace_back();
      // A comma belongs to the empty field; a line break is stepped over.
      ++i;
      continue;
    }
    bool quoted = false;
    if (line[i] == '"') {
      // Greedy over plain characters and doubled quotes, then the closing quote; when none closes,
      // the first quote of the last pair does (as the pattern backtracks).
      std::size_t j = i + 1;
      // Position of the first quote of the latest doubled pair, kept for text with no closing
      // quote. For "a""b without a last quote the field is a, and scanning goes on at the pair's
      // second quote, which gives a plain field "b with its quote.
      std::size_t lastPair = std::string_view::npos;
      std::size_t close = std::string_view::npos;
      while (j < n) {
        if (line[j] != '"') {
          ++j;
        } else if (j + 1 < n && line[j + 1] == '"') {
          lastPair = j;
          j += 2;
        } else {
          close = j;
          break;
        }
      }
      if (close == std::string_view::npos) close = lastPair;
      // Needs at least one character between the quotes. An empty pair "" fails this test and is
      // read below as a plain field of two quote characters.
      if (close != std::string_view::npos && close > i + 1) {
        out.emplace_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
        quoted = true;
      }
    }
    // Also reached by a field that starts with a quote but never closes and holds no pair; the
    // quote then stays in the text.
    if (!quoted) {
      std::size_t j = i;
      while (j < n && !separator(line[j])) ++j;
      out.emplace_back(line.substr(i, j - i));
      i = j;
    }
    // Consumes the comma that ends this field. Left in place, it would be read as an empty field
    // in the next round, and "a,b" would give three fields.
    if (i < n && line[i] == ',') ++i;
  }
  return out;
}

// Cuts the text at line feeds before any quote is looked at, so a quoted field cannot span lines.
// A vector with a linear search is used rather than a map because the row order becomes the order
// of the drop-down options.
std::vector<std::pair<std::string, std::string>> CSVReader::SplitCsvGrid(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  // The bound includes text.size(), so text ending in a line feed gives one last empty line, which
  // has no fields and is dropped. After the final line start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> fields = SplitCsvLine(text.substr(start, end - start));
    // Extra fields are ignored. This also absorbs a carriage return: "France,FR" followed by one
    // splits into France, FR and an empty third field.
    if (fields.size() >= 2) {
      auto same = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == fields[0]; });
      if (same == out.end()) out.emplace_back(fields[0], fields[1]);
      else same->second = fields[1];
    }
    start = end + 1;
  }
  return out;
}

std::string_view realCardCountriesText() { return kCountries; }

// ---- the form ----------------------------------------------------------------------------------

RealCardGiftSubmitForm::Services& RealCardGiftSubmitForm::services() {
  // Shared by all forms and empty until someone assigns the functions, so each call site tests the
  // function first.
  static Services s;
  return s;
}

RealCardGiftSubmitForm* RealCardGiftSubmitForm::instance() { return formInstance().get(); }

// Reads the handles and lists set with the template, so these must be filled before creation runs;
// an input added later gets no character limit here.
void RealCardGiftSubmitForm::onCreated() {
  formInstance() = this;
  fillCountries();
  for (const auto& f : inputFields)
    if (shell::ValidateInputEmptiness* v = f.get())
      if (scene::InputField* input = v->inputField()) input->characterLimit = static_cast<int>(kMaxFieldLength);
  // The callbacks hold a handle instead of a raw this and look it up on each event, so an event
  // that arrives after the form is gone does nothing.
  scene::Handle<RealCardGiftSubmitForm> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, void (RealCardGiftSubmitForm::*fn)()) {
    if (scene::Button* b = button.get())
      subs_ += b->onClick.subscribe([self, fn] {
        if (RealCardGiftSubmitForm* f = self.get()) (f->*fn)();
      });
  };
  bind(submitButton, &RealCardGiftSubmitForm::Submit);
  bind(cancelButton, &RealCardGiftSubmitForm::Cancel);
  bind(resultOkButton, &RealCardGiftSubmitForm::closeResult);
  if (scene::Dropdown* d = countryDropdown.get())
    subs_ += d->onValueChanged.subscribe([self](int value) {
      // Returning to option 0 leaves the mark as it is; a real choice clears it at once, without
      // waiting for the next Submit.
      RealCardGiftSubmitForm* f = self.get();
      if (!f || value == 0) return;
      activate(f->dropdownWarning, false);
      paint(f->dropdownBorder, f->defaultBorderColor);
    });
}

void RealCardGiftSubmitForm::onDestroy() {
  // Clears the slot only if it still points to this form. If form B was created before form A is
  // destroyed, A must not wipe B's entry.
  if (formInstance().get() == this) formInstance() = nullptr;
}

void RealCardGiftSubmitForm::fillCountries() {
  // Filled before the drop-down is looked up, so countries() has its rows even when the template
  // has no drop-down.
  countriesWithCode = CSVReader::SplitCsvGrid(realCardCountriesText());
  scene::Dropdown* d = countryDropdown.get();
  if (!d) return;
  std::vector<std::string> options;
  options.reserve(countriesWithCode.size());
  for (const auto& [name, code] : countriesWithCode) options.push_back(name);
  d->setOptions(std::move(options));
  d->setValue(0, false);
}

void RealCardGiftSubmitForm::Toggle(bool active) {
  node().setActive(active);
  // Opening resets the panels, so a success or failure message left from an earlier use does not
  // cover the form. Closing leaves them alone.
  if (active) {
    activate(formPanel, true);
    activate(popupPanel, false);
    activate(successPanel, false);
    activate(failPanel, false);
  }
  // Calling an empty std::function throws, hence the test.
  if (services().load) services().load();
}

bool RealCardGiftSubmitForm::validateDropdown() {
  scene::Dropdown* d = countryDropdown.get();
  // Option 0 is the caption row and counts as no choice. A missing drop-down is invalid too, so a
  // form without one can never be sent.
  const bool valid = d && d->value() != 0;
  activate(dropdownWarning, !valid);
  paint(dropdownBorder, valid ? defaultBorderColor : warningBorderColor);
  return valid;
}

bool RealCardGiftSubmitForm::Validate() {
  bool valid = true;
  // Every check runs, so every problem is marked at once.
  for (const auto& f : inputFields) {
    // A dead handle fails the form rather than being skipped, since its value could not be sent.
    shell::ValidateInputEmptiness* v = f.get();
    if (!v || !v->Validate()) valid = false;
  }
  // Called on its own line rather than joined with &&, which would skip the call, and with it the
  // country's mark, once a text field has failed.
  if (!validateDropdown()) valid = false;
  return valid;
}

void RealCardGiftSubmitForm::Submit() {
  if (!Validate()) {
    Log::info("real card: the form is incomplete; nothing is sent");
    return;
  }
  std::vector<std::pair<std::string, std::string>> fields;
  // Validate has just passed, so the drop-down exists and its value is not 0.
  const scene::Dropdown* d = countryDropdown.get();
  const auto index = static_cast<std::size_t>(d ? d->value() : 0);
  // Sends the option's name, such as "Armenia", not the code "AM". PasteData matches saved details
  // by the same name.
  fields.emplace_back("country", index < d->options().size() ? d->options()[index] : std::string());
  // inputNames and inputFields are paired by index, and the shorter list sets the end. An entry
  // without a key or without a field is therefore left out.
  for (std::size_t i = 0; i < inputNames.size() && i < inputFields.size(); ++i) {
    shell::ValidateInputEmptiness* v = inputFields[i].get();
    scene::InputField* input = v ? v->inputField() : nullptr;
    fields.emplace_back(inputNames[i], input ? input->text() : std::string());
  }
  Log::info("real card: the delivery form is sent");
  if (services().send) services().send(fields);
}

// Empties the form, then clears the marks, then hides the node. The order matters, because the
// validation pass in the middle puts marks on the emptied fields.
void RealCardGiftSubmitForm::Cancel() {
  if (scene::Dropdown* d = countryDropdown.get()) d->setValue(0);
  for (const auto& f : inputFields)
    if (shell::ValidateInputEmptiness* v = f.get())
      if (scene::InputField* input = v->inputField()) input->setText("");
  // With the country back at option 0 validation cannot pass, so this call returns before the send
  // service is reached.
  Submit();
  // Must come after Submit, which has just marked the form as incomplete; otherwise the marks
  // would still be there at the next opening.
  for (const auto& b : borderImages) paint(b, defaultBorderColor);
  paint(dropdownBorder, defaultBorderColor);
  for (const auto& w : warningGameobjects) activate(w, false);
  activate(dropdownWarning, false);
  // Hides the node directly instead of through Toggle, so cancelling does not ask for the saved
  // details.
  node().setActive(false);
}

// Replaces the whole form and does not merge: a key absent from the data empties its input, and an
// absent, empty or unknown country selects option 0.
void RealCardGiftSubmitForm::PasteData(const std::map<std::string, std::string>& data) {
  int option = 0;
  if (auto c = data.find("country"); c != data.end() && !c->second.empty()) {
    // Starts at 1 so that the caption row can never match a saved country.
    for (std::size_t i = 1; i < countriesWithCode.size(); ++i)
      if (countriesWithCode[i].first == c->second) option = static_cast<int>(i);
    if (option == 0) Log::info("real card: the saved country is not in the list; none is chosen");
  }
  if (scene::Dropdown* d = countryDropdown.get()) d->setValue(option);
  for (std::size_t i = 0; i < inputNames.size() && i < inputFields.size(); ++i) {
    auto v = data.find(inputNames[i]);
    setInputText(inputNames[i], v != data.end() ? v->second : std::string());
  }
}

// Returns an empty string both for an unknown name and for an empty input, so a caller cannot tell
// the two apart.
std::string RealCardGiftSubmitForm::inputText(std::string_view name) const {
  for (std::size_t i = 0; i < inputNames.size() && i < inputFields.size(); ++i)
    if (inputNames[i] == name)
      if (shell::ValidateInputEmptiness* v = inputFields[i].get())
        if (scene::InputField* input = v->inputField()) return input->text();
  return {};
}

void RealCardGiftSubmitForm::setInputText(std::string_view name, const std::string& text) {
  for (std::size_t i = 0; i < inputNames.size() && i < inputFields.size(); ++i)
    if (inputNames[i] == name)
      if (shell::ValidateInputEmptiness* v = inputFields[i].get())
        if (scene::InputField* input = v->inputField()) input->setText(text);
}

void RealCardGiftSubmitForm::Success() {
  // The node is switched on here as well, so the answer shows even if the form was hidden in the
  // meantime.
  node().setActive(true);
  activate(formPanel, false);
  activate(popupPanel, true);
  activate(failPanel, false);
  activate(successPanel, true);
}

void RealCardGiftSubmitForm::Fail() {
  node().setActive(true);
  activate(formPanel, false);
  activate(popupPanel, true);
  // The other result is switched off explicitly, as a failure may follow a success with no
  // closeResult in between.
  activate(successPanel, false);
  activate(failPanel, true);
}

void RealCardGiftSubmitForm::closeResult() {
  // Read before the panels are switched off below; afterwards the failure could no longer be told
  // from a success.
  const bool failed = failPanel.get() && failPanel.get()->activeSelf();
  activate(popupPanel, false);
  activate(successPanel, false);
  activate(failPanel, false);
  // After a failure the form comes back with what was typed; after a success it closes.
  if (failed) activate(formPanel, true);
  else node().setActive(false);
}

std::string RealCardGiftSubmitForm::GetSelectedCountryCode() const {
  const scene::Dropdown* d = countryDropdown.get();
  if (!d) return {};
  // A negative value turns into a very large index and is caught by the range check on the next
  // line.
  const auto index = static_cast<std::size_t>(d->value());
  if (index >= d->options().size()) return {};
  // Looks the code up by the option's text, so "France" gives "FR". The caption row gives its own
  // code, "-".
  for (const auto& [name, code] : countriesWithCode)
    if (name == d->options()[index]) return code;
  return {};
}

// ---- the offer's decoration --------------------------------------------------------------------

std::set<std::string>& OfferWithRealCardAnimation::enabledOffers() {
  // Matched against node names in onCreated, so a name must be inserted before the offer is
  // created to start it from there.
  static std::set<std::string> names;
  return names;
}

// Called before each kill, since StartAnimation and StopAnimation can run before onCreated has. An
// id set with the template is kept; it should be unique, because a kill ends the tweens of
// everything that shares it.
void OfferWithRealCardAnimation::ensureId() {
  // Never empty: killing the empty id would end every tween that has none.
  if (animationId.empty()) animationId = "realcard:" + node().describeTaskHost();
}

void OfferWithRealCardAnimation::onCreated() {
  ensureId();
  if (enabledOffers().count(node().name())) {
    // Must precede StartAnimation, which returns at once while canAnimate is false.
    EnableAnimation();
    StartAnimation();
  }
}

void OfferWithRealCardAnimation::ToggleAnimation() {
  if (!canAnimate) return;
  if (IsActive) StopAnimation();
  else StartAnimation();
}

void OfferWithRealCardAnimation::StartAnimation() {
  if (!canAnimate) return;
  ensureId();
  // Ends the steps and slides of an earlier start, so a restart does not leave two chains
  // switching the layouts against each other.
  tween::kill(animationId);
  // Set before the first step is scheduled, because the step returns without scheduling anything
  // when it finds the flag off.
  IsActive = true;
  scene::Handle<OfferWithRealCardAnimation> self(this);
  // The steps chain themselves: the offer after 2 s, then each 4 s after the previous one.
  auto step = std::make_shared<std::function<void(bool, float)>>();
  *step = [self, weak = std::weak_ptr<std::function<void(bool, float)>>(step)](bool offer, float after) {
    OfferWithRealCardAnimation* o = self.get();
    if (!o || !o->IsActive) return;
    // The first call is (true, 2) and each completion calls (!offer, 4): offer at 2 s, default at
    // 6 s, offer at 10 s. Unscaled time keeps the loop going while the game's time scale is 0.
    tween::delay(o->lifetimeToken(), after)
        .setUnscaled()
        .setId(o->animationId)
        .onComplete([self, weak, offer] {
          // Checked again because seconds have passed since scheduling, in which the component may
          // have died or been stopped.
          OfferWithRealCardAnimation* a = self.get();
          auto next = weak.lock();
          if (!a || !a->IsActive || !next) return;
          a->showLayout(offer);
          (*next)(!offer, kStepSeconds);
        });
  };
  // The only lasting owner of the function, which refers to itself weakly to avoid a reference
  // cycle. Without this line the weak pointer would be expired at the first completion and the
  // loop would end there.
  stepChain_ = step;
  (*step)(true, kFirstStepSeconds);
}

void OfferWithRealCardAnimation::showLayout(bool offer) {
  activate(offerLayoutGameobject, offer);
  activate(defaultLayoutGameobject, !offer);
  if (offer) {
    // Moves the parts away from their rest position first; they rest at (0, 0) after an earlier
    // round, and a slide from there to (0, 0) would show nothing. The 0.5 s slide ends well before
    // the next step, 4 s later.
    SetOfferLayoutStartValues();
    for (const auto* n : {&offerRibbonRedRect, &offerRibbonYellowRect, &offerImageRect, &offerShippingRect})
      shell::moveAnchored(n->get(), {0, 0}, kLayoutSeconds).setUnscaled().setId(animationId);
  } else {
    SetDefaultLayoutStartValues();
    for (const auto* n : {&ribbonRedRect, &ribbonYellowRect, &panelImageRect, &buyButtonRect})
      shell::moveAnchored(n->get(), {0, 0}, kLayoutSeconds).setUnscaled().setId(animationId);
    shell::scaleTo(bonusRect.get(), {1, 1, 1}, kLayoutSeconds).setUnscaled().setId(animationId);
    shell::rotateZTo(bonusRect.get(), 0.f, kLayoutSeconds).setUnscaled().setId(animationId);
  }
}

// Reads the node itself, not a flag, so before the first step the answer is whatever state the
// node was given.
bool OfferWithRealCardAnimation::showsOffer() const {
  const scene::Node* n = offerLayoutGameobject.get();
  return n && n->activeSelf();
}

void OfferWithRealCardAnimation::StopAnimation() {
  ensureId();
  // Comes before SetDefault, so that no running slide moves a part again after it was put to rest.
  tween::kill(animationId);
  stepChain_.reset();
  IsActive = false;
  activate(offerLayoutGameobject, false);
  activate(defaultLayoutGameobject, true);
  SetDefault();
}

// Puts the default layout's parts at their end values at once. The offer layout's parts need no
// reset, as showLayout places them anew each time it shows them.
void OfferWithRealCardAnimation::SetDefault() {
  for (const auto* n : {&ribbonRedRect, &ribbonYellowRect, &panelImageRect, &buyButtonRect})
    if (scene::Node* x = n->get()) x->transform().setAnchoredPosition({0, 0});
  if (scene::Node* b = bonusRect.get()) {
    b->transform().setLocalScale({1, 1, 1});
    b->transform().setLocalEulerAngles({0, 0, 0.f});
  }
}

// Offsets are multiples of each part's own height, so they follow its size: a buy button 40 high
// starts at y = -140, a panel image 100 high at y = 300.
void OfferWithRealCardAnimation::SetDefaultLayoutStartValues() {
  auto place = [](const scene::NodeHandle& h, float heights) {
    if (scene::Node* n = h.get()) n->transform().setAnchoredPosition({0, heights * n->transform().size().y});
  };
  place(ribbonRedRect, 1.f);
  place(ribbonYellowRect, 1.f);
  place(panelImageRect, 3.f);
  place(buyButtonRect, -3.5f);
  if (scene::Node* b = bonusRect.get()) {
    // Flat in x and y and half a turn back, so showLayout's tweens make the bonus grow from
    // nothing while it turns upright.
    b->transform().setLocalScale({0, 0, 1});
    b->transform().setLocalEulerAngles({0, 0, -180.f});
  }
}

// Same scheme with shorter ways: a shipping part 60 high starts at y = -120. Nothing here is
// scaled or turned, so showLayout only slides these parts.
void OfferWithRealCardAnimation::SetOfferLayoutStartValues() {
  auto place = [](const scene::NodeHandle& h, float heights) {
    if (scene::Node* n = h.get()) n->transform().setAnchoredPosition({0, heights * n->transform().size().y});
  };
  place(offerRibbonRedRect, 1.f);
  place(offerRibbonYellowRect, 1.f);
  place(offerImageRect, 1.5f);
  place(offerShippingRect, -2.f);
}

// ---- template names ----------------------------------------------------------------------------

void registerRealCardComponents(scene::ComponentRegistry& r) {
  using shell::props::componentListProp;
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  using shell::props::nodeListProp;
  using F = RealCardGiftSubmitForm;
  // The strings are the names templates use; changing one breaks the templates that set it, while
  // a C++ member can be renamed freely. warningBorderColor has no entry here, so a template cannot
  // set it through this table.
  r.add<F>("RealCardGiftSubmitForm")
      .prop("inputNames",
            [](F& f, scene::PropertyInput& in) { return in.stringList(f.inputNames); })
      .prop("inputFields", componentListProp<F, shell::ValidateInputEmptiness>(&F::inputFields))
      .prop("countryDropdown", componentProp<F, scene::Dropdown>(&F::countryDropdown))
      .prop("dropdownWarning", nodeHandleProp<F>(&F::dropdownWarning))
      .prop("dropdownBorder", componentProp<F, scene::Graphic>(&F::dropdownBorder))
      .prop("warningGameobjects", nodeListProp(&F::warningGameobjects))
      .prop("borderImages", componentListProp<F, scene::Graphic>(&F::borderImages))
      .prop("defaultBorderColor", [](F& f, scene::PropertyInput& in) { return in.color(f.defaultBorderColor); })
      .prop("formPanel", nodeHandleProp<F>(&F::formPanel))
      .prop("popupPanel", nodeHandleProp<F>(&F::popupPanel))
      .prop("successPanel", nodeHandleProp<F>(&F::successPanel))
      .prop("failPanel", nodeHandleProp<F>(&F::failPanel))
      .prop("submitButton", componentProp<F, scene::Button>(&F::submitButton))
      .prop("cancelButton", componentProp<F, scene::Button>(&F::cancelButton))
      .prop("resultOkButton", componentProp<F, scene::Button>(&F::resultOkButton));
  using O = OfferWithRealCardAnimation;
  // canAnimate and IsActive are not properties, so a template alone cannot start the loop; that
  // takes EnableAnimation and a start.
  r.add<O>("OfferWithRealCardAnimation")
      .prop("defaultLayoutGameobject", nodeHandleProp<O>(&O::defaultLayoutGameobject))
      .prop("offerLayoutGameobject", nodeHandleProp<O>(&O::offerLayoutGameobject))
      .prop("ribbonRedRect", nodeHandleProp<O>(&O::ribbonRedRect))
      .prop("ribbonYellowRect", nodeHandleProp<O>(&O::ribbonYellowRect))
      .prop("panelImageRect", nodeHandleProp<O>(&O::panelImageRect))
      .prop("bonusRect", nodeHandleProp<O>(&O::bonusRect))
      .prop("buyButtonRect", nodeHandleProp<O>(&O::buyButtonRect))
      .prop("offerRibbonRedRect", nodeHandleProp<O>(&O::offerRibbonRedRect))
      .prop("offerRibbonYellowRect", nodeHandleProp<O>(&O::offerRibbonYellowRect))
      .prop("offerImageRect", nodeHandleProp<O>(&O::offerImageRect))
      .prop("offerShippingRect", nodeHandleProp<O>(&O::offerShippingRect))
      .prop("animationId", [](O& o, scene::PropertyInput& in) { return in.string(o.animationId); });
}

}  // namespace tess::economy
