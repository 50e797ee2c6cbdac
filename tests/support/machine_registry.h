// Test access to one key of the machine-wide registry, for the tests of the
// program's source record. Systems without a registry have no keys: the
// guard does nothing there and every query answers "absent".
//
// Every run of a binary measurement mode writes to the record key, so a test
// that looks at it must run alone (CTest property RUN_SERIAL).
#pragma once

#include <optional>
#include <string>

namespace lutorix_test {

// The key under HKEY_LOCAL_MACHINE where the program records its measurement
// source, spelt out here so that the tests check the program's own spelling.
constexpr char kRecordKey[] = "Software\\Brellix\\Kavex Vivora\\Lutorix";

// True where the program has a machine-wide registry to write to.
bool HasMachineRegistry();

// Holds `key` under HKEY_LOCAL_MACHINE for one test: makes it present or
// absent as asked, and deletes it again on destruction (whether the guard
// or the program under test made it; the keys above it stay). A key that
// existed before the test belongs to a real installation: the guard leaves
// it alone and reports !usable(), and the test should skip.
class MachineKeyGuard {
 public:
  MachineKeyGuard(const std::string& key, bool present);
  ~MachineKeyGuard();
  MachineKeyGuard(const MachineKeyGuard&) = delete;
  MachineKeyGuard& operator=(const MachineKeyGuard&) = delete;

  bool usable() const { return usable_; }

  // Whether the key exists now.
  bool KeyExists() const;

  // The bytes of the string value `name`, exactly as stored (for REG_SZ data
  // written with its terminator, that includes the final NUL); nothing when
  // the key or value is missing or the value is not of string type.
  std::optional<std::string> StringValueBytes(const std::string& name) const;

 private:
  std::string key_;
  bool usable_ = false;
};

}  // namespace lutorix_test
