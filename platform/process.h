#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zyl {

inline constexpr int kSwHide = 0;        // SW_HIDE
inline constexpr int kSwShowNormal = 1;  // SW_SHOWNORMAL

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the command line in a new console with the show state, waits up to 10000 ms for it to
  // become ready for input (outcome not looked at), closes its handles and returns its id.
  // A program named without a folder is taken from the system folder, then the Windows folder.
  // An empty command line or a process that can't be created throws E_FAIL.
  virtual uint32_t startProcess(const std::wstring& commandLine, int showState) = 0;
};

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of an environment variable of the tool's own environment; empty when unset.
  virtual std::optional<std::wstring> variable(const std::wstring& name) = 0;
};

class DataProtection {
 public:
  virtual ~DataProtection() = default;
  // Protects bytes for the current user (CryptProtectData, no prompt, never machine-wide);
  // E_FAIL when the platform refuses.
  virtual std::string protect(const std::string& bytes) = 0;
  // Opens bytes protected for the current user; empty when they can't be opened.
  virtual std::optional<std::string> unprotect(const std::string& bytes) = 0;
};

}  // namespace zyl
