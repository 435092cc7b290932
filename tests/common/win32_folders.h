#pragma once
// Folder helpers for the Win32-side tests and the stand-in provider (header-only, so the
// stand-in net.exe needs nothing beside it).
#include <windows.h>

#include <string>

namespace zyl::testfs {

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void CreateFolders(const std::wstring& path) {
  if (path.empty() || Exists(path)) return;
  const size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 2) CreateFolders(path.substr(0, slash));
  CreateDirectoryW(path.c_str(), nullptr);
}

// Removes a folder with everything in it, read-only files included.
inline void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace zyl::testfs
