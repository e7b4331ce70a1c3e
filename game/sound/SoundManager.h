#pragma once
// The one way the game plays sounds. Only the one-shot request exists so far: the mixer, the
// clip table and the master volume arrive with the sound work, and until then a one-shot is
// counted per sound type and not heard.
#include <map>

#include "game/core/Singleton.h"
#include "game/sound/SoundType.h"

class SoundManager : public Utilities::Singleton<SoundManager> {
 public:
  void PlayOneShot(SoundType type) { ++_oneShotRequests[type]; }
  int OneShotRequests(SoundType type) const {
    auto it = _oneShotRequests.find(type);
    return it == _oneShotRequests.end() ? 0 : it->second;
  }

 private:
  std::map<SoundType, int> _oneShotRequests;
};
