#include "engine/app/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

std::string PrepareDataFolder(const std::string& dir) {
  if (dir.empty()) return "is empty";
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);  // links followed
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return "is not a folder";
  } else if (!fs::create_directories(dir, ec) || ec) {
    return "cannot be created: " + (ec ? ec.message() : std::string("it did not appear"));
  }
  // Permission bits do not tell (root passes them, a read-only mount does not show in them):
  // only a file made there proves the saves can be written.
  const std::string probe = dir + "/.write-check-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot be written to: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

}  // namespace engine
