/*
 * Shows what a tournament pays per place, in a fading hint and in two separate kinds of row list.
 * Each component looks up its child nodes by name in onCreated, and later calls write through
 * those handles. RewardItem is filled from a data container and works out for itself whether the
 * player's place lies in its range. Reward_Manager groups the raw reward values into two parallel
 * lists, builds one Reward_Item per group and lets that row read its content back by row index.
 */
#include "tournaments/tournament_rewards.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "tournaments/tournament_model.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

// ---- the reward hint ------------------------------------------------------------------------------------

void RewardAnimation::onCreated() {
  text_ = parts::part<scene::Text>(*this, "Reward");
  rewardGroup_ = parts::part<scene::CanvasGroup>(*this, "Reward");
  yourGroup_ = parts::part<scene::CanvasGroup>(*this, "Your");
  // Zero seconds sets the alphas at once: _your starts false, so the reward is at 1 and the label
  // at 0 before any step runs.
  apply(0.f);
}

void RewardAnimation::SetText(const std::string& text) { parts::write(text_, text); }

std::string RewardAnimation::text() const { return parts::read(text_); }

void RewardAnimation::StartAnimation() {
  // A second start must end the running loop first, or two loops would each flip _your and the
  // hint would turn at uneven times. _your is not reset, so a restart goes on from the side now
  // shown, with its first flip 3 s later.
  loop_.stop();
  loop_ = startTask(loop());
}

Task RewardAnimation::loop() {
  while (true) {
    co_await WaitSeconds(kStepSeconds);
    TriggerAnimation();
  }
}

void RewardAnimation::TriggerAnimation() {
  _your = !_your;
  apply(kFadeSeconds);
}

// "Your" shows the label, else the reward.
void RewardAnimation::apply(float seconds) {
  scene::CanvasGroup* your = yourGroup_.get();
  scene::CanvasGroup* reward = rewardGroup_.get();
  if (seconds <= 0.f) {
    if (your) your->setAlpha(_your ? 1.f : 0.f);
    if (reward) reward->setAlpha(_your ? 0.f : 1.f);
    return;
  }
  shell::fadeGroup(your, _your ? 1.f : 0.f, seconds);
  shell::fadeGroup(reward, _your ? 0.f : 1.f, seconds);
}

// ---- a row of the rewards list --------------------------------------------------------------------------

std::function<std::int32_t()>& RewardItem::playerPlace() {
  static std::function<std::int32_t()> source;
  return source;
}

void RewardItem::onCreated() {
  cupImage_ = parts::part<scene::Image>(*this, "Cup");
  place_ = parts::part<scene::Text>(*this, "Place");
  chipsContent_ = parts::node(*this, "Chips");
  chips_ = parts::part<scene::Text>(*this, "Chips/Amount");
  vipContent_ = parts::node(*this, "Vip");
  vip_ = parts::part<scene::Text>(*this, "Vip/Amount");
  marker_ = parts::node(*this, "Marker");
  tooltip_ = parts::node(*this, "Tooltip");
  parts::activate(marker_, false);
  parts::activate(tooltip_, false);
}

void RewardItem::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("rewards row: no row data");
    return;
  }
  // The first source there is decides, in the order row data, playerPlace(), model, even when it
  // gives 0. A 0 counts as no place and leaves marker and tooltip off; place 5 in a range 4 to 10
  // turns both on.
  std::int32_t place = 0;
  if (d->place) {
    place = *d->place;
  } else if (playerPlace()) {
    place = playerPlace()();
  } else if (const Tournament* model = Tournament::instance()) {
    place = model->UserPosition();
  }
  const bool mine = place > 0 && contains(d->range, place);
  parts::activate(marker_, mine);
  parts::activate(tooltip_, mine);
  cup_ = cupIndex(d->index, _cups.size());
  if (scene::Image* cup = cupImage_.get(); cup && cup_ < _cups.size()) cup->setSprite(_cups[cup_]);
  parts::write(place_, tournaments::placeText(d->range));
  const RewardParts split = splitReward(d->reward);
  parts::write(chips_, split.chips);
  // Set both ways, so a row filled again without a VIP part hides the one it showed before.
  parts::activate(vipContent_, split.vip.has_value());
  if (split.vip) parts::write(vip_, *split.vip);
}

void RewardItem::EnablePositionAndToolTip() {
  parts::activate(marker_, true);
  parts::activate(tooltip_, true);
}

std::string RewardItem::placeText() const { return parts::read(place_); }
std::string RewardItem::chipsText() const { return parts::read(chips_); }
std::string RewardItem::vipText() const { return parts::read(vip_); }
bool RewardItem::vipShown() const {
  const scene::Node* n = vipContent_.get();
  return n && n->activeSelf();
}
bool RewardItem::markerShown() const {
  const scene::Node* n = marker_.get();
  return n && n->activeSelf();
}

