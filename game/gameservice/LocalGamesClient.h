#pragma once
// The games platform of this machine: no such service exists here, so it is simulated at its
// boundary as the advert networks are. Whether a sign-in works and how long it takes come from
// sim.json's "services" (read through the device simulation); every call and answer is one JSON
// line in games.log in the data folder: {"t": 3.2, "client": "games", "call": "sign in",
// "result": "signed in"}. The signed-in player is the platform's, so it outlives any one service.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/device/ClientJournal.h"

namespace GameServices {

class LocalGamesClient {
 public:
  static constexpr const char* kClient = "games";
  static constexpr const char* kUserName = "Player";

  // `host` runs the answers' waits (real time); `journalPath` empty: lines in memory only.
  LocalGamesClient(engine::Component& host, std::string journalPath);

  // Answers after the simulated latency: signed in, or not when sim.json refuses sign-ins.
  void Authenticate(std::function<void(bool)> done);
  bool localUserAuthenticated() const { return _authenticated; }
  const char* localUserName() const { return kUserName; }
  // The platform's achievements screen; here its opening is recorded.
  void ShowAchievementsUI();
  int achievementsScreensShown() const { return _achievementsShown; }
  Device::ClientJournal& journal() { return _journal; }

 private:
  engine::Routine Answer(double latency, bool success, std::function<void(bool)> done);
  void Journal(const std::string& call, const std::string& result);

  engine::Component& _host;
  Device::ClientJournal _journal;
  bool _authenticated = false;
  int _achievementsShown = 0;
};

}  // namespace GameServices
