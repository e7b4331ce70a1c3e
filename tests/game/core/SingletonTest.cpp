/*
 * Checks how a singleton type finds or makes its one component inside a running engine. Instance()
 * takes a loaded component, or adds one to an object bearing the type's full name, or makes one
 * from a template or a new object; IsAwake() asks without creating, and Activate() also switches
 * the object on. What is remembered per type is static, so it has to be forgotten when the object
 * is destroyed, the game quits or the engine ends. Each test therefore builds its own TestEngine.
 * The last test covers objects that outlive a scene change.
 */
#include <gtest/gtest.h>

#include "game/core/DontDestroyObject.h"
#include "game/core/Singleton.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace Services::Test {
// Has no template, so its object is named after namespace and class, "Services.Test.Plain". The
// tests spell that name out, so renaming either one breaks them.
class Plain : public Utilities::Singleton<Plain> {
 public:
  int value = 0;
};
class FromTemplate : public Utilities::Singleton<FromTemplate> {
 public:
  // Deliberately unlike the type's name, so the name of the resulting object tells whether the
  // template was used.
  static constexpr Utilities::TemplateAttribute kTemplate{"FromTemplateObject"};
  int configured = 0;
};
class FromOwnName : public Utilities::Singleton<FromOwnName> {
 public:
  // Gives no name, so the template is looked up under the full type name.
  static constexpr Utilities::TemplateAttribute kTemplate{};
};
}  // namespace Services::Test

using Services::Test::FromOwnName;
using Services::Test::FromTemplate;
using Services::Test::Plain;

