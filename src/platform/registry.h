// The machine-wide registry, where the program records which panel and which
// source file its binary measurements came from. Systems without a registry
// record nothing.
#pragma once

#include <string>

namespace lutorix {

// Sets the string value `name` under HKEY_LOCAL_MACHINE\`key` (opened for all
// access, never created). False when the key cannot be opened or the value
// cannot be set; always false on systems without a registry.
bool SetMachineStringValue(const std::string& key, const std::string& name,
                           const std::string& data);

}  // namespace lutorix
