// The main-thread check: which thread counts as the main one, adopting a thread, and the abort with
// the name of the object when another thread touches a main-thread-only object.

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/engine.h"
#include "platform/core/thread_check.h"

namespace tess {
namespace {

template <class F>
void onOtherThread(F f) {
  std::thread worker(f);
  worker.join();
}

TEST(MainThreadTest, TheThreadThatMakesTheEngineIsTheMainOne) {
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  EXPECT_TRUE(MainThread::isCurrent());
  EXPECT_EQ(MainThread::id(), std::this_thread::get_id());
  bool otherIsMain = true;
  onOtherThread([&] { otherIsMain = MainThread::isCurrent(); });
  EXPECT_FALSE(otherIsMain);
}

TEST(MainThreadTest, AnAdoptedThreadIsTheMainOneUntilItLetsGo) {
  MainThread::bindIfUnbound();
  const std::thread::id original = MainThread::id();
  bool adoptedIsMain = false;
  bool originalIsMainMeanwhile = true;
  onOtherThread([&] {
    MainThread::Adopt adopt;
    adoptedIsMain = MainThread::isCurrent();
    originalIsMainMeanwhile = MainThread::id() == original;
  });
  EXPECT_TRUE(adoptedIsMain);
  EXPECT_FALSE(originalIsMainMeanwhile);
  EXPECT_EQ(MainThread::id(), original);
  EXPECT_TRUE(MainThread::isCurrent());
}

TEST(MainThreadDeathTest, AnotherThreadTouchingAMainThreadObjectAbortsNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MainThread::bindIfUnbound();
  EXPECT_DEATH(onOtherThread([] { requireMainThread("the widget 'Score'", __FILE__, __LINE__); }),
               "thread check: the widget 'Score' is main-thread only, but thread .* touched it \\(main thread .*\\)");
}

// The macro the objects use checks in the thread-check build (the sanitizer build) and costs
// nothing elsewhere.
TEST(MainThreadDeathTest, TheObjectsCheckIsOnExactlyInTheThreadCheckBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MainThread::bindIfUnbound();
  auto touch = [] { onOtherThread([] { TESS_ASSERT_MAIN_THREAD("the engine"); }); };
  if constexpr (kThreadChecks) {
    EXPECT_DEATH(touch(), "the engine is main-thread only");
  } else {
    touch();
    SUCCEED();
  }
}

}  // namespace
}  // namespace tess
