// CT.dat: the binary form of a calibration, one packed little-endian image of
// 18342 bytes: an 86-byte header and eight 2282-byte profile records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/values.h"

namespace lutorix {

using CtDatImage = std::array<uint8_t, kCtDatImageSize>;

// Header (offsets from the start of the image).
constexpr std::size_t kHeaderPnpId = 0;  // char[50]
constexpr std::size_t kPnpIdSize = 50;
constexpr std::size_t kHeaderVariant = 50;      // int32
constexpr std::size_t kHeaderNativeGamut = 54;  // float32[8]: Rx Ry Gx Gy Bx By Wx Wy
constexpr std::size_t kHeaderSize = 86;

// Profile record (offsets from the start of the record).
constexpr std::size_t kProfileRecordSize = 2282;
constexpr std::size_t kProfileRecordCount = 8;
constexpr std::size_t kRecordName = 0;  // char[255]
constexpr std::size_t kRecordAltName = 255;
constexpr std::size_t kNameSize = 255;
constexpr std::size_t kRecordSrc = 510;     // int32
constexpr std::size_t kRecordOut = 514;     // int32
constexpr std::size_t kRecordMatrix = 518;  // double[3][3], row by row
constexpr std::size_t kRecordA = 590;       // int32[4][3], coefficient by coefficient
constexpr std::size_t kRecordWx = 638;      // double
constexpr std::size_t kRecordWy = 646;
constexpr std::size_t kRecordWz = 654;
constexpr std::size_t kRecordWpOffx = 662;
constexpr std::size_t kRecordWpOffy = 670;
constexpr std::size_t kRecordWpOffz = 678;
constexpr std::size_t kRecordCbSize = 686;  // int32 from here to Type
constexpr std::size_t kRecordWhtLuminance = 690;
constexpr std::size_t kRecordWhtX = 694;
constexpr std::size_t kRecordWhtY = 698;
constexpr std::size_t kRecordRedX = 702;
constexpr std::size_t kRecordRedY = 706;
constexpr std::size_t kRecordGreenX = 710;
constexpr std::size_t kRecordGreenY = 714;
constexpr std::size_t kRecordBlueX = 718;
constexpr std::size_t kRecordBlueY = 722;
constexpr std::size_t kRecordGamaA0 = 726;
constexpr std::size_t kRecordGamaA1 = 730;
constexpr std::size_t kRecordGamaA2 = 734;
constexpr std::size_t kRecordGamaA3 = 738;
constexpr std::size_t kRecordType = 742;
constexpr std::size_t kRecordRed = 746;  // uint16[256]
constexpr std::size_t kRecordGreen = 1258;
constexpr std::size_t kRecordBlue = 1770;
constexpr std::size_t kRampLength = 256;
constexpr std::size_t kRampBytes = 2 * kRampLength;
// Bytes kRecordTailBegin..kRecordTailEnd-1 (matrix .. Type) are the record's
// defaults that Reset copies into every profile.
constexpr std::size_t kRecordTailBegin = kRecordMatrix;
constexpr std::size_t kRecordTailEnd = kRecordRed;

// Offset of profile record p in the image.
constexpr std::size_t RecordOffset(std::size_t p) { return kHeaderSize + kProfileRecordSize * p; }

// Offset, within a record, of the ramp of channel c (0 Red, 1 Green, 2 Blue).
constexpr std::size_t RampOffset(int c) {
  return kRecordRed + kRampBytes * static_cast<std::size_t>(c);
}

// Offset, within a record, of matrix[row][column] (doubles, row by row).
constexpr std::size_t MatrixOffset(int row, int column) {
  return kRecordMatrix + 8 * static_cast<std::size_t>(3 * row + column);
}

// Offset, within a record, of A<k>[c]: coefficient k (0..3) of channel c.
constexpr std::size_t CoefficientOffset(int k, int c) {
  return kRecordA + 4 * static_cast<std::size_t>(3 * k + c);
}

// Writes `image` (18342 bytes) to `path` through the write-beside-and-rename
// helper. False (with `failure` set) when the file cannot be created or
// completely written.
[[nodiscard]] bool WriteCtDatImage(Failure& failure, const CtDatImage& image,
                                   const std::string& path);

// Reads a CT.dat file whole. None (with `failure` set) when the path is
// too long for the platform, names no file, names something other than a
// regular file, cannot be read, or the file is not exactly 18342 bytes long.
std::optional<CtDatImage> ReadCtDatInput(Failure& failure, const std::string& path);

// False (with `failure` naming `path`) when `image` holds what no calibration
// holds and gm_1.ini cannot carry: a panel identifier with a control
// character (it would break its line), or a native gamut or matrix value that
// is not a finite number (it would print as "nan" or "inf").
[[nodiscard]] bool CheckImageForIni(Failure& failure, const uint8_t* image,
                                    const std::string& path);

}  // namespace lutorix
