#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/horse/Landing.h"
#include "game/horse/LandingLabels.h"
#include "game/localization/TLocalizationManager.h"
#include "support/TestEngine.h"
#include "support/LogGuard.h"

using testing_support::TestEngine;

namespace {

// Vertices of the label's plate and letters.
size_t LabelVertices(engine::Engine& e, const char* key) {
  auto& parent = e.CreateObject("labels");
  Horse::CreateLandingLabel(e, parent.transform(), engine::Color::White(), key);
  auto* label = parent.transform().Find("LandingLabel");
  auto* plate = label ? label->Find("Plate") : nullptr;
  if (!plate) return 0;
  auto* renderer = plate->gameObject().GetComponent<engine::render::MeshRenderer>();
  return renderer && renderer->mesh ? renderer->mesh->vertices().size() : 0;
}

TEST(LandingLabelsTest, TheGradeIsSpelledInBlocksInEitherLanguage) {
  testing_support::ExpectLogError("[no_such_label]");
  TestEngine e;
  auto& texts = TTools::TLocalizationManager::Instance();
  texts.runtimeLanguageDefinition = false;  // the language by hand, not the system's
  const size_t plateOnly = LabelVertices(*e, "no_such_label");  // an unknown key shows no word
  texts.ChangeLanguage("EN");
  const size_t english = LabelVertices(*e, "landing_excellent_label");
  texts.ChangeLanguage("RU");
  const size_t russian = LabelVertices(*e, "landing_excellent_label");
  // Each covered cell of the word adds a block: a word of nine or ten capitals adds hundreds.
  EXPECT_GT(english, plateOnly + 24 * 100);
  EXPECT_GT(russian, plateOnly + 24 * 100);
  EXPECT_NE(english, russian);
}

TEST(LandingLabelsTest, TheLevelGetsAllThreeLabels) {
  TestEngine e;
  auto& o = e->CreateObject("notification");
  auto& notification = o.AddComponent<Horse::LandingNotificationController>();
  Horse::CreateLandingLabels(*e, notification);
  EXPECT_TRUE(notification.excellent);
  EXPECT_TRUE(notification.headshot);
  EXPECT_TRUE(notification.backside);
  EXPECT_EQ(o.transform().childCount(), 3);
}

}  // namespace
