#pragma once
// The place of an in-app store review request. The client runs no review flow: RequestReview()
// starts its task, which ends at once, and nothing in the client calls it. The two exception types
// are the reports a review flow would send when the store refuses it.

#include <string>

#include "link/reporting.h"
#include "platform/core/task.h"
#include "shell/singleton.h"

namespace tess::shell {

class RequestReviewFlowException : public link::ReportableException {
 public:
  explicit RequestReviewFlowException(const std::string& message)
      : ReportableException("RequestReviewFlow failed with error : " + message) {}
  std::string_view typeName() const override { return "RequestReviewFlowException"; }
};

class LaunchReviewFlowException : public link::ReportableException {
 public:
  explicit LaunchReviewFlowException(const std::string& message)
      : ReportableException("LaunchReview failed with error : " + message) {}
  std::string_view typeName() const override { return "LaunchReviewFlowException"; }
};

class ReviewService : public Singleton<ReviewService> {
 public:
  void RequestReview();
  // Whether the last review task still runs (it never outlives its start).
  bool requestRunning() const { return request_.running(); }

 private:
  Task requestReview();
  TaskHandle request_;
};

}  // namespace tess::shell
