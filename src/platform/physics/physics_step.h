// Stepping: the wheels' rays and forces, our own integration of forces, gravity and drag
// (v = (v + a*dt + g*dt) * max(0, 1 - drag*dt), spread over the sub-steps), the choice of
// sub-steps, bodies coasting outside Bullet while nothing solid is within reach, the
// Bullet sub-steps with the sweep that keeps fast bodies from tunnelling, and the
// write-back of bodies to their transforms. Depends on physics_proxy.h.
#pragma once

#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

class Stepper {
 public:
  explicit Stepper(World& world) : w_(world) {}

  void RunWheels(float dt);
  // Integration, sub-steps, coasting and write-back of one fixed step.
  void Run(float dt);
  void AfterSubStep();  // from Bullet's tick: sweeps, then touching pairs
  int lastSubSteps() const { return lastSubSteps_; }

 private:
  void RunWheel(WheelCollider* w, Rigidbody* rb, int share, float dt);
  void Integrate(Proxy* p, float dt);
  int ChooseSubSteps(float dt);
  void Coast(Proxy* p, float dt);
  void SweepBack(Proxy* p);
  void WriteBack(Proxy* p);

  World& w_;
  std::vector<Rigidbody*> wheelBodies_;  // scratch of RunWheels
  std::vector<Proxy*> coasting_;
  std::vector<Proxy*> unforeseen_;  // scratch of ChooseSubSteps
  int subStep_ = 0;
  int steps_ = 1;  // sub-steps of the running step
  int lastSubSteps_ = 0;
  float subDt_ = 0;
};

}  // namespace lw::physics_detail
