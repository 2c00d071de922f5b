// The CPUs a benchmark may run on (its affinity: `taskset -c 0,1` makes it 2), for the
// "cpus" key of every bench's JSON line, so pinned and unpinned lines tell apart.
#pragma once

#include <sched.h>

#include <thread>

inline int BenchCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}
