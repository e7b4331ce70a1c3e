/*
 * Plays a consent platform on the simulated device: a call is journalled, waits its simulated
 * seconds in a routine of the host component, then settles from the settings and answers its
 * callback. An update comes first, since it sets the status and opens the way to the form and
 * privacy queries. Forms share one showing path, which can raise the status to Obtained. Answers
 * carry nullopt for success or a FormError.
 */
#include "game/ads/ConsentClient.h"

#include "game/device/DeviceSimulation.h"

namespace AdsSystem::Sim {

using Device::ConsentSimError;
using Device::ConsentSimStatus;
using Device::DeviceSimulation;

namespace {
const Device::ConsentSim& Sim() {
  return DeviceSimulation::Instance().settings().consent;
}
}  // namespace

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

ConsentClient::ConsentClient(engine::Component& host) : host_(&host) {}

// A member, not a free function: clang 14 cannot build a free coroutine with the fuzzer's
// coverage.
engine::Routine ConsentClient::AfterRoutine(double seconds, std::function<void()> fn) {
  // fn is a by-value parameter, so it lives in the coroutine's frame through the wait. Real
  // seconds keep the answer coming while the game's time scale is 0.
  co_await engine::WaitForSecondsRealtime(seconds);
  fn();
}

// If the host is gone, nothing is started and fn is dropped, so the caller gets no answer. The
// callbacks here that capture this need the client alive until the wait ends.
void ConsentClient::After(double seconds, std::function<void()> fn) {
  if (auto* host = host_.Get()) host->StartCoroutine(AfterRoutine(seconds, std::move(fn)));
}

void ConsentClient::Journal(const std::string& call, const std::string& result) const {
  DeviceSimulation::Instance().Journal("consent", call, result);
}

void ConsentClient::Update(const ConsentRequestParameters& params,
                           std::function<void(FormResult)> done) {
  Journal("update",
          params.geography == DebugGeography::EEA ? "requested (debug EEA)" : "requested");
  After(Sim().latency, [this, done = std::move(done)] {
    // The error is read when the answer comes, not when the call is made. A failed update leaves
    // status_ and updated_ as they were, so an earlier success still counts.
    if (Sim().error == ConsentSimError::Update) {
      Journal("update", "error");
      if (done) done(FormError{"The consent information could not be updated"});
      return;
    }
    updated_ = true;
    switch (Sim().status) {
      case ConsentSimStatus::NotRequired:
        status_ = ConsentStatus::NotRequired;
        break;
      case ConsentSimStatus::Required:
        status_ = ConsentStatus::Required;
        break;
      case ConsentSimStatus::Obtained:
        status_ = ConsentStatus::Obtained;
        break;
    }
    Journal("update", ConsentStatusName(status_));
    // Called last, so the callback already sees the new status and can go on to load a form.
    if (done) done(std::nullopt);
  });
}

PrivacyOptionsRequirementStatus ConsentClient::privacyOptionsRequirementStatus() const {
  if (!updated_) return PrivacyOptionsRequirementStatus::Unknown;
  return Sim().privacyOptionsRequired ? PrivacyOptionsRequirementStatus::Required
                                      : PrivacyOptionsRequirementStatus::NotRequired;
}

bool ConsentClient::IsConsentFormAvailable() const {
  return updated_ && Sim().formAvailable;
}

// Unknown and Required both give false: before a first successful update, or while an answer is
// still owed, no adverts may be requested.
bool ConsentClient::CanRequestAds() const {
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

void ConsentClient::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done) {
  Journal("load form", "requested");
  After(Sim().latency, [this, done = std::move(done)] {
    // A form marked unavailable fails like a simulated load error. The form handed out on success
    // keeps a plain pointer to this client, so it must not be shown after the client is gone.
    if (Sim().error == ConsentSimError::Load || !Sim().formAvailable) {
      Journal("load form", "error");
      if (done) done(nullptr, FormError{"The consent form could not be loaded"});
      return;
    }
    Journal("load form", "loaded");
    if (done) done(std::make_shared<ConsentForm>(*this), std::nullopt);
  });
}

void ConsentForm::Show(std::function<void(FormResult)> dismissed) {
  client_->ShowForm("consent form", std::move(dismissed));
}

void ConsentClient::ShowPrivacyOptionsForm(std::function<void(FormResult)> dismissed) {
  ShowForm("privacy options form", std::move(dismissed));
}

// A dismissal reports nullopt whether or not consent was given, so callers read the outcome from
// consentStatus. The lambda keeps its own copy of the call text, which frees it from the lifetime
// of which.
void ConsentClient::ShowForm(const char* which, std::function<void(FormResult)> dismissed) {
  const std::string call = std::string("show ") + which;
  if (Sim().error == ConsentSimError::Show) {
    Journal(call, "error");
    // Even an immediate failure goes through the host's routine, with a wait of 0, like the other
    // answers.
    After(0, [dismissed = std::move(dismissed)] {
      if (dismissed) dismissed(FormError{"The form could not be shown"});
    });
    return;
  }
  Journal(call, "shown");
  After(Sim().formSeconds, [this, call, dismissed = std::move(dismissed)] {
    // The viewer answers; an answer of either kind settles consent.
    if (Sim().userConsents) status_ = ConsentStatus::Obtained;
    Journal(call, Sim().userConsents ? "dismissed: consent given" : "dismissed: no answer");
    if (dismissed) dismissed(std::nullopt);
  });
}

// Takes back what an update set: afterwards CanRequestAds and IsConsentFormAvailable are false,
// and the privacy requirement is Unknown, until another update succeeds.
void ConsentClient::Reset() {
  status_ = ConsentStatus::Unknown;
  updated_ = false;
  Journal("reset", "done");
}

}  // namespace AdsSystem::Sim
