#include "support/machine_registry.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lutorix_test {

#ifdef _WIN32

namespace {

bool KeyPresent(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

}  // namespace

bool HasMachineRegistry() { return true; }

MachineKeyGuard::MachineKeyGuard(const std::string& key, bool present) : key_(key) {
  if (KeyPresent(key_)) return;  // an installation's: not ours to change
  if (present) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
      return;
    }
    RegCloseKey(handle);
  }
  usable_ = true;
}

MachineKeyGuard::~MachineKeyGuard() {
  if (usable_ && KeyPresent(key_)) RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str());
}

bool MachineKeyGuard::KeyExists() const { return KeyPresent(key_); }

std::optional<std::string> MachineKeyGuard::StringValueBytes(const std::string& name) const {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::string> bytes;
  if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::string data(size, '\0');
    if (RegQueryValueExA(handle, name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
      data.resize(size);
      bytes = data;
    }
  }
  RegCloseKey(handle);
  return bytes;
}

#else

bool HasMachineRegistry() { return false; }

MachineKeyGuard::MachineKeyGuard(const std::string& key, bool) : key_(key), usable_(true) {}

MachineKeyGuard::~MachineKeyGuard() = default;

bool MachineKeyGuard::KeyExists() const { return false; }

std::optional<std::string> MachineKeyGuard::StringValueBytes(const std::string&) const {
  return std::nullopt;
}

#endif

}  // namespace lutorix_test
