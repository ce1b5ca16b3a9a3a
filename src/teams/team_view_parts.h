#pragma once
// Small pieces the team views share: the views' parts and buttons (shell/view_parts.h), and one
// request's answer that a view's task waits for.

#include <memory>
#include <string>
#include <string_view>

#include "link/team_requests.h"
#include "platform/core/task.h"
#include "shell/view_parts.h"

namespace tess::teams::parts {

using namespace shell::parts;

// One request's answer: `done` once either callback ran; `status` 200 on success.
struct Answer {
  bool done = false;
  bool ok = false;
  std::string text;
  int status = 0;
};

inline link::TeamRequests::Success succeeded(std::shared_ptr<Answer> out) {
  return [out](std::string text) { *out = {true, true, std::move(text), 200}; };
}
inline link::TeamRequests::Failure failed(std::shared_ptr<Answer> out) {
  return [out](std::string text, int status) { *out = {true, false, std::move(text), status}; };
}
inline WaitUntil answered(const std::shared_ptr<Answer>& a) {
  return WaitUntil{[a] { return a->done; }};
}

}  // namespace tess::teams::parts
