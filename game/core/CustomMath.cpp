/*
 * Decides chance rolls by comparing a random whole number with a percentage; a winPercent of 50
 * wins on 0 to 49.
 */
#include "game/core/CustomMath.h"

#include "engine/core/Engine.h"

bool CustomMath::RollByPercent(float winPercent) {
  return RollByPercent(winPercent, engine::Engine::Get().random());
}

bool CustomMath::RollByPercent(float winPercent, engine::IRandomSource& random) {
  const int r = random.Range(0, 101);
  return static_cast<float>(r) < winPercent;
}
