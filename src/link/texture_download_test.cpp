// Pictures downloaded into bitmaps: PNG and JPEG with their declared sizes, and every way a picture
// is refused (not a picture, too many bytes, too large a side, a broken header, an HTTP error, a
// reply that never comes).
#include "link/texture_download.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/net/test_delivery.h"
#include "testing/devserver.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;

// Makes a one-colour picture of w x h pixels and returns it as PNG or JPEG bytes. The encoder
// writes straight into `out`, which has room for the raw pixels (4 bytes each) plus 64 KiB for
// headers: 40 x 24 gets 65536 + 3840 = 69376 bytes.
std::vector<std::uint8_t> encoded(int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  std::vector<std::uint8_t> out(64 * 1024 + static_cast<std::size_t>(w) * h * 4);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 after `rw` tells SDL_image not to close the stream, since its position is still needed
  // on the next line.
  const int status = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 80) : IMG_SavePNG_RW(s, rw, 0);
  // The position after saving is the length of the encoded file; it has to be read before the
  // stream is closed.
  const auto written = static_cast<std::size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  EXPECT_EQ(status, 0) << IMG_GetError();
  // Cuts off the unused rest of the buffer, so that the tests see the picture's own bytes and no
  // padding.
  out.resize(written);
  return out;
}

TEST(TextureDecodeTest, SizesFromHeadersAndRefusals) {
  const auto png = encoded(40, 24, false);
  // 33 and 17 are not multiples of 8, so a size rounded up to whole JPEG blocks (40 x 24) would
  // not match.
  const auto jpeg = encoded(33, 17, true);
  EXPECT_EQ(declaredImageSize(png), (ImageSize{40, 24}));
  EXPECT_EQ(declaredImageSize(jpeg), (ImageSize{33, 17}));

  std::string error;
  auto fromPng = decodeTexture(png, {}, error);
  ASSERT_TRUE(fromPng) << error;
  EXPECT_EQ(fromPng->width(), 40);
  auto fromJpeg = decodeTexture(jpeg, {}, error);
  ASSERT_TRUE(fromJpeg) << error;
  EXPECT_EQ(fromJpeg->height(), 17);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    TextureLimits limits;
    // Part of the expected message, not the whole of it.
    const char* why;
  };
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  // 30 bytes hold the signature (8), the chunk length and type (8) and all 13 bytes of IHDR data,
  // so the size can still be read, but the chunk's checksum is cut short and no pixels follow.
  std::vector<std::uint8_t> cutPng(png.begin(), png.begin() + 30);
  std::vector<std::uint8_t> liarPng = png;  // claims 4000 x 24
  // Bytes 16 to 19 of a PNG are its width, high byte first: 0x00000FA0 is 4000. The expected
  // message is about the side, so the size must be judged before the decoder runs.
  liarPng[18] = 0x0F;
  liarPng[19] = 0xA0;
  std::vector<std::uint8_t> endlessJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};  // segment longer than the bytes
  // A JPEG header declaring 16 x 16, then an SVG picture of that size: detection by content would
  // find the SVG and draw it.
  std::vector<std::uint8_t> jpegThenSvg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0, 16, 0, 16, 3,
                                           1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                          R"(<rect width="16" height="16" fill="red"/></svg>)";
  jpegThenSvg.insert(jpegThenSvg.end(), svg.begin(), svg.end());
  // Without a readable size the case below would be refused for its header and would not reach the
  // JPEG decoder.
  ASSERT_EQ(declaredImageSize(jpegThenSvg), (ImageSize{16, 16}));
  // A PNG header on JPEG data.
  std::vector<std::uint8_t> pngThenJpeg(png.begin(), png.begin() + 33);
  // The 33 bytes kept from the PNG are its signature (8) and the complete IHDR chunk (25), so 40 x
  // 24 is declared properly and the refusal must come from the decoder.
  pngThenJpeg.insert(pngThenJpeg.end(), jpeg.begin(), jpeg.end());
  const std::vector<Case> cases = {
      {"text", {'<', 'h', 't', 'm', 'l', '>'}, {}, "not a PNG or JPEG"},
      {"gif", gif, {}, "not a PNG or JPEG"},
      {"too many bytes", png, {.maxBytes = 16}, "larger than 16 bytes"},
      {"too large a side", png, {.maxSide = 32}, "40 x 24, more than 32"},
      {"header claims a huge side", liarPng, {}, "more than 2048"},
      {"cut after its header", cutPng, {}, "cannot be decoded"},
      {"broken JPEG segment", endlessJpeg, {}, "not a PNG or JPEG"},
      {"a JPEG header on SVG text", jpegThenSvg, {}, "cannot be decoded as JPEG"},
      {"a PNG header on JPEG data", pngThenJpeg, {}, "cannot be decoded as PNG"},
      {"empty", {}, {}, "not a PNG or JPEG"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by the one before cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(decodeTexture(c.bytes, c.limits, why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

class TextureDownloadTest : public ::testing::Test {
 protected:
  // One server serves the whole suite; SetUp resets it before each test, so tests do not depend on
  // their order.
  static void SetUpTestSuite() { server_ = new tess::testing::DevServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { server_->reset(); }

  // Starts a download and waits up to 30 seconds for its completion, which fills `out`. If none
  // comes, the test is marked as failed and an empty result is returned, so the caller's own
  // checks still run.
  TextureResult download(const std::string& path, TextureLimits limits = {}) {
    std::optional<TextureResult> out;
    DownloadTexture(http_, server_->httpsBase() + path, server_->caFile(), limits,
                    [&](TextureResult r) { out = std::move(r); });
    EXPECT_TRUE(delivery_.runNext(30s)) << "no completion";
    return out.value_or(TextureResult{});
  }

  static tess::testing::DevServer* server_;
  testing::TestDelivery delivery_;
  // Declared after `delivery_` because it is built from it; members are destroyed in reverse, so
  // the client goes first.
  HttpClient http_{delivery_.deliver()};
};

tess::testing::DevServer* TextureDownloadTest::server_ = nullptr;

TEST_F(TextureDownloadTest, TheServersAvatarArrivesAsABitmap) {
  TextureResult r = download("/avatars/7.png");
  // Stops the test here on failure, since the lines below dereference the texture.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texture->width(), 128);
  EXPECT_EQ(r.texture->height(), 128);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.texture->at(64, 64).a, 255) << "the badge is opaque in its middle";
  EXPECT_EQ(r.texture->at(0, 0).a, 0) << "and transparent in its corners";
}

TEST_F(TextureDownloadTest, FailuresSayWhy) {
  struct Case {
    const char* name;
    const char* path;
    std::optional<tess::testing::HttpBehaviour> behaviour;
    TextureLimits limits;
    // 0 where the download is refused or times out; a reply that arrives but is no picture keeps
    // its 200, so the status alone does not mean success.
    int status;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"missing picture", "/avatars/none.png", {}, {}, 404, "HTTP error 404"},
      {"JSON instead of a picture", "/api/tournament/calculation-points/", {}, {}, 200, "not a PNG or JPEG"},
      {"reply above the byte cap", "/avatars/8.png", {}, {.maxBytes = 200}, 0, "larger than 200 bytes"},
      {"stalled reply", "/avatars/9.png", tess::testing::HttpBehaviour{.stall = true}, {.totalTimeout = 300ms}, 0,
       "imed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each case resets the server itself.
    server_->reset();
    if (c.behaviour) server_->setHttpBehaviour(c.path, *c.behaviour);
    TextureResult r = download(c.path, c.limits);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, c.status);
    // The stalled case looks for "imed", which is found in both "timed out" and "Timed out".
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace tess::net
