// The game's particle looks: the weather's rain and snow and the coin pickup's burst, each
// setting every field of the engine's ParticleLook. Depends on platform/render.
#pragma once

namespace lw {
class ParticleLook;
}

namespace art {

void UseRain(lw::ParticleLook& look);  // a box of falling streaks around the object, moving with it
void UseSnow(lw::ParticleLook& look);  // slow swaying flakes around the object, moving with it
void UseCoinBurst(lw::ParticleLook& look);  // golden sparks bursting out where a coin was picked up

}  // namespace art
