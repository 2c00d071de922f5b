#include "framework/kite_button.h"

// Constant-initialised, so listeners may subscribe from any static initialiser.
constinit KiteEvent KiteButton::buttonDown{"buttonDown"};
constinit KiteEvent KiteButton::buttonUp{"buttonUp"};
