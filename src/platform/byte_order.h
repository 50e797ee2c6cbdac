// Little-endian loads and stores on byte buffers. Every binary layout of the
// program (CT.dat, the DAT and BIN measurement files, level-correction files)
// goes through these, never through casts of packed structs, so the bytes on
// disk are the same on every host.
#pragma once

#include <cstdint>
#include <cstring>

namespace lutorix {

inline uint16_t LoadLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t LoadLE64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadLE32(p)) | (static_cast<uint64_t>(LoadLE32(p + 4)) << 32);
}

inline int16_t LoadLEInt16(const uint8_t* p) { return static_cast<int16_t>(LoadLE16(p)); }
inline int32_t LoadLEInt32(const uint8_t* p) { return static_cast<int32_t>(LoadLE32(p)); }

inline float LoadLEFloat32(const uint8_t* p) {
  const uint32_t bits = LoadLE32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline double LoadLEFloat64(const uint8_t* p) {
  const uint64_t bits = LoadLE64(p);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void StoreLE64(uint8_t* p, uint64_t v) {
  StoreLE32(p, static_cast<uint32_t>(v));
  StoreLE32(p + 4, static_cast<uint32_t>(v >> 32));
}

inline void StoreLEInt16(uint8_t* p, int16_t v) { StoreLE16(p, static_cast<uint16_t>(v)); }
inline void StoreLEInt32(uint8_t* p, int32_t v) { StoreLE32(p, static_cast<uint32_t>(v)); }

inline void StoreLEFloat32(uint8_t* p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  StoreLE32(p, bits);
}

inline void StoreLEFloat64(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  StoreLE64(p, bits);
}

}  // namespace lutorix
