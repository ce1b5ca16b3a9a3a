/*
 * Sets the process-wide minimum level and registers two sinks for as long as the object lives,
 * taking both out of the log before the file sink is released.
 */
#include "app/run_log.h"

namespace tess::app {

RunLog::RunLog(bool verbose, const std::filesystem::path& directory)
    : stderr_(std::make_shared<StderrLogSink>()), file_(std::make_shared<RotatingFileLogSink>(directory)) {
  Log::setMinLevel(verbose ? LogLevel::Debug : LogLevel::Info);
  Log::addSink(stderr_);
  Log::addSink(file_);
}

RunLog::~RunLog() {
  Log::removeSink(file_);
  Log::removeSink(stderr_);
  file_.reset();  // its writer writes out the queue before it ends
}

void RunLog::applyPreferences(const Preferences& preferences) {
  // Can only add Debug lines: a stored 0 or a missing key leaves the constructor's level, so it
  // never cancels the verbose flag.
  if (preferences.getInt(kVerboseLogKey, 0) == 1) Log::setMinLevel(LogLevel::Debug);
}

}  // namespace tess::app
