#pragma once
// The festive decorations of the lobby: the New Year hats over the avatars are shown while the
// server's list of current events (the festivals reply that follows every game configuration) names
// "New_Year", and hidden again by a later list that does not. Main thread only.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"

namespace tess::shell {

class FestivalsManager : public scene::Component {
 public:
  static constexpr const char* kNewYearTitle = "New_Year";

  // The live manager of "Main"; nullptr when none exists.
  static FestivalsManager* instance();

  std::vector<scene::Handle<scene::Image>> newYearHatImages;

  // Reads the festivals reply: a list of entries, each with an optional text "title". A reply that
  // is not a list is logged and changes nothing; entries that are no object, or have no text title,
  // are skipped.
  void Parse(const nlohmann::json& json);
  bool newYear() const { return newYear_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void showHats(bool shown);
  bool newYear_ = false;
};

}  // namespace tess::shell
