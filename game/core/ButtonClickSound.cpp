#include "game/core/ButtonClickSound.h"

#include "game/sound/SoundManager.h"

namespace UI::Common {

// Only its own listener goes with it: other listeners of the button are not this component's.
void ButtonClickSound::Start() {
  if (auto* b = _button.Get())
    _listener = engine::ScopedSubscription(b->OnClick, *this, [this] { PlayAudio(); });
}

void ButtonClickSound::PlayAudio() {
  SoundManager::Instance().PlayOneShot(soundType);
}

}  // namespace UI::Common

namespace UI::ShopWindow {

void SetAsLastSiblingInHierarchy::Start() {
  if (auto* b = GetComponent<engine::ui::Button>())
    _listener = engine::ScopedSubscription(b->OnClick, *this, [this] { ButtonClick(); });
}

void SetAsLastSiblingInHierarchy::ButtonClick() {
  if (auto* o = item.Get()) o->transform().SetAsLastSibling();
}

}  // namespace UI::ShopWindow
