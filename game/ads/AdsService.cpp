/*
 * Stands between the game and one advert provider, chosen by the system language and created from
 * a template. Awake settles which service is the live one and picks the provider; OnEnable then
 * registers for the disabling of adverts and may start the provider. Most calls are passed on if
 * the provider is live, and otherwise logged or given a neutral answer. Flags and listeners sit in
 * static data that outlives scenes, where the launcher reads them each time loading finishes to
 * decide on an interstitial.
 */
#include "game/ads/AdsService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace Ads {
// The launcher's flags live on the static data, which outlives every scene.
class InterstitialLauncherState {
 public:
  // Both accessors return references, so the launcher sets a flag by assigning to the call.
  static bool& StartAdsShown() { return AdsSystem::AdsStaticData::Instance()._startAdsShown; }
  static bool& Required() { return AdsSystem::AdsStaticData::Instance()._interstitialRequired; }
};
}  // namespace Ads

namespace AdsSystem {

const char* InterstitialTypeName(InterstitialType type) {
  return type == InterstitialType::InterstitialStart ? "InterstitialStart" : "Interstitial";
}

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  // Reached only by a value outside the enum, which is reported as a failure.
  return "Failed";
}

bool AdsStaticData::AdsDisabled() {
  return Instance()._adsDisabled;
}

void AdsStaticData::DisableAds() {
  auto& self = Instance();
  // Set before the listeners run, so one that asks AdsDisabled() gets true.
  self._adsDisabled = true;
  // The loop runs over a copy, because a listener may add or remove listeners while it is being
  // told, which would invalidate iterators of the real list.
  const auto listeners = self._disableAdsListeners;
  for (auto* l : listeners) l->OnAdsDisabled();
}

void AdsStaticData::AddDisableAdsListener(IDisableAdsListener* listener) {
  auto& list = Instance()._disableAdsListeners;
  // Null and repeated listeners are ignored, so DisableAds tells each one once.
  if (listener && std::find(list.begin(), list.end(), listener) == list.end())
    list.push_back(listener);
}

