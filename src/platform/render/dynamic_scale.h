// The render scale the game picks for itself, from the CPUs it may run on and the frame
// times it measures. It starts lower the fewer CPUs there are, and then never flickers:
// it looks at a window of frames at a time (their slow end, so a lone hitch changes
// nothing), lowers by a step when those frames run past the budget, raises by a smaller
// step only when they sit well inside it (the gap between the two keeps a change from
// undoing itself), waits a hold time after every change; a raise that frames soon run late
// after is taken back (to the scale before it, which was fine), and the next raise then
// waits twice as long. Never below `least` (0.5), never
// above `most` (the quality level's own scale, which stays the player's choice).
// Pure logic with no clock of its own: fed one frame time at a time. Depends on nothing.
#pragma once

namespace lw {

struct DynamicScaleTuning {
  double budgetSeconds = 1.0 / 60;  // the frame the game aims for
  float least = 0.5f;
  float most = 1.0f;
  float lowerStep = 0.1f;
  float raiseStep = 0.05f;
  double lowerAbove = 0.95;      // share of the budget: slow frames past it lower the scale
  double raiseBelow = 0.7;       // ... under it raise it
  double slowShare = 0.9;        // the window's frames at this percentile are its slow ones
  int window = 30;               // frames per look
  int hold = 60;                 // frames after any change before the next
  int raiseHold = 300;           // frames after any change before a raise
  int longestRaiseHold = 18000;  // what taken-back raises double the raise hold up to
};

class DynamicScale {
 public:
  explicit DynamicScale(int cpus, DynamicScaleTuning tuning = {});

  // Where a machine with this many CPUs starts: 0.7 up to two, 0.85 up to four, else 1.
  static float StartFor(int cpus);
  // The CPUs this process may run on (its affinity), at least 1.
  static int usableCpus();

  // One frame's time in seconds (its work: not the wait for the next); returns the scale.
  // Times that are not a positive number are ignored with a log line (once), and so are
  // hitches past ten budgets (a load, a stall), which no scale would have helped.
  float Add(double seconds);
  // A new ceiling (the quality level changed): the scale is clamped to it at once.
  void SetMost(float most);

  float scale() const { return scale_; }
  int changes() const { return changes_; }
  int raiseHold() const { return raiseHold_; }

 private:
  void Change(float to, double slow);

  DynamicScaleTuning tuning_;
  float scale_ = 1;
  float most_ = 1;
  int changes_ = 0;
  int sinceChange_ = 0;
  bool lastWasRaise_ = false;
  int raiseHold_ = 0;
  bool warned_ = false;
  double samples_[256] = {};
  int count_ = 0;
};

}  // namespace lw
