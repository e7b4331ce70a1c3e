// The shop window around the purchases: the panels and their looks, equipping an owned slot,
// the live preview following the equipped skin, the way back to the level.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseTemplates.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"
#include "tests/game/menus/shop/ShopFixture.h"

using namespace shop_test;

namespace {

// An instance carries its template's name with "(Clone)" behind it, so cutting from the last
// "(Clone)" turns "Foo(Clone)" into "Foo", which can be compared with SkinTemplateName. A name
// without the suffix comes back whole, and a null horse gives an empty string, so a missing horse
// shows as a failed comparison and not as a crash.
std::string HorseTemplateOf(Horse::HorseModel* horse) {
  if (!horse) return "";
  std::string name = horse->gameObject().name();
  if (auto at = name.rfind("(Clone)"); at != std::string::npos) name.erase(at);
  return name;
}

}  // namespace

TEST(ShopWindow, ThePanelsListTheirSourcesSkinsWithOwnedLockedAndSelectedLooks) {
  // The run starts with a balance of 250, three owned skins and Zebra equipped. Zebra is listed on
  // the red panel and Dragon on the blue one, so both panels have an owned slot to check.
  ShopRun run("shop-panels", {250, {Skin::Default, Skin::Zebra, Skin::Dragon}, Skin::Zebra});
  ASSERT_TRUE(run.Open());
  const auto& data = Managers::DataSystem::DataManager::Instance();
  auto& window = run.window();
  EXPECT_EQ(window.currencyText->text->text(), "250") << "the balance is set when it opens";
  // Asserted, not just expected, because the loop below uses one index for both the slots and the
  // source list.
  ASSERT_EQ(run.red().slots.size(), data.GetShopData().shopSkins.size());
  ASSERT_EQ(window.slotsBlueController->slots.size(), data.GetBonusGameData().bonusSkins.size());
  for (std::size_t i = 0; i < run.red().slots.size(); ++i) {
    auto* slot = run.red().slots[i].Get();
    const Skin skin = data.GetShopData().shopSkins[i];
    EXPECT_EQ(slot->skin, skin);
    EXPECT_EQ(slot->gameObject().name(), UI::SkinShopWindow::SlotName(skin));
    // Zebra is the one owned skin among the shop skins, so the other slots here must be locked.
    // The same reasoning gives the size minus one for GetLockedSlots at the end.
    const SlotLook want = skin == Skin::Zebra ? SlotLook::Selected : SlotLook::Locked;
    EXPECT_EQ(slot->look(), want) << slot->gameObject().name();
    EXPECT_EQ(slot->button->interactable, want != SlotLook::Locked);
    EXPECT_EQ(slot->frameSelected->activeSelf(), want == SlotLook::Selected);
  }
  auto* dragon = window.slotsBlueController->SlotOf(Skin::Dragon);
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(dragon->gameObject().name(), "Slot_Dragon") << "the name --press takes";
  EXPECT_EQ(dragon->look(), SlotLook::Owned);
  EXPECT_EQ(dragon->background->color, dragon->enableColor);
  EXPECT_EQ(run.red().SlotOf(Skin::Bone)->background->color,
            run.red().SlotOf(Skin::Bone)->lockedColor);
  EXPECT_EQ(run.red().GetLockedSlots().size(), data.GetShopData().shopSkins.size() - 1);
}

TEST(ShopWindow, PressingAnOwnedSlotEquipsItAndThePreviewFollows) {
  ShopRun run("shop-equip", {0, {Skin::Default, Skin::Zebra, Skin::Dragon}, Skin::Zebra});
  ASSERT_TRUE(run.Open());
  auto* preview = run.engine().FindObjectOfType<UI::SkinShopWindow::ShopSkinController>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(HorseTemplateOf(preview->currentSkin()), Horse::SkinTemplateName(Skin::Zebra));
  // Live: the idle animation runs on the preview's horse.
  ASSERT_TRUE(preview->currentSkin()->animator);
  EXPECT_TRUE(preview->currentSkin()->animator->enabled());
  auto* zebra = run.red().SlotOf(Skin::Zebra);
  auto* dragon = run.window().slotsBlueController->SlotOf(Skin::Dragon);
  ASSERT_TRUE(Press(run, dragon->button.Get()));
  EXPECT_EQ(run.skins().GetEquippedSkin(), Skin::Dragon);
  EXPECT_EQ(dragon->look(), SlotLook::Selected);
  EXPECT_EQ(zebra->look(), SlotLook::Owned);
  EXPECT_EQ(HorseTemplateOf(preview->currentSkin()), Horse::SkinTemplateName(Skin::Dragon));
  // Pressed again, however fast: the skin stays on, the preview's horse is the same one.
  engine::Handle<Horse::HorseModel> shown(preview->currentSkin());
  // Raised directly and twice with no frame between, so both presses reach the handler before
  // anything can settle. A preview rebuilt for the same skin would no longer match the handle
  // taken above.
  dragon->button->OnClick.Raise();
  dragon->button->OnClick.Raise();
  EXPECT_EQ(preview->currentSkin(), shown.Get());
  EXPECT_EQ(dragon->look(), SlotLook::Selected);
  // The horses are counted only after two frames, so that a horse whose destruction waits for the
  // end of a frame is no longer found.
  run.Frames(2);
  EXPECT_EQ(run.engine().FindObjectsOfType<Horse::HorseModel>().size(), 1u)
      << "the old preview is gone";
  // A locked slot takes no press.
  EXPECT_FALSE(Press(run, run.red().SlotOf(Skin::Bone)->button.Get()));
  // The slot's own event goes past the button, which is not interactable here, so this checks that
  // the code behind the event refuses a locked skin as well.
  run.red().SlotOf(Skin::Bone)->SlotPressedEvent.Raise(*run.red().SlotOf(Skin::Bone));
  EXPECT_EQ(run.skins().GetEquippedSkin(), Skin::Dragon);
  EXPECT_FALSE(run.skins().IsSkinUnlocked(Skin::Bone));
}

