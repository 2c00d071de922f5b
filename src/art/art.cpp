// RegisterArt: every mesh, texture, pose and sprite, once. Depends on art's builders.
#include "art/art.h"

#include "art/art_internal.h"
#include "art/sprites.h"
#include "platform/core/joining_thread.h"

namespace art {
namespace {

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void RegisterArt() {
  // Registered again if a test cleared the libraries in between.
  if (!Names().empty() && lw::MeshLibrary::Has(Names().front())) {
    RegisterSprites();
    return;
  }
  // The sprites (the UI's registry) are painted on a second thread while this one builds
  // the meshes (the render libraries): the two share nothing, and start-up waits for the
  // longer of them instead of both.
  lw::JoiningThread sprites(RegisterSprites);
  Names().clear();
  RegisterTextures();
  RegisterRoadMeshes(Names());
  RegisterVehicleMeshes(Names());
  RegisterSceneryMeshes(Names());
  RegisterBikeMeshes(Names());
  RegisterInstrumentMeshes(Names());
  RegisterStageMeshes(Names());
  RegisterTextMeshes();
  RegisterPoses();
  sprites.Join();
}

std::vector<std::string> PropMeshNames() {
  RegisterArt();
  return Names();
}

}  // namespace art
