/*
 * Grades how the horse comes down after a jump, shows a label for the grade and counts it for the
 * daily quests. Touches of three body sensors are relayed as events of HorseLandingColliders,
 * which LandingController subscribes to in Bind together with the jump event. A jump stores the
 * starting height, Update notes when the body has moved far enough from it, and the next touch
 * outside the cooldown is graded.
 */
#include "game/horse/Landing.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ManagersContainer.h"
#include "game/horse/HorseColliders.h"
#include "game/quests/DailyQuestsManager.h"

namespace Horse {

using Managers::DailyQuestSystem::QuestType;

const int LandingNotificationItem::Start = engine::animation::Animator::StringToHash("Start");

// --- HorseLandingColliders ---

void HorseLandingColliders::Awake() {
  // Sensors and events pair up by index, and ground and obstacle touches both count. The handles
  // must be set before this runs: a missing sensor is skipped and its event stays silent.
  engine::Handle<HorseBodyCollider> sensors[3] = {botColliders, headColliders, assColliders};
  engine::Event<engine::Transform&>* events[3] = {&TouchBotEvent, &TouchHeadEvent, &TouchAssEvent};
  for (int i = 0; i < 3; ++i) {
    HorseBodyCollider* sensor = sensors[i].Get();
    if (!sensor) continue;
    auto* event = events[i];
    auto relay = [event](engine::Transform& t) { event->Raise(t); };
    _sensorTouches.emplace_back(sensor->TouchGroundEvent, *this, relay);
    _sensorTouches.emplace_back(sensor->TouchObstacleEvent, *this, relay);
  }
}

// --- LandingNotificationItem / Controller ---

void LandingNotificationItem::StartAnimation() {
  if (auto* anim = notifyAnimator.Get()) anim->SetTrigger(Start);
}

// There is one label per grade, moved to each new landing. Top has none and is ignored, as is a
// grade whose label is not set.
void LandingNotificationController::Notify(LandingType type, const glm::vec3& notifyPosition) {
  LandingNotificationItem* item = nullptr;
  switch (type) {
    case LandingType::Bot:
      item = excellent.Get();
      break;
    case LandingType::Head:
      item = headshot.Get();
      break;
    case LandingType::Ass:
      item = backside.Get();
      break;
    default:
      return;
  }
  if (!item) return;
  engine::Log::Info(fmt::format("[Landing] {} at ({:.2f}, {:.2f}, {:.2f})",
                                item == excellent.Get()  ? "excellent"
                                : item == headshot.Get() ? "headshot"
                                                         : "backside",
                                notifyPosition.x, notifyPosition.y, notifyPosition.z));
  // Moved before the animation starts, so it plays in the new place. With the default offset a
  // landing at (2, 0.1, 5) shows its label at (2, 1.1, 5).
  item->transform().SetPosition(notifyPosition + notifyPositionOffset);
  item->StartAnimation();
}

// --- LandingController ---

void LandingController::Bind(HorseLandingColliders* horseLandingColliders,
                             engine::Event<>* jumpEvent, engine::Transform* horseModelBodyCenter) {
  // The previous horse and player control are no longer listened to.
  _touchBot.Reset();
  _touchHead.Reset();
  _touchAss.Reset();
  _jump.Reset();
  // Without a body centre OnJump records nothing, so no new jump can be graded.
  _currentBodyCenterPosition = horseModelBodyCenter ? &horseModelBodyCenter->gameObject() : nullptr;
  if (horseLandingColliders) {
    _touchBot = engine::ScopedSubscription(horseLandingColliders->TouchBotEvent, *this,
                                           [this](engine::Transform& t) { OnTouchBot(t); });
    _touchHead = engine::ScopedSubscription(
        horseLandingColliders->TouchHeadEvent, *this,
        [this](engine::Transform& t) { OnTouchHeadOrAss(t, LandingType::Head); });
    _touchAss = engine::ScopedSubscription(
        horseLandingColliders->TouchAssEvent, *this,
        [this](engine::Transform& t) { OnTouchHeadOrAss(t, LandingType::Ass); });
  } else {
    engine::Log::Warning("[Landing] bound without landing colliders");
  }
  if (jumpEvent) _jump = engine::ScopedSubscription(*jumpEvent, *this, [this] { OnJump(); });
}

bool LandingController::IsNotifyReady() const {
  return _cooldownTime <= 0 && _isJumped && _isFlying;
}

void LandingController::OnJump() {
  // Further jumps before the landing keep the first starting height.
  if (_isJumped) return;
  auto* center = _currentBodyCenterPosition.Get();
  if (!center) return;
  _startJumpPosition = center->transform().position();
  _isJumped = true;
}

void LandingController::Update() {
  if (_cooldownTime > 0) _cooldownTime -= engine::GetTime().deltaTime();
  if (!_isJumped) return;
  if (auto* center = _currentBodyCenterPosition.Get()) {
    // Falling counts as well as rising. With the default of 1, a start at height 0.9 needs the
    // centre above 1.9 or below -0.1; the flag then stays set even if the horse returns to its
    // starting height.
    if (std::abs(_startJumpPosition.y - center->transform().position().y) > needJumpHeightY)
      _isFlying = true;
  }
}

namespace {
void AddQuestProgress(QuestType type) {
  auto* quests = Managers::ManagersContainer::Instance().GetDailyQuestManager();
  if (!quests) {
    engine::Log::Warning("[Landing] no daily quests manager; landing not counted");
    return;
  }
  quests->AddQuestProgressByType(type, 1);
}
}  // namespace

// A touch that cannot be graded leaves the jump open, so hooves brushing the ground during a low
// hop or the cooldown do not end it.
void LandingController::OnTouchBot(engine::Transform& sensor) {
  if (!IsNotifyReady()) return;
  if (auto* notify = landingNotification.Get()) notify->Notify(LandingType::Bot, sensor.position());
  AddQuestProgress(QuestType::LandingExcellent);
  _isJumped = false;
  _isFlying = false;
  _cooldownTime = cooldownDuration;
}

void LandingController::OnTouchHeadOrAss(engine::Transform& sensor, LandingType type) {
  if (IsNotifyReady()) {
    if (auto* notify = landingNotification.Get()) notify->Notify(type, sensor.position());
    AddQuestProgress(type == LandingType::Head ? QuestType::LandingHeadshot
                                               : QuestType::LandingBackside);
    _cooldownTime = cooldownDuration;
  }
  // Unlike a bottom touch, one on the head or rump ends the jump even when it was too low or too
  // early to be graded, so the next grade needs a new jump.
  if (_isJumped) {
    _isJumped = false;
    _isFlying = false;
  }
}

}  // namespace Horse
