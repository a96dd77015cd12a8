/*
 * Holds a SQLite lock on a file from a forked child so tests can see how the store behaves under
 * another process's lock. Two pipes link the processes: the child reports through `ready` whether
 * BEGIN EXCLUSIVE succeeded, then blocks on `release` until the parent writes to it or closes it.
 * `release` closes the parent's end and reaps the child.
 */
#include "tests/store/lock_holder.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

// Runs in the forked child: only SQLite and plain system calls, then _exit.
[[noreturn]] void holdLock(const char* file, int readyFd, int releaseFd) {
  sqlite3* database = nullptr;
  char ready = sqlite3_open(file, &database) == SQLITE_OK &&
                       sqlite3_exec(database, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK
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

ExclusiveLockHolder::ExclusiveLockHolder(const std::filesystem::path& file) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]), ::close(ready[1]);
    return;
  }
  // If fork fails, child_ is -1, no ready byte is read and holdsLock stays false.
  child_ = ::fork();
  if (child_ == 0) {
    ::close(ready[0]), ::close(release[1]);
    // holdLock never returns, so the child never runs the parent's code below.
    holdLock(file.c_str(), ready[1], release[0]);
  }
  ::close(ready[1]), ::close(release[0]);
  releaseFd_ = release[1];
  char answer = 0;
  if (child_ > 0 && ::read(ready[0], &answer, 1) == 1) holding_ = answer == 1;
  ::close(ready[0]);
}

void ExclusiveLockHolder::release() {
  if (releaseFd_ >= 0) ::close(releaseFd_);
  releaseFd_ = -1;
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
  child_ = -1;
  holding_ = false;
}

ExclusiveLockHolder::~ExclusiveLockHolder() { release(); }

}  // namespace test_support
