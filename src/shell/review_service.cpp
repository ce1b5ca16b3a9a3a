#include "shell/review_service.h"

namespace tess::shell {

void ReviewService::RequestReview() { request_ = startTask(requestReview()); }

// No store review is asked for on this platform.
Task ReviewService::requestReview() { co_return; }

}  // namespace tess::shell
