// --info on a CT.dat image.
#include <algorithm>
#include <cstring>

#include "calibration/calibration_image.h"
#include "calibration/profile_table.h"
#include "info/info_parts.h"
#include "platform/byte_order.h"

namespace lutorix {

namespace {

// A character field: its text up to the first NUL, and whether it has one.
struct TextField {
  std::string text;
  bool terminated;
};

TextField ReadField(const uint8_t* field, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(field);
  const char* end = std::find(begin, begin + width, '\0');
  return {std::string(begin, end), end != begin + width};
}

bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u >= 0x20 && u != 0x7F;
  });
}

bool AllZero(const uint8_t* p, std::size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

void CheckHeader(const uint8_t* image, InfoReport* report) {
  const TextField id = ReadField(image + kHeaderPnpId, kPnpIdSize);
  report->doc()["identifier"] = id.text;
  const int32_t variant = LoadLEInt32(image + kHeaderVariant);
  report->doc()["variant"] = variant;
  report->doc()["variant_name"] = variant == 2   ? "eight profiles"
                                  : variant == 0 ? "five profiles"
                                                 : "unknown";
  std::array<double, 8> gamut;
  for (std::size_t i = 0; i < 8; ++i) gamut[i] = LoadLEFloat32(image + kHeaderNativeGamut + 4 * i);
  report->doc()["gamut"] = GamutJson(gamut);

  std::vector<std::string> idProblems;
  if (id.text.empty()) idProblems.push_back("no panel identifier");
  if (!id.terminated) idProblems.push_back("identifier fills all 50 bytes without a terminator");
  if (!Printable(id.text)) idProblems.push_back("identifier holds control characters");
  report->Check("identifier", idProblems);
  std::vector<std::string> variantProblems;
  if (variant != 0 && variant != 2) {
    variantProblems.push_back("variant " + std::to_string(variant) + ", expected 0 or 2");
  }
  report->Check("variant", variantProblems);
  report->Check("native gamut", GamutProblems(gamut));
}

}  // namespace

void InspectCtDat(const std::string& bytes, InfoReport* report) {
  // A short file is looked at as the program reads it: the rest is zero.
  std::vector<uint8_t> image(kCtDatImageSize, 0);
  std::memcpy(image.data(), bytes.data(), std::min(bytes.size(), kCtDatImageSize));
  std::vector<std::string> sizeProblems;
  if (bytes.size() != kCtDatImageSize) {
    sizeProblems.push_back(std::to_string(bytes.size()) + " bytes, expected " +
                           std::to_string(kCtDatImageSize));
  }
  report->Check("size", sizeProblems);
  CheckHeader(image.data(), report);

  std::vector<InfoProfile> profiles;
  std::vector<std::string> names, nameProblems, unused;
  for (std::size_t p = 0; p < kProfileRecordCount; ++p) {
    const uint8_t* record = image.data() + RecordOffset(p);
    const TextField name = ReadField(record + kRecordName, kNameSize);
    const std::string where = "record " + std::to_string(p);
    if (name.text.empty()) {
      // Unused records are all zero in every image the program writes.
      if (!AllZero(record, kProfileRecordSize))
        unused.push_back(where + " has no name but holds data");
      continue;
    }
    names.push_back(name.text);
    if (!name.terminated) nameProblems.push_back(where + ": name without a terminator");
    if (!Printable(name.text)) nameProblems.push_back(where + ": name holds control characters");
    if (ReadField(record + kRecordAltName, kNameSize).text != name.text) {
      nameProblems.push_back(where + ": second name differs from \"" + name.text + "\"");
    }
    InfoProfile profile;
    profile.name = name.text;
    profile.type = LoadLEInt32(record + kRecordType);
    for (int c = 0; c < 3; ++c) {
      const Ramp ramp = DecodeRamp(record, c);
      profile.ramps[c].assign(ramp.begin(), ramp.end());
    }
    profiles.push_back(profile);
  }
  for (const std::string& problem : ProfileNameProblems(names)) nameProblems.push_back(problem);
  if (names.empty()) nameProblems.push_back("no profile records");
  report->Check("names", nameProblems);
  report->Check("unused records", unused);
  DescribeProfiles(profiles, report);
}

}  // namespace lutorix
