// --info on the exports: a CAL file and an ICC display profile, read by hand
// (no colour library needed): their ramps, white, tone and description.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

#include "calibration/profile_table.h"
#include "info/info_parts.h"

namespace lutorix {

namespace {

// The program's name of the profile a description ends with ("Lutorix
// LTX0001 sRGB Warm", "Lutorix calibration of LTX0001, Rec.709"), or the
// description itself.
std::string ProfileNameIn(const std::string& description) {
  std::string best;
  for (const ProfileInfo& profile : kProfiles) {
    const std::string name = profile.name;
    const bool ends = description.size() >= name.size() &&
                      description.compare(description.size() - name.size(), name.size(), name) == 0;
    if (ends && name.size() > best.size()) best = name;
  }
  return best.empty() ? description : best;
}

int64_t TypeOfProfile(const std::string& name) {
  for (const ProfileInfo& profile : kProfiles) {
    if (name == profile.name) return profile.type;
  }
  return -1;
}

Json WhiteJson(double X, double Y, double Z) {
  const double sum = X + Y + Z;
  Json white = {{"X", Rounded(X, 5)}, {"Y", Rounded(Y, 5)}, {"Z", Rounded(Z, 5)}};
  if (sum > 0.0) {
    white["x"] = Rounded(X / sum, 4);
    white["y"] = Rounded(Y / sum, 4);
  }
  return white;
}

// A CGATS value: the text after the keyword, its quotes taken off.
std::string Unquoted(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? "" : text.substr(first);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

uint32_t Big32(const std::string& b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

uint16_t Big16(const std::string& b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}

double S15Fixed16(const std::string& b, std::size_t at) {
  return static_cast<int32_t>(Big32(b, at)) / 65536.0;
}

std::string Signature(const std::string& b, std::size_t at) {
  return at + 4 <= b.size() ? b.substr(at, 4) : "";
}

struct Tag {
  std::size_t offset = 0, size = 0;
};

// The exponent that fits a tone curve (values 0..1 at inputs 0..1 evenly
// spaced) best between 10 % and 90 % input, in the log domain.
double FittedExponent(const std::vector<double>& curve) {
  double sum = 0;
  int n = 0;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(curve.size() - 1);
    if (x < 0.1 || x > 0.9 || !(curve[i] > 0.0)) continue;
    sum += std::log(curve[i]) / std::log(x);
    ++n;
  }
  return n == 0 ? 0.0 : sum / n;
}

// The exponent of a 'curv' or 'para' tone tag; null when it is neither.
Json ToneOfTag(const std::string& b, const Tag& t) {
  const std::string type = Signature(b, t.offset);
  if (type == "curv") {
    const uint32_t count = Big32(b, t.offset + 8);
    if (count == 0) return 1.0;
    if (count == 1) return Rounded(Big16(b, t.offset + 12) / 256.0, 3);
    std::vector<double> curve;
    for (uint32_t i = 0; i < count && t.offset + 12 + 2 * i + 2 <= b.size(); ++i)
      curve.push_back(Big16(b, t.offset + 12 + 2 * i) / 65535.0);
    return Rounded(FittedExponent(curve), 3);
  }
  if (type == "para") return Rounded(S15Fixed16(b, t.offset + 12), 3);
  return nullptr;
}

std::string DescriptionOfTag(const std::string& b, const Tag& t) {
  const std::string type = Signature(b, t.offset);
  if (type == "desc") {
    const std::size_t count = Big32(b, t.offset + 8);
    const std::size_t start = t.offset + 12;
    if (start + count > b.size()) return "";
    const std::string text = b.substr(start, count);
    return text.substr(0, text.find('\0'));
  }
  if (type == "mluc" && Big32(b, t.offset + 8) > 0) {
    const std::size_t length = Big32(b, t.offset + 20), at = t.offset + Big32(b, t.offset + 24);
    std::string text;
    for (std::size_t i = 0; i + 1 < length && at + i + 2 <= b.size(); i += 2) {
      const uint16_t unit = Big16(b, at + i);
      text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
  }
  return "";
}

}  // namespace

void InspectCalFile(const std::string& bytes, InfoReport* report) {
  std::istringstream in(bytes);
  std::string description, white, gamma;
  std::vector<std::string> rowProblems, rangeProblems;
  InfoProfile profile;
  bool data = false;
  std::size_t rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string word = line.substr(0, line.find(' '));
    const std::string value = word.size() < line.size() ? Unquoted(line.substr(word.size())) : "";
    if (word == "BEGIN_DATA") {
      data = true;
    } else if (word == "END_DATA") {
      data = false;
    } else if (data) {
      std::istringstream row(line);
      double v[4];
      if (!(row >> v[0] >> v[1] >> v[2] >> v[3])) {
        rowProblems.push_back("row " + std::to_string(rows) + " is not four numbers");
        continue;
      }
      if (std::fabs(v[0] - static_cast<double>(rows) / 255.0) > 1e-5) {
        rowProblems.push_back("row " + std::to_string(rows) + ": RGB_I " + std::to_string(v[0]) +
                              ", expected " + std::to_string(rows / 255.0));
      }
      for (int c = 0; c < 3; ++c) {
        if (!(v[c + 1] >= 0.0 && v[c + 1] <= 1.0)) {
          rangeProblems.push_back("row " + std::to_string(rows) + ": " + kChannelNames[c] +
                                  " value " + std::to_string(v[c + 1]) + " outside 0..1");
        }
        profile.ramps[c].push_back(std::llround(std::clamp(v[c + 1], 0.0, 1.0) * 65535.0));
      }
      ++rows;
    } else if (word == "DESCRIPTOR") {
      description = value;
    } else if (word == "TARGET_WHITE_XYZ") {
      white = value;
    } else if (word == "TARGET_GAMMA") {
      gamma = value;
    }
  }
  if (rows != 256) rowProblems.push_back(std::to_string(rows) + " rows, expected 256");
  report->doc()["description"] = description;
  Json target = Json::object();
  std::istringstream xyz(white);
  double X = 0, Y = 0, Z = 0;
  target["white"] = xyz >> X >> Y >> Z && Y > 0.0 ? WhiteJson(X / Y, 1.0, Z / Y) : Json(nullptr);
  target["tone"] = gamma;
  report->doc()["file_target"] = target;
  std::vector<std::string> keywords;
  if (description.empty()) keywords.push_back("no DESCRIPTOR");
  if (white.empty()) keywords.push_back("no TARGET_WHITE_XYZ");
  if (gamma.empty()) keywords.push_back("no TARGET_GAMMA");
  report->Check("keywords", keywords);
  report->Check("rows", rowProblems);
  report->Check("values", rangeProblems);
  profile.name = ProfileNameIn(description);
  profile.type = TypeOfProfile(profile.name);
  DescribeProfiles({profile}, report);
}

void InspectIccProfile(const std::string& b, InfoReport* report) {
  std::vector<std::string> header, tags;
  if (b.size() < 132) header.push_back(std::to_string(b.size()) + " bytes, shorter than a header");
  if (Big32(b, 0) != b.size()) header.push_back("header size differs from the file's");
  const std::string cls = Signature(b, 12), space = Signature(b, 16);
  report->doc()["version"] = std::to_string(static_cast<uint8_t>(b.size() > 9 ? b[8] : 0)) + "." +
                             std::to_string(static_cast<uint8_t>(b.size() > 9 ? b[9] : 0) >> 4);
  report->doc()["device_class"] = cls;
  report->doc()["colour_space"] = space;
  if (cls != "mntr") header.push_back("device class '" + cls + "', not a display ('mntr')");
  if (space != "RGB ") header.push_back("colour space '" + space + "', not RGB");
  report->Check("header", header);

  std::map<std::string, Tag> found;
  const uint32_t count = Big32(b, 128);
  for (uint32_t i = 0; i < count && 132 + 12 * (i + 1) <= b.size(); ++i) {
    const std::size_t at = 132 + 12 * i;
    const Tag tag{Big32(b, at + 4), Big32(b, at + 8)};
    const std::string sig = Signature(b, at);
    if (tag.offset + tag.size > b.size() || tag.size < 8) {
      tags.push_back("tag '" + sig + "' lies outside the file");
      continue;
    }
    found.emplace(sig, tag);
  }
  for (const char* needed : {"desc", "wtpt", "rTRC", "gTRC", "bTRC", "vcgt"}) {
    if (!found.count(needed)) tags.push_back(std::string("no '") + needed + "' tag");
  }
  report->Check("tags", tags);

  const std::string description =
      found.count("desc") ? DescriptionOfTag(b, found.at("desc")) : std::string();
  report->doc()["description"] = description;
  Json target = Json::object();
  if (found.count("wtpt")) {
    const std::size_t at = found.at("wtpt").offset + 8;
    target["white"] = WhiteJson(S15Fixed16(b, at), S15Fixed16(b, at + 4), S15Fixed16(b, at + 8));
  }
  Json tone = Json::array();
  for (const char* trc : {"rTRC", "gTRC", "bTRC"})
    tone.push_back(found.count(trc) ? ToneOfTag(b, found.at(trc)) : Json(nullptr));
  target["tone"] = tone;
  report->doc()["file_target"] = target;

  InfoProfile profile;
  profile.name = ProfileNameIn(description);
  profile.type = TypeOfProfile(profile.name);
  std::vector<std::string> vcgtProblems;
  if (found.count("vcgt")) {
    const std::size_t at = found.at("vcgt").offset;
    const uint16_t channels = Big16(b, at + 12), entries = Big16(b, at + 14),
                   width = Big16(b, at + 16);
    if (Big32(b, at + 8) != 0 || channels != 3 || entries != 256 || (width != 1 && width != 2)) {
      vcgtProblems.push_back("not a table of 3 channels of 256 entries of 8 or 16 bits");
    } else if (at + 18 + 3u * 256u * width > b.size()) {
      vcgtProblems.push_back("table runs past the end of the file");
    } else {
      for (int c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < 256; ++i) {
          const std::size_t entry = at + 18 + (c * 256 + i) * width;
          profile.ramps[c].push_back(width == 2 ? Big16(b, entry)
                                                : 257 * static_cast<uint8_t>(b[entry]));
        }
      }
    }
  }
  report->Check("vcgt", vcgtProblems);
  DescribeProfiles({profile}, report);
}

}  // namespace lutorix
