#pragma once
// Settles consent through the consent platform before the AdMob provider may start its network
// client: updates the consent information, shows the consent form when it is required, tells
// the provider when advert requests are allowed, and shows the privacy options on demand.
#include <memory>

#include "engine/core/Event.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/ConsentClient.h"

namespace AdsProviders::AdmobAds {

class AdmobController;

class UMPController {
 public:
  UMPController(AdsSystem::IServiceHost& serviceHost, AdmobController& admobController,
                AdsSystem::AdsService* adsService);
  void OnShowPrivacyOptionsForm();
  void ResetState();
  bool CanChangePrivacyOptions() const { return _canChangePrivacyOptions; }
  bool canRequestAds() const { return _canRequestAds; }
  AdsSystem::Sim::ConsentClient& client() { return _client; }

 private:
  void UpdateConsent();
  void LoadForm();
  void OnFormShown(const AdsSystem::Sim::FormResult& error);
  void RefreshPrivacyOptions(bool raise);
  engine::Routine ContinueRoutine();

  AdsSystem::IServiceHost& _serviceHost;
  AdmobController& _admobController;
  AdsSystem::AdsService* _adsService;
  AdsSystem::Sim::ConsentClient _client;
  std::shared_ptr<AdsSystem::Sim::ConsentForm> _consentForm;
  bool _canChangePrivacyOptions = false;
  bool _canRequestAds = false;
  engine::ScopedSubscription _waitSubscription;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  ~UMPController() { *_alive = false; }
};

}  // namespace AdsProviders::AdmobAds
