#pragma once
// The shared text table of the running scene. Instance() takes the live manager, or one found
// among the loaded objects (inactive ones too), or makes "Auto_TLocalizationManager" (resource
// "Localization", the system language) and loads it at once. The automatic one belongs to its
// scene, so the first lookup after a scene change makes and loads it again.
#include "engine/core/Object.h"
#include "game/localization/TTextSource.h"

namespace TTools {

class TLocalizationManager : public TTextSource {
 public:
  static constexpr const char* kAutoObjectName = "Auto_TLocalizationManager";
  static constexpr const char* kDefaultResource = "Localization";

  static TLocalizationManager& Instance();

 private:
  inline static engine::Handle<TLocalizationManager> instance;
};

}  // namespace TTools
