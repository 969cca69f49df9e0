// Clock: where the engine reads time. Monotonic seconds drive frames and waits; UTC wall time is
// what the game stores. A ManualClock moves the two independently, so a test can jump days.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;

  /// Seconds since an arbitrary start; never goes back.
  virtual double MonotonicSeconds() const = 0;
  /// UTC wall time in Unix seconds (fractional).
  virtual double UnixSeconds() const = 0;
  /// Offset of the local time zone from UTC, in seconds (east positive).
  virtual int32_t LocalOffsetSeconds() const = 0;
  /// Called by the engine once per frame with the frame's delta: a manual clock moves by it,
  /// a real clock has already moved.
  virtual void Advance(double seconds) = 0;

  std::chrono::system_clock::time_point UtcNow() const;
};

/// The system's clocks.
class RealClock final : public Clock {
 public:
  double MonotonicSeconds() const override;
  double UnixSeconds() const override;
  int32_t LocalOffsetSeconds() const override;
  void Advance(double) override {}
};

/// A clock that moves only when told to: `Advance` moves monotonic and wall time together,
/// `SetUnixSeconds`/`JumpWall` move wall time alone (the device clock changed, or days passed
/// while the game was closed).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double unixSeconds = 1'767'225'600.0 /* 2026-01-01 UTC */)
      : unix_(unixSeconds) {}

  double MonotonicSeconds() const override { return monotonic_; }
  double UnixSeconds() const override { return unix_; }
  int32_t LocalOffsetSeconds() const override { return localOffset_; }
  void Advance(double seconds) override {
    monotonic_ += seconds;
    unix_ += seconds;
  }

  void SetUnixSeconds(double unixSeconds) { unix_ = unixSeconds; }
  void JumpWall(double seconds) { unix_ += seconds; }
  void SetLocalOffsetSeconds(int32_t seconds) { localOffset_ = seconds; }

 private:
  double monotonic_ = 0.0;
  double unix_;
  int32_t localOffset_ = 0;
};

}  // namespace engine
