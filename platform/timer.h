#pragma once
// The periodic timer of a window (WM_TIMER with an id), and the handle that owns a running one:
// the timer stops when its owner lets it go, with one call to the system.

#include <cstdint>

namespace ovra::platform {

class Timers {
 public:
  virtual ~Timers() = default;
  // SetTimer on the window these timers serve; false when the system refuses it.
  virtual bool start(uint32_t id, uint32_t milliseconds) = 0;
  // KillTimer.
  virtual void stop(uint32_t id) = 0;
};

// A running timer, or none. Move-only: exactly one owner stops it.
class Timer {
 public:
  Timer() = default;
  // None when the system refuses the timer.
  static Timer start(Timers& timers, uint32_t id, uint32_t milliseconds) {
    Timer timer;
    if (timers.start(id, milliseconds)) {
      timer.timers_ = &timers;
      timer.id_ = id;
    }
    return timer;
  }
  Timer(Timer&& other) noexcept : timers_(other.timers_), id_(other.id_) { other.timers_ = nullptr; }
  Timer& operator=(Timer&& other) noexcept {
    if (this != &other) {
      stop();
      timers_ = other.timers_;
      id_ = other.id_;
      other.timers_ = nullptr;
    }
    return *this;
  }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { stop(); }

  bool running() const { return timers_ != nullptr; }
  // Stops it now; later calls do nothing.
  void stop() {
    if (timers_) timers_->stop(id_);
    timers_ = nullptr;
  }

 private:
  Timers* timers_ = nullptr;
  uint32_t id_ = 0;
};

}  // namespace ovra::platform
