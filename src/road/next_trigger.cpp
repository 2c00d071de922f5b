#include "road/next_trigger.h"

#include <algorithm>
#include <limits>

#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/scene_visuals.h"
#include "road/coins_movment.h"
#include "road/road_manager.h"

void NextTrigger::Awake() {
  roadManager = lw::FindObjectOfType<RoadManager>();
  StartCoroutine(StartWait(), "StartWait");
}

lw::Routine NextTrigger::StartWait() { co_await lw::Seconds(startDelay); }

float NextTrigger::MeshLengthZ(const lw::Transform& segmentRoot) {
  const auto* renderer = segmentRoot.GetComponent<lw::MeshRenderer>();
  if (!renderer) return 0;
  const lw::MeshData* mesh = lw::MeshLibrary::Find(renderer->mesh);
  if (!mesh) return 0;
  // The world bounds of the mesh's box: its eight corners placed by the root.
  const glm::mat4 toWorld = segmentRoot.localToWorldMatrix();
  float minZ = std::numeric_limits<float>::max();
  float maxZ = std::numeric_limits<float>::lowest();
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 local((corner & 1) ? mesh->max.x : mesh->min.x,
                          (corner & 2) ? mesh->max.y : mesh->min.y,
                          (corner & 4) ? mesh->max.z : mesh->min.z, 1.0f);
    const float z = (toWorld * local).z;
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  }
  return maxZ - minZ;
}

void NextTrigger::OnTriggerEnter(lw::Collider* other) {
  if (!other || !other->CompareTag(Tags::kPlayer)) return;
  // Each of the rider's colliders enters on its own; counting each as a pass would lay
  // two segments at once and leave a hole ahead. Colliders removed while inside send no
  // exit, so empty handles do not count.
  std::erase_if(ridersInside_, [](const lw::Ref<lw::Collider>& c) { return !c; });
  const bool firstIn = ridersInside_.empty();
  ridersInside_.emplace_back(other);
  if (firstIn) MoveNextSegment();
}

void NextTrigger::OnTriggerExit(lw::Collider* other) {
  std::erase_if(ridersInside_,
                [other](const lw::Ref<lw::Collider>& c) { return !c || c.get() == other; });
}

void NextTrigger::MoveNextSegment() {
  const int n = static_cast<int>(roadGOs.size());
  if (!roadManager || n == 0 || !root) {
    if (!warned_) {
      lw::Log::Error("Road trigger '" + gameObject()->name +
                     "' needs a RoadManager, road segments and a root");
    }
    warned_ = true;
    return;
  }
  int i = roadManager->roadIndex;
  if (i < n) ++i;
  // Also covers an index left by a longer ring (triggers disagreeing on the ring's size).
  if (i >= n) i = 0;
  roadManager->roadIndex = i;

  lw::Transform* rootTransform = root->transform();
  const float length = MeshLengthZ(*rootTransform);
  if (length <= 0) {
    // Without it the next segment would be dropped onto this one.
    if (!warned_) {
      lw::Log::Error("Road trigger '" + gameObject()->name + "': root has no known mesh");
    }
    warned_ = true;
    return;
  }
  if (lw::GameObject* segment = roadGOs[static_cast<std::size_t>(i)].get()) {
    const glm::vec3 p = rootTransform->position();
    segment->transform()->SetPosition({p.x, p.y, p.z + length});
  }
  for (const auto& coin : coinMove) {
    if (coin) coin->ResetPosition();
  }
}