TEST(ShopWindow, TheExitAsksAnInterstitialAndLoadsTheLevelOnceHoweverFastPressed) {
  ShopRun run("shop-exit", {0, {Skin::Default}, Skin::Default});
  ASSERT_TRUE(run.Open());
  // The capture has to start before the first press, or a message from either request could be
  // missed.
  engine::LogCapture log;
  auto* exit = run.window().exitButton.Get();
  ASSERT_TRUE(Press(run, exit));
  // The second press skips the Press helper and comes before the test runs another frame, so the
  // exit handler is called again while the first load may still be pending.
  exit->OnClick.Raise();
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  EXPECT_EQ(log.Count("is ignored"), 0u) << "one load asked for";
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().scenes().activeScene().name == "Main"; }));
}

TEST(ShopWindow, KeysAndTheGamepadReachThePurchaseAndTheOverlayKeepsThemOutDuringTheRoll) {
  ShopRun run("shop-keys", {2500, {Skin::Default}, Skin::Default});
  ASSERT_TRUE(run.Open());
  auto& ui = engine::ui::UiSystem::Of(run.engine());
  // Down and up get a frame each, so that two presses of the same key in a row are seen as two
  // presses and not as one held key.
  auto press = [&](engine::Key k) {
    run.engine().input().PressKey(k);
    run.Frames(1);
    run.engine().input().ReleaseKey(k);
    run.Frames(1);
  };
  auto* buy = run.panel().purchaseButton.Get();
  // The limit of 80 only keeps the loop from running forever when Tab never gets there; the
  // assertion after it then reports the failure.
  for (int i = 0; i < 80 && ui.focused() != buy; ++i) press(engine::Key::Tab);
  ASSERT_EQ(ui.focused(), buy) << "Tab reaches the purchase";
  press(engine::Key::GamepadSouth);
  ASSERT_TRUE(run.panel().busy());
  // The purchase costs 1000 and is paid at the start of the roll: 2500 - 1000 = 1500. The same
  // figure after the key loop shows that Enter bought nothing more.
  EXPECT_EQ(run.currency().CurrencyCount(), 1500);
  // Every control lies under the overlay now: the focus reaches none of them, Enter presses none.
  run.roulette().stepDelay = 1;  // a roll long enough for the round of keys below
  int focusedShopControls = 0;   // focus moves onto another control
  // Handles, not plain pointers, because either object may be destroyed while the keys run; the
  // loop tests the roulette's handle before it uses it.
  engine::Handle<SkinShopWindow> window(&run.window());
  engine::Handle<SlotRandomRoulette> roulette(&run.roulette());
  for (int i = 0; i < 60 && roulette && roulette->rolling() && !window->leaving(); ++i) {
    press(engine::Key::Tab);
    // The focus may stay where it was (on the purchase, which Enter no longer reaches).
    if (auto* f = ui.focused(); f && f != buy) ++focusedShopControls;
    press(engine::Key::Enter);
  }
  EXPECT_EQ(focusedShopControls, 0);
  ASSERT_TRUE(window) << "the shop was left";
  EXPECT_FALSE(window->leaving());
  EXPECT_EQ(run.currency().CurrencyCount(), 1500);
  ASSERT_TRUE(run.RunUntil([&] { return !run.panel().busy(); }));
  EXPECT_EQ(run.skins().GetUnlockedSkins().size(), 2u);
}
