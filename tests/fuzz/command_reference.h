#pragma once
// A small model of how a batch line reaches a program's arguments: the command processor's
// reading of one line, then the standard argument rules (CommandLineToArgvW, MSVC CRT). Only the
// rules that the characters of our commands can meet are modelled; whatever else the command
// processor would do to the line is reported, not imitated.
#include <string>
#include <string_view>
#include <vector>

namespace zyl::reference {

// The lines of a batch file's bytes. CR, LF and Ctrl-Z (0x1A, read as LF) each end a line; the
// empty lines between them run nothing and are left out.
inline std::vector<std::string> BatchLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char b : bytes) {
    if (b == '\r' || b == '\n' || b == '\x1A') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += b;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct ReadLine {
  std::wstring commandLine;     // what the started program gets
  bool operatorSeen = false;    // & | < > ^ ( ) outside quotes: the line is more than one command
  bool expansionSeen = false;   // a single %: the line's text would depend on variables or arguments
};

// The command processor's reading of one line (decoded from the console's code page). Delayed
// expansion (!VAR!) is off in a batch file that does not ask for it, so "!" is an ordinary character.
inline ReadLine ReadBatchLine(std::wstring_view line) {
  ReadLine out;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const wchar_t c = line[i];
    // Percent first, inside quotes too: %% is one literal %; any other % starts %VAR%, %1, %~...
    if (c == L'%') {
      if (i + 1 < line.size() && line[i + 1] == L'%') {
        out.commandLine += L'%';
        ++i;
      } else {
        out.expansionSeen = true;
      }
      continue;
    }
    // Each double quote toggles the quoted state and stays in the line for the program.
    if (c == L'"') quoted = !quoted;
    // Outside quotes these join commands, redirect, escape or group.
    if (!quoted && std::wstring_view(L"&|<>^()").find(c) != std::wstring_view::npos) out.operatorSeen = true;
    out.commandLine += c;
  }
  return out;
}

// The standard argument rules of CommandLineToArgvW and the MSVC CRT.
inline std::vector<std::wstring> SplitArguments(std::wstring_view line) {
  std::vector<std::wstring> args;
  std::size_t i = 0;
  for (;;) {
    // Spaces and tabs outside quotes separate arguments.
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i == line.size()) break;
    std::wstring arg;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
      if (line[i] == L'\\') {
        std::size_t n = 0;
        while (i < line.size() && line[i] == L'\\') ++n, ++i;
        if (i < line.size() && line[i] == L'"') {
          // 2n backslashes and a quote: n backslashes, and the quote toggles quoting;
          // 2n+1 backslashes and a quote: n backslashes and a literal quote.
          arg.append(n / 2, L'\\');
          if (n % 2 == 1) {
            arg += L'"';
            ++i;
          }
        } else {
          // Backslashes not before a quote are literal.
          arg.append(n, L'\\');
        }
        continue;
      }
      if (line[i] == L'"') {
        // Inside quotes, "" is one literal quote and ends the quoting (a"b"" c d gives ab", c, d);
        // any other quote toggles.
        if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
          arg += L'"';
          quoted = false;
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      arg += line[i++];
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace zyl::reference
