// Opening the player's browser. SDL_OpenURL says yes on Linux as soon as it has forked, even when
// no program can show the page, which would leave a sign-in waiting for good; there the opener is
// run here and its exit status watched instead.
#include "app/system_browser.h"

#include <SDL.h>

#if defined(__linux__) || defined(__FreeBSD__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/net/gnutls_idle.h"
#define HEXSPIN_XDG_OPEN 1
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/web_text/web_text.h"

namespace app {

namespace {

std::string home() {
  const char* h = std::getenv("HOME");
  return h != nullptr && h[0] == '/' ? h : "";
}

}  // namespace

std::string launchPageDir() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    return std::string(runtime) + "/hexspin";
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
    return std::string(cache) + "/hexspin";
  return (home().empty() ? std::string(".cache") : home() + "/.cache") + "/hexspin";
}

platform::Result<std::string> writeLaunchPage(const std::string& dir, const std::string& url) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct stat st {};
  if (ec || lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0)) {
    return platform::Error{"cannot make " + dir + " a folder of the player's alone"};
  }
  const std::string file = (std::filesystem::absolute(dir, ec) / "sign-in.html").string();
  const std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"referrer\" "
      "content=\"no-referrer\"><meta http-equiv=\"refresh\" content=\"0;url=" +
      web_text::htmlEscape(url) + "\"><title>hexspin</title></head><body><p><a href=\"" + web_text::htmlEscape(url) +
      "\">Continue to the sign-in</a></p></body></html>\n";
  // A new file each time, never one someone else left (or linked) there.
  ::unlink(file.c_str());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return platform::Error{"cannot write " + file};
  const bool written = ::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
  ::close(fd);
  if (!written) return platform::Error{"cannot write " + file};
  return "file://" + file;
}

SystemBrowser::SystemBrowser(std::string pageDir) : pageDir_(pageDir.empty() ? launchPageDir() : std::move(pageDir)) {}

bool SystemBrowser::open(const std::string& url) { return openWatched(url, nullptr); }

#ifdef HEXSPIN_XDG_OPEN

bool SystemBrowser::openWatched(const std::string& url, std::function<void()> failed) {
  posix_spawn_file_actions_t files;
  if (posix_spawn_file_actions_init(&files) != 0) return false;
  // The opener and the browser it starts keep their chatter off the game's log.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  auto page = writeLaunchPage(pageDir_, url);
  if (!page) return false;
  std::string program = "xdg-open";
  std::string address = page.value();
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  std::vector<char*> env = net::childEnvironment();
  const int spawned = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;  // no opener on this desktop
  // The opener can take as long as the browser it starts: it is waited for off the main loop.
  std::thread([pid, failed = std::move(failed)] {
    int status = 0;
    pid_t ended = 0;
    do {
      ended = waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    const bool opened = ended != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!opened && failed) failed();
  }).detach();
  return true;
}

#else

bool SystemBrowser::openWatched(const std::string& url, std::function<void()>) { return SDL_OpenURL(url.c_str()) == 0; }

#endif

}  // namespace app
