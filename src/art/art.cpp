#include "art/art.h"
#include "art/sprites.h"

#include "art/art_internal.h"

namespace art {
namespace {

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void RegisterArt() {
  RegisterSprites();
  // Registered again if a test cleared the libraries in between.
  if (!Names().empty() && lw::MeshLibrary::Has(Names().front())) return;
  Names().clear();
  RegisterTextures();
  RegisterRoadMeshes(Names());
  RegisterVehicleMeshes(Names());
  RegisterSceneryMeshes(Names());
  RegisterBikeMeshes(Names());
  RegisterInstrumentMeshes(Names());
  RegisterTextMeshes();
  RegisterPoses();
}

std::vector<std::string> PropMeshNames() {
  RegisterArt();
  return Names();
}

}  // namespace art
