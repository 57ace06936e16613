/*
 * Keeps named files in one per-user data folder. A write fills a temporary file, flushes it,
 * renames it over the target and then flushes the folder, so readers see either the old content or
 * the new, never a part. Removing and renaming flush the folder too. The folder is looked up on
 * each call and created only by a write; before that, listing gives no names and reading fails.
 */
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {

namespace {

std::string system_text(int error) { return std::strerror(error); }

Error failure(std::string_view what, const std::string& path, int error) {
  return fail(fmt::format("Cannot {} {}: {}", what, path, system_text(error)));
}

// Makes a new directory entry (a file renamed in, a folder made) survive a
// power cut, not only the file's bytes.
Status sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure("open folder", folder, errno);
  int rc = ::fsync(fd);
  // Saved at once, since close may overwrite errno.
  int error = errno;
  ::close(fd);
  // Some file systems cannot sync a directory at all; their entries are written
  // with the data, so nothing more can be done there.
  if (rc != 0 && error != EINVAL && error != ENOTSUP) return failure("flush folder", folder, error);
  return ok();
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string parent_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Recurses up to the nearest existing folder, then creates the missing ones on the way back,
// flushing each new entry into its parent. For "/h/x/y" with only "/h" present, it makes "/h/x"
// and then "/h/x/y".
Status make_folders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return ok();
    return failure("create folder", folder, ENOTDIR);
  }
  if (errno != ENOENT) return failure("create folder", folder, errno);
  std::string parent = parent_of(folder);
  // "/" and "." are their own parents, so this test ends the recursion.
  if (parent != folder) {
    if (auto made = make_folders(parent); !made) return made;
  }
  // EEXIST is accepted because another process may make the folder after the stat above. Mode 0700
  // keeps it to its owner.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return failure("create folder", folder, errno);
  return sync_folder(parent);
}

Status write_all(int fd, const std::string& content, const std::string& path) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure("write", path, errno);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return ok();
}

std::string default_data_folder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset, as the desktop base directories rule it.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string home_dir = home && home[0] == '/' ? home : "";
    if (home_dir.empty()) {
      // Without an absolute HOME, the user database supplies the home folder. If that fails too,
      // the empty result makes location() report an error.
      if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home_dir = pw->pw_dir;
    }
    if (home_dir.empty()) return {};
    base = home_dir + "/.local/share";
  }
  return base + "/tarvik-print/data";
}

}  // namespace

PosixDataFolder::PosixDataFolder(std::string folder) : folder_(std::move(folder)) {}

Result<std::string> PosixDataFolder::location() {
  std::string folder = folder_.empty() ? default_data_folder() : folder_;
  if (folder.empty()) return fail("Cannot find the data folder: neither XDG_DATA_HOME nor HOME is set");
  return folder;
}

Result<std::vector<std::string>> PosixDataFolder::list() {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder->c_str());
  if (!dir) {
    // A folder that does not exist yet is an empty list, as before the first write.
    if (errno == ENOENT) return names;
    return failure("read folder", *folder, errno);
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // Skipping dot names also hides the temporaries of write(), which begin with a dot.
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // Flags of 0 follow symbolic links, so a link to a regular file is listed. An entry that
    // vanishes before this check is left out.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

Result<std::string> PosixDataFolder::read(const std::string& name) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::string path = *folder + "/" + name;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure("read", path, errno);
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before close, which could replace errno.
      int error = errno;
      ::close(fd);
      return failure("read", path, error);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

Status PosixDataFolder::write(const std::string& name, const std::string& content) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  if (auto made = make_folders(*folder); !made) return made;
  std::string path = *folder + "/" + name;
  // The window and browser mode may write at the same moment: each temporary
  // file is its writer's own.
  static std::atomic<unsigned> counter{0};
  // For "a" in process 812 the first name is ".a.tmp-812-0". It lies in the target's own folder
  // because rename cannot cross file systems.
  std::string temporary = fmt::format("{}/.{}.tmp-{}-{}", *folder, name, ::getpid(), counter++);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return failure("write", path, errno);
  Status written = write_all(fd, content, path);
  // The bytes must reach the disk before the rename, or a power cut could leave the final name on
  // incomplete content. Each step runs only if the earlier ones succeeded, except close, which is
  // needed either way.
  if (written && ::fsync(fd) != 0) written = failure("write", path, errno);
  if (::close(fd) != 0 && written) written = failure("write", path, errno);
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = failure("write", path, errno);
  if (!written) {
    ::unlink(temporary.c_str());
    return written;
  }
  // By now the new content is in place, so a failure here means only that the rename may not
  // survive a power cut.
  return sync_folder(*folder);
}

Status PosixDataFolder::remove(const std::string& name) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::string path = *folder + "/" + name;
  if (::unlink(path.c_str()) != 0) {
    // A file already gone counts as removed, so removing twice succeeds.
    if (errno == ENOENT) return ok();
    return failure("remove", path, errno);
  }
  return sync_folder(*folder);
}

Status PosixDataFolder::rename(const std::string& from, const std::string& to) {
  auto folder = location();
  if (!folder) return std::move(folder).take_error();
  std::string source = *folder + "/" + from;
  // An existing file called `to` is replaced in one step. Unlike in remove(), a missing source is
  // a failure.
  if (::rename(source.c_str(), (*folder + "/" + to).c_str()) != 0) return failure("rename", source, errno);
  return sync_folder(*folder);
}

}  // namespace tarvik::platform::linux_impl
