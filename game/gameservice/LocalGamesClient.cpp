/*
 * Plays the games platform from the device simulation's settings, which give the delay and the
 * outcome of a sign-in, and writes each call to a journal. Authenticate notes the request and
 * starts Answer on the host component, which waits and then reports.
 */
#include "game/gameservice/LocalGamesClient.h"

#include "game/device/DeviceSimulation.h"

namespace GameServices {

LocalGamesClient::LocalGamesClient(engine::Component& host, std::string journalPath)
    : _host(host), _journal(std::move(journalPath)) {}

void LocalGamesClient::Journal(const std::string& call, const std::string& result) {
  _journal.Write(_host.engine().time().unscaledTime(), kClient, call, result);
}

void LocalGamesClient::Authenticate(std::function<void(bool)> done) {
  const Device::ServicesSim& sim = Device::DeviceSimulation::Instance().settings().services;
  Journal("sign in", "requested");
  // Delay and outcome are passed by value, so a settings change during the wait does not alter
  // this answer.
  _host.StartCoroutine(Answer(sim.gamesLatency, sim.gamesSignIn, std::move(done)));
}

engine::Routine LocalGamesClient::Answer(double latency, bool success,
                                         std::function<void(bool)> done) {
  co_await engine::WaitForSecondsRealtime(latency);
  // A player once signed in stays so for the run; a refused sign-in leaves that as it was.
  if (success) _authenticated = true;
  Journal("sign in", success ? "signed in" : "failed");
  // Called last, so the callback already finds the player signed in.
  if (done) done(success);
}

void LocalGamesClient::ShowAchievementsUI() {
  ++_achievementsShown;
  Journal("show achievements", "opened");
}

}  // namespace GameServices
