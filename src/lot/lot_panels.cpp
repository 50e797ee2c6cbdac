#include "lot/lot_panels.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

#include "calibration/text_format.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

namespace {

constexpr char kCorrectionsCsv[] = "lxcorrections.csv";  // compared in lower case

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

constexpr std::size_t kVerifyEnding = 11;  // ".verify.csv", ".verify.ti3"

// Verification readings: NAME.verify.csv or NAME.verify.ti3.
bool IsVerificationReadings(const FolderEntry& entry) {
  if (entry.folder || entry.name[0] == '.' || entry.name.size() <= kVerifyEnding) return false;
  const std::string ending = Lower(entry.name.substr(entry.name.size() - kVerifyEnding));
  return ending == ".verify.csv" || ending == ".verify.ti3";
}

// A measurement text file: a CSV (not the corrections file nor verification
// readings) or CGATS measurements (.ti3), both read by -c.
bool IsMeasurementText(const FolderEntry& entry) {
  if (entry.folder || entry.name[0] == '.' || entry.name.size() <= 4 ||
      IsVerificationReadings(entry)) {
    return false;
  }
  const std::string ending = Lower(entry.name.substr(entry.name.size() - 4));
  return (ending == ".csv" && Lower(entry.name) != kCorrectionsCsv) || ending == ".ti3";
}

// The identifier field of a DAT or BIN file: the characters before the first
// NUL. Empty when the file is too short to hold it (its reader says why).
std::string SourcePanelId(const SourceLayout& layout, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, layout.panelId + kSourcePanelIdSize, &bytes) ||
      bytes.size() < layout.panelId + kSourcePanelIdSize) {
    return "";
  }
  const uint8_t* field = bytes.data() + layout.panelId;
  return std::string(field, std::find(field, field + kSourcePanelIdSize, uint8_t{0}));
}

bool Has(const std::vector<FolderEntry>& entries, const char* name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const FolderEntry& e) { return !e.folder && e.name == name; });
}

// The panel a subfolder holds: its one measurement source.
LotPanel PanelInFolder(const std::string& lot, const std::string& name) {
  LotPanel panel;
  panel.name = name;
  panel.id = name;
  panel.shown = name + "/";
  const std::string folder = JoinPath(lot, name);
  std::vector<FolderEntry> entries;
  std::string reason;
  if (!ListFolder(folder, &entries, &reason)) {
    panel.problem = "cannot read the panel folder (" + reason + "): " + folder;
    return panel;
  }
  std::vector<std::string> found;  // the sources, by file name
  for (const FolderEntry& entry : entries) {
    if (IsMeasurementText(entry)) found.push_back(entry.name);
    if (IsVerificationReadings(entry)) panel.verification = JoinPath(folder, entry.name);
  }
  if (std::count_if(entries.begin(), entries.end(), IsVerificationReadings) > 1) {
    panel.problem =
        "more than one verification readings file (NAME.verify.csv or "
        "NAME.verify.ti3) in the panel folder: " +
        folder;
    return panel;
  }
  std::sort(found.begin(), found.end());
  // The file each binary reader would open first ("" when none is there).
  const std::string dat = Has(entries, "LCD_B.dat") ? "LCD_B.dat"
                          : Has(entries, "LCD_A.dat") ? "LCD_A.dat"
                                                      : "";
  const std::string bin = Has(entries, "native.bin") ? "native.bin"
                          : Has(entries, "backup.bin") ? "backup.bin"
                                                       : "";
  if (!dat.empty()) found.push_back(dat);
  if (!bin.empty()) found.push_back(bin);
  if (found.empty()) {
    panel.problem =
        "no measurement file in the panel folder (a CSV, a .ti3, LCD_B.dat, LCD_A.dat, native.bin "
        "or backup.bin): " + folder;
    return panel;
  }
  if (found.size() > 1) {
    std::string list;
    for (const std::string& file : found) list += (list.empty() ? "" : ", ") + file;
    panel.problem = "more than one measurement file in the panel folder (" + list + "): " + folder;
    return panel;
  }
  panel.source = JoinPath(folder, found[0]);
  panel.shown = name + "/" + found[0];
  if (found[0] == dat) {
    panel.kind = PanelSourceKind::kDat;
    panel.id = SourcePanelId(kDatLayout, panel.source);
  } else if (found[0] == bin) {
    panel.kind = PanelSourceKind::kBin;
    panel.id = SourcePanelId(kBinLayout, panel.source);
  }
  return panel;
}

