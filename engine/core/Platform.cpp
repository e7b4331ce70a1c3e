/*
 * Finds the game's folders and language, reads and replaces files, and starts the program that
 * opens web addresses. The constructor settles the data folder first, since the cache folder may
 * be placed inside it. File replacement goes through a temporary file whose name carries the
 * process id; the same name pattern later lets the cleanup tell an abandoned file from one still
 * being written. Started launchers are kept by process id and reaped without waiting, on the next
 * request or at destruction.
 */
#include "engine/core/Platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// An unset variable and an empty one look the same to callers: both give "".
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A failure is only logged and the path is still returned, so callers must expect later writes
// there to fail.
std::string EnsureDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error(fmt::format("Cannot create folder {}: {}", dir, ec.message()));
  return dir;
}

}  // namespace

Platform::Platform(const std::string& dataDirOverride) {
  std::string data = dataDirOverride;
  if (data.empty()) data = Env("HORSEGAME_DATA_DIR");
  if (data.empty()) {
    // SDL allocates the string and ends it with a separator; it is copied, freed, and the trailing
    // slashes are stripped below. A lone "/" is kept.
    if (char* pref = SDL_GetPrefPath("", "horsegame")) {
      data = pref;
      SDL_free(pref);
    } else {
      data = (fs::temp_directory_path() / "horsegame").string();
    }
  }
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  dataDir_ = EnsureDir(data);

  // When the data folder was chosen explicitly, the cache goes inside it, so such a run stays out
  // of the user's own cache folder.
  if (!dataDirOverride.empty() || !Env("HORSEGAME_DATA_DIR").empty()) {
    cacheDir_ = EnsureDir(dataDir_ + "/cache");
  } else {
    std::string xdg = Env("XDG_CACHE_HOME");
    std::string home = Env("HOME");
    std::string base = !xdg.empty() ? xdg : !home.empty() ? home + "/.cache" : dataDir_;
    cacheDir_ = EnsureDir(base + "/horsegame");
  }
  assetsDir_ = FindAssetsDir();
}

std::string Platform::FindAssetsDir() {
  // A folder counts as assets only if it holds manifest.json, so an unrelated folder named
  // "assets" on the way up is passed over.
  auto valid = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(p / "manifest.json", ec);
  };
  if (std::string env = Env("HORSEGAME_ASSETS"); !env.empty() && valid(env)) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the program's folder towards the root. For /opt/game/bin/horsegame it tries
    // assets and share/horsegame/assets under /opt/game/bin, then /opt/game, then /opt; the root
    // itself is not tried.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      if (valid(dir / "assets")) return (dir / "assets").string();
      if (valid(dir / "share/horsegame/assets")) return (dir / "share/horsegame/assets").string();
    }
  }
  // The path fixed at build time is the last resort and is returned without looking for the
  // manifest.
  return HORSEGAME_SOURCE_ASSETS;
}

std::string Platform::systemLanguage() const {
  if (std::string env = Env("HORSEGAME_LANGUAGE"); !env.empty()) return env.substr(0, 2);
  std::string lang;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list is in order of preference, so the first entry decides. One SDL_free releases the
    // whole list.
    if (locales[0].language) lang = locales[0].language;
    SDL_free(locales);
  }
  if (lang.empty()) {
    std::string env = Env("LANG");
    // "ru_RU.UTF-8" gives "ru"; "C" and "POSIX" name no language and fall through to "en".
    if (env.size() >= 2 && env != "C" && env.rfind("POSIX", 0) != 0) lang = env.substr(0, 2);
  }
  return lang.empty() ? "en" : lang;
}

