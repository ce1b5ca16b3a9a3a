// The picture cache: file names from the address's hash (two addresses with the same last segment
// never share a file), a cached picture read without a request, an undecodable file fetched again,
// and the addresses and replies that give no picture and write no file.
#include "link/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/net/test_delivery.h"
#include "testing/shared_devserver.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;

class PictureCacheTest : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override {
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Gets `url`; runs the download's completion when one was sent.
  image::BitmapPtr get(const std::string& url, bool downloads) {
    image::BitmapPtr got;
    bool done = false;
    cache_.Get(url, [&](image::BitmapPtr p) {
      got = std::move(p);
      done = true;
    });
    if (downloads) {
      EXPECT_TRUE(delivery_.runNext(20s)) << "no download";
    }
    EXPECT_TRUE(done);
    return got;
  }
  std::size_t files() const {
    if (!std::filesystem::exists(folder_)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  // One folder per process: the tests run side by side and count the files in it.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tessarine-picture-cache-test-" + std::to_string(::getpid()));
  tess::net::testing::TestDelivery delivery_;
  HttpClient http_{delivery_.deliver()};
  PictureCache cache_{folder_, http_, TextureLimits{}, [] { return server().caFile(); }};
};

TEST(PictureCacheNames, AreTheHexHashOfTheWholeAddress) {
  EXPECT_EQ(PictureCache::FileNameFor(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855.png");
  const auto a = PictureCache::FileNameFor("https://pictures.test/spring/cup.png");
  const auto b = PictureCache::FileNameFor("https://pictures.test/triple/cup.png");
  EXPECT_NE(a, b) << "the same last segment";
  EXPECT_EQ(a.size(), 64u + 4u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), 64u);
  EXPECT_EQ(PictureCache::FileNameFor("https://x.test/../../etc/passwd").find('/'), std::string::npos);
}

TEST_F(PictureCacheTest, ADownloadedPictureIsKeptAndReadAgainWithoutARequest) {
  const std::string url = server().httpsBase() + "/avatars/7.png";
  auto first = get(url, true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 128);
  EXPECT_TRUE(std::filesystem::exists(cache_.PathFor(url)));
  EXPECT_EQ(files(), 1u) << "no temporary file stays";
  const auto sent = server().requests().size();
  auto second = get(url, false);
  ASSERT_TRUE(second);
  EXPECT_EQ(server().requests().size(), sent) << "read from the file";
  EXPECT_TRUE(server().requests().back().headers.value("jwt", "").empty()) << "no token goes with a picture";

  // A file that no longer decodes is fetched again and replaced.
  std::ofstream(cache_.PathFor(url), std::ios::binary | std::ios::trunc) << "not a picture";
  ASSERT_TRUE(get(url, true));
  EXPECT_EQ(server().requests().size(), sent + 1);
  EXPECT_GT(std::filesystem::file_size(cache_.PathFor(url)), 100u);
}

TEST_F(PictureCacheTest, NoPictureAndNoFileForOtherAddressesAndFailedDownloads) {
  for (const std::string& url : {std::string(), std::string("file:///etc/hostname"), std::string("ftp://x.test/a.png")}) {
    EXPECT_FALSE(get(url, false)) << url;
  }
  EXPECT_FALSE(get(server().httpsBase() + "/avatars/none.png", true)) << "404";
  EXPECT_FALSE(get(server().httpsBase() + "/api/tournament/v2/list/", true)) << "not a picture";
  EXPECT_EQ(files(), 0u);
}

}  // namespace
}  // namespace tess::net
