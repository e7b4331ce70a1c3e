#pragma once
// Reports the application start and each level won or lost to the analytics service.
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/device/AnalyticsClient.h"

class TLFirebaseAnalytics : public Utilities::Singleton<TLFirebaseAnalytics> {
 public:
  static constexpr const char* kAppOpenEvent = "app_open";

  // Called by the start scene; only logs.
  static void InitGame();

  void SendLogString(const std::string& eventString);
  void SendLogRestartLevel(int level);

  // The client to talk to; a local journal unless a test or the start-up sets another first.
  void UseClient(std::shared_ptr<IAnalyticsClient> client) { _client = std::move(client); }
  IAnalyticsClient* client() const { return _client.get(); }
  bool isInit() const { return _isInit; }

  void Awake() override;
  void Start() override { Initial(); }

 private:
  void Initial();
  void InitialLog();

  std::shared_ptr<IAnalyticsClient> _client;
  bool _isInit = false;
};
