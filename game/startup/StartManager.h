#pragma once
// The start scene: starts analytics, creates the configured service objects and routes to the
// first gameplay scene through the loading manager.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

enum class StartScene { Main = 0, Shop = 1, Bonus = 2 };

class StartManager : public engine::Component {
 public:
  StartScene startScene = StartScene::Main;
  bool needWait = false;
  std::vector<std::string> _instanceTransforms;  // object templates to create at start

  void Awake() override;
  void Start() override;

 private:
  engine::Routine WaitAndLoad();
  engine::Routine WaitForAdsAndLoad(float timeout);
  void Initial();
  void Load();
};
