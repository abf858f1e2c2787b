/*
 * Writes must pass one gate, Take; reads skip it. While a batch is open, both work on a copy of
 * the stored state. The outermost EndBatch stores that copy or drops it whole.
 */
#include "support/failing_store.h"

namespace support {

bool FailingStore::Take() {
  // After FailAfter(2), the third write finds 0 here and sets failing_, which lasts until Heal.
  if (failAfter_ && *failAfter_ <= 0) failing_ = true;
  if (failing_ || (depth_ > 0 && batchRefused_)) {
    // Later writes in this batch stay refused even after Heal.
    if (depth_ > 0) batchRefused_ = true;
    return false;
  }
  if (failAfter_) --*failAfter_;
  ++writes_;
  return true;
}

std::int32_t FailingStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return Current().GetInt(key, defaultValue);
}
std::string FailingStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Current().GetString(key, defaultValue);
}
bool FailingStore::HasKey(std::string_view key) const {
  return Current().HasKey(key);
}
bool FailingStore::SetInt(std::string_view key, std::int32_t value) {
  return Take() && Current().SetInt(key, value);
}
bool FailingStore::SetString(std::string_view key, std::string_view value) {
  return Take() && Current().SetString(key, value);
}
bool FailingStore::DeleteKey(std::string_view key) {
  return Take() && Current().DeleteKey(key);
}
bool FailingStore::DeleteAll() {
  return Take() && Current().DeleteAll();
}

void FailingStore::BeginBatch() {
  if (depth_++ > 0) return;
  batch_ = stored_;
  batchRefused_ = false;
}

bool FailingStore::EndBatch() {
  if (depth_ == 0) return false;
  // An inner end returns true even after a refusal; the outermost reports it.
  if (--depth_ > 0) return true;
  // With failing_ counted, FailNow after the last write still loses the batch.
  const bool refused = batchRefused_ || failing_;
  if (!refused) stored_ = *batch_;
  batch_.reset();
  batchRefused_ = false;
  return !refused;
}

}  // namespace support
