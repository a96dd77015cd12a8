#include "tests/store/lock_holder.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

// Runs in the forked child: only SQLite and plain system calls, then _exit.
[[noreturn]] void holdLock(const char* file, const char* begin, int readyFd, int releaseFd) {
  sqlite3* database = nullptr;
  char ready = sqlite3_open(file, &database) == SQLITE_OK &&
                       sqlite3_exec(database, begin, nullptr, nullptr, nullptr) == SQLITE_OK
                   ? 1
                   : 0;
  (void)!::write(readyFd, &ready, 1);
  char ignored;
  (void)!::read(releaseFd, &ignored, 1);  // returns when the parent writes or closes
  sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(database);
  ::_exit(0);
}

}  // namespace

LockHolder::LockHolder(const std::filesystem::path& file, Kind kind) {
  const char* begin = kind == Kind::reserved ? "BEGIN IMMEDIATE;" : "BEGIN EXCLUSIVE;";
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]), ::close(ready[1]);
    return;
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::close(ready[0]), ::close(release[1]);
    holdLock(file.c_str(), begin, ready[1], release[0]);
  }
  ::close(ready[1]), ::close(release[0]);
  releaseFd_ = release[1];
  char answer = 0;
  if (child_ > 0 && ::read(ready[0], &answer, 1) == 1) holding_ = answer == 1;
  ::close(ready[0]);
}

void LockHolder::release() {
  if (releaseFd_ >= 0) ::close(releaseFd_);
  releaseFd_ = -1;
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
  child_ = -1;
  holding_ = false;
}

LockHolder::~LockHolder() { release(); }

}  // namespace test_support
