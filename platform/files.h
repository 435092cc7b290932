#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zyl {

// Attribute mask of FindFirstEntry: the special attributes an entry may have and still pass.
enum EntryAttributes : unsigned {
  kAttrNone = 0,
  kAttrHidden = 0x2,
  kAttrSystem = 0x4,
  kAttrDirectory = 0x10,
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The name of the first entry of a listing that passes the mask, or "" when none passes.
  // A path that is empty or ends in "\", ":" or "/" lists "*.*" inside it (ListingPattern).
  // When the listing cannot be opened, system error codes 0 to 12 give ""; any other code
  // throws RuntimeError (E_FAIL).
  virtual std::wstring findFirstEntry(const std::wstring& path, unsigned mask) = 0;

  // The whole content of an existing file; E_FAIL when it can't be opened or read.
  virtual std::string readFile(const std::wstring& path) = 0;

  // Creates or truncates the file and writes the bytes; every failure (an existing file that is
  // read-only, hidden or system, can't create, short write, flush or close failing) throws
  // E_FAIL.
  virtual void writeFile(const std::wstring& path, const std::string& bytes) = 0;

  // Replaces the file's whole content so that it is either the old or the new content, never a
  // part: the bytes go to a file beside it, are flushed, and only then take the file's place.
  // Refuses (E_FAIL, file untouched) when the existing file is read-only, hidden or system, or
  // the folder can't be written.
  virtual void replaceFile(const std::wstring& path, const std::string& bytes) = 0;

  // Deletes a file; false when that fails.
  virtual bool deleteFile(const std::wstring& path) = 0;

  // Folder of the running program: no trailing backslash except at a drive root ("C:\").
  virtual std::wstring programFolder() = 0;

  // The running program's full path, every letter as it is and read whole however long; none
  // when the system can't tell it.
  virtual std::optional<std::wstring> programFilePath() = 0;
};

// The pattern FindFirstEntry lists for a path: "*.*" appended to an empty path or to one that
// ends in "\", ":" or "/"; any other path unchanged.
std::wstring ListingPattern(const std::wstring& path);

// Whether an entry with these attributes passes the mask of FindFirstEntry.
bool EntryPasses(unsigned attributes, unsigned mask);

}  // namespace zyl
