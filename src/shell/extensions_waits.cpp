// Waits built on the frame loop's cooperative tasks.

#include <stdexcept>

#include "platform/core/engine.h"
#include "shell/extensions.h"

namespace tess::QuillonExtensions {
namespace {

// The handles are taken by value so that they live in the coroutine's own frame across the waits.
// They are awaited in turn, and an empty list ends at once.
Task waitEach(std::vector<TaskHandle> handles) {
  for (const TaskHandle& h : handles) co_await h;
}

Task waitEachThen(std::vector<TaskHandle> handles, std::function<void()> onComplete) {
  for (const TaskHandle& h : handles) co_await h;
  if (onComplete) onComplete();
}

}  // namespace

// The callback is held by value for the same reason, and an empty one is skipped.
Task WaitForSeconds(float seconds, std::function<void()> onComplete) {
  co_await tess::WaitSeconds{seconds};
  if (onComplete) onComplete();
}

TaskHandle WaitForSeconds(TaskHost& host, float seconds, std::function<void()> onComplete) {
  return host.startTask(WaitForSeconds(seconds, std::move(onComplete)));
}

Task WaitForFrames(int count, std::function<void()> onComplete) {
  co_await tess::WaitFrames{count};
  if (onComplete) onComplete();
}

TaskHandle WaitForFrames(TaskHost& host, int count, std::function<void()> onComplete) {
  return host.startTask(WaitForFrames(count, std::move(onComplete)));
}

// Not a coroutine itself: the tasks are handed to the host during this call, before the returned
// task is awaited. That task does nothing but wait for them.
Task WaitAll(TaskHost& host, std::vector<Task> tasks) {
  return waitEach(host.startTasks(std::move(tasks)));
}

// The inner startTasks runs first and yields the handles that the waiting task then goes through;
// onComplete follows the last of them.
TaskHandle WaitAll(TaskHost& host, std::function<void()> onComplete, std::vector<Task> tasks) {
  return host.startTask(waitEachThen(host.startTasks(std::move(tasks)), std::move(onComplete)));
}

// Sharing ownership keeps the pair alive for as long as the wait runs. A null pair ends it at
// once.
Task WaitForConditionOrTimeout(std::shared_ptr<const ConditionTimeoutPair> pair) {
  if (!pair) co_return;
  double elapsedSeconds = 0;
  // Both tests are made again after every frame. With a timeout of 100 ms and frames of 0.04 s the
  // sums are 40, 80 and 120, so the wait ends after the third frame.
  while (pair->condition && elapsedSeconds * 1000.0 < pair->timeoutInMilliseconds) {
    co_await tess::NextFrame{};
    elapsedSeconds += Engine::current().time().deltaTime;
  }
}

TaskHandle WaitForConditionOrTimeout(TaskHost& host, std::shared_ptr<const ConditionTimeoutPair> pair) {
  return host.startTask(WaitForConditionOrTimeout(std::move(pair)));
}

Task CancellableCoroutine(TaskHost& host, Task routine, CancellationToken token) {
  if (!routine.valid()) throw std::invalid_argument("Value cannot be null. (Parameter 'routine')");
  if (token.IsNone()) throw std::invalid_argument("Invalid argument: CancellationToken.None (Parameter 'token')");
  // Tested before the start, so a token that is already cancelled keeps the routine from taking
  // even its first step.
  if (token.IsCancellationRequested()) co_return;
  TaskHandle child = host.startTask(std::move(routine));
  // Stopped the moment cancellation is requested, so the routine never takes another step.
  Subscription stopOnCancel = token.Register([child] { child.stop(); });
  co_await child;
}

TaskHandle StartCoroutine(TaskHost& host, Task routine, CancellationToken token) {
  return host.startTask(CancellableCoroutine(host, std::move(routine), std::move(token)));
}

}  // namespace tess::QuillonExtensions
