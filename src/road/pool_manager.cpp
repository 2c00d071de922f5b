/*
 * Hands out copies of one template: each call makes a new one until the limit, then stored ones
 * are reused in turn.
 */
#include "road/pool_manager.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

lw::GameObject* PoolManager::GetBulletObject() {
  lastCallTime = static_cast<float>(lw::Time::timeSinceLevelLoad());
  // Counted from 0, a NoOfObjectsToBeCreated of 5 makes four copies, then reuse begins.
  if (currentObjectGenerattionCount < NoOfObjectsToBeCreated - 1) {
    lw::GameObject* copy = lw::Engine::current().Instantiate(Prefab);
    selected = copy;
    AllObjects.emplace_back(copy);
    ++currentObjectGenerattionCount;
    if (copy) copy->transform()->SetParent(transform());
  } else if (AllObjects.empty()) {
    // A pool sized 1 or less never makes a copy; there is nothing to hand out.
    selected.reset();
  } else {
    if (SlectedIndex >= static_cast<int>(AllObjects.size())) SlectedIndex = 0;
    selected = AllObjects[static_cast<std::size_t>(SlectedIndex)];
    ++SlectedIndex;
    if (SlectedIndex > static_cast<int>(AllObjects.size()) - 1) SlectedIndex = 0;
  }
  lw::GameObject* obj = selected.get();
  // A pooled object destroyed elsewhere gives null; the index has already moved on.
  if (!obj) return nullptr;
  obj->name = NameToAppend;
  obj->SetActive(true);
  return obj;
}
