#include "engine/services/key_value_store.h"

#include "engine/services/memory_store.h"
#include "engine/services/retrying_store.h"

namespace engine {

namespace {
std::unique_ptr<RetryingStore>& Installed() {
  static std::unique_ptr<RetryingStore> store =
      std::make_unique<RetryingStore>(std::make_unique<MemoryStore>());
  return store;
}
}  // namespace

KeyValueStore& Store() {
  return *Installed();
}

void InstallStore(std::unique_ptr<KeyValueStore> store) {
  Installed() =
      std::make_unique<RetryingStore>(store ? std::move(store) : std::make_unique<MemoryStore>());
}

bool StoreWritesStored() {
  return Installed()->AllStored();
}

bool RetryStoreWrites() {
  return Installed()->Retry();
}

void WhenStoreWritesStored(std::function<void()> done) {
  Installed()->WhenStored(std::move(done));
}

StoreBatch::StoreBatch(OnStoreFailure onFailure) : store_(*Installed()) {
  Installed()->BeginBatch(onFailure);
}

StoreBatch::~StoreBatch() {
  Commit();
}

bool StoreBatch::Commit() {
  if (open_) {
    open_ = false;
    stored_ = store_.EndBatch();
  }
  return stored_;
}

}  // namespace engine
