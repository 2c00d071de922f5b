/*
 * Builds a bike and rider as a tree of game objects from the nested PartNode description, and
 * registers the poses that move parts of such a tree. The two halves share no pointers: poses
 * refer to parts by string, so the names in RegisterPoses must match the node names BikeTree
 * supplies.
 */
#include "art/bike_visual.h"

#include "art/art.h"
#include "art/art_internal.h"
#include "art/bike_layout.h"
#include "platform/core/engine.h"
#include "platform/render/pose.h"
#include "platform/render/scene_visuals.h"

namespace art {
namespace {

// Recurses with the new object as parent, so a child's transform is relative to its parent. A node
// with an empty mesh gets no renderer and acts purely as a pivot.
lw::GameObject* Make(const PartNode& node, lw::Transform* parent) {
  lw::GameObject* go = lw::NewGameObject(node.name, parent);
  go->transform()->SetLocalPosition(node.position);
  go->transform()->SetLocalRotation(node.rotation);
  go->transform()->SetLocalScale(node.scale);
  if (!node.mesh.empty()) {
    auto* r = go->AddComponent<lw::MeshRenderer>();
    r->mesh = node.mesh;
    r->color = node.color;
  }
  for (const PartNode& child : node.children) Make(child, go->transform());
  return go;
}

}  // namespace

lw::GameObject* BuildBikeVisual(int index, lw::Transform* parent) {
  RegisterArt();
  return Make(BikeTree(index), parent);
}

void RegisterPoses() {
  lw::ClipPose throttle;
  throttle.curve = lw::PoseCurve::Bump;
  throttle.parts = {{"RightHand", {1, 0, 0}, -40}, {"RightArm", {1, 0, 0}, -5}};
  lw::PoseLibrary::RegisterClip("Throttle", throttle);

  lw::BoolPose wheelie;
  // The bike faces +z, so a negative turn about x raises the front.
  wheelie.parts = {{"WheeliePivot", {1, 0, 0}, -24}, {"Torso", {1, 0, 0}, -12}};
  wheelie.blendSeconds = 0.4f;
  lw::PoseLibrary::RegisterBool("Wheelie", wheelie);

  lw::BoolPose dead;
  dead.parts = {{"Rider", {0, 0, 1}, 104},
                {"Rider", {1, 0, 0}, -20},
                {"Torso", {1, 0, 0}, -35},
                {"LeftThigh", {1, 0, 0}, -40},
                {"RightThigh", {1, 0, 0}, -25}};
  dead.blendSeconds = 0.5f;
  lw::PoseLibrary::RegisterBool("Dead", dead);
}

}  // namespace art
