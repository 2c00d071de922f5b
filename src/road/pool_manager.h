// PoolManager: a simple cyclic pool of one template, offered to the scene set-up. It
// makes up to NoOfObjectsToBeCreated - 1 copies under its own object, then hands the
// copies out again in turn. Depends on platform/core.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class PoolManager : public lw::Behaviour {
 public:
  int NoOfObjectsToBeCreated = 30;
  std::vector<lw::Ref<lw::GameObject>> AllObjects;  // copies made so far
  lw::Prefab Prefab;
  int SlectedIndex = 0;  // next copy to hand out once the pool is full
  int currentObjectGenerattionCount = 0;
  std::string NameToAppend;          // name given to every handed-out object
  lw::Ref<lw::GameObject> selected;  // handed out last
  float lastCallTime = 0;            // time since the scene was loaded, at the last request

  // An active object named NameToAppend: a new copy while the pool fills, else the next
  // copy in turn (null if that copy no longer exists or nothing could be made).
  lw::GameObject* GetBulletObject();
};
