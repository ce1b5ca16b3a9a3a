#include "platform/render/pixel_blend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tess::render {
namespace {

// Our blended copy against SDL's copy of the same texture by its software renderer, for pixels of
// every kind (opaque, transparent, in between) under each kind of modulation: the same bytes.
TEST(PixelBlend, GivesExactlyThePixelsOfSdlsCopy) {
  constexpr int kW = 93, kH = 64;  // not a multiple of four: the last pixels of a row too
  std::mt19937 random(17);
  auto byte = [&] { return static_cast<Uint8>(random() & 0xff); };
  struct Case {
    std::string name;
    Modulation mod;
  };
  const std::vector<Case> cases = {
      {"no modulation", {}},
      {"alpha only", {255, 255, 255, 140}},
      {"colour only", {200, 30, 255, 255}},
      {"colour and alpha", {90, 160, 220, 77}},
      {"alpha zero", {255, 255, 255, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Uint8> texels(kW * kH * 4), under(kW * kH * 4);
    for (auto& b : texels) b = byte();
    for (auto& b : under) b = byte();
    for (int i = 0; i < kW * kH; ++i) {
      if (i % 5 == 0) texels[i * 4 + 3] = 255;
      if (i % 7 == 0) texels[i * 4 + 3] = 0;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(target);
    std::memcpy(target->pixels, under.data(), under.size());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sdl);
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(texture, nullptr, texels.data(), kW * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(texture, c.mod.a);
    SDL_RenderCopy(sdl, texture, nullptr, nullptr);
    SDL_RenderFlush(sdl);

    std::vector<Uint8> ours = under;
    blendPixels({texels.data(), kW * 4}, ours.data(), kW * 4, kW, kH, c.mod);
    int differing = 0;
    for (int i = 0; i < kW * kH; ++i)
      if (std::memcmp(ours.data() + i * 4, static_cast<Uint8*>(target->pixels) + i * 4, 4) != 0) ++differing;
    EXPECT_EQ(differing, 0);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
  }
}

TEST(PixelBlend, ABlockWithinLargerPicturesTouchesOnlyItsPixels) {
  // A 2 x 2 block from the middle of a 4 x 4 picture onto the middle of another.
  std::vector<std::uint8_t> from(4 * 4 * 4, 0), to(4 * 4 * 4, 7);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) std::memcpy(&from[(y * 4 + x) * 4], "\x10\x20\x30\xff", 4);
  blendPixels({from.data() + (1 * 4 + 1) * 4, 16}, to.data() + (1 * 4 + 1) * 4, 16, 2, 2, {});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(to[(y * 4 + x) * 4], inside ? 0x10 : 7) << x << "," << y;
    }
}

}  // namespace
}  // namespace tess::render
