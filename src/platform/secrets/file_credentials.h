// Secrets in files only their owner may read: one file per name in a folder of mode 0700, each
// file 0600, replaced atomically. For desktops without a keyring.
#pragma once

#include <filesystem>

#include "engine/services/credential_store.h"

namespace engine {

class FileCredentials final : public CredentialStore {
 public:
  explicit FileCredentials(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Save(const std::string& name, const std::string& secret) override;
  std::optional<std::string> Load(const std::string& name) const override;
  std::string Where() const override { return "an owner-only file in " + folder_.string(); }

 private:
  // Names become file names: letters, digits, '.', '-' and '_' only.
  std::optional<std::filesystem::path> FileFor(const std::string& name) const;
  std::filesystem::path folder_;
};

}  // namespace engine
