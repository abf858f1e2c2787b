// The purchase-store stand-in: a catalogue file shipped with the game gives the products'
// titles, descriptions and prices; a purchase opens a confirmation sheet drawn over the game
// (or, scripted, answers from a list); paid purchases and owned non-consumables are kept in an
// account file of the store's own, so that a purchase paid but never reported complete is
// delivered again at the next initialisation, and restore works.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/services/purchase_store.h"

namespace engine {

class Node;

struct SandboxStoreOptions {
  std::filesystem::path catalogueFile;
  std::filesystem::path accountFile;  // created on the first payment
  double initializeSeconds = 0.6;     // how long the store takes to answer the initialisation
  // Seconds between a payment and its delivery to the game; a test raises it to hold a paid
  // purchase undelivered.
  double deliverySeconds = 0.0;
  bool scripted = false;  // answer purchases from the script instead of showing the sheet
};

// The player's answer in the confirmation sheet, for scripted purchases.
enum class SandboxStoreAnswer { Buy, Cancel, Decline };

class SandboxPurchaseStore final : public PurchaseStore {
 public:
  explicit SandboxPurchaseStore(SandboxStoreOptions options);
  ~SandboxPurchaseStore() override;

  void Initialize(const std::vector<StoreProductDefinition>& products,
                  StoreListener* listener) override;
  std::vector<StoreProductListing> Products() const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  void RestoreTransactions(std::function<void(bool)> done) override;

  // --- scripting, for tests ---
  // Answers of the next scripted purchases, in order; Buy once the list is used up.
  void ScriptAnswers(std::deque<SandboxStoreAnswer> answers) { script_ = std::move(answers); }
  // The next initialisation fails for this reason.
  void FailNextInitialization(StoreInitFailure reason) { nextInitFailure_ = reason; }
  // The sheet's answers, as a player's taps give them (interactive mode).
  void AnswerSheet(SandboxStoreAnswer answer);
  bool SheetShowing() const;
  // Paid purchases not yet reported complete, by transaction id.
  std::map<std::string, std::string> OpenPurchases() const { return account_.open; }

 private:
  struct Account {
    std::map<std::string, std::string> open;  // transaction id -> product id
    std::vector<std::string> owned;           // non-consumables bought
  };
  const StoreProductListing* Find(const std::string& productId) const;
  bool IsConsumable(const std::string& productId) const;
  void FinishInitialize(std::vector<StoreProductDefinition> products);
  void Answer(const std::string& productId, SandboxStoreAnswer answer);
  void Pay(const std::string& productId);
  void Deliver(const std::string& transactionId, const std::string& productId,
               bool restored = false);
  void Later(double seconds, std::function<void()> action);
  void ShowSheet(const StoreProductListing& product);
  void HideSheet();
  void LoadAccount();
  bool SaveAccount() const;

  SandboxStoreOptions options_;
  StoreListener* listener_ = nullptr;
  std::vector<StoreProductDefinition> definitions_;
  std::vector<StoreProductListing> products_;
  bool initialized_ = false;
  std::optional<StoreInitFailure> nextInitFailure_;
  std::deque<SandboxStoreAnswer> script_;
  Account account_;
  std::string sheetProduct_;  // the product the sheet asks about; "" while it is closed
  Ref<Node> sheet_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
