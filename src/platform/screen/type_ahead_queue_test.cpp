// The keyboard buffer on its own: oldest first, 15 keys, the 16th lost with a beep, and a
// typed line that takes what waits before what comes.
#include "platform/screen/type_ahead_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::platform {
namespace {

TEST(TypeAheadQueue, KeepsFifteenKeysOldestFirstAndLosesTheRestWithABeep) {
  int beeps = 0;
  TypeAheadQueue queue([&beeps] { ++beeps; });
  EXPECT_EQ(queue.take(), std::nullopt);
  const std::string typed = "abcdefghijklmnopq";  // 17 keys
  for (char c : typed) queue.deliver(charKey(c));
  EXPECT_EQ(queue.size(), 15u);
  EXPECT_EQ(beeps, 2);
  std::string taken;
  while (auto k = queue.take()) taken += *k;
  EXPECT_EQ(taken, typed.substr(0, 15));
  // Room again: a key delivered now waits.
  queue.deliver(specialKey(scan::kF1));
  EXPECT_EQ(queue.take(), specialKey(scan::kF1));
  EXPECT_EQ(beeps, 2);
}

TEST(TypeAheadQueue, ATypedLineTakesTheWaitingKeysBeforeTheOnesAsTheyCome) {
  int beeps = 0;
  TypeAheadQueue queue([&beeps] { ++beeps; });
  for (char c : std::string(15, 'w')) queue.deliver(charKey(c));
  std::vector<KeyText> coming = {"x", "y"};
  auto asItComes = [&coming] {
    KeyText k = coming.front();
    coming.erase(coming.begin());
    return k;
  };
  std::string line;
  for (int i = 0; i < 17; ++i) line += queue.lineKey(asItComes);
  EXPECT_EQ(line, std::string(15, 'w') + "xy");
  EXPECT_TRUE(queue.empty()) << "a key taken as it comes never joins the queue";
  EXPECT_EQ(beeps, 0);
}

}  // namespace
}  // namespace sl::platform
