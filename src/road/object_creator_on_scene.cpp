#include "road/object_creator_on_scene.h"

#include <utility>

#include "framework/kite_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

void ObjectCreatorOnScene::OnEnable() {
  // The easy list is the list in use until the switch; shuffling one shuffles both.
  randomizeList(EasyObjects);
  AllObjects = EasyObjects;
  poolCopies_ = 0;
  StartCoroutine(KiteHelper::waitThenCallback(static_cast<float>(SwitchObjectTime),
                                              [this] { SwitchToHardObjects(); }),
                 "SwitchToHardObjects");
}

void ObjectCreatorOnScene::Start() {
  CreatedObjCount = 0;
  if (AllObjects.size() <= 4) lw::Log::Error("All Object Array Lenth Must be > 5");
  lw::GameObject* owner = lw::GameObject::FindWithTag(OwerTag);
  if (!owner) {
    lw::Log::Error("UNABLE TO FIND PLAYER FOR OBJECT CREATOR" + ObjectName);
    return;
  }
  Owner = owner->transform();
  if (CanStartCreatingObjectsAtStart && CreateObjectsOnStartCount >= 1) StartCreatingObjects();
}

void ObjectCreatorOnScene::FixedUpdate() {
  if (!Owner) return;
  const glm::vec3 ownerPos = Owner->position();
  if (glm::distance(ownerPos, lastPos) > DistanceToCreate) {
    CreateObject();
    lastPos = ownerPos;
  }
}

void ObjectCreatorOnScene::StartCreatingObjects() {
  for (int i = 0; i < CreateObjectsOnStartCount; ++i) CreateObject();
}

void ObjectCreatorOnScene::StopCreating() {
  CancelInvoke("CreateObject");
  lw::Log::Info("Stopped creating for " + gameObject()->name);
}

void ObjectCreatorOnScene::SwitchToHardObjects() {
  lw::Log::Info("Switched to Hard objects");
  HardObjects.insert(HardObjects.end(), EasyObjects.begin(), EasyObjects.end());
  randomizeList(HardObjects);
  AllObjects = HardObjects;
  instantiationCount = 0;
  poolCopies_ = 0;
  EasyObjects.clear();
}

void ObjectCreatorOnScene::randomizeList(std::vector<lw::Prefab>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) {
    const int r = lw::Random::Range(i, count);
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
  }
}

glm::vec3 ObjectCreatorOnScene::GetRandomizeValues() const {
  return {lw::Random::Range(RandomizeLastValueForX_negative, RandomizeLastValueForX_positive) *
              static_cast<float>(X_multipler),
          lw::Random::Range(RandomizeLastValueForY_negative, RandomizeLastValueForY_positive) *
              static_cast<float>(Y_multipler),
          lw::Random::Range(RandomizeLastValueForZ_negative, RandomizeLastValueForZ_positive) *
              static_cast<float>(Z_multipler)};
}

