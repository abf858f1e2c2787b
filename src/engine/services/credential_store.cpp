#include "engine/services/credential_store.h"

#include <map>

namespace engine {

namespace {

class MemoryCredentials final : public CredentialStore {
 public:
  bool Save(const std::string& name, const std::string& secret) override {
    secrets_[name] = secret;
    return true;
  }
  std::optional<std::string> Load(const std::string& name) const override {
    const auto it = secrets_.find(name);
    return it == secrets_.end() ? std::nullopt : std::optional(it->second);
  }
  std::string Where() const override { return "memory, for this run only"; }

 private:
  std::map<std::string, std::string> secrets_;
};

std::unique_ptr<CredentialStore>& Installed() {
  static std::unique_ptr<CredentialStore> store = std::make_unique<MemoryCredentials>();
  return store;
}

}  // namespace

CredentialStore& Credentials() {
  return *Installed();
}

void InstallCredentials(std::unique_ptr<CredentialStore> store) {
  Installed() = store ? std::move(store) : std::make_unique<MemoryCredentials>();
}

}  // namespace engine
