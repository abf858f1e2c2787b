#include "engine/services/key_value_store.h"

#include "engine/services/memory_store.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& Installed() {
  static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

KeyValueStore& Store() {
  return *Installed();
}

void InstallStore(std::unique_ptr<KeyValueStore> store) {
  Installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

StoreBatch::StoreBatch() : store_(Store()) {
  store_.BeginBatch();
}
StoreBatch::~StoreBatch() {
  store_.EndBatch();
}

}  // namespace engine
