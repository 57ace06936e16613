/*
 * Checks that queued tasks run one at a time, in posting order and away from the posting thread,
 * and that destroying the queue waits for the running task but drops those still waiting. Promises
 * and shared futures hold tasks at known points, so the order of events depends little on timing.
 */
#include "app/bridge/command_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvik::app {
namespace {

using namespace std::chrono_literals;

TEST(CommandQueue, RunsTasksFromManyThreadsOneAtATimeInPostingOrder) {
  constexpr int posters = 4;
  constexpr int per_poster = 50;
  std::mutex post_order;  // makes the global posting order observable
  int next = 0;
  std::mutex ran_mutex;
  std::vector<int> ran;
  std::atomic<int> active{0};
  std::atomic<int> most_active{0};
  std::promise<void> all_done;
  {
    CommandQueue queue;
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p) {
      threads.emplace_back([&] {
        for (int i = 0; i < per_poster; ++i) {
          // Held across both taking the number and posting. Otherwise one thread could take 5,
          // another take 6 and post it first, and the order check would fail with a correct queue.
          std::lock_guard lock(post_order);
          int number = next++;
          queue.post([&, number] {
            int now = ++active;
            int seen = most_active.load();
            // Raises the recorded maximum to now; a failed exchange reloads seen, so the loop ends
            // once another task has stored an equal or higher value.
            while (now > seen && !most_active.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(50us);
            {
              std::lock_guard lock(ran_mutex);
              ran.push_back(number);
            }
            --active;
            if (number == posters * per_poster - 1) all_done.set_value();
          });
        }
      });
    }
    for (auto& t : threads) t.join();
    // Waits inside the scope because the queue's destructor drops tasks that have not started.
    // Task 199 (4 * 50 - 1) is the last one posted.
    ASSERT_EQ(all_done.get_future().wait_for(10s), std::future_status::ready);
  }
  std::vector<int> expected(posters * per_poster);
  for (int i = 0; i < posters * per_poster; ++i) expected[i] = i;
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(most_active.load(), 1);
}

TEST(CommandQueue, PostingDoesNotWaitForASlowTask) {
  CommandQueue queue;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> ran_on;
  queue.post([released] { released.wait(); });
  auto start = std::chrono::steady_clock::now();
  queue.post([&] { ran_on.set_value(std::this_thread::get_id()); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  auto ran_on_future = ran_on.get_future();
  EXPECT_EQ(ran_on_future.wait_for(100ms), std::future_status::timeout) << "the second task overtook the first";
  release.set_value();
  ASSERT_EQ(ran_on_future.wait_for(10s), std::future_status::ready);
  EXPECT_NE(ran_on_future.get(), std::this_thread::get_id());
}

TEST(CommandQueue, ShutdownFinishesTheRunningTaskAndDropsWaitingOnes) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> first_finished{false};
  std::atomic<bool> second_ran{false};
  auto queue = std::make_unique<CommandQueue>();
  queue->post([&, released] {
    started.set_value();
    released.wait();
    first_finished = true;
  });
  queue->post([&] { second_ran = true; });
  // The first task must be running before the queue is destroyed, or it could be dropped as a
  // waiting one.
  started.get_future().wait();
  std::thread closer([&] { queue.reset(); });
  // Gives the destructor time to begin while the first task is still held; released earlier, the
  // second task might start legitimately.
  std::this_thread::sleep_for(50ms);
  release.set_value();
  closer.join();
  EXPECT_TRUE(first_finished);
  EXPECT_FALSE(second_ran);
}

}  // namespace
}  // namespace tarvik::app
