// Private folders and files on POSIX: made with the mode they need, never widened later.
#include "standin/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace standin {

bool makePrivateDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  struct stat st {};
  // lstat does not follow a final symbolic link, so a link to a folder is refused rather than
  // having its target's mode changed.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Only the last folder is tightened, say from 0755 to 0700; parents keep their modes.
  return (st.st_mode & 0777) == 0700 || chmod(dir.c_str(), 0700) == 0;
}

bool writePrivateFile(const std::string& file, const std::string& bytes) {
  ::unlink(file.c_str());  // a file left by someone else keeps its mode otherwise
  // O_EXCL fails if the name exists again after the unlink, so the bytes only go into a file
  // created here.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      // A partial file stays behind; saveAccounts copes by writing to a temporary name and
      // renaming only on success.
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

bool touchPrivateFile(const std::string& file) {
  // Without O_TRUNC or O_EXCL an existing file keeps its contents, and its mode too, as 0600
  // applies only on creation.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

KeptKey readPrivateKey(const std::string& file) {
  struct stat st {};
  // Only a missing file gives an empty reason, which main takes as leave to make a new key; other
  // reasons stop it.
  if (lstat(file.c_str(), &st) != 0) return {{}, errno == ENOENT ? std::string() : file + " cannot be read"};
  if (!S_ISREG(st.st_mode)) return {{}, file + " is not a file"};
  if ((st.st_mode & 077) != 0) return {{}, file + " can be read by others (it must be mode 0600)"};
  std::ifstream in(file, std::ios::binary);
  std::string key;
  std::getline(in, key);
  // getline has dropped the newline main writes after the key; a space or carriage return left in
  // the line fails the check.
  const bool plain = key.size() >= 16 && key.size() <= 256 &&
                     std::all_of(key.begin(), key.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
  if (!plain) return {{}, file + " holds no key"};
  return {key, {}};
}

}  // namespace standin
