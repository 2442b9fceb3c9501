/*
 * Splits a run of numbered items between the calling thread and sleeping helpers. Run publishes
 * the body and the item count, bumps wake_ and joins in through Share, where members claim items
 * by compare-exchange on items_. It returns once done_ reaches the count, after deciding from the
 * time spent waiting whether the next runs go without helpers.
 */
#include "engine/runtime/ThreadTeam.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace engine {

unsigned ThreadTeam::HelpersFor(unsigned wanted) {
  // The core count may be reported as 0; raising it to 1 keeps cores - 1 from wrapping round.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(wanted, cores - 1);
}

ThreadTeam::ThreadTeam(unsigned helpers) {
  threads_.reserve(helpers);
  for (unsigned member = 1; member <= helpers; ++member) {
    try {
      threads_.emplace_back([this, member] { Help(member); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer share the work
    }
  }
}

ThreadTeam::~ThreadTeam() {
  stopping_.store(true, std::memory_order_relaxed);
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ThreadTeam::Help(unsigned member) {
  // Starting from 0, the value wake_ began with, lets a thread that starts late still notice a run
  // already announced.
  for (std::uint32_t seen = 0;;) {
    wake_.wait(seen, std::memory_order_acquire);
    seen = wake_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_relaxed)) return;
    Share(member);
  }
}

std::uint32_t ThreadTeam::Share(unsigned member) {
  std::uint32_t taken = 0;
  std::uint64_t items = items_.load(std::memory_order_acquire);
  for (;;) {
    const auto count = static_cast<std::uint32_t>(items >> 32), next = static_cast<std::uint32_t>(items);
    // Of 10 items, helpers stop once next is 8, while the caller goes on to item 9.
    if (next + (member == 0 ? 0 : kLeftToCaller) >= count) return taken;
    // Whichever run the items belong to, the one taken is that run's to do: its
    // body stays until every item of it is done.
    if (!items_.compare_exchange_weak(items, items + 1, std::memory_order_acquire, std::memory_order_acquire))
      continue;
    call_(body_, next, member);
    ++taken;
    if (done_.fetch_add(1, std::memory_order_release) + 1 == count) done_.notify_one();
    items = items_.load(std::memory_order_acquire);
  }
}

void ThreadTeam::Run(std::size_t count, Call call, void* body) {
  const bool alone = alone_ > 0;
  if (alone) --alone_;
  const bool few = count <= kLeftToCaller + 1 || count > std::numeric_limits<std::uint32_t>::max() / 2;
  if (alone || threads_.empty() || few) {
    for (std::size_t item = 0; item < count; ++item) call(body, item, 0);
    return;
  }
  call_ = call;
  body_ = body;
  done_.store(0, std::memory_order_relaxed);
  // This release store comes after call_, body_ and done_ are set, so a member that claims an item
  // sees this run's values.
  items_.store(static_cast<std::uint64_t>(count) << 32, std::memory_order_release);
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
  const std::uint32_t mine = Share(0);
  const auto all = static_cast<std::uint32_t>(count);
  const auto waited = std::chrono::steady_clock::now();
  for (std::uint32_t done; (done = done_.load(std::memory_order_acquire)) != all;)
    done_.wait(done, std::memory_order_acquire);
  // Helpers that took nothing did not get a core in time: the machine is busy.
  const bool stalled = mine == all || std::chrono::steady_clock::now() - waited >= kStall;
  // Stalls in a row give 16, 32, 64 and so on up to 1024 runs alone; a shared run without a stall
  // halves the next penalty, not below 16.
  alone_ = stalled ? nextAlone_ : 0;
  nextAlone_ = stalled ? std::min(nextAlone_ * 2, kMostAlone) : std::max(nextAlone_ / 2, kFirstAlone);
}

}  // namespace engine
