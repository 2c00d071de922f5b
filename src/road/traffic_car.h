// TrafficCar: the traffic vehicle that carries side sensors (AIMoveTrigger) keeping
// canLeft / canRight current; it drives like TrafficCarTwo (traffic_car_base.h).
// Depends on traffic_car_base.h.
#pragma once

#include "road/traffic_car_base.h"

class TrafficCar final : public TrafficCarBase {};
