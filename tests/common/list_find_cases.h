#pragma once
// The drop-down list's text search, shared by the native tests (against the fake) and the Win32
// tests (CB_FINDSTRINGEXACT under Wine): the whole entry, without regard to case, the first
// match counted from the first entry whatever is selected.
namespace zyl::cases {

// The list, with this entry selected before each search: a search that started at the
// selection ("L" would give 3) or matched a prefix ("L" would give 1) answers differently.
inline constexpr const wchar_t* kListEntries[] = {L"D", L"LM", L"l", L"L", L"\u00C4"};
inline constexpr int kListSelected = 2;

struct ListFindCase {
  const wchar_t* text;
  int index;  // -1: no entry matches
};

inline constexpr ListFindCase kListFind[] = {
    {L"L", 2},  {L"l", 2},   {L"lm", 1},  {L"LM", 1}, {L"d", 0},       {L"\u00E4", 4},
    {L"M", -1}, {L"L:", -1}, {L" L", -1}, {L"L ", -1}, {L"", -1}, {L"X", -1},
};

}  // namespace zyl::cases
