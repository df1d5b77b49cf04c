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

extern char** environ;
#define HEXSPIN_XDG_OPEN 1
#endif

namespace app {

bool SystemBrowser::open(const std::string& url) { return openWatched(url, nullptr); }

#ifdef HEXSPIN_XDG_OPEN

bool SystemBrowser::openWatched(const std::string& url, std::function<void()> failed) {
  posix_spawn_file_actions_t files;
  if (posix_spawn_file_actions_init(&files) != 0) return false;
  // The opener and the browser it starts keep their chatter off the game's log.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::string program = "xdg-open";
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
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
