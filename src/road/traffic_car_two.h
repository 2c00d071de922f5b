// TrafficCarTwo: the usual traffic vehicle (the drive is in traffic_car_base.h).
// Depends on traffic_car_base.h.
#pragma once

#include "road/traffic_car_base.h"

class TrafficCarTwo final : public TrafficCarBase {};
