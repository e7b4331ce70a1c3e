#pragma once
// The storage contract of the save document. The local file store (LocalSaveProvider) is the
// only store and offers these operations as class-wide functions.
#include <memory>

#include "game/core/SaveServices/SaveData.h"

namespace Tallowmere::SaveServices {

class ISaveProvider {
 public:
  virtual ~ISaveProvider() = default;
  virtual std::unique_ptr<SaveData> LoadSave() = 0;
  virtual void SaveSaves(const SaveData& saves) = 0;
  virtual void RemoveSaves() = 0;
};

}  // namespace Tallowmere::SaveServices
