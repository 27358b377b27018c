#pragma once
// A bounded, lock-free queue from the room logic to one host thread. Producers are serialised
// by the room lock; the host thread is the only consumer. A consumer about to sleep says so,
// and a producer that finds it asleep wakes it through an eventfd.
//
// The queue holds what is in it, not its bound: items live in small blocks that the producer
// links on as it needs them and the consumer lets go of once read, keeping one for the next
// burst. A host nobody has sent to holds none, however many peers it could serve.

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace mb {

template <class Item, std::size_t BlockItems = 256>
class HandOver {
 public:
  // At most capacity items wait at once.
  explicit HandOver(std::size_t capacity)
      : capacity_(capacity), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~HandOver() {
    for (Block* b = headBlock_ ? headBlock_ : first_.load(std::memory_order_acquire); b;) {
      Block* next = b->next.load(std::memory_order_relaxed);
      delete b;
      b = next;
    }
    delete spare_.load(std::memory_order_relaxed);
    if (wake_ >= 0) close(wake_);
  }
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  // Producer side; false when full.
  bool Push(const Item& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) >= capacity_) return false;
    if (tail % BlockItems == 0) {
      // The first item or a full block: link on a block before the item that needs it is
      // published.
      Block* next = spare_.exchange(nullptr, std::memory_order_acquire);
      if (!next) next = new Block;
      next->next.store(nullptr, std::memory_order_relaxed);
      (tail == 0 ? first_ : tailBlock_->next).store(next, std::memory_order_release);
      tailBlock_ = next;
    }
    tailBlock_->items[tail % BlockItems] = item;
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
    if (head % BlockItems == 0) {
      // The producer linked the next block before it published this item, and has left the
      // read one behind for good.
      Block* done = headBlock_;
      headBlock_ = (head == 0 ? first_ : done->next).load(std::memory_order_acquire);
      Block* empty = nullptr;
      if (done && !spare_.compare_exchange_strong(empty, done, std::memory_order_release)) delete done;
    }
    item = headBlock_->items[head % BlockItems];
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

  // Blocks held now, the spare included: what the queue costs beyond its fixed part.
  std::size_t BlocksHeld() const {
    std::size_t n = spare_.load(std::memory_order_acquire) ? 1 : 0;
    for (const Block* b = headBlock_ ? headBlock_ : first_.load(std::memory_order_acquire); b;
         b = b->next.load(std::memory_order_acquire)) {
      ++n;
    }
    return n;
  }

 private:
  struct Block {
    Item items[BlockItems];
    std::atomic<Block*> next{nullptr};
  };

  const std::size_t capacity_;
  std::atomic<Block*> first_{nullptr};  // the block of the first item, linked on by its push
  Block* headBlock_ = nullptr;  // the consumer's
  Block* tailBlock_ = nullptr;  // the producer's
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
  alignas(64) std::atomic<bool> asleep_{false};
  std::atomic<Block*> spare_{nullptr};  // a read block kept for the next one the producer needs
  int wake_;
};

}  // namespace mb
