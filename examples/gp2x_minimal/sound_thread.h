// The library's sound thread. It starts paused and then only waits; while sound plays
// it has the program's fillAudio fill one fragment after the other and writes them to
// the sound device, which it opens when sound first plays.
#ifndef VEXA_GP2X_SOUND_THREAD_H
#define VEXA_GP2X_SOUND_THREAD_H

struct SoundSettings {
  int sample_rate;
  int bits_per_sample;  // 8 or 16
  int stereo;           // 1 stereo, 0 mono
};

// Starts the thread, paused. 0, or the error that kept it from starting.
int sound_start(const SoundSettings& settings);

// The settings that the device gets when it is opened (sound has not played yet).
void sound_record(const SoundSettings& settings);

// Pauses (true) or lets sound play (false).
void sound_pause(bool paused);

// Ends the thread, waits for it and closes the device. Does nothing when no thread runs.
void sound_stop();

#endif
