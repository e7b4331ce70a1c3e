#include "game/core/ButtonClickSound.h"

#include "game/sound/SoundManager.h"

namespace UI::Common {

void ButtonClickSound::Start() {
  if (auto* b = _button.Get()) _listener = b->OnClick.Subscribe(*this, [this] { PlayAudio(); });
}

// Only its own listener goes: other listeners of the button are not this component's to drop.
void ButtonClickSound::OnDestroy() {
  if (auto* b = _button.Get()) b->OnClick.Unsubscribe(_listener);
}

void ButtonClickSound::PlayAudio() {
  SoundManager::Instance().PlayOneShot(soundType);
}

}  // namespace UI::Common

namespace UI::ShopWindow {

void SetAsLastSiblingInHierarchy::Start() {
  _button = GetComponent<engine::ui::Button>();
  if (auto* b = _button.Get()) _listener = b->OnClick.Subscribe(*this, [this] { ButtonClick(); });
}

void SetAsLastSiblingInHierarchy::OnDestroy() {
  if (auto* b = _button.Get()) b->OnClick.Unsubscribe(_listener);
}

void SetAsLastSiblingInHierarchy::ButtonClick() {
  if (auto* o = item.Get()) o->transform().SetAsLastSibling();
}

}  // namespace UI::ShopWindow
