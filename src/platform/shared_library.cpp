#include "platform/shared_library.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_error.h"
#else
#include <dlfcn.h>
#endif

namespace lutorix {

#ifdef _WIN32

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool SharedLibrary::Load(const std::string& name, std::string* reason) {
  handle_ = LoadLibraryA(name.c_str());
  if (handle_ == nullptr) *reason = LastSystemErrorText();
  return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* symbol) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), symbol));
}

#else

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::Load(const std::string& name, std::string* reason) {
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = dlerror();
    *reason = error != nullptr ? error : "not found";
  }
  return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* symbol) const { return dlsym(handle_, symbol); }

#endif

}  // namespace lutorix
