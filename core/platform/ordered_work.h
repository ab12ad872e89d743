// Work on many items at once with results taken in order: a few worker
// threads produce the items (reading files: mostly waiting on the disk and
// decoding headers) while the calling thread consumes each result in index
// order, as if it had produced them itself. The workers run at most a bounded
// window ahead of the consumer, so memory stays small on any folder size.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace lx {

// Workers for reading files: two per core, at least 4 and at most 8. A read
// from a memory card or a network share mostly waits, and more reads in
// flight hide that wait; from the page cache the extra threads cost next to nothing.
inline int DefaultReadWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores * 2, 4u, 8u));
}

// Calls produce(i) for i in 0..count-1 on up to `workers` threads and
// consume(i, result) on the calling thread in index order. produce must not
// throw and must not touch what consume changes; consume may throw (the
// workers are stopped and joined before the exception leaves). workers <= 1
// runs everything on the calling thread.
template <class Result, class Produce, class Consume>
void ProduceInOrder(int count, int workers, Produce&& produce, Consume&& consume) {
  if (count <= 0) return;
  workers = std::min(workers, count);
  auto sequential = [&](int from) {
    for (int i = from; i < count; ++i) {
      Result result = produce(i);
      consume(i, result);
    }
  };
  if (workers <= 1) return sequential(0);

  // Items go out in batches of consecutive indices: one lock and one wake-up
  // a batch rather than an item, which on small files from the page cache
  // would cost more than reading them.
  const int batch = std::clamp(count / (workers * 16), 1, 16);
  const int window = workers * 8 * batch;
  std::vector<std::optional<Result>> slots(static_cast<size_t>(window));
  std::mutex mutex;
  std::condition_variable ready, room;
  int next = 0, consumed = 0;
  bool stop = false;

  auto work = [&] {
    std::vector<Result> made;
    made.reserve(static_cast<size_t>(batch));
    for (;;) {
      int first, end;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stop || next >= count || std::min(next + batch, count) <= consumed + window; });
        if (stop || next >= count) return;
        first = next;
        end = std::min(next + batch, count);
        next = end;
      }
      made.clear();
      for (int index = first; index < end; ++index) made.push_back(produce(index));
      {
        std::lock_guard lock(mutex);
        for (int index = first; index < end; ++index)
          slots[static_cast<size_t>(index % window)].emplace(std::move(made[static_cast<size_t>(index - first)]));
      }
      ready.notify_one();
    }
  };

  struct Workers {
    std::vector<std::thread> threads;
    std::mutex& mutex;
    std::condition_variable& room;
    bool& stop;
    ~Workers() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      room.notify_all();
      for (auto& thread : threads) thread.join();
    }
  } pool{{}, mutex, room, stop};
  try {
    for (int w = 0; w < workers; ++w) pool.threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked (the system is out of them): those that started do the work.
  }
  if (pool.threads.empty()) return sequential(0);

  for (int i = 0; i < count; ++i) {
    std::optional<Result> result;
    {
      std::unique_lock lock(mutex);
      auto& slot = slots[static_cast<size_t>(i % window)];
      ready.wait(lock, [&] { return slot.has_value(); });
      result = std::move(slot);
      slot.reset();
      consumed = i + 1;
    }
    // A whole batch's slots free: room for one more claim.
    if ((i + 1) % batch == 0) room.notify_one();
    consume(i, *result);
  }
}

}  // namespace lx
