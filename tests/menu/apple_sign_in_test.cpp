// Signing in with Apple: the identity and e-mail in the preferences, the token in the secure
// storage (never the preferences), a made-up name when Apple gives none, and failures logged.
#include "engine/services/apple_sign_in.h"

#include <regex>

#include "engine/core/main_thread.h"
#include "engine/services/credential_store.h"
#include "menu/menu_fixture.h"
#include "platform/sandbox/apple_sign_in_sandbox.h"

namespace menu_test {
namespace {

using engine::SandboxAppleSignIn;
using VelModel::VelPlayerPreferences;

// The in-memory store, noting every text written to it.
class RecordingStore final : public engine::KeyValueStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return inner.GetInt(key, fallback);
  }
  bool SetInt(std::string_view key, std::int32_t value) override {
    return inner.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner.GetString(key, fallback);
  }
  bool SetString(std::string_view key, std::string_view value) override {
    writes.emplace_back(value);
    return inner.SetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
  bool DeleteKey(std::string_view key) override { return inner.DeleteKey(key); }
  bool DeleteAll() override { return inner.DeleteAll(); }
  std::vector<std::string> writes;

 private:
  engine::MemoryStore inner;
};

class AppleSignInTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto service = std::make_unique<SandboxAppleSignIn>();
    apple = service.get();
    engine::InstallAppleSignIn(std::move(service));
    engine::InstallCredentials(nullptr);
    auto store = std::make_unique<RecordingStore>();
    writes = &store->writes;
    engine::InstallStore(std::move(store));
  }
  void TearDown() override {
    engine::MainThread().Drain();
    engine::InstallAppleSignIn(nullptr);
    engine::InstallCredentials(nullptr);
    MenuTest::TearDown();
  }
  // Whether any text written to the preference store holds this.
  bool StoreHolds(const std::string& text) const {
    for (const std::string& written : *writes)
      if (written.find(text) != std::string::npos) return true;
    return false;
  }
  SandboxAppleSignIn* apple = nullptr;
  std::vector<std::string>* writes = nullptr;
  engine::LogCapture log;
};

TEST_F(AppleSignInTest, TheIdentityGoesToThePreferencesAndTheTokenToTheSecureStorage) {
  OpenMenu();
  apple->ScriptSignIn(0);  // Robin
  TapNamed("ButtonApple");
  runner.Advance(1.5);
  EXPECT_EQ(VelPlayerPreferences::Apple::UserID(), "001234.sandbox.robin");
  EXPECT_EQ(VelPlayerPreferences::Apple::Email(), "robin@example.org");
  EXPECT_EQ(VelPlayerPreferences::Name(), "Robin");
  EXPECT_EQ(TextOf(MenuController()->Name), "Robin");
  EXPECT_FALSE(VelPlayerPreferences::DisplayLogin());
  EXPECT_FALSE(VelPlayerPreferences::IsGuest());
  EXPECT_FALSE(Shown("LoginPanel"));
  EXPECT_EQ(engine::Credentials().Load(Menu::AppleTokenName), "sandbox-token-robin");
  EXPECT_FALSE(StoreHolds("sandbox-token"));
  // The Apple identity is the player's identity at the service while no social user is in.
  EXPECT_EQ(VelController::VelLeaderboards::Shared().GetUserIdentifier(), "001234.sandbox.robin");
}

TEST_F(AppleSignInTest, WithoutANameAPlayerNameIsMadeUpAndFailuresAreLogged) {
  OpenMenu();
  apple->ScriptSignIn(1);
  TapNamed("ButtonApple");
  runner.Advance(0.5);
  EXPECT_TRUE(std::regex_match(VelPlayerPreferences::Name(), std::regex("Player[1-9][0-9]{3}")))
      << VelPlayerPreferences::Name();

  apple->ScriptSignIn(SandboxAppleSignIn::kFail);
  MenuController()->SignInWithApple();
  runner.Advance(0.5);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Apple Sign In Error: The sign-in failed (sandbox)"));
  // The player is told, and trying again asks Apple once more.
  EXPECT_TRUE(Shown("SignInFailedPanel"));
  apple->ScriptSignIn(0);
  TapNamed("SignInFailedPanel/Panel/ButtonYes");
  runner.Advance(0.5);
  EXPECT_FALSE(Shown("SignInFailedPanel"));
  EXPECT_EQ(VelPlayerPreferences::Apple::UserID(), "001234.sandbox.robin");
}

}  // namespace
}  // namespace menu_test
