#pragma once
// The games service the game signs in to: the contract every service meets. Achievement reports
// join it with the achievements.
#include <functional>

namespace GameServices {

class IGameService {
 public:
  virtual ~IGameService() = default;
  // Signs the player in; `onComplete` hears whether it worked. `silent` asks for no sign-in
  // screen where the service has one.
  virtual void Auth(std::function<void(bool)> onComplete, bool silent) = 0;
  virtual bool IsAuthenticated() const = 0;
};

}  // namespace GameServices
