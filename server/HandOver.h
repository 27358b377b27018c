#pragma once
// A bounded, lock-free ring from the room logic to one host thread. Producers are serialised
// by the room lock; the host thread is the only consumer. A consumer about to sleep says so,
// and a producer that finds it asleep wakes it through an eventfd.

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mb {

template <class Item>
class HandOver {
 public:
  explicit HandOver(std::size_t capacityPowerOfTwo)
      : items_(capacityPowerOfTwo), mask_(capacityPowerOfTwo - 1), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~HandOver() {
    if (wake_ >= 0) close(wake_);
  }
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  // Producer side; false when full.
  bool Push(const Item& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
    items_[tail & mask_] = item;
    tail_.store(tail + 1, std::memory_order_seq_cst);
    if (asleep_.load(std::memory_order_seq_cst) && asleep_.exchange(false)) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }
    return true;
  }

  // Consumer side.
  bool Pop(Item& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = items_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  bool Empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

  // The consumer calls this before it waits: false when an item came meanwhile (do not
  // sleep). Afterwards the descriptor becomes readable on the next push.
  bool PrepareToSleep() {
    asleep_.store(true, std::memory_order_seq_cst);
    if (head_.load(std::memory_order_relaxed) != tail_.load(std::memory_order_seq_cst)) {
      asleep_.store(false);
      return false;
    }
    return true;
  }
  // signalled: the descriptor was readable, and is reset.
  void Woken(bool signalled) {
    asleep_.store(false);
    if (!signalled) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
  }
  int WakeDescriptor() const { return wake_; }

 private:
  std::vector<Item> items_;
  std::size_t mask_;
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
  alignas(64) std::atomic<bool> asleep_{false};
  int wake_;
};

}  // namespace mb
