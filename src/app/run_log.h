#pragma once
// The log of one run of the client: lines go to standard error and to the rotating file in the state
// directory, from Info up; Debug lines too with --verbose or with the preference "verboseLog" set
// to 1. When the object goes, what the file's writer thread has queued is written out.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace tess::app {

class RunLog {
 public:
  static constexpr std::string_view kVerboseLogKey = "verboseLog";

  RunLog(bool verbose, const std::filesystem::path& directory);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Once the preferences are read: Debug lines too when they ask for it.
  void applyPreferences(const Preferences& preferences);

 private:
  std::shared_ptr<StderrLogSink> stderr_;
  std::shared_ptr<RotatingFileLogSink> file_;
};

}  // namespace tess::app
