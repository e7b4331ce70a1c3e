#pragma once
// A simulated consent platform client: consent information update, the consent form (load and
// show), the privacy options form, and the statuses the platform reports. sim.json's "consent"
// section says how it answers; every call and outcome is journalled as client "consent". The
// viewer's answer on a form comes after the simulated seconds on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace AdsSystem::Sim {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
enum class DebugGeography { Disabled = 0, EEA = 1 };
const char* ConsentStatusName(ConsentStatus s);

struct FormError {
  std::string Message;
};
using FormResult = std::optional<FormError>;

struct ConsentRequestParameters {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

class ConsentClient;

class ConsentForm {
 public:
  explicit ConsentForm(ConsentClient& client) : client_(&client) {}
  void Show(std::function<void(FormResult)> dismissed);

 private:
  ConsentClient* client_;
};

class ConsentClient {
 public:
  explicit ConsentClient(engine::Component& host);

  void Update(const ConsentRequestParameters& params, std::function<void(FormResult)> done);
  ConsentStatus consentStatus() const { return status_; }
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const;
  bool IsConsentFormAvailable() const;
  bool CanRequestAds() const;
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done);
  void ShowPrivacyOptionsForm(std::function<void(FormResult)> dismissed);
  void Reset();

 private:
  friend class ConsentForm;
  void ShowForm(const char* which, std::function<void(FormResult)> dismissed);
  void After(double seconds, std::function<void()> fn);
  engine::Routine AfterRoutine(double seconds, std::function<void()> fn);
  void Journal(const std::string& call, const std::string& result) const;
  engine::Handle<engine::Component> host_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;
};

}  // namespace AdsSystem::Sim
