#pragma once
// Helpers shared by the fuzz targets: the entry point every target defines, a log that formats and
// redacts every line as the client's does (without writing it anywhere), the split of one input into
// several, and a scratch folder for the targets that read files.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace tess::fuzz {

// Stops the run as a crash: the fuzzer keeps the input, the replay test fails on it.
#define TESS_FUZZ_CHECK(condition)                                                      \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// A sink that takes every line and keeps none, so that logging costs what it costs in the client
// (formatting, redaction) while the fuzzer's output stays readable.
class DiscardingLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override { bytes_ += record.message.size(); }

 private:
  std::size_t bytes_ = 0;
};

inline void installDiscardingLog() {
  static const bool installed = [] {
    Log::clearSinks();
    Log::addSink(std::make_shared<DiscardingLogSink>());
    Log::setMinLevel(LogLevel::Debug);
    return true;
  }();
  (void)installed;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The parts of `text` between occurrences of `separator` (the whole text when there is none).
inline std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.push_back(text);
  return parts;
}

// A folder of this process under the temporary directory, emptied for each input.
inline const std::filesystem::path& scratchFolder(std::string_view target) {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                              ("tess_fuzz_" + std::string(target) + "_" + std::to_string(::getpid()));
  static const bool cleaned = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)cleaned;
  return folder;
}

inline void resetFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
}

inline void writeFile(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace tess::fuzz
