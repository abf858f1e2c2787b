// The durable store of a child process that dies by SIGKILL at a chosen write. A rule sorts the
// writes: those that count, those that spoil the count of the write they are stored with, and
// the rest. The process dies at the chosen counted write, before it reaches the store, or just
// after the write holding it (its whole batch) is stored.
#pragma once

#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/key_value_store.h"

namespace process_test {

class KillingStore final : public engine::KeyValueStore {
 public:
  enum class Write { Ignored, Counted, Spoils };
  enum class When { BeforeStored, AfterStored };
  // Sorts one write by its key and its new text (empty for a removal; an integer as digits).
  using Rule = std::function<Write(std::string_view key, std::string_view value)>;

  // Dies at counted write number `killAt` (from 1) once armed; 0 never.
  KillingStore(std::unique_ptr<engine::KeyValueStore> inner, Rule rule, int killAt, When when)
      : inner(std::move(inner)), rule(std::move(rule)), killAt(killAt), when(when) {}

  bool armed = false;

  std::int32_t GetInt(std::string_view key, std::int32_t value) const override {
    return inner->GetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view value) const override {
    return inner->GetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
  bool SetInt(std::string_view key, std::int32_t value) override {
    Sort(key, std::to_string(value));
    const bool stored = inner->SetInt(key, value);
    Stored();
    return stored;
  }
  bool SetString(std::string_view key, std::string_view value) override {
    Sort(key, value);
    const bool stored = inner->SetString(key, value);
    Stored();
    return stored;
  }
  bool DeleteKey(std::string_view key) override {
    Sort(key, "");
    const bool stored = inner->DeleteKey(key);
    Stored();
    return stored;
  }
  bool DeleteAll() override { return inner->DeleteAll(); }
  void BeginBatch() override {
    ++depth;
    inner->BeginBatch();
  }
  bool EndBatch() override {
    const bool stored = inner->EndBatch();
    --depth;
    Stored();
    return stored;
  }

 private:
  void Sort(std::string_view key, std::string_view value) {
    if (!armed || killAt <= 0) return;
    const Write kind = rule(key, value);
    if (kind == Write::Spoils) spoiled = true;
    if (kind != Write::Counted) return;
    if (when == When::BeforeStored && ++counted == killAt) raise(SIGKILL);
    pending = true;
  }
  // A write outside any batch, or the end of the outermost batch, is on the disk now.
  void Stored() {
    if (depth > 0) return;
    const bool counts = pending && !spoiled;
    pending = spoiled = false;
    if (counts && when == When::AfterStored && ++counted == killAt) raise(SIGKILL);
  }

  std::unique_ptr<engine::KeyValueStore> inner;
  Rule rule;
  int killAt;
  When when;
  int depth = 0;
  int counted = 0;
  bool pending = false;
  bool spoiled = false;
};

}  // namespace process_test