void AdsStaticData::RemoveDisableAdsListener(IDisableAdsListener* listener) {
  // Objects may be destroyed when the static data is not awake; there is nothing to remove then,
  // and Instance() is not called.
  if (!IsAwake()) return;
  auto& list = Instance()._disableAdsListeners;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

bool AdsStaticData::FirstLoad() {
  // A missing entry reads as 1, so a fresh install counts as a first load until
  // SetFirstLoad(false) stores 0.
  return engine::Engine::Get().prefs().GetInt(Constants::PrefsKeys::FIRST_LOAD, 1) == 1;
}

void AdsStaticData::SetFirstLoad(bool value) {
  engine::Engine::Get().prefs().SetInt(Constants::PrefsKeys::FIRST_LOAD, value ? 1 : 0);
}

void AdsService::Awake() {
  for (auto* other : engine().FindObjectsOfType<AdsService>(true)) {
    if (other == this) continue;
    // A copy in a later scene: the live service keeps its provider.
    _isInitialProvider = true;
    // Marks this copy so that OnEnable does not register it and OnDestroy does not unregister it.
    // The flag above does the same for ChooseProvider, which returns at once.
    _duplicate = true;
    engine().Destroy(&gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  ChooseProvider();
}

// Makes its choice at most once. The flag goes up before the choice, so a failed attempt is not
// repeated by later calls from InitializeProvider or GetAuthorizationTrackingStatus.
void AdsService::ChooseProvider() {
  if (_isInitialProvider) return;
  _isInitialProvider = true;
  const bool russian = engine().platform().systemLanguage() == "ru";
  std::string chosen;
  // With both templates set, "ru" gets the Yandex one and any other language the AdMob one. "ru"
  // without a Yandex template falls back to AdMob, but "en" with only a Yandex template gets no
  // provider.
  if (russian && !_yandexAdsControllerTemplate.empty())
    chosen = _yandexAdsControllerTemplate;
  else if (!_admobAdsControllerTemplate.empty())
    chosen = _admobAdsControllerTemplate;
  if (chosen.empty()) return;
  engine::GameObject* copy = CreateCopy(chosen);
  if (!copy) return;
  // Takes the first component that implements the provider interface; if none does, the service
  // goes on without a provider.
  for (auto& c : copy->components())
    if (auto* p = dynamic_cast<IAdsProvider*>(c.get())) {
      _adsProvider = p;
      _providerObject = copy;
      break;
    }
}

void AdsService::OnEnable() {
  // OnEnable can run again when the object is re-enabled; _registered keeps the provider from
  // being started a second time.
  if (_duplicate || _registered) return;
  _registered = true;
  AdsStaticData::AddDisableAdsListener(this);
  if (_adsServiceConfig.InitializeOnStart) InitializeProvider();
}

void AdsService::OnDestroy() {
  if (_duplicate) return;
  AdsStaticData::RemoveDisableAdsListener(this);
}

// This and the queries below stay silent without a live provider, unlike NoProvider, which logs an
// error. They can therefore be polled, as WaitForInitialization does.
bool AdsService::IsInitialized() const {
  return LiveProvider() && _adsProvider->Initialized();
}
bool AdsService::IsShowing() const {
  return LiveProvider() && _adsProvider->IsShowing();
}
bool AdsService::IsBannerInitialized() const {
  return LiveProvider() && _adsProvider->IsBannerInitialized();
}
bool AdsService::InitialProcess() const {
  return LiveProvider() && _adsProvider->InitialProcess();
}
bool AdsService::CanChangePrivacyOptions() const {
  return LiveProvider() && _adsProvider->CanChangePrivacyOptions();
}
bool AdsService::IsWaitAppOpenAds() const {
  return LiveProvider() && _adsProvider->IsWaitAppOpenAds();
}
float AdsService::AdBannerHeight() const {
  // The same 50 as BannerConfig's default, so callers get a plausible height before a provider is
  // live.
  return LiveProvider() ? _adsProvider->AdBannerHeight() : 50.0f;
}

// True means the caller must stop; the error is already logged.
bool AdsService::NoProvider(const char* /*operation*/) const {
  if (LiveProvider()) return false;
  engine::Log::Error("[AdsService] _adsProvider is Null");
  return true;
}

void AdsService::InitializeProvider() {
  // Covers a call made before a choice was attempted; after an attempt, ChooseProvider returns at
  // once.
  if (!_adsProvider) ChooseProvider();
  if (!_adsProvider) return;
  _adsProvider->Initialization(*this, *this);
}

void AdsService::ShowInterstitial(InterstitialType type) {
  // A trace of the request, not a failure.
  engine::Log::Info(std::string("[AdsService] ShowInterstitial interstitialType=") +
                    InterstitialTypeName(type));
  if (NoProvider("ShowInterstitial")) return;
  _adsProvider->ShowInterstitial(type);
}

void AdsService::ShowRewardedVideo(Callback onAnyResult, Callback onSuccess, Callback onFailed,
                                   Callback onSkipped) {
  if (NoProvider("ShowRewardedVideo")) {
    // A caller waits for an answer: no provider is a failure, not silence.
    if (onFailed) onFailed();
    return;
  }
  _adsProvider->ShowRewardedVideo(std::move(onAnyResult), std::move(onSuccess), std::move(onFailed),
                                  std::move(onSkipped));
}

void AdsService::PrivacyPolicy(const std::string& policyUrl) {
  if (NoProvider("PrivacyPolicy")) return;
  _adsProvider->PrivacyPolicy(policyUrl);
}

bool AdsService::ShowAppOpenAds() {
  if (NoProvider("ShowAppOpenAds")) return false;
  return _adsProvider->ShowAppOpenAds();
}

void AdsService::ShowRewardedInterstitialAd(std::function<void(Reward)> userEarnedReward,
                                            Callback userCanceledAd, Callback adNotAvailable) {
  if (NoProvider("ShowRewardedInterstitialAd")) return;
  _adsProvider->ShowRewardedInterstitialAd(std::move(userEarnedReward), std::move(userCanceledAd),
                                           std::move(adNotAvailable));
}

bool AdsService::GetAuthorizationTrackingStatus() {
  // May be asked before the provider is started, so the choice is made here if it is still open.
  if (!_adsProvider) ChooseProvider();
  return LiveProvider() && _adsProvider->GetAuthorizationTrackingStatus();
}

void AdsService::OnAdsDisabled() {
  if (NoProvider("OnAdsDisabled")) return;
  _adsProvider->OnAdsDisabled();
}

void AdsService::OnAdsEnabled() {
  if (NoProvider("OnAdsEnabled")) return;
  _adsProvider->OnAdsEnabled();
}

void AdsService::TestBanner() {
  if (NoProvider("TestBanner")) return;
  _adsProvider->SetAdBannerHeight(BannerSize);
}

engine::Routine AdsService::WaitForInitialization(float timeout) {
  // Unscaled time, so the wait also ends while the game's time scale is 0. Called at 12.0 with a
  // timeout of 5, it ends when the provider is ready or at 17.0, whichever comes first. Running
  // out cancels nothing: the provider may still finish later.
  const double until = engine().time().unscaledTime() + timeout;
  co_await engine::WaitUntil(
      [this, until] { return IsInitialized() || engine().time().unscaledTime() >= until; });
  if (!IsInitialized() && _adsProvider)
    engine::Log::Info("[AdsService] the start goes on without adverts; they start when ready");
}

engine::GameObject* AdsService::CreateCopy(const std::string& templateName) {
  // An unknown template is logged and gives null, which ChooseProvider checks for.
  if (!engine().templates().Has(templateName)) {
    engine::Log::Error("[AdsService] no template " + templateName);
    return nullptr;
  }
  return engine().templates().Instantiate(templateName);
}

engine::RoutineId AdsService::StartRoutine(engine::Routine routine) {
  // The routine belongs to the service, whose object is kept across scenes, so a scene change does
  // not end it.
  return StartCoroutine(std::move(routine));
}

}  // namespace AdsSystem

namespace Ads {

using AdsSystem::AdsService;
using AdsSystem::AdsStaticData;

void InterstitialLauncher::RequireInterstitialOnStart() {
  InterstitialLauncherState::Required() = true;
}
void InterstitialLauncher::CancelInterstitialRequirement() {
  InterstitialLauncherState::Required() = false;
}
void InterstitialLauncher::SetShownFlag() {
  InterstitialLauncherState::StartAdsShown() = true;
}
bool InterstitialLauncher::InterstitialRequired() {
  return InterstitialLauncherState::Required();
}

void InterstitialLauncher::OnEnable() {
  // A second subscription would run ShowInterstitial twice for one finished load.
  if (_subscription.IsActive()) return;
  _subscription = engine::ScopedSubscription(
      Tallowmere::UI::Loading::LoadingManager::Instance().LoadFinishEvent, *this,
      [this] { ShowInterstitial(); });
}

void InterstitialLauncher::ShowInterstitial() {
  // Needs all three: not the first load, the start flag already raised, and a request made. If
  // either of the first two fails, the request is kept: one made during the first load is served
  // at the next finish, unless it is cancelled.
  if (!AdsStaticData::FirstLoad() && InterstitialLauncherState::StartAdsShown() &&
      InterstitialLauncherState::Required()) {
    // Without a live service the request is dropped, and still cleared below, so it does not
    // surface after some later load.
    if (auto* service = AdsService::Live())
      service->ShowInterstitial(AdsSystem::InterstitialType::Interstitial);
    InterstitialLauncherState::Required() = false;
  }
  // Changed after the test, so this load counts only for the next one: the very first finish shows
  // nothing and opens the way for those that follow.
  AdsStaticData::SetFirstLoad(false);
  InterstitialLauncherState::StartAdsShown() = true;
}

}  // namespace Ads