// Two panels whose names differ only in case would write to one folder on
// Windows: neither is calibrated.
void RefuseSharedNames(std::vector<LotPanel>* panels) {
  std::map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < panels->size(); ++i) byName[Lower((*panels)[i].name)].push_back(i);
  for (const auto& group : byName) {
    if (group.second.size() < 2) continue;
    std::string list;
    for (std::size_t i : group.second) {
      const LotPanel& p = (*panels)[i];
      list += (list.empty() ? "" : ", ") + p.shown;
    }
    for (std::size_t i : group.second) {
      (*panels)[i].problem = "more than one panel of this name in the lot (" + list + ")";
    }
  }
}

// NAME.verify.csv or .ti3 in the lot folder given to the panel NAME; a
// panel with two readings files cannot be calibrated, and readings without
// their panel are a panel that cannot be.
void AttachVerificationReadings(const std::string& lot, const std::vector<FolderEntry>& entries,
                                std::vector<LotPanel>* panels) {
  for (const FolderEntry& entry : entries) {
    if (!IsVerificationReadings(entry)) continue;
    const std::string name = entry.name.substr(0, entry.name.size() - kVerifyEnding);
    const auto panel = std::find_if(panels->begin(), panels->end(),
                                    [&](const LotPanel& p) { return p.name == name; });
    if (panel == panels->end()) {
      LotPanel orphan;
      orphan.name = orphan.id = name;
      orphan.shown = entry.name;
      orphan.problem = "verification readings without the panel's measurements (" + name +
                       ".csv, " + name + ".ti3 or a folder " + name + ") in the lot";
      panels->push_back(orphan);
    } else if (!panel->verification.empty()) {
      panel->problem = "more than one verification readings file for the panel (" +
                       OwnName(panel->verification) + ", " + entry.name + ")";
    } else {
      panel->verification = JoinPath(lot, entry.name);
    }
  }
}

}  // namespace

bool FindLotPanels(Failure& failure, const std::string& lot, const std::string& output,
                   std::vector<LotPanel>* panels) {
  panels->clear();
  std::vector<FolderEntry> entries;
  if (std::string reason; !ListFolder(lot, &entries, &reason)) {
    return failure.Set("cannot read the lot folder (" + reason + ")", lot);
  }
  FileIdentity outputIdentity;
  const bool outputExists = IdentityOf(output, &outputIdentity);
  for (const FolderEntry& entry : entries) {
    if (entry.name[0] == '.') continue;
    if (entry.folder) {
      FileIdentity identity;
      if (outputExists && IdentityOf(JoinPath(lot, entry.name), &identity) &&
          identity == outputIdentity) {
        continue;
      }
      panels->push_back(PanelInFolder(lot, entry.name));
    } else if (IsMeasurementText(entry)) {
      LotPanel panel;
      panel.name = entry.name.substr(0, entry.name.size() - 4);
      panel.id = panel.name;
      panel.source = JoinPath(lot, entry.name);
      panel.shown = entry.name;
      panels->push_back(panel);
    }
  }
  AttachVerificationReadings(lot, entries, panels);
  for (LotPanel& panel : *panels) {
    if (HoldsControlCharacter(panel.name)) panel.problem = "the panel name holds a control character";
  }
  std::sort(panels->begin(), panels->end(),
            [](const LotPanel& a, const LotPanel& b) { return a.name < b.name; });
  RefuseSharedNames(panels);
  return true;
}

}  // namespace lutorix
