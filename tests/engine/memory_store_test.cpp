// The store of tests and headless runs: a key keeps the last value written to it, whatever type
// or length that value had before, and is found by any view of its name.
#include "engine/services/memory_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace engine {
namespace {

TEST(MemoryStore, AKeyHoldsTheLastValueWrittenWhateverCameBefore) {
  MemoryStore store;
  const std::string longText(100, 'x');
  store.SetString("record", longText);
  store.SetString("record", "short");  // shorter, in the longer text's storage
  EXPECT_EQ(store.GetString("record", "?"), "short");
  store.SetInt("record", 7);  // a text key becomes a number
  EXPECT_EQ(store.GetInt("record", 0), 7);
  EXPECT_EQ(store.GetString("record", "?"), "?");
  store.SetString("record", longText);  // and a text again
  EXPECT_EQ(store.GetString("record", "?"), longText);
  EXPECT_EQ(store.GetInt("record", -1), -1);

  // Found by a view that is part of a longer text.
  const std::string_view names = "wallet-and-more";
  store.SetInt(names.substr(0, 6), 5000);
  EXPECT_EQ(store.GetInt("wallet", 0), 5000);
  EXPECT_FALSE(store.HasKey(names));
  EXPECT_TRUE(store.DeleteKey("wallet"));
  EXPECT_FALSE(store.HasKey("wallet"));
  EXPECT_FALSE(store.Find("wallet"));
  EXPECT_TRUE(store.HasKey("record"));
}

}  // namespace
}  // namespace engine
