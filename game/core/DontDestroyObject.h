#pragma once
#include "engine/core/Engine.h"

namespace Utilities {

// Its scene object survives scene changes.
class DontDestroyObject : public engine::Component {
 public:
  void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

}  // namespace Utilities
