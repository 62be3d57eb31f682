// A translation job's share of the process-wide usage gate.
#pragma once

// Shares the process-wide gate for its own lifetime. On the way out, on every exit path, it
// clears the shared settings record, then gives the gate back.
class GateHolder {
 public:
  GateHolder();
  ~GateHolder();
  GateHolder(const GateHolder&) = delete;
  GateHolder& operator=(const GateHolder&) = delete;
};
