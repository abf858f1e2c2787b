// Secrets in the desktop's keyring, through the Secret Service (libsecret).
#pragma once

#include <memory>

#include "engine/services/credential_store.h"

namespace engine {

// The keyring when the build has libsecret and a Secret Service answers on the session bus;
// otherwise owner-only files in the folder given. The log says which was chosen.
std::unique_ptr<CredentialStore> MakeDesktopCredentials(const std::string& fileFolder);

}  // namespace engine
