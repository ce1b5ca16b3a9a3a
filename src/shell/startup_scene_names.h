#pragma once
// The scenes of the start-up chain, by name and build index, and the templates they are made from.

#include <string_view>

namespace tess::startup {

inline constexpr std::string_view kSplashScene = "Splash";
inline constexpr std::string_view kLanguageScene = "Language";
inline constexpr std::string_view kLoaderScene = "MainMenuLoading";
inline constexpr std::string_view kMainScene = "Main";

inline constexpr int kSplashIndex = 0;
inline constexpr int kLanguageIndex = 1;
inline constexpr int kLoaderIndex = 2;
inline constexpr int kMainIndex = 3;

inline constexpr std::string_view kSplashTemplate = "scenes/splash";
inline constexpr std::string_view kLanguageTemplate = "scenes/language";
inline constexpr std::string_view kLoaderTemplate = "scenes/loader";
inline constexpr std::string_view kMainTemplate = "scenes/main";

}  // namespace tess::startup
