// Finding components by type: derived classes count, unrelated ones never do, whatever
// order the questions come in (answers are remembered per pair of classes).
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

class Vehicle : public lw::Behaviour {};
class Car final : public Vehicle {};
class Truck : public Vehicle {};
class Tanker final : public Truck {};

// An interface beside the component classes, and a component with it as its first base,
// so the component part sits at an offset inside the object.
struct Horn {
  virtual ~Horn() = default;
  virtual int Loudness() const = 0;
};
class Siren final : public Horn, public lw::Behaviour {
 public:
  int Loudness() const override { return 9; }
};

TEST(ComponentLookup, DerivedClassesAreFoundAndOthersAreNotInAnyOrderOfAsking) {
  lw::Engine engine;
  auto* go = lw::NewGameObject("go");
  auto* car = go->AddComponent<Car>();
  auto* tanker = go->AddComponent<Tanker>();
  auto* box = go->AddComponent<lw::BoxCollider>();
  auto* siren = go->AddComponent<Siren>();

  // "No" answers first, so a remembered answer cannot leak into the "yes" ones below.
  auto* carOnly = lw::NewGameObject("car only");
  auto* lone = carOnly->AddComponent<Car>();
  EXPECT_EQ(carOnly->GetComponent<Truck>(), nullptr);
  EXPECT_EQ(carOnly->GetComponent<Tanker>(), nullptr);
  EXPECT_EQ(carOnly->GetComponent<lw::Collider>(), nullptr);
  EXPECT_EQ(lw::ComponentCast<Horn>(static_cast<lw::Component*>(lone)), nullptr);
  EXPECT_EQ(carOnly->GetComponent<Vehicle>(), lone);

  EXPECT_EQ(go->GetComponent<Vehicle>(), car);
  EXPECT_EQ(go->GetComponent<Truck>(), tanker);
  EXPECT_EQ(go->GetComponent<Tanker>(), tanker);
  EXPECT_EQ(go->GetComponent<Car>(), car);
  EXPECT_EQ(go->GetComponent<lw::Collider>(), box);
  EXPECT_EQ(go->GetComponent<lw::BoxCollider>(), box);
  EXPECT_EQ(go->GetComponent<lw::SphereCollider>(), nullptr);
  EXPECT_EQ(go->GetComponent<lw::Rigidbody>(), nullptr);
  EXPECT_EQ(go->GetComponent<lw::Behaviour>(), car);
  EXPECT_EQ(go->GetComponent<lw::Component>(), go->transform());
  EXPECT_EQ(go->GetComponent<lw::Transform>(), go->transform());
  EXPECT_EQ(go->GetComponents<Vehicle>(), (std::vector<Vehicle*>{car, tanker}));
  EXPECT_EQ(go->GetComponents<lw::Behaviour>().size(), 4u);

  // The same pointer the object was made with, through a base at an offset, and through
  // the interface.
  EXPECT_EQ(go->GetComponent<Siren>(), siren);
  EXPECT_EQ(lw::ComponentCast<Siren>(static_cast<lw::Component*>(siren)), siren);
  const Horn* horn = lw::ComponentCast<Horn>(static_cast<lw::Component*>(siren));
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->Loudness(), 9);

  EXPECT_EQ(lw::FindObjectOfType<Truck>(), tanker);
  EXPECT_EQ(lw::FindObjectsOfType<Vehicle>(), (std::vector<Vehicle*>{car, tanker, lone}));
  EXPECT_EQ(carOnly->GetComponentInParent<lw::Collider>(), nullptr);
}

TEST(ComponentLookup, RemovedAndDisabledComponentsAreSkippedAsBefore) {
  lw::Engine engine;
  auto* go = lw::NewGameObject("go");
  auto* first = go->AddComponent<Car>();
  auto* second = go->AddComponent<Tanker>();
  lw::Destroy(first);
  EXPECT_EQ(go->GetComponent<Vehicle>(), second);
  second->SetEnabled(false);
  EXPECT_EQ(go->GetComponent<Vehicle>(), second);       // disabled components are still there
  EXPECT_EQ(lw::FindObjectOfType<Vehicle>(), nullptr);  // but not found among the running
  engine.Frame(1.0 / 60);
  EXPECT_EQ(go->GetComponents<Vehicle>(), (std::vector<Vehicle*>{second}));
}

}  // namespace
