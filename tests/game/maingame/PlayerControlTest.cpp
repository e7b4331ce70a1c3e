// The jump rules: the budget, the spacing, grounding after a jump, and death on the back.
#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseTemplates.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "support/TestEngine.h"

using Game::MainGame::MainGameInputController;
using Game::MainGame::MainGamePlayerControl;
using Horse::ColliderType;

namespace {

// Sets up a real horse and its player control without a level around them. Tests tap through the
// input controller and raise the body's touch events by hand, then compare three counters: `jumps`
// for accepted jumps, `told` for taps the horse heard, and `deaths`.
class PlayerControlTest : public ::testing::Test {
 protected:
  // The order matters: the content and the scene must be registered before the scene is loaded,
  // the horse is made once the services have had two frames, and the control gets its horse in
  // Init before Subscribe.
  PlayerControlTest() : e("player-control") {
    Game::RegisterContent(*e);
    e->scenes().Register("ServicesOnly", Game::BuildServices);
    e->scenes().LoadScene("ServicesOnly");
    e.Frames(2);
    auto* copy = e->templates().Instantiate(Horse::kDefaultHorseTemplate, {0, 0, 0});
    horse = copy->GetComponent<Horse::HorseModel>();
    auto& obj = e->CreateObject("Control");
    input = &obj.AddComponent<MainGameInputController>();
    input->SetEnabled(false);  // the test taps; the keyboard stays out of it
    control = &obj.AddComponent<MainGamePlayerControl>();
    control->mainGameInputController = input;
    control->Init(*horse);
    control->Subscribe();
    control->JumpEvent.Subscribe([this] { ++jumps; });
    horse->GetMoveController()->JumpInputPressed.Subscribe([this] { ++told; });
    control->DeadEvent.Subscribe([this] { ++deaths; });
  }
  void Tap() { input->OnJump(); }
  // Turns seconds into frames at 60 a second; the 0.5 rounds to the nearest frame, so 0.45 s is 27
  // frames.
  void Wait(double seconds) { e.Frames(static_cast<int>(seconds * 60 + 0.5)); }
  Horse::HorsePlayerControlCollider& Body() { return *horse->GetHorseBodyController(); }

  // Declared first, so it is built before the pointers below are filled in; they point at objects
  // that live in this engine and own nothing.
  testing_support::TestEngine e;
  Horse::HorseModel* horse = nullptr;
  MainGameInputController* input = nullptr;
  MainGamePlayerControl* control = nullptr;
  int jumps = 0, told = 0, deaths = 0;
};

TEST_F(PlayerControlTest, ThreeJumpsThenNoneUntilTheHoovesLandAndHalfASecondPasses) {
  Tap();
  Wait(0.6);
  Tap();
  Wait(0.6);
  Tap();
  // Longer than the spacing between jumps, so the refusal of the fourth tap can only come from the
  // spent budget.
  Wait(0.6);
  EXPECT_EQ(jumps, 3);
  Tap();  // the budget is spent
  EXPECT_EQ(jumps, 3);
  EXPECT_EQ(told, 4);  // the horse hears every tap
  Body().TouchBotEvent.Raise(ColliderType::Ground);
  // The checks at 0.45 s and 0.55 s bracket the half second between landing and refill.
  Wait(0.45);
  EXPECT_EQ(control->remainingJumps(), 0);
  Wait(0.1);
  EXPECT_EQ(control->remainingJumps(), 3);
}

TEST_F(PlayerControlTest, TapsCloserThanTheSpacingAreRefusedButHeard) {
  Tap();
  Wait(0.3);
  Tap();
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(told, 2);
}

TEST_F(PlayerControlTest, InputSwitchedOffRaisesNothing) {
  // Unlike SetEnabled(false) in the fixture, which still lets taps through OnJump, this stops them
  // before the horse hears anything.
  input->EnableInput(false);
  Tap();
  EXPECT_EQ(told, 0);
  EXPECT_EQ(jumps, 0);
}

struct BackCase {
  const char* name;
  // At 0.3 s the horse still counts as grounded, at 1.0 s as airborne.
  double secondsAfterJump;
  ColliderType touched;
  bool immortal;
  bool dies;
};

class BackLandingTest : public PlayerControlTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackLandingTest, DeathOnlyOnTheGroundWhenAirborneAndMortal) {
  const BackCase c = GetParam();
  if (c.immortal) control->EnableImmortality();
  Tap();
  Wait(c.secondsAfterJump);
  Body().TouchTopEvent.Raise(c.touched);
  EXPECT_EQ(deaths, c.dies ? 1 : 0);
  // Leaves out the 0.3 s case, where the horse still counts as grounded and the touch is no
  // landing to refill from.
  if (!c.dies && c.secondsAfterJump > 0.4) {
    Wait(0.55);
    EXPECT_EQ(control->remainingJumps(), 3) << "a survived back landing refills the budget";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackLandingTest,
    ::testing::Values(BackCase{"airborne_on_ground", 1.0, ColliderType::Ground, false, true},
                      BackCase{"still_counts_grounded", 0.3, ColliderType::Ground, false, false},
                      BackCase{"on_an_obstacle", 1.0, ColliderType::Obstacle, false, false},
                      BackCase{"immortal", 1.0, ColliderType::Ground, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The landing at 0.6 s sets the refill for 1.1 s. The tap at 0.7 s uses a jump but must not cancel
// it, so at 1.2 s the budget is back to 3.
TEST_F(PlayerControlTest, ARefillScheduledBeforeTakingOffStillHappens) {
  Tap();
  Wait(0.6);
  Body().TouchBotEvent.Raise(ColliderType::Ground);  // lands: refill in 0.5 s
  Wait(0.1);
  Tap();  // takes off again before the refill
  Wait(0.5);
  EXPECT_EQ(control->remainingJumps(), 3);
}

}  // namespace
