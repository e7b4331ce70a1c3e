/*
 * Lists the horses by skin, each entry tying a skin to its model and icons. The models and icons
 * are held as references, so the list itself contains no template or image. Both records describe
 * their members through Fields, the outer one holding a vector of the inner.
 */
#pragma once
// One entry per skin: the horse template to create, its icons, and whether it was withdrawn.
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/References.h"
#include "game/core/JsonFields.h"
#include "game/economy/Skin.h"

namespace Managers::DataSystem::Data {

struct HorseInfoData {
  // An entry built without a skin takes the Default skin, so leaving it out does not mark the
  // entry as invalid.
  Managers::ShopManager::Skin skin = Managers::ShopManager::Skin::Default;
  TemplateRef model;  // a HorseModel template
  // A withdrawn horse stays in the list with this flag set, so code that offers horses has to test
  // it.
  bool isDisabled = false;
  SpriteRef smallIcon;
  SpriteRef bigIcon;
  SpriteRef bigIconHidden;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("skin", &HorseInfoData::skin),
                      Field("model", &HorseInfoData::model),
                      Field("isDisabled", &HorseInfoData::isDisabled),
                      Field("smallIcon", &HorseInfoData::smallIcon),
                      Field("bigIcon", &HorseInfoData::bigIcon),
                      Field("bigIconHidden", &HorseInfoData::bigIconHidden)};
  }
};

struct HorseResources {
  static constexpr const char* kAssetName = "HorseResources";
  static constexpr const char* kCataloguePath = "Tallowmere/Resources/HorseResources";
  // A plain list in the order of the data. The type does not enforce one entry per skin, so the
  // data has to.
  std::vector<HorseInfoData> horseInfoDatas;
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("horseInfoDatas", &HorseResources::horseInfoDatas)};
  }
};

}  // namespace Managers::DataSystem::Data
