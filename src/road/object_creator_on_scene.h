// ObjectCreatorOnScene: lays objects (road pieces, scenery, obstacles) ahead of a tagged
// owner (the rider) as the owner moves. Objects are chained end to end from a cursor (the
// creator's parent object) or placed relative to the owner; templates come from an easy
// list first and, after SwitchObjectTime seconds, from the hard list plus the easy one.
// Objects come from a pool that is filled once and reused, or are fresh copies of which
// the oldest are removed. Depends on platform/core and framework/kite_helper.h.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/tags.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

// How a creator obtains its objects.
enum class Generationtype : int {
  poolBased = 0,           // a pool filled once, then reused oldest first
  NewObjectEveryTime = 1,  // a fresh copy each time; old copies are removed
};

// Where a creator puts its objects.
enum class ReferencePoint : int {
  lastObjectPostion = 0,  // chain: the cursor plus a fixed offset
  FromPlayer = 1,         // relative to the owner, flanked 90 to each side
  EndObjectPosition = 2,  // chain: the cursor, continuing at the new object's "End" child
};

class ObjectCreatorOnScene : public lw::Behaviour {
 public:
  std::vector<lw::Prefab> EasyObjects;
  std::vector<lw::Prefab> HardObjects;
  int SwitchObjectTime = 50;           // seconds after activation until the hard templates join
  std::vector<lw::Prefab> AllObjects;  // the templates in use
  Generationtype SelectedGenType = Generationtype::poolBased;
  std::string OwerTag = Tags::kPlayer;
  std::string ObjectName;  // for diagnostics
  ReferencePoint currentSelection = ReferencePoint::lastObjectPostion;
  glm::vec3 TargetPoint{0};          // where the last object was placed
  float DistanceToCreate = 0;        // owner travel that triggers one creation
  float DistanceToStopCreating = 0;  // chain modes: no creation with the cursor farther away
  float startAtCreationTime = 0;     // held, not read
  float TimeDifferenceBetweenEachCreation = 1.0f;  // held, not read
  std::array<bool, 3> RandomizeOffsetAxis{};       // held, not read
  float RandomizeLastValueForX_negative = 0;
  float RandomizeLastValueForX_positive = 0;
  int X_multipler = 1;
  float RandomizeLastValueForY_negative = 0;
  float RandomizeLastValueForY_positive = 0;
  int Y_multipler = 1;
  float RandomizeLastValueForZ_negative = 0;
  float RandomizeLastValueForZ_positive = 0;
  int Z_multipler = 1;
  lw::Ref<lw::Transform> Owner;  // found by OwerTag at Start
  bool CanStartCreatingObjectsAtStart = true;
  int CreateObjectsOnStartCount = 0;
  bool stopCreatingSortByWorld = false;
  bool stopCreating = false;
  glm::vec3 lastPos{0};  // owner position at the last distance-triggered creation
  float OffsetPosition_X = 0;
  float OffsetPosition_Y = 0;
  float OffsetPosition_Z = 0;
  float multiply_OffsetPosition_X = 1.0f;  // held, not read
  float multiply_OffsetPosition_Y = 1.0f;  // held, not read
  float multiply_OffsetPosition_Z = 1.0f;  // held, not read
  int CreatedObjCount = 0;
  int lastObjectCount = 0;
  glm::vec3 lastCreatePos{0};                        // last placement in FromPlayer mode
  std::vector<lw::Ref<lw::GameObject>> poolList;     // oldest first
  std::vector<lw::Ref<lw::GameObject>> DestroyList;  // fresh copies, oldest first
  int DestroyCountLimit = 3;
  float DestroyDelayTime = 3.0f;
  int instantiationCount = 0;  // index of the next template in AllObjects

  // One creation step: obtains an object and places it (nothing while the time scale is
  // not 1, while stopped, or in the chain modes while the cursor is too far ahead).
  void CreateObject();
  // Runs CreateObject CreateObjectsOnStartCount times.
  void StartCreatingObjects();
  // Cancels a scheduled CreateObject call and logs it; does not set stopCreating.
  void StopCreating();
  // Shuffles a template list in place (each index swapped with a random later-or-same one).
  static void randomizeList(std::vector<lw::Prefab>& list);
  // The next pooled object: a new copy while the pool is filling, else the oldest one.
  lw::GameObject* GetObjectFromPool();
  // A fresh copy of the next template; the copy DestroyCountLimit back is removed later.
  lw::GameObject* GetObject();
  // A random offset within the Randomize bounds, times the multipliers.
  glm::vec3 GetRandomizeValues() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void SwitchToHardObjects();
  lw::GameObject* CopyTemplate(int index);

  int poolCopies_ = 0;  // pool copies made from the current list
  bool warned_ = false;
};
