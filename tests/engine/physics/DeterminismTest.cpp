/*
 * Checks that the physics simulation repeats bit for bit, both within one process and across
 * separate ones. One function plays a fixed 400-step scene and returns its poses and contact calls
 * as a single byte string, which the tests compare whole. For the cross-process check, the test
 * binary starts itself again with a filter for one test and an environment variable naming an
 * output file, then reads that file back. Any failure in the child comes back as an empty string.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

extern char** environ;

namespace physics_test {
namespace {

// A small level: a jointed rig that is let go and spun, obstacles, a trigger, a ground.
// Returns every body pose of every step and the contact calls, as raw bytes.
std::string RunReferenceScene() {
  // Spun no faster than this, the rig tumbles over onto its own sensors.
  PhysicsSettings settings;
  settings.defaultMaxAngularVelocity = 7;
  Scene s("determinism", settings);
  s.Ground(0, {60, 1, 60});
  std::vector<GameObject*> parts;
  GameObject& root = s.Object("Horse", {0, 1.5f, 0});
  for (int i = 0; i < 6; ++i) {
    GameObject& p = s.Object("Part" + std::to_string(i), {0.45f * i, 1.5f, 0}, &root.transform());
    p.SetTag("Player");
    p.AddComponent<BoxCollider>().SetSize({0.4f, 0.25f, 0.3f});
    auto& rb = p.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    if (i > 0) {
      auto& j = p.AddComponent<ConeTwistJoint>();
      j.SetAnchor({-0.225f, 0, 0});
      j.SetConnectedBody(&Body(*parts.back()));
    }
    GameObject& sensor =
        s.Object("Sensor" + std::to_string(i), {0.45f * i, 1.35f, 0}, &p.transform());
    auto& trig = sensor.AddComponent<SphereCollider>();
    trig.SetRadius(0.12f);
    trig.SetIsTrigger(true);
    parts.push_back(&p);
  }
  std::vector<std::string> calls;  // every part's, in delivery order
  for (GameObject* p : parts) p->AddComponent<ContactRecorder>().sink = &calls;
  for (int i = 0; i < 8; ++i) {
    GameObject& o = s.BoxBody("Obstacle" + std::to_string(i), {-1.0f + i * 0.7f, 0.3f, -2.0f - i},
                              glm::vec3(0.6f), 2.0f);
    o.SetTag("Obstacle");
  }
  std::string out;
  // Each part adds a position and a rotation, 12 + 16 = 28 bytes with float components, so a step
  // of six parts takes 168 bytes. Raw bytes also tell apart values that compare equal as floats,
  // such as 0 and -0.
  auto record = [&] {
    for (GameObject* p : parts) {
      const glm::vec3 pos = p->transform().position();
      const glm::quat rot = p->transform().rotation();
      out.append(reinterpret_cast<const char*>(&pos), sizeof pos);
      out.append(reinterpret_cast<const char*>(&rot), sizeof rot);
    }
  };
  for (int step = 0; step < 400; ++step) {
    // The release comes before the kick in the same step, since a kinematic body does not respond
    // to forces. The torque then acts in steps 21 to 44.
    if (step == 20)
      for (GameObject* p : parts) Body(*p).SetIsKinematic(false);
    if (step == 20 || step == 200) Body(*parts[2]).AddForce({0, 8, -4}, ForceMode::VelocityChange);
    if (step > 20 && step < 45)
      Body(*parts[2]).AddRelativeTorque({5, 0, 0}, ForceMode::VelocityChange);
    s.Steps(1);
    record();
  }
  // The calls vary in length, so they go after all the poses; the fixed offsets used to read a
  // pose back depend on that.
  for (const auto& c : calls) out += c + "\n";
  return out;
}

TEST(Determinism, SameSceneAndInputsGiveBitIdenticalRunsInOneProcess) {
  const std::string first = RunReferenceScene();
  const std::string second = RunReferenceScene();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  EXPECT_NE(first.find("CollisionEnter Ground"), std::string::npos) << "the rig reached the ground";
  EXPECT_NE(first.find("TriggerEnter "), std::string::npos) << "its sensors touched something";
}

// Also the helper of the test below: with HORSEGAME_TRAJECTORY_OUT set, writes its run there.
TEST(Determinism, ReferenceSceneMovesTheRig) {
  const std::string run = RunReferenceScene();
  glm::vec3 start, end;
  // Skips two parts to read the third, the one that is kicked. Poses are recorded after stepping,
  // so this is its place after the first step, not its spawn point.
  std::memcpy(&start, run.data() + 2 * (sizeof(glm::vec3) + sizeof(glm::quat)), sizeof start);
  const size_t perStep = 6 * (sizeof(glm::vec3) + sizeof(glm::quat));
  std::memcpy(&end, run.data() + 399 * perStep + 2 * (sizeof(glm::vec3) + sizeof(glm::quat)),
              sizeof end);
  EXPECT_GT(glm::length(end - start), 1.0f);
  if (const char* path = std::getenv("HORSEGAME_TRAJECTORY_OUT")) {
    std::ofstream f(path, std::ios::binary);
    f << run;
  }
}

std::string RunInChild(const std::string& outPath) {
  std::vector<std::string> env;
  // Inherited GTEST_ settings could change what the child runs, and an inherited output path would
  // compete with the one added below.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "HORSEGAME_TRAJECTORY_OUT=", 25) != 0 &&
        std::strncmp(*e, "GTEST_", 6) != 0)
      env.emplace_back(*e);
  env.push_back("HORSEGAME_TRAJECTORY_OUT=" + outPath);
  std::vector<char*> envp;
  // Pointers are taken only once the list is complete, because growing it could move the strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=Determinism.ReferenceSceneMovesTheRig";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream f(outPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Determinism, SeparateRunsOfTheSameSceneAreBitIdentical) {
  const std::string dir = testing_support::FreshDir("determinism-runs");
  const std::string a = RunInChild(dir + "/a.bin");
  const std::string b = RunInChild(dir + "/b.bin");
  // Two failed children would both give empty strings and compare equal.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == RunReferenceScene()) << "and the same as in this process";
}

}  // namespace
}  // namespace physics_test
