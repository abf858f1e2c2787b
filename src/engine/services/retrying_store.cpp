/*
 * Writes each batch through to the platform's store while also recording it in batch_, so that a
 * batch the platform refuses can still be kept. A failed batch is merged into pending_ or dropped,
 * as its OnStoreFailure says; while pending_ holds anything, new batches skip the platform, so
 * none overtakes the older writes. Reads ask batch_, then pending_, then the platform. Retry()
 * stores pending_ as one batch, or rewrites the keys of dropped batches, and a success runs the
 * WhenStored callbacks.
 */
#include "engine/services/retrying_store.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

// A later clear replaces everything gathered before it. Otherwise later keys win: {a=1, b=2}
// merged with {b deleted} gives {a=1, b deleted}, and an earlier clear stays set.
void RetryingStore::Changes::Merge(Changes&& later) {
  if (later.cleared) {
    *this = std::move(later);
    return;
  }
  for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
}

RetryingStore::RetryingStore(std::unique_ptr<KeyValueStore> platform)
    : platform_(std::move(platform)) {}

// The outer optional is empty when the platform must answer; the inner one is empty for a deleted
// key. A clear hides what lies beneath it: with a=1 in pending_ and a cleared batch_, a reads as
// absent.
std::optional<std::optional<RetryingStore::Value>> RetryingStore::Kept(std::string_view key) const {
  for (const Changes* layer : {&batch_, &pending_}) {
    if (const auto it = layer->keys.find(key); it != layer->keys.end()) return it->second;
    if (layer->cleared) return std::optional<Value>();
  }
  return std::nullopt;
}

std::int32_t RetryingStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto kept = Kept(key);
  if (!kept) return platform_->GetInt(key, defaultValue);
  // A kept value of the other type gives the default without asking the platform, whose value is
  // older: after a kept text "5", GetInt with default 7 gives 7.
  const auto* value = *kept ? std::get_if<std::int32_t>(&**kept) : nullptr;
  return value ? *value : defaultValue;
}

std::string RetryingStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto kept = Kept(key);
  if (!kept) return platform_->GetString(key, defaultValue);
  const auto* value = *kept ? std::get_if<std::string>(&**kept) : nullptr;
  return value ? *value : std::string(defaultValue);
}

bool RetryingStore::HasKey(std::string_view key) const {
  const auto kept = Kept(key);
  return kept ? kept->has_value() : platform_->HasKey(key);
}

bool RetryingStore::SetInt(std::string_view key, std::int32_t value) {
  return Write(key, Value(value));
}

bool RetryingStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, Value(std::string(value)));
}

bool RetryingStore::DeleteKey(std::string_view key) {
  return Write(key, std::nullopt);
}

bool RetryingStore::DeleteAll() {
  BeginBatch();
  batch_.cleared = true;
  batch_.keys.clear();
  // The platform call stands first so that it runs even after an earlier write of the batch was
  // refused.
  if (through_) batchOk_ = platform_->DeleteAll() && batchOk_;
  return EndBatch();
}

bool RetryingStore::Pass(std::string_view key, const std::optional<Value>& value) {
  if (!value) return platform_->DeleteKey(key);
  if (const auto* i = std::get_if<std::int32_t>(&*value)) return platform_->SetInt(key, *i);
  return platform_->SetString(key, std::get<std::string>(*value));
}

// A write outside a batch is a batch of its own.
bool RetryingStore::Write(std::string_view key, std::optional<Value> value) {
  BeginBatch();
  if (through_ && batchOk_) batchOk_ = Pass(key, value);
  if (const auto it = batch_.keys.find(key); it != batch_.keys.end()) {
    it->second = std::move(value);
  } else if (!spare_.empty()) {
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key().assign(key);
    node.mapped() = std::move(value);
    batch_.keys.insert(std::move(node));
  } else {
    batch_.keys.emplace(std::string(key), std::move(value));
  }
  return EndBatch();
}

