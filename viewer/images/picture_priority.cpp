/*
 * Raises a process from normal to above normal for a guard's lifetime; the destructor restores
 * normal only if the raise succeeded.
 */
#include "viewer/images/picture_priority.h"

namespace ovra::images {

using platform::PriorityClass;

RaisedPriority::RaisedPriority(platform::ThisProcess* process) {
  PriorityClass now;
  if (process && process->priorityClass(now) && now == PriorityClass::Normal &&
      process->setPriorityClass(PriorityClass::AboveNormal))
    raised_ = process;
}

RaisedPriority::~RaisedPriority() {
  if (raised_) raised_->setPriorityClass(PriorityClass::Normal);
}

}  // namespace ovra::images
