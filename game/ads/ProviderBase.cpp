#include "game/ads/ProviderBase.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/core/CustomToast.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/device/DeviceSimulation.h"
#include "game/localization/TLocalizationManager.h"

namespace AdsSystem {

using Tallowmere::Managers::GameSettingsSystem::GameSettingsManager;

void ShowKeyToast(const std::string& key) {
  if (key.empty()) return;
  const std::string text = TTools::TLocalizationManager::Instance().GetLocalText(key);
  ToastMessage::ShowCustom(text.empty() ? key : text);
}

void AdsProviderBase::Awake() {
  engine().DontDestroyOnLoad(gameObject());
}

Sim::AdNetworkClient& AdsProviderBase::client() {
  if (!_client) _client = std::make_unique<Sim::AdNetworkClient>(*this, NetworkName());
  return *_client;
}

void AdsProviderBase::OnDestroy() {
  // The game never stays frozen behind a provider that went away.
  if (_isShowing) SetShowingState(false);
}

ProviderSteps AdsProviderBase::Steps() {
  return ProviderSteps{[this] { return _isEnabled; }, [this] { return IsAdBlocked(); },
                       [this](bool s) { SetShowingState(s); }, [this] { OnAnyVideoShown(); },
                       [this] { return PacingNote(); }};
}

bool AdsProviderBase::IsAdBlocked() const {
  const double now = engine().time().time();
  return !(now > _lastShowingTime + TimeBetweenAds()) || _waitingForTwoClicks;
}

std::string AdsProviderBase::PacingNote() const {
  if (!std::isfinite(_lastShowingTime)) return "no advert yet";
  return fmt::format("{:.2f} s of game time since the last advert (more than {:g} needed)",
                     engine().time().time() - _lastShowingTime, TimeBetweenAds());
}

void AdsProviderBase::OnAnyVideoShown() {
  _lastShowingTime = engine().time().time();
  _waitingForTwoClicks = true;
  if (_waitingForClick) StopCoroutine(_waitingForClick);
  _waitingForClick = StartCoroutine(WaitClickRoutine());
}

engine::Routine AdsProviderBase::WaitClickRoutine() {
  co_await engine::WaitForEndOfFrame();
  _waitingForTwoClicks = false;
  _waitingForClick = 0;
}

void AdsProviderBase::SetShowingState(bool showing) {
  auto* audio = engine().GetSubsystem<engine::AudioSystem>();
  if (showing && !_isShowing) {
    _savedTimeScale = engine().time().timeScale();
    _savedVolume = audio ? audio->listenerVolume() : 1;
  }
  const bool wasShowing = _isShowing;
  _isShowing = showing;
  if (showing) {
    engine().time().SetTimeScale(0);
    if (audio) audio->SetListenerVolume(0);
    return;
  }
  if (!wasShowing) return;
  // Back to what the game had: a pause stays a pause, a slow motion that ended meanwhile does
  // not come back, and the player's sound switch holds.
  float scale = _savedTimeScale;
  if (auto* settings = GameSettingsManager::Instance()) {
    if (settings->IsGamePaused())
      scale = 0;
    else if (!settings->IsSlowMotionRunning())
      scale = 1;
  }
  engine().time().SetTimeScale(scale);
  if (audio) audio->SetListenerVolume(_savedVolume);
}

void AdsProviderBase::LateUpdate() {
  if (!_isShowing) return;
  // Whatever the game asked for under the advert (a scene's sound check, an un-pause) waits
  // until it closes: the advert keeps the game still and silent.
  auto* audio = engine().GetSubsystem<engine::AudioSystem>();
  if (audio && audio->listenerVolume() != 0) {
    _savedVolume = audio->listenerVolume();
    audio->SetListenerVolume(0);
  }
  if (engine().time().timeScale() != 0) {
    _savedTimeScale = engine().time().timeScale();
    engine().time().SetTimeScale(0);
  }
}

void AdsProviderBase::OnAdsDisabled() {
  _isEnabled = false;
  RemoveBanner();
  if (_noAdsCheckRoutine) StopCoroutine(_noAdsCheckRoutine);
  _noAdsCheckRoutine = StartCoroutine(NoAdsCheckRoutine());
}

engine::Routine AdsProviderBase::NoAdsCheckRoutine() {
  co_await engine::NextFrame();
  co_await engine::WaitForSecondsRealtime(1.5);
  // A banner that finished loading in between goes too.
  _isEnabled = false;
  RemoveBanner();
  engine::Log::Info("[AdsSystem] no-ads check complete");
  _noAdsCheckRoutine = 0;
}

void AdsProviderBase::OnAdsEnabled() {
  if (_noAdsCheckRoutine) StopCoroutine(_noAdsCheckRoutine);
  _noAdsCheckRoutine = 0;
  _isEnabled = true;
  RequestBanner();
}

void AdsProviderBase::OpenPolicyPage(const std::string& policyUrl) {
  const std::string url =
      policyUrl.empty()
          ? LoadAdsFileSettings(engine().platform().assetsPath() + "/config/AdsConfig.json")
                .privacyPolicyUrl
          : policyUrl;
  // The platform refuses (and logs) anything but an https:// address; the journal keeps what
  // became of the request.
  const engine::OpenAddressResult result = engine().platform().OpenAddress(url);
  Device::DeviceSimulation::Instance().Journal("browser", "open " + url,
                                               engine::OpenAddressResultName(result));
}

void AdsProviderBase::RaiseBannerHeight(float height) {
  if (_adsService) _adsService->SetAdBannerHeight(height);
}

void AdsProviderBase::RaiseBannerInitialized() {
  _isBannerInitialized = true;
  if (_adsService) _adsService->OnBannerInitialized.Raise();
}

}  // namespace AdsSystem
