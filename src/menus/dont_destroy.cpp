/*
 * Each class makes one engine call from its own start-up callback and keeps no state.
 */
#include "menus/dont_destroy.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

void DontDestroy::Awake() { lw::DontDestroyOnLoad(gameObject()); }

void QualityManager::Start() { lw::Time::SetTargetFrameRate(60); }
