#include "platform/registry.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lutorix {

#ifdef _WIN32

bool SetMachineStringValue(const std::string& key, const std::string& name,
                           const std::string& data) {
  HKEY handle = nullptr;
  // The key is opened, never created: a machine without it records nothing.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) {
    return false;
  }
  // REG_SZ data: the characters and the terminating NUL.
  const LONG set = RegSetValueExA(handle, name.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(data.c_str()),
                                  static_cast<DWORD>(data.size() + 1));
  RegCloseKey(handle);
  return set == ERROR_SUCCESS;
}

#else

bool SetMachineStringValue(const std::string&, const std::string&, const std::string&) {
  return false;  // no registry here
}

#endif

}  // namespace lutorix