// ---- the older rewards list -----------------------------------------------------------------------------

namespace {
scene::Handle<Reward_Manager> g_rewardManager;
}  // namespace

Reward_Manager* Reward_Manager::instance() { return g_rewardManager.get(); }

void Reward_Manager::onCreated() {
  g_rewardManager = scene::Handle<Reward_Manager>(this);
  content_ = parts::node(*this, "Viewport/Content");
}

void Reward_Manager::onDestroy() {
  // The instance created last holds the handle. If an older one is destroyed after that, the
  // comparison fails and the newer one stays reachable through instance().
  if (g_rewardManager.get() == this) g_rewardManager.reset();
}

void Reward_Manager::InitScroller(const nlohmann::json& values) {
  rewards.clear();
  rewardIndices.clear();
  rewardCombined.clear();
  // Null means no rewards and passes silently, while any other non-list is logged; both leave the
  // lists empty.
  if (values.is_array()) {
    // A text as it is, any other value as its JSON text.
    for (const auto& v : values) rewards.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  } else if (!values.is_null()) {
    Log::error("rewards list: the rewards are not a list");
  }
  // Both lists grow together, so one index serves both and rowCount() can bound either. They are
  // filled before the node checks, so Get_Reward and Get_Position answer even when no rows can be
  // built.
  for (const RewardRange& r : rewardRanges(rewards)) {
    rewardIndices.push_back(compactPlaceText(r.range));
    rewardCombined.push_back(r.reward);
  }
  scene::Node* content = content_.get();
  scene::World* w = node().world();
  if (!content || !w) return;
  for (const auto& child : content->children()) child->destroy();
  float y = 0;
  for (int row = 0; row < rowCount(); ++row) {
    scene::Node* n = scene::instantiate(*w, kRowTemplate, content);
    auto* item = n ? n->getComponent<Reward_Item>() : nullptr;
    if (!item) {
      Log::error("rewards list: the template {} gave no row", kRowTemplate);
      return;
    }
    // Rows stack downward from 0: three rows 40 high sit at 0, -40 and -80, y ends at -120 and the
    // content becomes 120 high.
    n->transform().setAnchoredPosition({0.f, y});
    y -= n->transform().rect().h;
    item->Reload(*this, row);
  }
  content->transform().setSizeDelta({content->transform().sizeDelta().x, -y});
}

std::string Reward_Manager::Get_Reward(int row) const {
  return row >= 0 && row < rowCount() ? rewardCombined[static_cast<std::size_t>(row)] : std::string();
}

std::string Reward_Manager::Get_Position(int row) const {
  return row >= 0 && row < rowCount() ? rewardIndices[static_cast<std::size_t>(row)] : std::string();
}

render::Color Reward_Manager::Get_Place_Color(int row) const {
  if (colors.empty()) return render::Color::white();
  // Rows 0 to 2 have their own entry and any other row, a negative one too, uses entry 3, cut to
  // the last one there is: row 7 with two colours gives entry 1. The empty check must come first,
  // since size() - 1 would wrap.
  const std::size_t i = std::min<std::size_t>(row >= 0 && row <= 2 ? static_cast<std::size_t>(row) : 3, colors.size() - 1);
  return colors[i];
}

render::SpriteHandle Reward_Manager::Get_Place_Image(int row) const {
  if (places_sprites.empty()) return {};
  const std::size_t i =
      std::min<std::size_t>(row >= 0 && row <= 2 ? static_cast<std::size_t>(row) : 3, places_sprites.size() - 1);
  return places_sprites[i];
}

void Reward_Item::onCreated() {
  reward_ = parts::part<scene::Text>(*this, "Reward");
  place_ = parts::part<scene::Text>(*this, "Place");
  image_ = parts::part<scene::Image>(*this, "Medal");
}

// Copies the row's values and keeps no link to the list, so later changes of its texts or colours
// show only after another Reload.
void Reward_Item::Reload(const Reward_Manager& list, int row) {
  parts::write(reward_, list.Get_Reward(row));
  parts::write(place_, list.Get_Position(row));
  if (scene::Text* t = place_.get()) t->setColor(list.Get_Place_Color(row));
  if (scene::Image* i = image_.get()) i->setSprite(list.Get_Place_Image(row));
}

std::string Reward_Item::rewardText() const { return parts::read(reward_); }
std::string Reward_Item::placeText() const { return parts::read(place_); }

}  // namespace tess::tournaments
