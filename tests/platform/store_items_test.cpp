// The browser store's items give back exactly what was stored, whatever the bytes of a text.
#include "platform/web/store_items.h"

#include <gtest/gtest.h>

namespace {

using engine::web::DecodeStoreItem;
using engine::web::EncodeStoreItem;
using engine::web::StoredValue;

TEST(StoreItems, EveryValueComesBackUnchanged) {
  const StoredValue values[] = {
      0,
      -1,
      2147483647,
      -2147483647 - 1,
      std::string(),
      std::string("chips"),
      std::string("Zoë 🂡"),
      std::string("a\0b", 3),
      std::string("\xff\xfe"),
      std::string("\xc0\x80"),      // overlong NUL
      std::string("\xed\xa0\x80"),  // a surrogate
      std::string("\xe2\x82"),      // cut short
      std::string("i:5"),
  };
  for (const StoredValue& value : values) {
    const std::string item = EncodeStoreItem(value);
    EXPECT_EQ(DecodeStoreItem(item), value) << item;
  }
  EXPECT_EQ(EncodeStoreItem(StoredValue(std::string("Zoë"))), "s:Zoë");
  EXPECT_EQ(EncodeStoreItem(StoredValue(std::string("a\0b", 3))), "x:610062");
}

TEST(StoreItems, ItemsOfOthersAreNotRead) {
  for (const char* item : {"", "5", "i:", "i:12x", "i:99999999999", "x:6", "x:zz", "y:1"})
    EXPECT_FALSE(DecodeStoreItem(item).has_value()) << item;
}

}  // namespace
