#pragma once
// How far along the track the horse's body is, measured on world z from start to finish; raises
// the finish once it reaches 1.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Game::MainGame {

class MainGameProgress : public engine::Component {
 public:
  engine::Event<float> ProgressChangedEvent;
  engine::Event<> FinishReachEvent;

  void Init(engine::Transform& startPoint, engine::Transform& finishPoint,
            engine::Transform& target);
  void RunProgressTrack(bool isRunning) { _isRunning = isRunning; }
  void ResetProgress();
  bool isRunning() const { return _isRunning; }

  // (target.z - start.z) / (finish.z - start.z); below 0.001 it is 0; not capped at 1.
  static double Progress(double startZ, double finishZ, double targetZ);

  void FixedUpdate() override;

 private:
  engine::Handle<engine::GameObject> _startPoint, _finishPoint, _target;
  bool _isRunning = false;
  bool _reportedFlatTrack = false;
};

}  // namespace Game::MainGame
