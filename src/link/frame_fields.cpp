/*
 * Converts flat field lists to JSON and tells whether a key comes twice. Fields::toJson passes
 * each value through FieldValue::toJson, which reads the one member that kind_ selects; the others
 * hold nothing for that value.
 */
#include "link/frame_fields.h"

namespace tess::link::ScClient {

Json FieldValue::toJson() const {
  switch (kind_) {
    case Kind::Null:
      return nullptr;
    case Kind::Boolean:
      return boolean_;
    case Kind::Integer:
      return integer_;
    case Kind::Unsigned:
      return unsigned_;
    case Kind::Real:
      return real_;
    case Kind::Text:
      return std::string(text_);
    case Kind::Texts:
      return Json(std::vector<std::string>(texts_.begin(), texts_.end()));
    case Kind::TextViews: {
      Json list = Json::array();
      for (const auto& text : views_) list.push_back(std::string(text));
      return list;
    }
  }
  return nullptr;
}

// Compares each field with those before it, without allocating: four fields take at most six
// comparisons.
bool Fields::repeatsAKey() const {
  for (const Field* a = begin(); a != end(); ++a) {
    for (const Field* b = begin(); b != a; ++b) {
      // Sizes and first characters settle most pairs before the texts are compared.
      if (a->first.size() == b->first.size() && (a->first.empty() || a->first[0] == b->first[0]) &&
          a->first == b->first) {
        return true;
      }
    }
  }
  return false;
}

Json Fields::toJson() const {
  Json object = Json::object();
  // Assignment by key lets a later duplicate overwrite the earlier value: a=1, b=2, a=3 ends with
  // a=3 and b=2.
  for (const auto& [key, value] : *this) object[std::string(key)] = value.toJson();
  return object;
}

}  // namespace tess::link::ScClient
