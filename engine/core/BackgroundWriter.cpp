#include "engine/core/BackgroundWriter.h"

#include <exception>
#include <utility>

#include "engine/core/Platform.h"

namespace engine {

BackgroundWriter::BackgroundWriter() : worker_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  worker_.join();
}

std::uint64_t BackgroundWriter::Write(std::vector<File> files) {
  std::uint64_t number;
  {
    std::lock_guard lock(mutex_);
    number = ++queued_;
    queue_.push_back(Batch{number, std::move(files)});
  }
  work_.notify_one();
  return number;
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void BackgroundWriter::Finish() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  idle_.wait(lock, [&] { return done_ >= target; });
}

BackgroundWriter::Outcome BackgroundWriter::WriteNow(std::vector<File>& files) {
  Outcome outcome;
  for (auto& file : files) {
    std::string error;
    // A throw (out of memory) fails the batch like any failure: on the worker it would end the
    // program.
    try {
      std::optional<std::string> bytes = file.bytes ? file.bytes() : std::nullopt;
      error = bytes ? WriteFileAtomically(file.path, *bytes, false)
                    : std::string("its contents could not be made");
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty()) {
      outcome.failedPath = file.path;
      outcome.error = std::move(error);
      break;
    }
  }
  return outcome;
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Stopping waits for an empty queue: every batch queued before destruction is written.
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    Outcome outcome = WriteNow(batch.files);
    outcome.batch = batch.number;
    // What the batch owned goes here, on the worker, before its outcome is told.
    batch.files.clear();
    lock.lock();
    finished_.push_back(std::move(outcome));
    done_ = batch.number;
    idle_.notify_all();
  }
}

}  // namespace engine
