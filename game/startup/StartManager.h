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
  // The run's own choice of first scene (--scene NAME), loaded in place of startScene.
  std::string routeTo;

  void Awake() override;
  void Start() override;

 private:
  engine::Routine WaitAndLoad();
  void Initial();
  void Load();
};
