/*
 * Settles consent and then opens the gate for AdMob requests. UpdateConsent gives the AdMob
 * controller a check that reads _canRequestAds, then refreshes the consent information. If consent
 * is not required the flow ends there; otherwise LoadForm fetches an available form, shows it when
 * the status is Required, and runs again after it closes. ContinueRoutine is the one place that
 * sets the flag.
 */
#include "game/ads/admob/UMPController.h"

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/ads/TestDevices.h"
#include "game/ads/admob/AdmobController.h"
#include "game/core/DebugLogger.h"

namespace AdsProviders::AdmobAds {

using namespace AdsSystem::Sim;

namespace {
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
}

UMPController::UMPController(AdsSystem::IServiceHost& serviceHost, AdmobController& admobController,
                             AdsSystem::AdsService* adsService)
    : _serviceHost(serviceHost),
      _admobController(admobController),
      _adsService(adsService),
      _client(admobController) {
  // The flag is tested before subscribing, because a subscription made after the event was raised
  // would miss it and consent would never start.
  if (_admobController.IsWaitInitialized) {
    UpdateConsent();
    return;
  }
  _waitSubscription = engine::ScopedSubscription(_admobController.OnWaitInitialized, [this] {
    _waitSubscription.Reset();
    UpdateConsent();
  });
}

void UMPController::RefreshPrivacyOptions(bool raise) {
  // Only the Required status makes the options changeable; any other status turns the flag off
  // again.
  _canChangePrivacyOptions =
      _client.privacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required;
  // With raise false the flag is updated without telling listeners. The service pointer may be
  // null.
  if (raise && _adsService) _adsService->OnChangePrivacyOptions.Raise(_canChangePrivacyOptions);
}

engine::Routine UMPController::ContinueRoutine() {
  // The flag changes at the end of the frame, not inside the consent callback that started this
  // routine.
  co_await engine::WaitForEndOfFrame();
  _canRequestAds = true;
  Utilities::DebugLogger::Log("[AdsSystem] Can continue initialize Ads", kYellow);
}

void UMPController::UpdateConsent() {
  Utilities::DebugLogger::Log("[AdsSystem] START PRIVACY INITIALIZATION", kYellow);
  // The check is installed before the update begins and reads the flag anew on each call, so a
  // later change is seen without installing it again.
  _admobController.SetFuncContinueLoad([this] { return _canRequestAds; });
  ConsentRequestParameters params;
  params.geography = DebugGeography::EEA;
  params.testDeviceHashedIds = AdsSystem::TestDevices::GetTestDevices();
  // Callbacks hold only a weak pointer. _alive is the last member declared, so it is released
  // first on destruction and a late callback returns before touching other members.
  std::weak_ptr<bool> alive = _alive;
  _client.Update(params, [this, alive](const FormResult& error) {
    if (alive.expired()) return;
    if (error) {
      engine::Log::Error("[AdsSystem] OnConsentInfoUpdated: " + error->Message);
      // A failed update stops the flow here: no form is loaded and _canRequestAds keeps its value.
      return;
    }
    engine::Log::Info("[AdsSystem] Update Consent");
    engine::Log::Info(std::string("[AdsSystem] Consent status: ") +
                      ConsentStatusName(_client.consentStatus()));
    if (_client.consentStatus() == ConsentStatus::NotRequired) {
      RefreshPrivacyOptions(true);
      _serviceHost.StartRoutine(ContinueRoutine());
      return;
    }
    if (_client.IsConsentFormAvailable()) LoadForm();
  });
}

void UMPController::LoadForm() {
  engine::Log::Info("[AdsSystem] LoadConsentForm");
  std::weak_ptr<bool> alive = _alive;
  _client.LoadConsentForm(
      [this, alive](std::shared_ptr<ConsentForm> form, const FormResult& error) {
        if (alive.expired()) return;
        if (error) {
          engine::Log::Error("[AdsSystem] OnLoadConsentForm: " + error->Message);
          return;
        }
        _consentForm = std::move(form);
        // For a Required status the path is Show, OnFormShown, then LoadForm again, which normally
        // arrives with Obtained and takes the branch below.
        if (_client.consentStatus() == ConsentStatus::Required) {
          _consentForm->Show([this, alive](const FormResult& e) {
            if (!alive.expired()) OnFormShown(e);
          });
          return;
        }
        if (_client.consentStatus() == ConsentStatus::Obtained) {
          RefreshPrivacyOptions(true);
          if (_client.CanRequestAds()) _admobController.StartCoroutine(ContinueRoutine());
        }
      });
}

void UMPController::OnFormShown(const FormResult& error) {
  if (error) {
    engine::Log::Error("[AdsSystem] OnShowForm: " + error->Message);
    return;
  }
  if (_client.CanRequestAds()) _serviceHost.StartRoutine(ContinueRoutine());
  RefreshPrivacyOptions(true);
  // Fetches a new form for the status as it now stands; if that is still Required, the form is
  // shown again.
  LoadForm();
}

void UMPController::OnShowPrivacyOptionsForm() {
  Utilities::DebugLogger::Log("[AdsSystem] Showing privacy options form.", kYellow);
  std::weak_ptr<bool> alive = _alive;
  _client.ShowPrivacyOptionsForm([this, alive](const FormResult& error) {
    if (alive.expired()) return;
    if (error)
      engine::Log::Error("[AdsSystem] Error showing privacy options form with error: " +
                         error->Message);
    // An error is only logged, so the flag and the form are refreshed either way, and no change
    // event is raised.
    RefreshPrivacyOptions(false);
    LoadForm();
  });
}

void UMPController::ResetState() {
  _client.Reset();
}

}  // namespace AdsProviders::AdmobAds
