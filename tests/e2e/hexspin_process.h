// Runs the game binary as a child process: a whole run with its output, a script file run
// headless, or a live --script - session driven line by line through pipes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "script_answers.h"

namespace e2e {

struct Finished {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> outLines() const {
    std::vector<std::string> lines;
    std::string line;
    for (char c : out) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

namespace detail {

inline std::vector<char*> argv(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (auto& a : args) v.push_back(a.data());
  v.push_back(nullptr);
  return v;
}

// In the child: the working directory and the environment without a display when asked, then the
// binary.
[[noreturn]] inline void exec(std::vector<std::string> args, bool noDisplay, const std::string& workDir = {},
                              const std::string& display = {}) {
  if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
  if (noDisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  }
  args.insert(args.begin(), HEXSPIN_BINARY);
  auto v = argv(args);
  execv(HEXSPIN_BINARY, v.data());
  _exit(127);
}

}  // namespace detail

// Runs `hexspin ARGS...` to the end with an empty standard input, in `workDir` when one is given;
// `noDisplay`: with no display, or with DISPLAY set to `display` alone.
inline Finished run(const std::vector<std::string>& args, bool noDisplay = false, const std::string& workDir = {},
                    const std::string& display = {}) {
  Finished f;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return f;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    detail::exec(args, noDisplay, workDir, display);
  }
  close(out[1]);
  close(err[1]);
  // Both at once, so a chatty log never blocks the game on a full pipe.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&f.out, &f.err};
  int openPipes = 2;
  while (openPipes > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return f;
}

// A script of tests/e2e by its file name.
inline std::string scriptFile(const std::string& name) {
  return std::string(HEXSPIN_SOURCE_DIR) + "/tests/e2e/" + name;
}

// A script file run to its end: its exit code and the lines it printed.
struct ScriptRun {
  int exitCode = -1;
  std::vector<std::string> lines;

  std::string all() const { return joined(lines); }
  std::vector<std::string> starting(const std::string& prefix) const { return e2e::starting(lines, prefix); }
  std::optional<std::string> printed(const std::string& prefix, int skip = 0) const {
    return e2e::printed(lines, prefix, skip);
  }
  std::optional<std::string> storedText(const std::string& key, int skip = 0) const {
    return e2e::storedText(lines, key, skip);
  }
  std::vector<std::string> storedTexts(const std::string& key) const { return e2e::storedTexts(lines, key); }
};

// Runs `hexspin --headless --store STORE ARGS... --script SCRIPT` to the end, in `workDir` when one
// is given (where the script's relative screenshots land). Standard error is left out.
inline ScriptRun runScript(const std::string& store, const std::string& script, std::vector<std::string> args = {},
                           const std::string& workDir = {}) {
  args.insert(args.begin(), {"--headless", "--store", store});
  args.push_back("--script");
  args.push_back(script);
  const Finished f = run(args, false, workDir);
  return {f.exitCode, f.outLines()};
}

// A live `hexspin ARGS... --script -`: send a line, read its answer, decide, send the next.
class Session {
 public:
  explicit Session(std::vector<std::string> args) {
    args.push_back("--script");
    args.push_back("-");
    int in[2], out[2];
    // Close-on-exec, so that a second session started beside this one does not hold this one's
    // input open: closing it must end this game alone.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      close(in[1]);
      close(out[0]);
      detail::exec(args, false);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~Session() {
    if (toGame_ >= 0) close(toGame_);
    if (pid_ > 0 && exitCode_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fromGame_ >= 0) close(fromGame_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sends one command and reads its answer: the printed lines and the final "ok" or "fail: ...".
  // Empty when the game did not answer within `seconds`.
  std::vector<std::string> send(const std::string& line, int seconds = 60) {
    const std::string text = line + "\n";
    if (write(toGame_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
    std::vector<std::string> answer;
    while (true) {
      std::string l;
      if (!readLine(l, seconds)) return {};
      answer.push_back(l);
      if (l == "ok" || l.rfind("fail: ", 0) == 0) return answer;
    }
  }

  // Closes the game's input and waits for it to exit.
  int finish() {
    close(toGame_);
    toGame_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

 private:
  bool readLine(std::string& line, int seconds) {
    while (true) {
      if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      pollfd p{fromGame_, POLLIN, 0};
      if (poll(&p, 1, seconds * 1000) <= 0) return false;
      char buf[4096];
      const ssize_t n = read(fromGame_, buf, sizeof buf);
      if (n <= 0) return false;
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  int exitCode_ = -1;
  std::string buffer_;
};

}  // namespace e2e
