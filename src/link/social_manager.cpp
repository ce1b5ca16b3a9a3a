#include "link/social_manager.h"

namespace tess::link {
namespace {
SocialManager* g_instance = nullptr;
}

bool SocialManager::IsFB = false;

SocialManager* SocialManager::instance() { return g_instance; }

void SocialManager::LogOut() {}

}  // namespace tess::link
