#pragma once
// The data of an event or a publication handed over as plain values, written straight into the
// frame's text without a JSON tree: texts, numbers, flags, null and lists of texts, as one flat
// object with its members in the order given. The text is byte for byte what the frame holds when
// the same object is handed over as JSON.
//
// The values refer to the caller's data (texts and lists are not copied): hand a Fields over in the
// call that sends it, as in
//   socket.Publish(channel, Fields{{"card", letter}, {"roomId", roomId}, {"state", 12}, {"event", 8}});
// Keys are expected to be distinct; a list with a repeated key is written as its JSON would be (the
// first place, the last value).

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "link/payload.h"

namespace tess::link::ScClient {

class FieldValue {
 public:
  enum class Kind { Null, Boolean, Integer, Unsigned, Real, Text, Texts, TextViews };

  FieldValue(std::nullptr_t) : integer_(0) {}
  FieldValue(bool value) : kind_(Kind::Boolean), boolean_(value) {}
  FieldValue(int value) : kind_(Kind::Integer), integer_(value) {}
  FieldValue(long value) : kind_(Kind::Integer), integer_(value) {}
  FieldValue(long long value) : kind_(Kind::Integer), integer_(value) {}
  FieldValue(unsigned value) : kind_(Kind::Unsigned), unsigned_(value) {}
  FieldValue(unsigned long value) : kind_(Kind::Unsigned), unsigned_(value) {}
  FieldValue(unsigned long long value) : kind_(Kind::Unsigned), unsigned_(value) {}
  FieldValue(double value) : kind_(Kind::Real), real_(value) {}
  FieldValue(const char* text) : kind_(Kind::Text), text_(text) {}
  FieldValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FieldValue(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FieldValue(std::span<const std::string> texts) : kind_(Kind::Texts), texts_(texts) {}
  FieldValue(std::span<const std::string_view> texts) : kind_(Kind::TextViews), views_(texts) {}

  Kind kind() const { return kind_; }
  bool boolean() const { return boolean_; }
  std::int64_t integer() const { return integer_; }
  std::uint64_t unsignedInteger() const { return unsigned_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }
  std::span<const std::string> texts() const { return texts_; }
  std::span<const std::string_view> textViews() const { return views_; }

  // The same value as JSON.
  Json toJson() const;

 private:
  Kind kind_ = Kind::Null;
  union {
    bool boolean_;
    std::int64_t integer_;
    std::uint64_t unsigned_;
    double real_;
  };
  std::string_view text_;
  std::span<const std::string> texts_;
  std::span<const std::string_view> views_;
};

class Fields {
 public:
  using Field = std::pair<std::string_view, FieldValue>;

  Fields(std::initializer_list<Field> fields) : fields_(fields) {}

  const Field* begin() const { return fields_.begin(); }
  const Field* end() const { return fields_.end(); }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.size() == 0; }
  // Whether a key comes twice.
  bool repeatsAKey() const;

  // The same object as JSON.
  Json toJson() const;

 private:
  std::initializer_list<Field> fields_;
};

}  // namespace tess::link::ScClient