void Platform::SetSleepTimeout(int timeout) {
  sleepTimeout_ = timeout;
  if (timeout == -1)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

namespace {

// The file a path finally names: a save or preferences file that is a link to one kept elsewhere
// is replaced there, and the link stays. A dangling or looping link is replaced itself.
std::string ResolveLinks(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  fs::path target = fs::canonical(path, ec);
  return ec ? path : target.string();
}

}  // namespace

std::string AtomicWriteTempPath(const std::string& path) {
  // The process id keeps two runs that share a folder out of each other's temporary file.
  return fmt::format("{}{}{}", ResolveLinks(path), kAtomicTempInfix, ::getpid());
}

std::string WriteFileAtomically(const std::string& path, std::string_view contents, bool flush) {
  // The link is resolved before the temporary name is built, so both names lie in the same folder.
  // rename replaces a file atomically only within one file system.
  const std::string target = ResolveLinks(path);
  const std::string tmp = fmt::format("{}{}{}", target, kAtomicTempInfix, ::getpid());
  // O_TRUNC reuses a leftover of the same name, and O_NOFOLLOW makes the open fail if that name is
  // a symbolic link.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fmt::format("cannot open {}: {}", tmp, std::strerror(errno));
  size_t written = 0;
  while (written < contents.size()) {
    // write may take fewer bytes than asked: if it takes 4096 of 10000, the next round starts at
    // offset 4096. A call interrupted by a signal is simply repeated.
    ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before close and unlink, since either may overwrite errno.
      std::string err = fmt::format("cannot write {}: {}", tmp, std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    written += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (flush && ::fsync(fd) != 0) {
    std::string err = fmt::format("cannot flush {}: {}", tmp, std::strerror(errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    return err;
  }
  // Some file systems report a failed write only at close, so the old file is not replaced until
  // close has succeeded.
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fmt::format("cannot close {}: {}", tmp, std::strerror(errno));
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    std::string err = fmt::format("cannot replace {}: {}", target, std::strerror(errno));
    ::unlink(tmp.c_str());
    return err;
  }
  return {};
}

void RemoveStaleTempFiles(const std::string& path) {
  const fs::path target = ResolveLinks(path);
  const std::string prefix = target.filename().string() + kAtomicTempInfix;
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Requires at least one character after the prefix; the next check requires them all to be
    // digits.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within a 32-bit pid_t: 999999999 still fits, so neither
    // stol nor the cast can overflow.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means it is
    // gone; a refusal for lack of permission means it is alive, so its file stays.
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Only a write that can no longer finish: its process is gone (a crash mid-write).
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

namespace {

std::string AsidePath(const std::string& path) {
  auto now = std::chrono::system_clock::now();
  auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return fmt::format("{}.damaged-{}", path, stamp.count());
}

}  // namespace

std::string MoveAside(const std::string& path) {
  std::string target = AsidePath(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  return ec ? std::string() : target;
}

std::string CopyAside(const std::string& path, std::string_view contents) {
  std::string target = AsidePath(path);
  // WriteFileAtomically returns an empty string on success, so empty here means the copy exists.
  return WriteFileAtomically(target, contents).empty() ? target : std::string();
}

ReadResult ReadFileBounded(const std::string& path, std::string& out, size_t maxBytes) {
  out.clear();
  // Non-blocking, so opening a FIFO with no writer returns at once; fstat then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either;
    // both count as missing rather than failed.
    if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::Missing, {}};
    return {ReadStatus::Failed, fmt::format("cannot open {}: {}", path, std::strerror(errno))};
  }
  // Closes the descriptor on every return below.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  // Examines the open descriptor rather than the path, so the checks apply to the very file that
  // is read, even if the path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return {ReadStatus::Failed, fmt::format("cannot examine {}: {}", path, std::strerror(errno))};
  if (!S_ISREG(st.st_mode))
    return {ReadStatus::NotRegular, fmt::format("{} is not a regular file", path)};
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return {ReadStatus::TooLarge,
            fmt::format("{} holds {} bytes, more than the {} a file of its kind may", path,
                        static_cast<long long>(st.st_size), maxBytes)};
  // The reported size is only a first guess; the loop reads on until read returns 0. A 10-byte
  // file fills the buffer, which grows to 4096 (or maxBytes + 1 if smaller), and the next read
  // finds the end.
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // Up to one byte past the limit: a file that grows while it is read is refused too.
  for (;;) {
    if (got == out.size()) {
      // The buffer is full at maxBytes + 1, which already proves the file too large. With a limit
      // of 100, reading stops at 101 bytes.
      if (out.size() > maxBytes) break;
      out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return {ReadStatus::Failed, fmt::format("cannot read {}: {}", path, std::strerror(errno))};
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Cuts off the unused part of the buffer, so the caller sees only bytes that were read.
  out.resize(got);
  if (got > maxBytes) {
    out.clear();
    return {ReadStatus::TooLarge,
            fmt::format("{} holds more than the {} bytes a file of its kind may", path, maxBytes)};
  }
  return {ReadStatus::Ok, {}};
}

bool ReadFile(const std::string& path, std::string& out) {
  return ReadFileBounded(path, out, kMaxAssetFileBytes).ok();
}

// ---- opening web addresses ----

const char* OpenAddressResultName(OpenAddressResult result) {
  switch (result) {
    case OpenAddressResult::Opened:
      return "opened";
    case OpenAddressResult::Recorded:
      return "recorded";
    case OpenAddressResult::Refused:
      return "refused";
    case OpenAddressResult::Failed:
      return "failed";
  }
  // Reached only by a value that is none of the enumerators.
  return "failed";
}

bool Platform::IsOpenableAddress(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  constexpr size_t kMaxLength = 2048;
  // Also guarantees that the scheme comparison and the substr below stay within the text.
  if (address.size() <= kScheme.size() || address.size() > kMaxLength) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  // Printable ASCII only, and none of the characters an address never holds unescaped: the
  // launcher (often a shell script) gets nothing it could read as more than one address.
  for (char c : address)
    if (c <= ' ' || c > '~' || std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
      return false;
  // After the scheme, "host:8080/a" splits into authority "host:8080", host "host" and port
  // "8080". A user part fails without a check of its own, because '@' is allowed neither in a host
  // nor in a port.
  const std::string_view rest = address.substr(kScheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
      host.back() == '-')
    return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

OpenAddressResult Platform::OpenAddress(const std::string& address) {
  // Collects launchers that ended since the last request, so they do not pile up as zombies.
  ReapLaunchers();
  // Each return below goes through this, so every request leaves exactly one entry.
  auto record = [&](OpenAddressResult result) {
    openedAddresses_.push_back({address, result});
    return result;
  };
  if (!IsOpenableAddress(address)) {
    Log::Error(
        fmt::format("[Platform] Refused to open \"{}\": only absolute https:// addresses "
                    "are opened",
                    address));
    return record(OpenAddressResult::Refused);
  }
  if (addressLauncher_.empty()) {
    Log::Info("[Platform] Address recorded (no browser in this run): " + address);
    return record(OpenAddressResult::Recorded);
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The browser reads nothing of ours, and a Ctrl+C in the game's terminal is not its end.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The child would otherwise inherit the calling thread's blocked signals. Group 0 makes it the
  // leader of a new process group, and both settings take effect only through the flags.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  // argv needs writable char pointers, so the strings are copied; the copies must outlive the
  // spawn call.
  std::string program = addressLauncher_, argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number itself instead of setting errno, hence strerror(error) below.
  const int error = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Error(fmt::format("[Platform] Cannot start {} to open {}: {}", addressLauncher_, address,
                           std::strerror(error)));
    return record(OpenAddressResult::Failed);
  }
  launchers_.push_back(pid);
  Log::Info(fmt::format("[Platform] Opening {} with {}", address, addressLauncher_));
  return record(OpenAddressResult::Opened);
}

void Platform::ReapLaunchers() {
  // waitpid with WNOHANG returns 0 for a launcher still running, which stays listed. ECHILD means
  // there is no such child left to wait for, so its entry is dropped too.
  std::erase_if(launchers_, [](int pid) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

Platform::~Platform() {
  ReapLaunchers();
}

}  // namespace engine
