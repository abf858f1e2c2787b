/*
 * Puts a RetryingStore in front of whichever store is installed and forwards the free functions to
 * it. StoreBatch ties one batch to a scope, ending it in Commit or in the destructor.
 */
#include "engine/services/key_value_store.h"

#include "engine/services/memory_store.h"
#include "engine/services/retrying_store.h"
#include "engine/services/service_slot.h"

namespace engine {

namespace {
// Whatever the platform's store, writes go through the retrying store in front of it.
std::unique_ptr<RetryingStore> InMemory() {
  return std::make_unique<RetryingStore>(std::make_unique<MemoryStore>());
}

ServiceSlot<RetryingStore>& Installed() {
  static ServiceSlot<RetryingStore> slot(InMemory);
  return slot;
}
}  // namespace

KeyValueStore& Store() {
  return Installed().Get();
}

void InstallStore(std::unique_ptr<KeyValueStore> store) {
  Installed().Install(store ? std::make_unique<RetryingStore>(std::move(store)) : nullptr);
}

bool StoreWritesStored() {
  return Installed().Get().AllStored();
}

bool RetryStoreWrites() {
  return Installed().Get().Retry();
}

void WhenStoreWritesStored(std::function<void()> done) {
  Installed().Get().WhenStored(std::move(done));
}

void KeepStoreCopy() {
  // The store is looked up again when the callback runs, since that may be later.
  Installed().Get().WhenStored([] { Installed().Get().KeepCopy(); });
}

// Commit ends the batch on the store captured here, so install no other store while a batch is
// open.
StoreBatch::StoreBatch(OnStoreFailure onFailure) : store_(Installed().Get()) {
  Installed().Get().BeginBatch(onFailure);
}

StoreBatch::~StoreBatch() {
  Commit();
}

bool StoreBatch::Commit() {
  // Clearing open_ first lets the destructor follow an explicit Commit without ending an outer
  // batch; repeated calls return the first result.
  if (open_) {
    open_ = false;
    stored_ = store_.EndBatch();
  }
  return stored_;
}

}  // namespace engine
