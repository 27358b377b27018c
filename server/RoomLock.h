#pragma once
// The lock around the shared room logic: glibc's adaptive mutex, which spins a little before it
// sleeps. The host threads hold it for a few microseconds per event, far less than a sleep and
// a wakeup cost, so a thread that finds it taken usually gets it while spinning.

#include <pthread.h>

namespace mb {

class RoomLock {
 public:
  RoomLock() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~RoomLock() { pthread_mutex_destroy(&mutex_); }
  RoomLock(const RoomLock&) = delete;
  RoomLock& operator=(const RoomLock&) = delete;

  void lock() { pthread_mutex_lock(&mutex_); }
  bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_;
};

}  // namespace mb
