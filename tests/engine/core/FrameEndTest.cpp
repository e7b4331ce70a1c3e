// frameEnded: once a frame, after everything else the frame runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

using Marks = std::vector<std::string>;

// Marks two points of the frame, LateUpdate and the end-of-frame coroutine. The marks pointer has
// to be set before the first frame, since both use it unchecked.
class FrameEndRecorder : public engine::Component {
 public:
  Marks* marks = nullptr;
  void LateUpdate() override { marks->push_back("late"); }
  // Never finishes: each pass suspends until the next end of frame, so it leaves one mark a frame.
  engine::Routine AtEndOfFrames() {
    for (;;) {
      co_await engine::WaitForEndOfFrame();
      marks->push_back("routine");
    }
  }
};

class EndFrameRecorder : public engine::Subsystem {
 public:
  explicit EndFrameRecorder(Marks& marks) : marks_(marks) {}
  void EndFrame() override { marks_.push_back("subsystem"); }

 private:
  Marks& marks_;
};

}  // namespace

TEST(FrameEndTest, RaisedOnceAFrameAfterEndOfFrameRoutinesAndSubsystems) {
  TestEngine e("frame-ended");
  Marks marks;
  e->AddSubsystem<EndFrameRecorder>(marks);
  auto& recorder = e->CreateObject("r").AddComponent<FrameEndRecorder>();
  recorder.marks = &marks;
  recorder.StartCoroutine(recorder.AtEndOfFrames());
  e->frameEnded.Subscribe([&] { marks.push_back("ended"); });
  // Two frames show that the order repeats and that each mark, frameEnded's included, comes once
  // per frame.
  e.Frames(2);
  EXPECT_EQ(marks, (Marks{"late", "routine", "subsystem", "ended", "late", "routine", "subsystem",
                          "ended"}));
}
