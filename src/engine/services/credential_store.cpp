/*
 * Keeps secrets in a map in memory while no other store is installed, and holds the slot through
 * which the credential store is reached and replaced.
 */
#include "engine/services/credential_store.h"

#include <map>

#include "engine/services/service_slot.h"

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
    // A missing name gives nullopt, while a secret saved as an empty string comes back as a
    // present, empty value.
    return it == secrets_.end() ? std::nullopt : std::optional(it->second);
  }
  std::string Where() const override { return "memory, for this run only"; }

 private:
  std::map<std::string, std::string> secrets_;
};

ServiceSlot<CredentialStore>& Installed() {
  static ServiceSlot<CredentialStore> slot(StandIn<CredentialStore, MemoryCredentials>);
  return slot;
}

}  // namespace

CredentialStore& Credentials() {
  return Installed().Get();
}

void InstallCredentials(std::unique_ptr<CredentialStore> store) {
  Installed().Install(std::move(store));
}

}  // namespace engine
