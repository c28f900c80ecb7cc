// A test frame whose buffers sit between guard zones, to see that drawing stays inside.
#ifndef VEXA_TESTS_GUARDED_FRAME_H
#define VEXA_TESTS_GUARDED_FRAME_H

#include <zbuffer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A frame opened on a caller's pixel buffer that sits between guard zones, with a depth
// buffer swapped in that does too. An odd width leaves one padding pixel per row, which
// must stay untouched as well.
class GuardedFrame {
 public:
  static constexpr int kGuard = 256;  // bytes, and depth cells
  static constexpr unsigned char kPixelFill = 0xA5;
  static constexpr uint16_t kDepthFill = 0x5A5A;

  GuardedFrame(int w, int h)
      : w_(w), h_(h), linesize_((2 * w + 3) & ~3),
        pixels_(2 * kGuard + static_cast<size_t>(h) * linesize_, kPixelFill),
        depths_(2 * kGuard + static_cast<size_t>(w) * h, kDepthFill) {
    zb_ = ZB_open(w, h, ZB_PIXEL_565, 0, nullptr, nullptr, pixels_.data() + kGuard);
    own_zbuf_ = zb_->zbuf;
    zb_->zbuf = depths_.data() + kGuard;
  }
  ~GuardedFrame() {
    zb_->zbuf = own_zbuf_;
    ZB_close(zb_);
  }
  GuardedFrame(const GuardedFrame&) = delete;
  GuardedFrame& operator=(const GuardedFrame&) = delete;

  ZBuffer* zb() { return zb_; }
  void clear(int depth = 0) {
    ZB_clear(zb_, 1, depth, 1, 0, 0, 0);
  }
  PIXEL pixel(int x, int y) const {
    PIXEL p;
    std::memcpy(&p, &pixels_[kGuard + y * linesize_ + 2 * x], 2);
    return p;
  }
  uint16_t depth(int x, int y) const { return depths_[kGuard + y * w_ + x]; }
  // Everything outside the frame's pixels and depths still holds its fill.
  ::testing::AssertionResult untouched_outside() const {
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const long off = static_cast<long>(i) - kGuard;
      const bool inside = off >= 0 && off < static_cast<long>(h_) * linesize_ &&
                          off % linesize_ < 2 * w_;
      if (!inside && pixels_[i] != kPixelFill)
        return ::testing::AssertionFailure() << "pixel byte at offset " << off << " written";
    }
    for (size_t i = 0; i < depths_.size(); ++i) {
      const long off = static_cast<long>(i) - kGuard;
      if ((off < 0 || off >= static_cast<long>(w_) * h_) && depths_[i] != kDepthFill)
        return ::testing::AssertionFailure() << "depth cell at offset " << off << " written";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  int w_, h_, linesize_;
  std::vector<unsigned char> pixels_;
  std::vector<uint16_t> depths_;
  ZBuffer* zb_;
  unsigned short* own_zbuf_;
};

#endif
