#pragma once
// A clock that moves only when told to; sleeping advances it at once.

#include "platform/clock.h"

namespace ovra::platform {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t start = 0) : now_(start) {}
  uint32_t tickCount() override { return now_; }
  void sleep(uint32_t milliseconds) override { now_ += milliseconds; }
  void advance(uint32_t milliseconds) { now_ += milliseconds; }

 private:
  uint32_t now_;
};

}  // namespace ovra::platform
