#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program, naming what it waited for, when the work of its scope has not ended
// within the seconds given: a layout or a printing that loops for good fails the test at once,
// and tells where, instead of holding it until the test's time-out. The time is generous on
// purpose: how long the work takes is measured in the benchmarks, not here.
class Watchdog {
public:
  Watchdog(std::string what, int seconds)
      : m_what(std::move(what)), m_thread([this, seconds] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) {
            std::fprintf(stderr, "FAIL!  : %s did not end within %d s\n", m_what.c_str(), seconds);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
          }
        }) {}

  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_ended.notify_one();
    m_thread.join();
  }

  Watchdog(const Watchdog &) = delete;
  Watchdog &operator=(const Watchdog &) = delete;

private:
  std::string m_what;
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_done = false;
  std::thread m_thread;
};
