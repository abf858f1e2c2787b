#include "engine/core/app_info.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "engine/core/log.h"

#ifndef ORVANTA_VERSION
#error "the build defines ORVANTA_VERSION for the engine"
#endif

namespace engine {

namespace {

struct FolderOverrides {
  std::mutex mutex;
  std::filesystem::path persistent;
  std::filesystem::path temporary;
};

FolderOverrides& Overrides() {
  static FolderOverrides overrides;
  return overrides;
}

std::atomic<bool> quitRequested{false};

std::function<bool(const std::string&)>& UrlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// Only absolute paths count: the XDG rules say a relative value is invalid and is ignored.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
  // Without HOME (a service, a stripped environment) the account database still knows it.
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/tmp";
}

std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
  std::filesystem::path base = AbsoluteFromEnvironment(variable);
  if (base.empty()) base = HomeFolder() / fallbackUnderHome;
  return base / "orvanta";
}

std::filesystem::path Created(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("Cannot create folder \"" + folder.string() + "\" (" + ec.message() + ")");
  return folder;
}

}  // namespace

std::string AppInfo::Version() {
  return ORVANTA_VERSION;
}

std::string AppInfo::PlatformName() {
#ifdef __EMSCRIPTEN__
  return "Web";
#else
  return "Linux";
#endif
}

std::filesystem::path AppInfo::PersistentFolder() {
  std::filesystem::path folder;
  {
    std::lock_guard lock(Overrides().mutex);
    folder = Overrides().persistent;
  }
  return Created(folder.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : folder);
}

std::filesystem::path AppInfo::TemporaryFolder() {
  std::filesystem::path folder;
  {
    std::lock_guard lock(Overrides().mutex);
    folder = Overrides().temporary;
  }
  return Created(folder.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") / "tmp" : folder);
}

void AppInfo::OverrideFolders(const std::filesystem::path& persistent,
                              const std::filesystem::path& temporary) {
  std::lock_guard lock(Overrides().mutex);
  Overrides().persistent = persistent;
  Overrides().temporary = temporary;
}

void AppInfo::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  UrlOpener() = std::move(opener);
}

namespace {

// Only web addresses, mail and store pages ("market:", the default of the store-page setting)
// leave the game. The addresses come from remote settings, and an opener given "file:", a local
// path or another scheme would start whatever handles it (in the browser, "javascript:" or
// "data:" would run in or replace the page).
bool OpenableAddress(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

}  // namespace

bool AppInfo::OpenURL(const std::string& url) {
  // A leading '-' would reach the opener as an option; control characters belong in no URL
  // (and would break the log line that names it).
  const bool control = std::any_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (url.empty() || url.front() == '-' || control) {
    Log::Warning("Refused to open a malformed URL");
    return false;
  }
  if (!OpenableAddress(url)) {
    Log::Warning("Refused to open a URL that is not a web, mail or store address");
    return false;
  }
  if (const auto& opener = UrlOpener()) return opener(url);

  // The child reports a failed exec through this pipe; a successful exec closes it empty.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    Log::Warning("Cannot start xdg-open to open \"" + url + "\"");
    return false;
  }
  if (child == 0) {
    // The middle process leaves at once: the opener is adopted by init, so the game neither
    // waits for it nor keeps a zombie.
    ::close(report[0]);
    const pid_t opener = ::fork();
    if (opener != 0) ::_exit(opener < 0 ? 1 : 0);
    ::execvp(argv[0], const_cast<char* const*>(argv));
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
  if (!started) Log::Warning("Cannot start xdg-open to open \"" + url + "\"");
  return started;
}

void AppInfo::Quit() {
  quitRequested.store(true);
}

bool AppInfo::QuitRequested() {
  return quitRequested.load();
}

void AppInfo::ClearQuitRequest() {
  quitRequested.store(false);
}

}  // namespace engine
