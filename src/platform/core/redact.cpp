#include "platform/core/redact.h"

namespace tess {

// Placeholder until the scanner lands; see redact.h for what must be masked.
std::string redact(std::string_view text) { return std::string(text); }

}  // namespace tess
