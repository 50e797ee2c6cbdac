// Measurement and level-correction files built byte by byte for the
// source-data tests, with the field offsets written out as numbers so the
// tests also check the layout constants; and the fresh run a reader fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "calibration/calibration_file.h"
#include "core/run_state.h"
#include "platform/byte_order.h"

namespace lutorix_test {

// Ramps in block order; kBlack is the single triple after them.
enum FixtureRamp { kRed = 0, kGreen = 1, kBlue = 2, kWhite = 3, kBlack = 4 };

struct FixtureTriple {
  float x, y, Y;
};

// A value for every (ramp, row) that differs from every other one.
inline FixtureTriple FixtureValue(int ramp, int row) {
  return {static_cast<float>(0.05 + 0.1 * ramp + 0.001 * row),
          static_cast<float>(0.3 + 0.01 * ramp + 0.002 * row),
          static_cast<float>(10.0 * ramp + row + 0.5)};
}

// The 732-byte block: ramps of 15 triples at 0, 180, 360, 540; black at 720.
inline void PutFixtureBlock(uint8_t* block) {
  auto put = [&](std::size_t offset, const FixtureTriple& t) {
    lutorix::StoreLEFloat32(block + offset, t.x);
    lutorix::StoreLEFloat32(block + offset + 4, t.y);
    lutorix::StoreLEFloat32(block + offset + 8, t.Y);
  };
  for (int ramp = kRed; ramp <= kWhite; ++ramp) {
    for (int row = 1; row <= 15; ++row) put(180 * ramp + 12 * (row - 1), FixtureValue(ramp, row));
  }
  put(720, FixtureValue(kBlack, 0));
}

inline void PutId(uint8_t* field, const std::string& id) {
  for (std::size_t i = 0; i < id.size() && i < 8; ++i) field[i] = static_cast<uint8_t>(id[i]);
}

// DAT: magic 0, identifier 4, row count 12, checksum 16, block 21; 753 bytes.
inline std::string DatFile(int32_t rowCount, const std::string& id = "TOS5094") {
  std::string bytes(753, '\0');
  auto* p = reinterpret_cast<uint8_t*>(&bytes[0]);
  bytes.replace(0, 4, "_xyY");
  PutId(p + 4, id);
  lutorix::StoreLEInt32(p + 12, rowCount);
  PutFixtureBlock(p + 21);
  return bytes;
}

// BIN: block 0, magic 732, identifier 752, row count 760, checksum 764; 769 bytes.
inline std::string BinFile(int32_t rowCount, const std::string& id = "CMN1735") {
  std::string bytes(769, '\0');
  auto* p = reinterpret_cast<uint8_t*>(&bytes[0]);
  PutFixtureBlock(p);
  bytes.replace(732, 4, "_xyY");
  PutId(p + 752, id);
  lutorix::StoreLEInt32(p + 760, rowCount);
  return bytes;
}

// A level-correction file of `size` bytes holding the int16 values 1, 2, 3, ...
inline std::string CorrectionFile(std::size_t size) {
  std::string bytes(size, '\0');
  auto* p = reinterpret_cast<uint8_t*>(&bytes[0]);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    lutorix::StoreLEInt16(p + i, static_cast<int16_t>(i / 2 + 1));
  }
  return bytes;
}

// A fresh run (7-bit levels when asked) with a new calibration object, as a
// reader's mode prepares it.
inline lutorix::RunState FreshRun(bool sevenBit = false) {
  lutorix::RunState run(sevenBit);
  run.calibration = std::make_shared<lutorix::KavexCalibrationFile>(run.scale);
  return run;
}

}  // namespace lutorix_test
