/*
 * Holds one replaceable sink in a function-local static, built on first use, and hands each
 * message to it if one is set.
 */
#include "link/developer_messages.h"

#include "platform/core/thread_check.h"

namespace tess::link {
namespace {
DeveloperMessageSink& sink() {
  static DeveloperMessageSink s;
  return s;
}
}  // namespace

void SetDeveloperMessageSink(DeveloperMessageSink s) { sink() = std::move(s); }

void DeveloperMessage(std::string message) {
  TESS_ASSERT_MAIN_THREAD("the developer messages");
  if (sink()) sink()(std::move(message));
}

}  // namespace tess::link
