// Everything game code needs from the physics module: bodies, colliders, wheels, ray
// casts, layers and the contact/trigger records. Depends on the headers it includes.
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
