/*
 * Checks saving and loading against real files in a throwaway directory, and that failures return
 * false or nullopt without harming existing files.
 */
#include "platform/image/image_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"

namespace tess::image {
namespace {

namespace fs = std::filesystem;

// A fresh directory that is removed with its contents when the test's scope ends, also when an
// ASSERT returns early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X's in place, so it needs this writable string.
    std::string pattern = (fs::temp_directory_path() / "tess-image-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

TEST(ImageFiles, AWrittenPictureReadsBackPixelForPixel) {
  TempDir dir;
  Bitmap b(3, 2);
  b.set(0, 0, {0x33, 0x66, 0x99, 255});
  // An alpha of 40 would expose premultiplied colours, as 10, 20, 30 would not come back
  // unchanged.
  b.set(2, 1, {10, 20, 30, 40});
  const std::string path = (dir / "small.png").string();
  ASSERT_TRUE(savePng(b, path));
  std::optional<Bitmap> back = loadImageFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), b.pixels());
}

TEST(ImageFiles, BadInputIsReportedAndLeavesNothingBehind) {
  ScopedLogCapture log;
  TempDir dir;
  Bitmap b(2, 2);
  EXPECT_FALSE(savePng(b, (dir / "missing-dir" / "x.png").string()));
  EXPECT_TRUE(log.contains("cannot write"));
  EXPECT_FALSE(savePng(Bitmap(0, 0), (dir / "empty.png").string()));
  EXPECT_FALSE(fs::exists(dir / "empty.png"));

  // An existing file survives a write that fails.
  std::string keep = (dir / "keep.png").string();
  ASSERT_TRUE(savePng(b, keep));
  auto before = fs::file_size(keep);
  // One zero side is enough to be refused, before the partial file is opened.
  EXPECT_FALSE(savePng(Bitmap(0, 3), keep));
  EXPECT_EQ(fs::file_size(keep), before);

  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(decodeImage(junk, ImageFormat::Png));
  EXPECT_FALSE(decodeImage(junk, ImageFormat::Jpeg));
  EXPECT_FALSE(decodeImage({}, ImageFormat::Png));
  EXPECT_FALSE(loadImageFile((dir / "nothing.png").string()));
}

}  // namespace
}  // namespace tess::image
