/* Vexa's GP2X minimal library: the console's 320 x 240 display of 16-bit pixels on its
 * frame-buffer devices, its button word, a sound thread that calls the program's
 * fillAudio while sound plays, and an exit handler that puts the display back and hands
 * the console to its menu program. */
#ifndef VEXA_GP2X_MINIMAL_H
#define VEXA_GP2X_MINIMAL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Set up by minimal_start: entries 0 and 2 are the mapping of /dev/fb0, which is on
 * display, entries 1 and 3 that of /dev/fb1; 240 rows of 320 pixels, rows 640 bytes
 * apart. NULL before the start-up and after the exit handler. */
extern uint16_t* minimal_frames[4];

/* The first call prints the library's banner line, sets both frame-buffer devices to
 * 320 x 240 at 16 bits per pixel (their settings are kept), shows /dev/fb0, maps the
 * buttons, clears both frame buffers to black, starts the sound thread with sound
 * paused and registers minimal_exit with atexit. A later call records its arguments
 * and clears both frame buffers again. A device that cannot be had, or whose driver
 * takes another layout than 320 x 240 at 16 bits with rows 640 bytes apart, ends the
 * process with status 1 after one line on standard error, its settings put back. A
 * driver that cannot unblank is no failure: it shows its memory all the same.
 *   ticks_per_second: the timer's rate; bits_per_pixel: 16;
 *   sample_rate, bits_per_sample, stereo (1) or mono (0): the sound device's set-up;
 *   sound_hz: the sound buffer's period is 1/sound_hz seconds;
 *   solid_text: text on a solid background (1) or not (0). */
void minimal_start(int ticks_per_second, int bits_per_pixel, int sample_rate,
                   int bits_per_sample, int stereo, int sound_hz, int solid_text);

/* Blanks both frame buffers, stops the sound thread, puts the display settings back,
 * releases the devices, then changes to /usr/gp2x and replaces the process with
 * gp2xmenu. Returns when the menu program cannot be started; a later call does
 * nothing. */
void minimal_exit(void);

/* The button word: bit n set while control n is pressed; a diagonal pressed alone
 * reads as its two neighbours. */
uint32_t minimal_buttons(void);

/* Sound starts paused: 0 lets it play, any other value pauses it again. The sound
 * device (/dev/dsp) is opened when sound first plays. */
void minimal_pause(int paused);

/* Supplied by the program: fills `length` bytes of 16-bit samples at `stream`. Called
 * from the sound thread, only while sound plays; `data` is always NULL. */
void fillAudio(void* data, int16_t* stream, int length);

#ifdef __cplusplus
}
#endif

#endif
