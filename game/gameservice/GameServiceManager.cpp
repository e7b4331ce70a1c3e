/*
 * Signs the player in and opens the achievements screen. Auth puts a new service around the one
 * client and sends the answer back through nested callbacks: the service logs it, then the manager
 * lowers its pending count and calls the caller. The service asks the client whether the player is
 * signed in, so replacing the service does not lose a sign-in.
 */
#include "game/gameservice/GameServiceManager.h"

#include "engine/core/Log.h"

namespace GameServices {

void LocalGameService::Auth(std::function<void(bool)> onComplete, bool /*silent*/) {
  engine::Log::Info("Try to auth google play services!");
  // The answer may come after this service was replaced: it holds nothing of the service.
  LocalGamesClient* client = &_client;
  _client.Authenticate([client, onComplete = std::move(onComplete)](bool success) {
    if (success)
      engine::Log::Info(std::string("Google play services is actvated! Username: ") +
                        client->localUserName());
    else
      engine::Log::Info("Google play services didn't actvate!");
    if (onComplete) onComplete(success);
  });
}

void GameServiceManager::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  EnsureClient();
  engine::Log::Info("GameServiceManager started!");
}

// Awake, Auth and ShowAchievements all call this, so whichever runs first makes the client and the
// others find it.
void GameServiceManager::EnsureClient() {
  if (!_client)
    _client = std::make_unique<LocalGamesClient>(
        *this, engine().platform().persistentDataPath() + "/" + kJournalFile);
}

void GameServiceManager::Auth(std::function<void(bool)> onComplete, bool silent) {
  EnsureClient();
  _activeService = std::make_unique<LocalGameService>(*_client);
  // A count, not a flag: with two attempts waiting, the first answer leaves 1 and IsSigningIn
  // stays true until the second.
  ++_pendingSignIns;
  const engine::Handle<GameServiceManager> self(this);
  _activeService->Auth(
      [self, onComplete = std::move(onComplete)](bool success) {
        // The manager may be gone when the answer comes; the caller hears it all the same.
        if (auto* manager = self.Get()) --manager->_pendingSignIns;
        if (onComplete) onComplete(success);
      },
      silent);
}

void GameServiceManager::ShowAchievements() {
  GameServiceManager& manager = Instance();
  manager.EnsureClient();
  if (manager._client->localUserAuthenticated()) {
    engine::Log::Info("ShowAchievementsUI start!");
    manager._client->ShowAchievementsUI();
    return;
  }
  engine::Log::Info("User didn't authenticate! Try auth..");
  manager.Auth(
      [](bool success) {
        if (!success) {
          engine::Log::Info("User didn't authenticate! Cancel.");
          return;
        }
        engine::Log::Info("ShowAchievementsUI start!");
        Instance().client().ShowAchievementsUI();
      },
      false);
}

}  // namespace GameServices
