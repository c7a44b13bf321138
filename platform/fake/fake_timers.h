#pragma once
// Timers for the tests: which ones run, a refusal on request, and a look at the world at the
// moment one is stopped (the order in which an owner lets go of what it holds).

#include <cstdint>
#include <functional>
#include <map>

#include "platform/timer.h"

namespace ovra::platform {

class FakeTimers final : public Timers {
 public:
  bool start(uint32_t id, uint32_t milliseconds) override {
    if (refuse) return false;
    running[id] = milliseconds;
    return true;
  }
  void stop(uint32_t id) override {
    running.erase(id);
    ++stops;
    if (onStop) onStop(id);
  }

  std::map<uint32_t, uint32_t> running;  // id -> period in milliseconds
  int stops = 0;
  bool refuse = false;
  std::function<void(uint32_t id)> onStop;
};

}  // namespace ovra::platform
