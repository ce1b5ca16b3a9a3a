#pragma once
// A test fixture whose tests share one test server, started once for the suite.
//
// When the server cannot start, every test of the suite fails with the reason. Throwing from
// SetUpTestSuite would instead mark the tests skipped, and a run would read as passed while the
// guarantees they check went untested.
//
//   class HttpTest : public tess::testing::SharedDevServerTest {
//     void setUpWithServer() override { ... server() is running and reset ... }
//   };

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "testing/devserver.h"

namespace tess::testing {

class SharedDevServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    startError_.clear();
    try {
      server_ = std::make_unique<DevServer>();
    } catch (const std::exception& e) {
      startError_ = e.what();
    }
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() final {
    ASSERT_TRUE(server_) << "the test server did not start: " << startError_;
    server_->reset();
    setUpWithServer();
  }
  // Runs before each test, once the shared server is running and reset.
  virtual void setUpWithServer() {}

  static DevServer& server() { return *server_; }

 private:
  static inline std::unique_ptr<DevServer> server_;
  static inline std::string startError_;
};

}  // namespace tess::testing
