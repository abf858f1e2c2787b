/*
 * Picks where a desktop keeps its secrets and adapts libsecret to the credential store interface.
 * The choice is made once, when the store is created: a probe of the Secret Service decides
 * between keyring and files. A keyring call that fails later is reported to the caller, not
 * retried in files. Builds without libsecret compile only the file branch.
 */
#include "platform/secrets/keyring_credentials.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "platform/secrets/file_credentials.h"

#ifdef ORVANTA_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace engine {

#ifdef ORVANTA_HAVE_LIBSECRET
namespace {

// Saving and looking up must share this schema: an item is found again by its "name" attribute.
// The null entry ends the attribute list.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.orvanta.Credential",
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

class KeyringCredentials final : public CredentialStore {
 public:
  bool Save(const std::string& name, const std::string& secret) override {
    GError* error = nullptr;
    // Storing under a name already present replaces its secret, because the attributes match. The
    // label is for display only, and the last null ends the attribute arguments.
    const gboolean ok =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, ("Orvanta " + name).c_str(),
                                   secret.c_str(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
      Log::Error(std::string("The keyring refused a secret: ") + error->message);
      g_error_free(error);
    }
    return ok;
  }
  std::optional<std::string> Load(const std::string& name) const override {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) g_error_free(error);
    // Null without an error means that no such secret exists; the caller gets nullopt for that and
    // for a failure alike.
    if (!secret) return std::nullopt;
    // Copied before libsecret's own buffer is released.
    std::string value = secret;
    secret_password_free(secret);
    return value;
  }
  std::string Where() const override { return "the desktop keyring"; }
};

// Only where a session bus is announced: without one, asking would try to start a bus.
bool KeyringAnswers() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return false;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

}  // namespace
#endif

std::unique_ptr<CredentialStore> MakeDesktopCredentials(const std::string& fileFolder) {
  std::unique_ptr<CredentialStore> store;
#ifdef ORVANTA_HAVE_LIBSECRET
  if (KeyringAnswers()) store = std::make_unique<KeyringCredentials>();
#endif
  if (!store) store = std::make_unique<FileCredentials>(fileFolder);
  Log::Info("Sign-in secrets are kept in " + store->Where());
  return store;
}

}  // namespace engine
