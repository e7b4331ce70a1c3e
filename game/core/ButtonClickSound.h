#pragma once
// Plays a sound on every click of the button on the same object.
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/sound/SoundType.h"

namespace UI::Common {

class ButtonClickSound : public engine::Component {
 public:
  SoundType soundType = SoundType::UI_Click;
  void Awake() override { _button = GetComponent<engine::ui::Button>(); }
  void Start() override;
  void PlayAudio();

 private:
  engine::Handle<engine::ui::Button> _button;
  engine::ScopedSubscription _listener;
};

}  // namespace UI::Common

namespace UI::ShopWindow {

// Brings `item` in front of its siblings when the button on the same object is clicked.
class SetAsLastSiblingInHierarchy : public engine::Component {
 public:
  engine::Handle<engine::GameObject> item;
  void Start() override;
  void ButtonClick();

 private:
  engine::ScopedSubscription _listener;
};

}  // namespace UI::ShopWindow
