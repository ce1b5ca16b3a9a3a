#pragma once
// Main-thread checks. The node tree (nodes, components, views), the account, the settings, tasks and
// tweens belong to the main thread; a value another thread needs is published to it (atomic or
// under a lock). In builds with TESSARINE_THREAD_CHECKS (the sanitizer build) each of those objects
// checks the calling thread where it is reached or changed:
//
//   TESS_ASSERT_MAIN_THREAD("the account");
//   TESS_ASSERT_MAIN_THREAD(fmt::format("node '{}'", name_));   // built only when the check fails
//
// and a call from another thread logs which object was touched from which thread, then aborts.
// In other builds the macro is empty.
//
// The main thread is the thread that makes the first Engine or drains the main dispatcher, or,
// before either happens, the first thread that is checked. A test that builds main-thread objects
// on a thread of its own adopts that thread for the time it does so (MainThread::Adopt).

#include <string_view>
#include <thread>

namespace tess {

class MainThread {
 public:
  // True on the main thread; binds the calling thread when none is bound yet.
  static bool isCurrent();
  // Binds the calling thread when none is bound yet (the engine and the main dispatcher call it).
  static void bindIfUnbound();
  // The bound thread (a default id when none is).
  static std::thread::id id();

  // Makes the calling thread the main thread until destroyed; then the earlier one is again.
  class Adopt {
   public:
    Adopt();
    ~Adopt();
    Adopt(const Adopt&) = delete;
    Adopt& operator=(const Adopt&) = delete;

   private:
    std::thread::id previous_;
  };
};

// Logs that `object` was touched off the main thread (at file:line) and aborts.
[[noreturn]] void mainThreadViolation(std::string_view object, const char* file, int line);

// The check itself, in every build (the macro below is what the objects use).
inline void requireMainThread(std::string_view object, const char* file, int line) {
  if (!MainThread::isCurrent()) mainThreadViolation(object, file, line);
}

}  // namespace tess

namespace tess {
#if defined(TESSARINE_THREAD_CHECKS) && TESSARINE_THREAD_CHECKS
inline constexpr bool kThreadChecks = true;
#else
inline constexpr bool kThreadChecks = false;
#endif
}  // namespace tess

#if defined(TESSARINE_THREAD_CHECKS) && TESSARINE_THREAD_CHECKS
#define TESS_ASSERT_MAIN_THREAD(object)                                                             \
  do {                                                                                              \
    if (!::tess::MainThread::isCurrent()) ::tess::mainThreadViolation((object), __FILE__, __LINE__); \
  } while (false)
#else
#define TESS_ASSERT_MAIN_THREAD(object) \
  do {                                  \
  } while (false)
#endif