void ObjectCreatorOnScene::CreateObject() {
  if (lw::Time::timeScale() != 1.0f || stopCreating || stopCreatingSortByWorld) return;
  if (!Owner) return;
  if (AllObjects.empty()) {
    // Happens when the creator is switched off and on again after the hard switch (the
    // easy list is empty then) or when the scene gave it no templates.
    if (!warned_) lw::Log::Warning("No templates to create for " + ObjectName);
    warned_ = true;
    return;
  }

  lw::Transform* cursor = transform()->parent();
  const bool chained = currentSelection != ReferencePoint::FromPlayer;
  if (chained) {
    if (!cursor) {
      if (!warned_) lw::Log::Error("Object creator " + ObjectName + " has no cursor");
      warned_ = true;
      return;
    }
    if (glm::distance(cursor->position(), Owner->position()) > DistanceToStopCreating) return;
  }

  lw::GameObject* obj =
      SelectedGenType == Generationtype::poolBased ? GetObjectFromPool() : GetObject();
  if (!obj) return;
  obj->SetActive(true);

  switch (currentSelection) {
    case ReferencePoint::lastObjectPostion:
      TargetPoint =
          cursor->position() + glm::vec3(OffsetPosition_X, OffsetPosition_Y, OffsetPosition_Z);
      ++lastObjectCount;
      obj->transform()->SetPosition(TargetPoint);
      cursor->SetPosition(TargetPoint);
      break;
    case ReferencePoint::EndObjectPosition: {
      TargetPoint = cursor->position() + GetRandomizeValues();
      obj->transform()->SetPosition(TargetPoint);
      lw::Transform* end = obj->transform()->Find("End");
      if (end) {
        cursor->SetPosition(end->position());
      } else {
        // Without an end point the chain would stack every object on one spot; it goes on
        // from the object's own place instead.
        if (!warned_) {
          lw::Log::Error("Template '" + obj->name + "' of " + ObjectName + " has no child 'End'");
        }
        warned_ = true;
        cursor->SetPosition(TargetPoint);
      }
      break;
    }
    case ReferencePoint::FromPlayer: {
      const glm::vec3 r = GetRandomizeValues();
      const glm::vec3 owner = Owner->position();
      TargetPoint = {owner.x + OffsetPosition_X + r.x, 0, owner.z + OffsetPosition_Z + r.z};
      if (TargetPoint.z < lastCreatePos.z + 10) TargetPoint.z += 100;
      lastCreatePos = TargetPoint;
      obj->transform()->SetPosition(TargetPoint);
      if (lw::GameObject* right = GetObject()) {
        right->transform()->SetPosition(TargetPoint + glm::vec3(90, 0, 0));
      }
      if (lw::GameObject* left = GetObject()) {
        left->transform()->SetPosition(TargetPoint + glm::vec3(-90, 0, 0));
      }
      break;
    }
  }
  ++CreatedObjCount;
}

lw::GameObject* ObjectCreatorOnScene::CopyTemplate(int index) {
  const auto& prefab = AllObjects[static_cast<std::size_t>(index)];
  return lw::Engine::current().Instantiate(prefab);
}

lw::GameObject* ObjectCreatorOnScene::GetObjectFromPool() {
  if (AllObjects.empty()) return nullptr;
  const int count = static_cast<int>(AllObjects.size());
  // The list in use can shrink (a switch off and on); start its templates again.
  if (instantiationCount >= count) instantiationCount = 0;

  // Copies removed by someone else (a removal behaviour on a pooled template) drop out.
  std::erase_if(poolList, [](const lw::Ref<lw::GameObject>& o) { return !o; });

  lw::GameObject* obj = nullptr;
  // GetObject moves the shared index on too (FromPlayer mode uses both), which would keep
  // the pool growing for ever; it fills only while it has made fewer copies than the list
  // allows. A single template, or a pool emptied by removals, still needs one copy.
  const bool filling = instantiationCount < count - 1 && poolCopies_ < count - 1;
  if (filling || poolList.empty()) {
    obj = CopyTemplate(instantiationCount);
    if (!obj) return nullptr;
    poolList.emplace_back(obj);
    if (filling) {
      ++instantiationCount;
      ++poolCopies_;
    }
  } else {
    obj = poolList.front().get();
    poolList.erase(poolList.begin());
    poolList.emplace_back(obj);
  }
  obj->BroadcastMessage("REBUILD");
  return obj;
}

lw::GameObject* ObjectCreatorOnScene::GetObject() {
  if (AllObjects.empty()) return nullptr;
  const int count = static_cast<int>(AllObjects.size());
  if (instantiationCount >= count) instantiationCount = 0;
  lw::GameObject* copy = CopyTemplate(instantiationCount);
  ++instantiationCount;
  if (instantiationCount > count - 1) instantiationCount = 0;
  if (!copy) return nullptr;

  DestroyList.emplace_back(copy);
  if (static_cast<int>(DestroyList.size()) > DestroyCountLimit) {
    lw::Ref<lw::GameObject> oldest = DestroyList.front();
    DestroyList.erase(DestroyList.begin());
    if (oldest) lw::Destroy(oldest.get(), DestroyDelayTime);
  }
  copy->SetActive(true);
  return copy;
}
