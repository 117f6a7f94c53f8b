#pragma once
// Marks for Clang's thread-safety analysis (-Wthread-safety): a field marked TB_GUARDED_BY may be
// touched only with its lock held, and a method marked TB_REQUIRES only called so. Other
// compilers read the marks as nothing. std::mutex carries no marks of its own: Mutex and
// MutexLock are it, marked.

#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define TB_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TB_THREAD_ANNOTATION(x)
#endif

#define TB_CAPABILITY(x) TB_THREAD_ANNOTATION(capability(x))
#define TB_SCOPED_CAPABILITY TB_THREAD_ANNOTATION(scoped_lockable)
#define TB_GUARDED_BY(x) TB_THREAD_ANNOTATION(guarded_by(x))
#define TB_REQUIRES(...) TB_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define TB_EXCLUDES(...) TB_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define TB_ACQUIRE(...) TB_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define TB_RELEASE(...) TB_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

namespace tb {

class TB_CAPABILITY("mutex") Mutex {
 public:
  void Lock() TB_ACQUIRE() { mutex_.lock(); }
  void Unlock() TB_RELEASE() { mutex_.unlock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds the mutex for as long as it lives.
class TB_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) TB_ACQUIRE(mutex) : hold_(mutex.mutex_) {}
  ~MutexLock() TB_RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Lets the mutex go until the condition is notified, and holds it again before it returns; the
  // caller looks again at what it waits for.
  void WaitFor(std::condition_variable& notified) { notified.wait(hold_); }

 private:
  std::unique_lock<std::mutex> hold_;
};

}  // namespace tb
