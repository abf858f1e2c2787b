#include "platform/sandbox/purchase_store_sandbox.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/durable_file.h"
#include "engine/ui/animator.h"
#include "platform/sandbox/overlay_kit.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The id is the key in account_.open, so two purchases must not share one; 24 random hex digits
// keep them apart.
std::string NewTransactionId() {
  std::random_device entropy;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = "sandbox-";
  for (int i = 0; i < 24; ++i) id += "0123456789abcdef"[digit(entropy)];
  return id;
}

// A missing key or a value of another type reads as an empty text instead of throwing, so one odd
// entry does not stop the loading.
std::string Text(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

SandboxPurchaseStore::SandboxPurchaseStore(SandboxStoreOptions options)
    : options_(std::move(options)) {
  LoadAccount();
}

SandboxPurchaseStore::~SandboxPurchaseStore() {
  *alive_ = false;
  // The sheet's buttons hold a pointer to this store, so the sheet has to go with it.
  if (sheet_) sheet_->Destroy();
}

// Runs the action through the engine's sequences after the delay, or from the main thread's queue
// when the delay is 0 or no engine exists; without an engine a delay of 0.6 is therefore not
// waited for. The guard shares alive_ with the store, so an action that comes due after the
// destructor is dropped.
void SandboxPurchaseStore::Later(double seconds, std::function<void()> action) {
  auto guarded = [alive = alive_, action = std::move(action)] {
    if (*alive) action();
  };
  Engine* engine = Engine::TryCurrent();
  if (engine && seconds > 0) {
    static int counter = 0;
    auto owner = std::make_shared<LifeToken>();
    // The call owns its token; the alive flag decides whether the store still wants it.
    engine->Sequences().CallLater(owner, owner.get(), "store" + std::to_string(++counter), seconds,
                                  [owner, guarded] { guarded(); });
  } else {
    MainThread().Post(std::move(guarded));
  }
}

void SandboxPurchaseStore::Initialize(const std::vector<StoreProductDefinition>& products,
                                      StoreListener* listener) {
  // Kept as a bare pointer: the listener has to stay alive as long as the store may report to it.
  listener_ = listener;
  Later(options_.initializeSeconds, [this, products] { FinishInitialize(products); });
}

void SandboxPurchaseStore::FinishInitialize(std::vector<StoreProductDefinition> products) {
  if (!listener_) return;
  // A failure set by a test serves one attempt and is cleared before the listener hears of it, so
  // a later attempt proceeds normally.
  if (nextInitFailure_) {
    const StoreInitFailure reason = *nextInitFailure_;
    nextInitFailure_.reset();
    listener_->OnStoreInitializeFailed(reason);
    return;
  }
  const std::optional<std::string> text = ReadWholeFile(options_.catalogueFile);
  // With exceptions turned off, broken JSON yields a discarded value, which fails the is_object
  // test below just as the null value of an unreadable file does.
  const Json catalogue = text ? Json::parse(*text, nullptr, false) : Json();
  if (!catalogue.is_object() || !catalogue.contains("products") ||
      !catalogue["products"].is_array()) {
    Log::Error("Sandbox store: the catalogue " + options_.catalogueFile.string() +
               " cannot be read");
    listener_->OnStoreInitializeFailed(StoreInitFailure::CatalogueUnreadable);
    return;
  }
  std::vector<StoreProductListing> listed;
  // Listings follow the order of the game's definitions, and the first catalogue entry with the id
  // wins. A definition without an entry is left out: with three definitions and two entries found,
  // two are listed and the initialisation still succeeds.
  for (const StoreProductDefinition& definition : products)
    for (const Json& entry : catalogue["products"])
      if (entry.is_object() && Text(entry, "id") == definition.id) {
        // Only an explicit false makes a product unavailable; a missing key counts as available.
        listed.push_back({definition.id, Text(entry, "title"), Text(entry, "description"),
                          Text(entry, "price"),
                          !entry.contains("available") || entry["available"] != false});
        break;
      }
  if (listed.empty()) {
    listener_->OnStoreInitializeFailed(StoreInitFailure::NoProductsAvailable);
    return;
  }
  // Set before the listener is told, so that it can already read Products or start a purchase from
  // within OnStoreInitialized.
  definitions_ = std::move(products);
  products_ = std::move(listed);
  initialized_ = true;
  listener_->OnStoreInitialized(products_);
  // Purchases paid in an earlier run and never reported complete come again, once each.
  const auto open = account_.open;
  // This walks a copy because a delivery answered with Complete erases its entry from
  // account_.open.
  for (const auto& [transaction, product] : open) Deliver(transaction, product);
}

std::vector<StoreProductListing> SandboxPurchaseStore::Products() const {
  return initialized_ ? products_ : std::vector<StoreProductListing>{};
}

const StoreProductListing* SandboxPurchaseStore::Find(const std::string& productId) const {
  for (const auto& product : products_)
    if (product.identifier == productId) return &product;
  return nullptr;
}

bool SandboxPurchaseStore::IsConsumable(const std::string& productId) const {
  for (const auto& definition : definitions_)
    if (definition.id == productId) return definition.consumable;
  // A product without a definition counts as consumable, so Pay does not record it as owned.
  return true;
}

void SandboxPurchaseStore::InitiatePurchase(const std::string& productId) {
  const StoreProductListing* product = initialized_ ? Find(productId) : nullptr;
  if (!product || !product->availableToPurchase || !sheetProduct_.empty()) {
    // The order of the tests picks the reason: before initialisation it is StoreUnavailable
    // whatever the product, and while another purchase awaits its answer it is PurchasePending
    // even for an unknown id.
    const PurchaseFailure reason = !initialized_            ? PurchaseFailure::StoreUnavailable
                                   : !sheetProduct_.empty() ? PurchaseFailure::PurchasePending
                                                            : PurchaseFailure::ProductUnavailable;
    StoreProductListing listing;
    if (product)
      listing = *product;
    else
      listing.identifier = productId;
    Later(0, [this, listing, reason] {
      if (listener_) listener_->OnPurchaseFailed(listing, reason);
    });
    return;
  }
  if (!IsConsumable(productId) &&
      std::count(account_.owned.begin(), account_.owned.end(), productId)) {
    // Bought before: the store hands the purchase back without charging again.
    Later(0, [this, productId] { Deliver(NewTransactionId(), productId); });
    return;
  }
  // Marks a purchase as under way in scripted mode too, where no sheet opens; AnswerSheet relies
  // on it to know which product is meant.
  sheetProduct_ = productId;
  if (options_.scripted) {
    SandboxStoreAnswer answer = SandboxStoreAnswer::Buy;
    if (!script_.empty()) {
      answer = script_.front();
      script_.pop_front();
    }
    Later(0, [this, answer] { AnswerSheet(answer); });
  } else {
    ShowSheet(*product);
  }
}

bool SandboxPurchaseStore::SheetShowing() const {
  return !sheetProduct_.empty();
}

void SandboxPurchaseStore::AnswerSheet(SandboxStoreAnswer answer) {
  if (sheetProduct_.empty()) return;
  // Cleared before the answer is handled, so a listener told of a failure can start another
  // purchase at once, and a second answer to the same sheet finds nothing to do.
  const std::string productId = std::exchange(sheetProduct_, std::string());
  HideSheet();
  Answer(productId, answer);
}

void SandboxPurchaseStore::Answer(const std::string& productId, SandboxStoreAnswer answer) {
  const StoreProductListing* product = Find(productId);
  if (!product) return;
  if (answer != SandboxStoreAnswer::Buy) {
    const PurchaseFailure reason = answer == SandboxStoreAnswer::Cancel
                                       ? PurchaseFailure::Cancelled
                                       : PurchaseFailure::PaymentDeclined;
    if (listener_) listener_->OnPurchaseFailed(*product, reason);
    return;
  }
  Pay(productId);
}

// Saves the payment before scheduling its delivery: if the game ends in between, the open entry
// brings the purchase back at the next successful initialisation. Ownership of a non-consumable
// goes into the same save.
void SandboxPurchaseStore::Pay(const std::string& productId) {
  const std::string transaction = NewTransactionId();
  account_.open[transaction] = productId;
  if (!IsConsumable(productId)) account_.owned.push_back(productId);
  if (!SaveAccount()) {
    // Nothing was charged when the payment cannot be recorded.
    account_.open.erase(transaction);
    // The id was appended just above, so the last element is the one to take back.
    if (!IsConsumable(productId)) account_.owned.pop_back();
    Log::Error("Sandbox store: the account file " + options_.accountFile.string() +
               " cannot be written");
    if (const StoreProductListing* product = Find(productId); product && listener_)
      listener_->OnPurchaseFailed(*product, PurchaseFailure::StoreUnavailable);
    return;
  }
  Later(options_.deliverySeconds,
        [this, transaction, productId] { Deliver(transaction, productId); });
}

void SandboxPurchaseStore::Deliver(const std::string& transactionId, const std::string& productId,
                                   bool restored) {
  if (!listener_) return;
  const PurchaseProcessing answer =
      listener_->ProcessPurchase({productId, transactionId, restored});
  if (answer == PurchaseProcessing::Complete) ConfirmPendingPurchase(transactionId);
}

void SandboxPurchaseStore::ConfirmPendingPurchase(const std::string& transactionId) {
  // Restored purchases, and owned ones handed back, carry new ids that were not entered as open,
  // so confirming them stops here without a write, as does confirming twice.
  if (account_.open.erase(transactionId) == 0) return;
  if (!SaveAccount())
    Log::Error("Sandbox store: the account file " + options_.accountFile.string() +
               " cannot be written");
}

void SandboxPurchaseStore::RestoreTransactions(std::function<void(bool)> done) {
  if (!initialized_) {
    if (done) Later(0, [done] { done(false); });
    return;
  }
  Later(0, [this, done] {
    if (done) done(true);
    const auto owned = account_.owned;
    for (const std::string& product : owned) Deliver(NewTransactionId(), product, true);
  });
}

// A file that cannot be read leaves a new, empty account, and so does a damaged one, which is also
// logged. Entries without a transaction id are skipped and the rest kept.
void SandboxPurchaseStore::LoadAccount() {
  const std::optional<std::string> text = ReadWholeFile(options_.accountFile);
  if (!text) return;
  const Json account = Json::parse(*text, nullptr, false);
  if (!account.is_object()) {
    Log::Error("Sandbox store: the account file " + options_.accountFile.string() + " is damaged");
    return;
  }
  if (account.contains("open") && account["open"].is_array())
    for (const Json& entry : account["open"])
      if (entry.is_object() && !Text(entry, "transaction").empty())
        account_.open[Text(entry, "transaction")] = Text(entry, "product");
  if (account.contains("owned") && account["owned"].is_array())
    for (const Json& entry : account["owned"])
      if (entry.is_string()) account_.owned.push_back(entry.get<std::string>());
}

// Writes the whole account each time, in the shape LoadAccount reads back; the keys in the two
// methods have to change together.
bool SandboxPurchaseStore::SaveAccount() const {
  Json account = {{"open", Json::array()}, {"owned", account_.owned}};
  for (const auto& [transaction, product] : account_.open)
    account["open"].push_back({{"transaction", transaction}, {"product", product}});
  return WriteFileDurably(options_.accountFile, account.dump(2) + "\n");
}

// --- the confirmation sheet -------------------------------------------------------------------

void SandboxPurchaseStore::ShowSheet(const StoreProductListing& product) {
  if (!Engine::TryCurrent()) return;
  using namespace overlay;
  HideSheet();
  Node& root = MakeOverlayRoot("StoreSheet");
  Plate(root, "Scrim", {0, 0}, root.Layout().size, Scrim).SetSpan(Span::Screen);
  const Vec2 sheetSize{540, 430};
  Node& sheet =
      Plate(root, "Sheet", {0, 480 - sheetSize.y * 0.5f + 24}, sheetSize + Vec2{0, 48}, Sheet, 30);
  sheet.Layout().Reanchor({0.5f, 1}, root.Layout().size);  // on the stage's bottom edge
  const float top = -sheet.Layout().size.y * 0.5f;
  Plate(sheet, "Handle", {0, top + 14}, {56, 6}, Color::Rgb(200, 202, 210), 3);
  Text(sheet, "Store", "Sandbox Store", {0, top + 44}, {400, 26}, 19, SheetInk, true);
  Text(sheet, "Note", "Test purchase \xC2\xB7 no money is charged", {0, top + 70}, {440, 20}, 14,
       SheetMuted);
  Plate(sheet, "Rule", {0, top + 94}, {490, 1.5f}, Color::Rgb(222, 224, 230));

  const std::string icon =
      product.identifier.find("ad") != std::string::npos ? "Store/NoAds" : "Store/Chips";
  Node& tile = Plate(sheet, "IconTile", {-186, top + 160}, {96, 96}, Color::Rgb(30, 84, 60), 22);
  PictureAt(tile, "Icon", icon, {0, 0}, {78, 78});
  auto& title =
      Text(sheet, "Title", product.localizedTitle, {60, top + 138}, {340, 30}, 24, SheetInk, true);
  title.SetAlign(TextAlign::Left);
  auto& description = Text(sheet, "Description", product.localizedDescription, {60, top + 178},
                           {340, 44}, 15, SheetMuted);
  description.SetAlign(TextAlign::Left);

  Plate(sheet, "PriceRow", {0, top + 246}, {490, 52}, Color::Rgb(234, 235, 240), 14);
  auto& caption =
      Text(sheet, "PriceCaption", "Price", {-110, top + 246}, {240, 24}, 17, SheetMuted);
  caption.SetAlign(TextAlign::Left);
  auto& price = Text(sheet, "Price", product.localizedPriceString, {110, top + 246}, {240, 28}, 22,
                     SheetInk, true);
  price.SetAlign(TextAlign::Right);

  TapButton(sheet, "Buy", "Buy for " + product.localizedPriceString, {0, top + 322}, {460, 62},
            Accent, Color::Rgb(255, 255, 255), [this] { AnswerSheet(SandboxStoreAnswer::Buy); });
  TapButton(sheet, "Cancel", "Cancel", {0, top + 392}, {220, 44}, Sheet, Accent,
            [this] { AnswerSheet(SandboxStoreAnswer::Cancel); });

  auto& animator = sheet.AddComponent<Animator>();
  const Vec2 at = sheet.Layout().position;
  animator.AddState(
      TweenState("SlideUp", 0.28f, {PositionTween(at + Vec2{0, sheetSize.y}, at, Ease::OutQuad)}));
  animator.SetDefaultState("SlideUp");
  root.SetActive(true);
  sheet_ = &root;
}

void SandboxPurchaseStore::HideSheet() {
  if (sheet_) sheet_->Destroy();
  sheet_.Reset();
}

}  // namespace engine
