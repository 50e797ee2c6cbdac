// A shared library loaded while the program runs, for an outside part that
// only some runs need (the PostgreSQL client): loading it at every start
// would cost every run of every mode.
#pragma once

#include <string>

namespace lutorix {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads the library `name` ("libpq.so.5") the way the system finds
  // libraries. False, with the system's reason in `reason`, when it cannot.
  bool Load(const std::string& name, std::string* reason);

  // The address of the function `symbol`, or null when the library has none.
  void* Find(const char* symbol) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace lutorix