void RetryingStore::BeginBatch(OnStoreFailure onFailure) {
  if (depth_++ > 0) return;
  onFailure_ = onFailure;
  Recycle(batch_);
  batchOk_ = true;
  // Writes kept from a failed batch go first: a later batch never reaches the record before them.
  through_ = pending_.Empty();
  if (through_) platform_->BeginBatch();
}

bool RetryingStore::EndBatch() {
  if (depth_ == 0) return false;
  // An inner end reports true whatever happened to the writes; the result is known at the
  // outermost end.
  if (--depth_ > 0) return true;
  const bool through = std::exchange(through_, false);
  // A batch with nothing of its own stores nothing and proves nothing: older writes still wait.
  if (batch_.Empty()) {
    if (through) platform_->EndBatch();
    return !failing_;
  }
  // The platform's EndBatch comes before batchOk_ in the test, so its batch is closed even when a
  // write was refused.
  if (through && platform_->EndBatch() && batchOk_) {
    Recycle(batch_);
    Succeeded();
    return true;
  }
  Failed(onFailure_);
  return false;
}

void RetryingStore::Failed(OnStoreFailure onFailure) {
  if (onFailure == OnStoreFailure::Retry) {
    pending_.Merge(std::move(batch_));
    ++keptBatches_;
  } else {
    for (const auto& [key, value] : batch_.keys) probe_.push_back(key);
    ++droppedBatches_;
  }
  // Merging leaves moved-from entries, and perhaps the clear flag, behind in batch_.
  Recycle(batch_);
  if (failing_) return;
  failing_ = true;
  Log::Error("Store writes are failing (" + platform_->LastFailure() +
             "): the game keeps what it could not store and tries again");
}

void RetryingStore::Recycle(Changes& changes) {
  changes.cleared = false;
  while (!changes.keys.empty()) {
    auto node = changes.keys.extract(changes.keys.begin());
    if (spare_.size() < kSpareNodes) spare_.push_back(std::move(node));
  }
}

void RetryingStore::Succeeded() {
  if (failing_) {
    failing_ = false;
    Log::Info("Store writes work again: " + std::to_string(keptBatches_) +
              " batch(es) kept meanwhile are stored now, " + std::to_string(droppedBatches_) +
              " refused");
    keptBatches_ = 0;
    droppedBatches_ = 0;
    probe_.clear();
  }
  // Moved out first: a callback may call WhenStored or write, which can change whenStored_ while
  // the loop runs.
  auto done = std::move(whenStored_);
  whenStored_.clear();
  for (auto& callback : done) callback();
}

bool RetryingStore::Store(const Changes& changes) {
  platform_->BeginBatch();
  bool ok = !changes.cleared || platform_->DeleteAll();
  for (const auto& [key, value] : changes.keys) {
    if (!ok) break;
    ok = Pass(key, value);
  }
  return platform_->EndBatch() && ok;
}

bool RetryingStore::Retry() {
  if (!failing_) return true;
  if (depth_ > 0) return false;  // never inside a batch: its writes would go first
  Changes attempt;
  if (!pending_.Empty()) {
    // Copied, so that a failed attempt leaves pending_ whole for the next one.
    attempt.cleared = pending_.cleared;
    attempt.keys = pending_.keys;
  } else {
    // Only refused batches failed: their keys are written again as they stand, a real write
    // that tells whether the store takes writes again.
    for (const std::string& key : probe_) {
      if (!platform_->HasKey(key)) continue;
      // A key holds a text exactly when its text reads the same under two different defaults.
      const std::string text = platform_->GetString(key, "");
      const bool isText = platform_->GetString(key, "-") == text;
      attempt.keys.insert_or_assign(key, isText ? Value(text) : Value(platform_->GetInt(key, 0)));
    }
  }
  if (!Store(attempt)) return false;
  // Emptied before the callbacks run, so that they read the platform's values and their writes go
  // through to it.
  pending_ = {};
  Succeeded();
  return true;
}

void RetryingStore::WhenStored(std::function<void()> done) {
  if (!done) return;
  if (!failing_ && depth_ == 0) {
    done();
    return;
  }
  // Waits for the next batch or retry that succeeds; a batch open now that ends up empty does not
  // run it.
  whenStored_.push_back(std::move(done));
}

}  // namespace engine
