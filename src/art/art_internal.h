// Shared between the art module's files: the registration steps RegisterArt runs, and
// small helpers. Not for use outside src/art.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art/mesh_builder.h"
#include "platform/render/mesh_registry.h"

namespace art {

void RegisterTextures();
void RegisterRoadMeshes(std::vector<std::string>& names);
void RegisterVehicleMeshes(std::vector<std::string>& names);
void RegisterSceneryMeshes(std::vector<std::string>& names);
void RegisterBikeMeshes(std::vector<std::string>& names);
void RegisterPoses();
void RegisterInstrumentMeshes(std::vector<std::string>& names);
void RegisterStageMeshes(std::vector<std::string>& names);  // the menu stage's floor
void RegisterTextMeshes();                                  // the "glyph_" family (text_visual.h)

// Registers `mesh` under `name` and notes the name.
inline void Add(std::vector<std::string>& names, const std::string& name, lw::MeshData mesh) {
  lw::MeshLibrary::Register(name, std::move(mesh));
  names.push_back(name);
}

// Registers the stand-in drawn for `name` where it is a few pixels on screen (not a prop
// of its own, so not noted).
inline void AddStandIn(const std::string& name, lw::MeshData far) {
  lw::MeshLibrary::Register(name + std::string(lw::kFarMeshSuffix), std::move(far));
}

// The mesh, and a clustered stand-in of it in a grid of `cells`.
inline void AddWithStandIn(std::vector<std::string>& names, const std::string& name,
                           lw::MeshData mesh, glm::ivec3 cells) {
  AddStandIn(name, ClusteredStandIn(mesh, cells));
  Add(names, name, std::move(mesh));
}

}  // namespace art
