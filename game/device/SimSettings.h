#pragma once
// How the outside services behave on this machine. The advertising networks, the consent
// platform and the device's network are simulated clients; sim.json in the data folder says how
// they answer. The file is outside input: read bounded, a bad or unknown value is logged as a
// warning and its default kept, never a crash.
#include <string>
#include <vector>

namespace Device {

// The advert formats a network client serves.
enum class AdFormat { AppOpen = 0, Interstitial, Rewarded, RewardedInterstitial, Banner };
inline constexpr int kAdFormatCount = 5;
const char* AdFormatKey(AdFormat format);  // "appOpen", "interstitial", ...

struct AdFormatSim {
  double fill = 1;               // share of loads that bring an advert (0..1)
  double latency = 0.5;          // real seconds a load takes
  double duration = 5;           // real seconds before a full-screen advert may be closed
  bool loadError = false;        // loads fail with a network error instead of "no fill"
  bool showFailure = false;      // a loaded advert fails to present
  bool earlyClose = false;       // the viewer closes a full-screen advert before its end
  double earlyCloseAfter = 1.5;  // real seconds into the advert when it is closed early
  double bannerHeight = 50;      // banner only: its height in density-independent points
};

enum class ConsentSimStatus { NotRequired, Required, Obtained };
enum class ConsentSimError { None, Update, Load, Show };

struct ConsentSim {
  ConsentSimStatus status = ConsentSimStatus::NotRequired;
  bool privacyOptionsRequired = false;
  bool formAvailable = true;
  ConsentSimError error = ConsentSimError::None;
  bool userConsents = true;  // what the viewer answers on the form
  double latency = 0.1;      // real seconds an update or a form load takes
  double formSeconds = 2;    // real seconds the viewer spends on a form
};

enum class NetworkKind { None, Carrier, LocalArea };

struct NetworkSim {
  NetworkKind atStart = NetworkKind::LocalArea;
  double returnsAt = -1;  // real seconds of the run when the network comes (back); <0 never
  NetworkKind returnsAs = NetworkKind::LocalArea;
  double pingLatency = 0.05;  // real seconds a ping takes while reachable
  bool dropPings = false;     // pings never answer (a network that drops them)
};

// Outcomes later services read; kept here so one file describes the whole simulated device.
struct ServicesSim {
  bool gamesSignIn = true;           // the games service signs the player in
  double gamesLatency = 0.3;         // real seconds the games service takes to answer a sign-in
  bool notificationsGranted = true;  // the notification permission is given
};

struct SimSettings {
  AdFormatSim formats[kAdFormatCount];
  ConsentSim consent;
  NetworkSim network;
  ServicesSim services;
  double initLatency = 0.1;  // real seconds a network client's initialisation takes
  // Real seconds after the close button shows when the simulated viewer closes a full-screen
  // advert (a player may close it sooner); negative: only a player's press closes it.
  double viewerClosesAfter = 3;
  double screenDpi = 0;  // 0: a phone 640 points tall filling the game view

  AdFormatSim& format(AdFormat f) { return formats[static_cast<int>(f)]; }
  const AdFormatSim& format(AdFormat f) const { return formats[static_cast<int>(f)]; }

  SimSettings();
};

// Reads `path` (a missing file gives the defaults quietly). Every problem is logged as a
// warning naming the key (or the line and column) and leaves that value at its default.
SimSettings LoadSimSettings(const std::string& path);
// The same from text already read; `origin` names it in the warnings.
SimSettings ParseSimSettings(const std::string& text, const std::string& origin);

}  // namespace Device
