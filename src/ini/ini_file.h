// Access to the calibration INI files (gm_1.ini and its relatives) key by key
// and section by section, through the profile-string functions. An object is
// bound to one path and holds no open file: every operation opens, reads or
// writes and closes the file, so two operations see each other's writes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lutorix {

class CIniFile {
 public:
  explicit CIniFile(std::string path) : m_path(std::move(path)) {}
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  // True when `path` names an existing file or folder; does not use m_path.
  virtual bool FileExists(const std::string& path) = 0;
  virtual ~CIniFile() = default;

  // Getters give their default when the file, section or key is missing.
  // The integer value of the key (decimal, or 0x.. hexadecimal).
  virtual unsigned GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
  // The value read as a float; `defaultValue` also when it is not a number.
  virtual float GetFloat(const std::string& section, const std::string& key,
                         float defaultValue) = 0;
  // True when the value contains "true" anywhere (letter case counts).
  virtual bool GetBool(const std::string& section, const std::string& key, bool defaultValue) = 0;
  // `value` holds the default on entry and the value read (at most 254
  // characters) on return; the result points to the same text, valid until
  // the next GetString on this object.
  virtual const char* GetString(const std::string& section, const std::string& key,
                                std::string& value) = 0;
  // Appends every section name of the file.
  virtual void GetSectionNames(std::vector<std::string>& names) = 0;
  // Appends the value (the text after the last "=") of every line of the
  // section in file order; lines containing "#" are left out.
  virtual void GetSection(const std::string& section, std::vector<std::string>& values) = 0;

  // Setters create the file and section when needed; false when the file
  // cannot be written.
  virtual bool WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual bool WriteFloat(const std::string& section, const std::string& key, float value) = 0;
  virtual bool WriteBool(const std::string& section, const std::string& key, bool value) = 0;
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  // Replaces all lines of the section by `lines` ("key=value"; lines without
  // "=" are dropped).
  virtual bool WriteSection(const std::string& section, const std::vector<std::string>& lines) = 0;

  const std::string m_path;  // the INI file, exactly as given
};

class CGMIniFile : public CIniFile {
 public:
  explicit CGMIniFile(std::string path) : CIniFile(std::move(path)) {}

  bool FileExists(const std::string& path) override;
  unsigned GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  float GetFloat(const std::string& section, const std::string& key, float defaultValue) override;
  bool GetBool(const std::string& section, const std::string& key, bool defaultValue) override;
  const char* GetString(const std::string& section, const std::string& key,
                        std::string& value) override;
  void GetSectionNames(std::vector<std::string>& names) override;
  void GetSection(const std::string& section, std::vector<std::string>& values) override;
  bool WriteInt(const std::string& section, const std::string& key, int value) override;
  bool WriteFloat(const std::string& section, const std::string& key, float value) override;
  bool WriteBool(const std::string& section, const std::string& key, bool value) override;
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  bool WriteSection(const std::string& section, const std::vector<std::string>& lines) override;

 private:
  char m_value[256] = {};  // the text GetString returns
};

// A new CGMIniFile bound to `path` when the path contains one of "gm.ini",
// "gm_1.ini" .. "gm_6.ini" or "colorlists.ini" (anywhere, letter case
// counting: "C:\cal\gm_1.ini.bak" is one, "GM_1.INI" is not); otherwise none.
std::unique_ptr<CIniFile> OpenProfileIni(const std::string& path);

}  // namespace lutorix
