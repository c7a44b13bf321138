/*
 * Declares the Clock whose ticks and sleeps come straight from Windows.
 */
#pragma once

#include "platform/clock.h"

namespace ovra::platform {

class Win32Clock final : public Clock {
 public:
  uint32_t tickCount() override;
  void sleep(uint32_t milliseconds) override;
};

}  // namespace ovra::platform
