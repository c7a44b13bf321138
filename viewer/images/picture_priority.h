#pragma once
// While a picture loads, a viewer running at normal priority runs above normal, so the decode
// takes the processor from other normal work; it is back at normal on every way out of the load.
// A viewer set to below normal stays there.

#include "platform/this_process.h"

namespace ovra::images {

class RaisedPriority {
 public:
  // Null: the priority is left alone.
  explicit RaisedPriority(platform::ThisProcess* process);
  ~RaisedPriority();
  RaisedPriority(const RaisedPriority&) = delete;
  RaisedPriority& operator=(const RaisedPriority&) = delete;

 private:
  platform::ThisProcess* raised_ = nullptr;  // set while this guard has raised the priority
};

}  // namespace ovra::images
