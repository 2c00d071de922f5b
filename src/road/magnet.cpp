/*
 * Starts the pull on coins entering the volume.
 */
#include "road/magnet.h"

#include "framework/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "road/coins_movment.h"

void Magnet::OnTriggerEnter(lw::Collider* other) {
  if (!other || !other->CompareTag(Tags::kCoin)) return;
  if (auto* coin = other->GetComponent<CoinsMovment>()) {
    // Runs on the coin under this name, so its ResetPosition can stop it.
    coin->StartCoroutine(coin->PoolCoins(targetGo), CoinsMovment::kPullRoutine);
  }
}
