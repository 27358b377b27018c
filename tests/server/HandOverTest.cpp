// The hand-over ring from the room logic to a host thread: it keeps order and its bound across
// the blocks it links on as it fills, and lets them go once read.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "HandOver.h"

namespace mb {
namespace {

// Small blocks, so that a few dozen items already cross several of them.
using SmallRing = HandOver<std::uint64_t, 8>;

TEST(HandOver, GrowsAsItFillsAndShrinksBackOnceRead) {
  SmallRing ring(100);
  EXPECT_EQ(ring.BlocksHeld(), 0u) << "nothing held before the first push";
  for (std::uint64_t i = 0; i < 100; ++i) ASSERT_TRUE(ring.Push(i)) << i;
  EXPECT_FALSE(ring.Push(100)) << "the bound holds across blocks";
  EXPECT_EQ(ring.BlocksHeld(), 13u);  // 100 items in blocks of 8
  std::uint64_t item = 0;
  for (std::uint64_t i = 0; i < 100; ++i) {
    ASSERT_TRUE(ring.Pop(item));
    ASSERT_EQ(item, i);
  }
  EXPECT_FALSE(ring.Pop(item));
  EXPECT_TRUE(ring.Empty());
  EXPECT_LE(ring.BlocksHeld(), 2u) << "the block in use and one spare";
  // Filling again reuses the spare and keeps counting where it was.
  for (std::uint64_t i = 0; i < 20; ++i) ASSERT_TRUE(ring.Push(1000 + i));
  for (std::uint64_t i = 0; i < 20; ++i) {
    ASSERT_TRUE(ring.Pop(item));
    ASSERT_EQ(item, 1000 + i);
  }
}

TEST(HandOver, FullRingTakesMoreOnceOneIsRead) {
  SmallRing ring(16);  // exactly two blocks
  for (std::uint64_t i = 0; i < 16; ++i) ASSERT_TRUE(ring.Push(i));
  EXPECT_FALSE(ring.Push(16));
  std::uint64_t item = 0;
  ASSERT_TRUE(ring.Pop(item));
  EXPECT_EQ(item, 0u);
  EXPECT_TRUE(ring.Push(16));
  for (std::uint64_t i = 1; i <= 16; ++i) {
    ASSERT_TRUE(ring.Pop(item));
    EXPECT_EQ(item, i);
  }
}

// A producer and the consumer on their own threads: blocks are linked, read out and handed back
// as the spare while both run, the ring now empty, now full.
TEST(HandOver, KeepsOrderBetweenThreads) {
  constexpr std::uint64_t kItems = 200000;
  SmallRing ring(40);
  std::thread producer([&ring] {
    for (std::uint64_t i = 0; i < kItems;) {
      if (ring.Push(i)) {
        ++i;
      } else {
        std::this_thread::yield();
      }
    }
  });
  std::uint64_t expected = 0;
  std::uint64_t item = 0;
  while (expected < kItems) {
    if (!ring.Pop(item)) {
      if (expected % 4096 == 0) std::this_thread::yield();  // let it fill up now and then
      continue;
    }
    ASSERT_EQ(item, expected);
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(ring.Empty());
  EXPECT_LE(ring.BlocksHeld(), 2u);
}

// The consumer sleeps on the descriptor; a push to a sleeping consumer makes it readable once.
TEST(HandOver, PushWakesASleepingConsumer) {
  SmallRing ring(8);
  ASSERT_GE(ring.WakeDescriptor(), 0);
  ASSERT_TRUE(ring.PrepareToSleep());
  ASSERT_TRUE(ring.Push(7));
  std::uint64_t count = 0;
  ASSERT_EQ(read(ring.WakeDescriptor(), &count, sizeof count), static_cast<ssize_t>(sizeof count));
  EXPECT_EQ(count, 1u);
  ring.Woken(false);
  EXPECT_FALSE(ring.PrepareToSleep()) << "an item is waiting";
}

}  // namespace
}  // namespace mb
