#include "platform/core/redact.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tess {
namespace {

constexpr std::string_view kMask = "***";
// The social networks' access tokens, the guest's identity token and the friends-game password too.
constexpr std::array<std::string_view, 7> kSecretMembers = {"authToken",     "access_token", "token",          "jwt",
                                                            "identityToken", "password",     "friendsGamePass"};

bool isBase64Url(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t base64UrlRun(std::string_view t, std::size_t from) {
  std::size_t j = from;
  while (j < t.size() && isBase64Url(t[j])) ++j;
  return j - from;
}

// A JWT: three base64url segments joined by dots, the first a JSON header ("eyJ" is base64 of "{\"").
// Returns the end of the token, or npos.
std::size_t matchJwt(std::string_view t, std::size_t at) {
  if (at > 0 && isBase64Url(t[at - 1])) return std::string_view::npos;
  std::size_t j = at;
  const std::size_t header = base64UrlRun(t, j);
  if (header < 8) return std::string_view::npos;
  j += header;
  if (j >= t.size() || t[j] != '.') return std::string_view::npos;
  ++j;
  const std::size_t payload = base64UrlRun(t, j);
  if (payload < 2) return std::string_view::npos;
  j += payload;
  if (j >= t.size() || t[j] != '.') return std::string_view::npos;
  ++j;
  j += base64UrlRun(t, j);  // the signature may be empty (unsigned tokens)
  return j;
}

bool isValueEnd(char c) {
  switch (c) {
    case '&': case '#': case '"': case '\'': case ' ': case '\t': case '\r': case '\n':
    case '\\': case ',': case ';': case '}': case ']': case ')': case '<': case '>':
      return true;
    default:
      return false;
  }
}

// Reads JSON text that may itself sit inside a JSON string (level 1: every quote is written \" and
// every backslash \\). next() yields the character the inner JSON sees.
struct Reader {
  std::string_view t;
  int level;
  std::size_t pos;

  bool done() const { return pos >= t.size(); }
  // The inner character at pos without consuming it; '\0' at the end.
  char peek() const {
    if (done()) return '\0';
    if (level == 1 && t[pos] == '\\' && pos + 1 < t.size()) return t[pos + 1];
    return t[pos];
  }
  // Consumes and returns the inner character at pos; '\0' (consuming nothing) at the end.
  char next() {
    if (done()) return '\0';
    const char c = peek();
    pos += (level == 1 && t[pos] == '\\' && pos + 1 < t.size()) ? 2 : 1;
    return c;
  }
  void skipSpaces() {
    while (!done()) {
      const char c = peek();
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      next();
    }
  }
};

// At a quote that opens a secret member name, finds the span of its value's contents. Returns
// false when this is not such a member or the value is null, an object or an array.
bool matchSecretMember(std::string_view t, std::size_t quote, std::size_t& valueBegin, std::size_t& valueEnd) {
  if (quote + 1 >= t.size()) return false;
  switch (t[quote + 1]) {  // the first letters of the member names: most quotes stop here
    case 'a': case 't': case 'j': case 'p': case 'i': case 'f': break;
    default: return false;
  }
  const int level = (quote > 0 && t[quote - 1] == '\\') ? 1 : 0;
  const std::string_view rest = t.substr(quote + 1);
  for (std::string_view name : kSecretMembers) {
    if (rest.size() <= name.size() || rest.substr(0, name.size()) != name) continue;
    Reader r{t, level, quote + 1 + name.size()};
    if (r.next() != '"') continue;
    r.skipSpaces();
    if (r.next() != ':') continue;
    r.skipSpaces();
    const char first = r.peek();
    if (first == '"') {
      r.next();
      valueBegin = r.pos;
      while (!r.done()) {
        const std::size_t before = r.pos;
        const char c = r.next();
        if (c == '\\') {
          r.next();
        } else if (c == '"') {
          valueEnd = before;
          return true;
        }
      }
      valueEnd = t.size();  // cut off mid-string: mask to the end
      return true;
    }
    if (first == '\0' || first == 'n' || first == '{' || first == '[') return false;
    valueBegin = r.pos;
    while (!r.done()) {
      const char c = r.peek();
      if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
      r.next();
    }
    valueEnd = r.pos;
    return valueEnd > valueBegin;
  }
  return false;
}

// Characters that can begin something to mask: 'e' (a JWT), '=' (a query value), '"' (a member).
struct TriggerTable {
  std::array<bool, 256> hit{};
  constexpr TriggerTable() {
    hit[static_cast<unsigned char>('e')] = true;
    hit[static_cast<unsigned char>('=')] = true;
    hit[static_cast<unsigned char>('"')] = true;
  }
};
constexpr TriggerTable kTriggers;

std::size_t nextTrigger(std::string_view t, std::size_t from) {
  const char* data = t.data();
  const std::size_t n = t.size();
  for (std::size_t i = from; i < n; ++i) {
    if (kTriggers.hit[static_cast<unsigned char>(data[i])]) return i;
  }
  return std::string_view::npos;
}

bool endsWithTokenWord(std::string_view t, std::size_t equals) {
  constexpr std::string_view word = "token";
  if (equals < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (lower(t[equals - word.size() + k]) != word[k]) return false;
  }
  return true;
}

}  // namespace

std::string redact(std::string_view text) {
  std::string out;
  std::size_t copied = 0;  // text before this index is in `out` (or untouched when out is empty)
  bool changed = false;
  auto mask = [&](std::size_t begin, std::size_t end) {
    if (!changed) {
      out.reserve(text.size());
      changed = true;
    }
    out.append(text.substr(copied, begin - copied));
    out.append(kMask);
    copied = end;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    i = nextTrigger(text, i);
    if (i == std::string_view::npos) break;
    const char c = text[i];
    if (c == 'e') {
      if (i + 2 < text.size() && text[i + 1] == 'y' && text[i + 2] == 'J') {
        const std::size_t end = matchJwt(text, i);
        if (end != std::string_view::npos) {
          mask(i, end);
          i = end;
          continue;
        }
      }
      ++i;
    } else if (c == '=') {
      // Only a "token=" value is scanned: scanning after every "=" made a text full of them
      // quadratic. A masked value is skipped whole, so every byte is looked at a bounded number of times.
      if (endsWithTokenWord(text, i)) {
        std::size_t end = i + 1;
        while (end < text.size() && !isValueEnd(text[end])) ++end;
        if (end > i + 1) {
          mask(i + 1, end);
          i = end;
          continue;
        }
      }
      ++i;
    } else {
      std::size_t begin = 0;
      std::size_t end = 0;
      if (matchSecretMember(text, i, begin, end)) {
        if (end > begin) mask(begin, end);
        i = std::max(end, i + 1);
        continue;
      }
      ++i;
    }
  }
  if (!changed) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

}  // namespace tess
