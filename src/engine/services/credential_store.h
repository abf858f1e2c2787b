// The desktop's secure storage for secrets such as sign-in tokens: never the preferences.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

class CredentialStore {
 public:
  CredentialStore() = default;
  virtual ~CredentialStore() = default;
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Replaces the secret under the name; false when it could not be kept.
  virtual bool Save(const std::string& name, const std::string& secret) = 0;
  virtual std::optional<std::string> Load(const std::string& name) const = 0;
  // Where secrets go, for the log: "the desktop keyring", "an owner-only file", ...
  virtual std::string Where() const = 0;
};

// The installed store; one that keeps secrets in memory for the run until another is installed.
CredentialStore& Credentials();
void InstallCredentials(std::unique_ptr<CredentialStore> store);

}  // namespace engine