namespace {

TEST(SingletonTest, CreatesAnObjectNamedByTheFullTypeName) {
  TestEngine e;
  EXPECT_FALSE(Plain::IsAwake());  // never creates
  EXPECT_EQ(e->roots().size(), 0u);
  Plain& p = Plain::Instance();
  EXPECT_EQ(p.gameObject().name(), "Services.Test.Plain");
  EXPECT_TRUE(Plain::IsAwake());
  EXPECT_EQ(&Plain::Instance(), &p);
  EXPECT_EQ(e->roots().size(), 1u);
}

TEST(SingletonTest, FindsALoadedComponentFirst) {
  TestEngine e;
  // The object's name has nothing to do with the type, so it can be found through its component
  // alone.
  auto& existing = e->CreateObject("anything").AddComponent<Plain>();
  EXPECT_EQ(&Plain::Instance(), &existing);
}

TEST(SingletonTest, FindsTheNamedObjectOrItsCloneAndAddsTheComponent) {
  TestEngine e;
  // The object does not carry the component yet. Instance() has to add it here instead of making a
  // second object.
  auto& clone = e->CreateObject("Services.Test.Plain(Clone)");
  Plain& p = Plain::Instance();
  EXPECT_EQ(&p.gameObject(), &clone);
}

TEST(SingletonTest, TooManyIsTheOneErrorRaised) {
  TestEngine e;
  e->CreateObject("a").AddComponent<Plain>();
  e->CreateObject("b").AddComponent<Plain>();
  try {
    Plain::Instance();
    FAIL() << "expected an error";
  } catch (const Utilities::SingletonError& err) {
    // The message uses the short class name, unlike the object names, which use the full one.
    EXPECT_STREQ(err.what(), "Too many (2) prefab singletons of type: Plain");
  }
}

// A hidden window or a switched-off manager is still the one instance: every step of the
// lookup sees inactive objects, so no second, empty instance appears.
TEST(SingletonTest, AnInactiveInstanceIsFoundAndNoSecondOneIsMade) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing. They state
    // their return type so that they return the object itself by reference and not a copy.
    engine::GameObject& (*make)(engine::Engine& e);
  };
  // The first two cases already carry the component, the other two match by name alone. Under the
  // inactive parent the object's own flag stays on; it is inactive through its holder.
  const Case cases[] = {
      {"an inactive object carrying it",
       [](engine::Engine& e) -> engine::GameObject& {
         auto& o = e.CreateObject("window");
         o.AddComponent<Plain>().value = 7;
         o.SetActive(false);
         return o;
       }},
      {"under an inactive parent",
       [](engine::Engine& e) -> engine::GameObject& {
         auto& holder = e.CreateObject("holder");
         auto& o = e.CreateObject("window", &holder.transform());
         o.AddComponent<Plain>().value = 7;
         holder.SetActive(false);
         return o;
       }},
      {"an inactive object of its name",
       [](engine::Engine& e) -> engine::GameObject& {
         auto& o = e.CreateObject("Services.Test.Plain");
         o.SetActive(false);
         return o;
       }},
      {"an inactive clone of its name",
       [](engine::Engine& e) -> engine::GameObject& {
         auto& o = e.CreateObject("Services.Test.Plain(Clone)");
         o.SetActive(false);
         return o;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine e;
    engine::GameObject& existing = c.make(*e);
    const size_t roots = e->roots().size();
    Plain& p = Plain::Instance();
    EXPECT_EQ(&p.gameObject(), &existing);
    EXPECT_EQ(e->roots().size(), roots) << "no new object";
    // The argument makes the search include inactive objects, which is what the object still is at
    // this point.
    EXPECT_EQ(e->FindObjectsOfType<Plain>(true).size(), 1u);
    EXPECT_EQ(&Plain::Activate(), &p);
    EXPECT_TRUE(existing.activeSelf());
  }
}

TEST(SingletonTest, TooManyCountsInactiveOnesToo) {
  TestEngine e;
  e->CreateObject("a").AddComponent<Plain>();
  auto& hidden = e->CreateObject("b");
  hidden.AddComponent<Plain>();
  hidden.SetActive(false);
  // The inner handler checks the message and throws the error on, because EXPECT_THROW looks at
  // the type alone.
  EXPECT_THROW(
      {
        try {
          Plain::Instance();
        } catch (const Utilities::SingletonError& err) {
          EXPECT_STREQ(err.what(), "Too many (2) prefab singletons of type: Plain");
          throw;
        }
      },
      Utilities::SingletonError);
}

TEST(SingletonTest, SetParentFindsAnInactiveHolder) {
  TestEngine e;
  auto& holder = e->CreateObject("Holder");
  holder.SetActive(false);
  Plain& p = Plain::Instance();
  // The inactive holder must be found by its name; a new object called "Holder" would fail the
  // comparison below.
  p.SetParent(std::string("Holder"));
  EXPECT_EQ(p.transform().parent(), &holder.transform());
}

TEST(SingletonTest, DestroyedInstanceCountsAsAbsentAndIsMadeAgain) {
  TestEngine e;
  Plain& first = Plain::Instance();
  first.value = 5;
  first.CloseWindowAndDestroy();
  // Lets a frame pass so that the destruction has been carried out before the checks.
  e.Frames(1);
  EXPECT_FALSE(Plain::IsAwake());
  Plain& second = Plain::Instance();
  // The value tells the new instance from the old one. Comparing addresses would not do, since the
  // memory may be used again.
  EXPECT_EQ(second.value, 0);
}

TEST(SingletonTest, InstanceDoesNotOutliveItsEngine) {
  {
    TestEngine e;
    Plain::Instance();
  }
  TestEngine again("again");
  EXPECT_FALSE(Plain::IsAwake());
}

TEST(SingletonTest, MadeFromItsTemplateWhenItHasOne) {
  TestEngine e;
  e->templates().Register("FromTemplateObject", [](engine::GameObject& root) {
    root.AddComponent<FromTemplate>().configured = 9;
  });
  FromTemplate& t = FromTemplate::Instance();
  EXPECT_EQ(t.configured, 9);
  EXPECT_EQ(t.gameObject().name(), "FromTemplateObject(Clone)");
}

TEST(SingletonTest, TemplateWithEmptyNameUsesTheTypeNameAndFailuresAreSwallowed) {
  TestEngine e;
  // The builder throws, and Instance() must still return a usable object. Its name has no
  // "(Clone)", and the single root shows that nothing of the failed template is left behind.
  e->templates().Register("Services.Test.FromOwnName",
                          [](engine::GameObject&) { throw std::runtime_error("broken template"); });
  FromOwnName& t = FromOwnName::Instance();
  EXPECT_EQ(t.gameObject().name(), "Services.Test.FromOwnName");
  EXPECT_EQ(e->roots().size(), 1u);
}

TEST(SingletonTest, ActivationCallbacksAndSetParent) {
  TestEngine e;
  std::vector<bool> seen;
  // Subscribed before the instance exists, so its creation is the first true; switching the object
  // off gives false, and Activate() the second true.
  auto id = Plain::OnActivated().Subscribe([&](bool on) { seen.push_back(on); });
  Plain& p = Plain::Instance();
  p.gameObject().SetActive(false);
  Plain::Activate();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  // The callback holds a reference to a local variable while the event is static, so it must not
  // stay subscribed after the test.
  Plain::OnActivated().Unsubscribe(id);
  p.SetParent(std::nullopt);
  EXPECT_EQ(p.transform().parent(), nullptr);
  // No such object exists in this test, so SetParent() has to create the holder; with no name, as
  // above, the object goes to the root.
  p.SetParent(std::string("Holder"));
  ASSERT_NE(p.transform().parent(), nullptr);
  EXPECT_EQ(p.transform().parent()->gameObject().name(), "Holder");
}

TEST(SingletonTest, QuitClearsTheCache) {
  TestEngine e;
  Plain::Instance();
  // The engine is still running here, so it is the quit signal itself that clears the instance.
  e->NotifyQuit();
  EXPECT_FALSE(Plain::IsAwake());
}

TEST(DontDestroyObjectTest, ItsObjectSurvivesSceneChanges) {
  TestEngine e;
  e->scenes().Register("A", [](engine::Engine& en) {
    en.CreateObject("keeper").AddComponent<Utilities::DontDestroyObject>();
    en.CreateObject("scenery");
  });
  // Builds nothing, so an object found after the switch must have come over from the first scene.
  // The scenery object shows that ordinary ones do not.
  e->scenes().Register("B", [](engine::Engine&) {});
  e->scenes().LoadScene("A");
  e.Frames(1);
  e->scenes().LoadScene("B");
  e.Frames(1);
  EXPECT_NE(e->Find("keeper"), nullptr);
  EXPECT_EQ(e->Find("scenery"), nullptr);
}

}  // namespace
