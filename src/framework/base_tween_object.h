// BaseTweenObject: a plain record of tween settings (time, delay, curve, kind) with an id
// made from the game time. Kept as part of the tween vocabulary; nothing animates from it.
// Depends on equations.h.
#pragma once

#include <string>

#include "framework/equations.h"

enum class TweenType : int { TweenPosition = 0, TweenRotation = 1, TweenAlpha = 2 };

class BaseTweenObject {
 public:
  float totalTime = 0;
  float delay = 0;
  Ease ease = Ease::Linear;
  TweenType _tweenType = TweenType::TweenPosition;
  float _startTime = 0;
  bool _ended = false;
  bool _canStart = false;
  std::string _id;

  // Read and write the fields above.
  float& TotalTime() { return totalTime; }
  float& Delay() { return delay; }
  Ease& EaseType() { return ease; }
  TweenType& tweenType() { return _tweenType; }
  float& StartTime() { return _startTime; }
  bool& Ended() { return _ended; }
  bool& CanStart() { return _canStart; }
  std::string& ID() { return _id; }

  // _id = "tween" followed by the current game time as text (shortest form, "tween12.5").
  void Init();
  // Copies totalTime, delay, ease and the tween kind from another record.
  void CopyTween(const BaseTweenObject& other);
};
