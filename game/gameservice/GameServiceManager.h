#pragma once
// Holds the games service the player signed in to (none before the first attempt) and forwards
// to it; survives scene changes. Every sign-in attempt makes a new service in place of the old.
#include <functional>
#include <memory>

#include "game/core/Singleton.h"
#include "game/gameservice/IGameService.h"
#include "game/gameservice/LocalGamesClient.h"

namespace GameServices {

// The service of this machine's games platform.
class LocalGameService final : public IGameService {
 public:
  explicit LocalGameService(LocalGamesClient& client) : _client(client) {}
  void Auth(std::function<void(bool)> onComplete, bool silent) override;
  bool IsAuthenticated() const override { return _client.localUserAuthenticated(); }

 private:
  LocalGamesClient& _client;
};

class GameServiceManager : public Utilities::Singleton<GameServiceManager> {
 public:
  static constexpr const char* kJournalFile = "games.log";

  void Awake() override;

  IGameService* ActiveService() const { return _activeService.get(); }
  bool IsAutheticated() const { return _activeService && _activeService->IsAuthenticated(); }
  void Auth(std::function<void(bool)> onComplete, bool silent);
  // A sign-in was asked for and has had no answer yet.
  bool IsSigningIn() const { return _pendingSignIns > 0; }
  // Opens the achievements screen, signing in first when needed (and not after a failed one).
  static void ShowAchievements();

  LocalGamesClient& client() { return *_client; }

 private:
  void EnsureClient();
  std::unique_ptr<LocalGamesClient> _client;
  std::unique_ptr<IGameService> _activeService;
  int _pendingSignIns = 0;
};

}  // namespace GameServices
