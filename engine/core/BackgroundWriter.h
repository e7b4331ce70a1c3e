#pragma once
// Writes files on a worker thread of its own, so the time spent making a file's bytes (a picture
// encoded) and putting them on disk stays out of the frame. Files go in batches: a batch's files
// are written in order, each with WriteFileAtomically, and the first that fails ends its batch,
// so a file written last (a fingerprint of the others) is on disk only when all before it are.
// The worker touches nothing but its queue and what each batch owns; outcomes come back through
// TakeFinished on the owner's thread, which is where they are logged. Destruction finishes the
// queue, then joins: a run that quits leaves every queued file written (a crash mid-write leaves
// the old file or none, never a torn one).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
 public:
  struct File {
    std::string path;
    // Makes the file's bytes, on the worker: it must own (or share, unchanging) all it reads.
    // Nothing means they could not be made, which fails the batch.
    std::function<std::optional<std::string>()> bytes;
  };
  struct Outcome {
    std::uint64_t batch = 0;
    std::string failedPath;  // empty when every file of the batch was written
    std::string error;
  };

  BackgroundWriter();
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues a batch; returns its number (counting from 1) for TakeFinished.
  std::uint64_t Write(std::vector<File> files);
  // The batches finished since the last call, in the order they were queued.
  std::vector<Outcome> TakeFinished();
  // Waits until every batch queued so far is finished.
  void Finish();
  // Writes a batch on the calling thread, as the worker does.
  static Outcome WriteNow(std::vector<File>& files);

 private:
  struct Batch {
    std::uint64_t number;
    std::vector<File> files;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::deque<Batch> queue_;
  std::vector<Outcome> finished_;
  std::uint64_t queued_ = 0, done_ = 0;
  bool stopping_ = false;
  std::thread worker_;  // last: started once everything it reads exists
};

}  // namespace engine
