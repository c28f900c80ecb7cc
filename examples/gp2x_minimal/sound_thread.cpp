#include "sound_thread.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gp2x_minimal.h"

namespace {

constexpr const char* kSoundDevice = "/dev/dsp";

// Shared with the thread, under `lock`.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
bool paused = true;
bool stopping = false;
SoundSettings recorded{};

// The thread's own.
pthread_t thread;
bool thread_running = false;  // main thread only
int device = -1;
std::int16_t* fragment = nullptr;
int fragment_bytes = 0;

// The device set up as recorded, and a buffer of the fragment size it reports.
// False, after one line on standard error, when that fails.
bool open_device(const SoundSettings& settings) {
  const char* failed = nullptr;
  device = open(kSoundDevice, O_WRONLY);
  int format = settings.bits_per_sample == 8 ? AFMT_U8 : AFMT_S16_LE;
  int channels = settings.stereo ? 2 : 1;
  int rate = settings.sample_rate;
  if (device < 0) {
    failed = "open";
  } else if (ioctl(device, SNDCTL_DSP_SETFMT, &format) != 0 ||
             ioctl(device, SNDCTL_DSP_CHANNELS, &channels) != 0 ||
             ioctl(device, SNDCTL_DSP_SPEED, &rate) != 0) {
    failed = "set up";
  } else if (ioctl(device, SNDCTL_DSP_GETBLKSIZE, &fragment_bytes) != 0 || fragment_bytes <= 0) {
    failed = "read the fragment size of";
  } else if ((fragment = static_cast<std::int16_t*>(std::calloc(1, fragment_bytes))) == nullptr) {
    failed = "allocate a fragment for";
  }
  if (failed == nullptr) return true;
  std::fprintf(stderr, "gp2x_minimal: cannot %s %s: %s\n", failed, kSoundDevice,
               std::strerror(errno));
  if (device >= 0) close(device);
  device = -1;
  return false;
}

// One fragment from the program to the device. False, after one line on standard
// error, when the device cannot be had or written.
bool play_fragment(const SoundSettings& settings) {
  if (device < 0 && !open_device(settings)) return false;
  fillAudio(nullptr, fragment, fragment_bytes);
  if (write(device, fragment, static_cast<size_t>(fragment_bytes)) < 0) {
    std::fprintf(stderr, "gp2x_minimal: cannot write to %s: %s\n", kSoundDevice,
                 std::strerror(errno));
    return false;
  }
  return true;
}

void* sound_main(void*) {
  pthread_mutex_lock(&lock);
  for (;;) {
    while (paused && !stopping) pthread_cond_wait(&wake, &lock);
    if (stopping) break;
    const SoundSettings settings = recorded;
    pthread_mutex_unlock(&lock);
    const bool played = play_fragment(settings);
    pthread_mutex_lock(&lock);
    if (!played) paused = true;  // silent until the program lets sound play again
  }
  pthread_mutex_unlock(&lock);
  return nullptr;
}

}  // namespace

int sound_start(const SoundSettings& settings) {
  sound_record(settings);
  pthread_mutex_lock(&lock);
  paused = true;
  stopping = false;
  pthread_mutex_unlock(&lock);
  const int error = pthread_create(&thread, nullptr, sound_main, nullptr);
  thread_running = error == 0;
  return error;
}

void sound_record(const SoundSettings& settings) {
  pthread_mutex_lock(&lock);
  recorded = settings;
  pthread_mutex_unlock(&lock);
}

void sound_pause(bool pause) {
  pthread_mutex_lock(&lock);
  paused = pause;
  pthread_cond_signal(&wake);
  pthread_mutex_unlock(&lock);
}

void sound_stop() {
  if (!thread_running) return;
  pthread_mutex_lock(&lock);
  stopping = true;
  pthread_cond_signal(&wake);
  pthread_mutex_unlock(&lock);
  pthread_join(thread, nullptr);
  thread_running = false;
  if (device >= 0) close(device);
  device = -1;
  std::free(fragment);
  fragment = nullptr;
}
