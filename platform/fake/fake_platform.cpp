#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

#include "platform/error.h"
#include "platform/fake/codec_fake.h"

namespace zyl::fake {

namespace {

// Gives the form in which paths are compared: a-z upper-cased, repeated backslashes collapsed, the
// current drive added. Both "\Temp" and "c:\temp" become "C:\TEMP". Letters outside a-z keep their
// case.
std::wstring Key(std::wstring_view raw) {
  // "\x" without a drive is rooted on the current drive, C:.
  const std::wstring path = (!raw.empty() && raw[0] == L'\\' && (raw.size() < 2 || raw[1] != L'\\'))
                                ? L"C:" + std::wstring(raw)
                                : std::wstring(raw);
  std::wstring key;
  for (wchar_t c : path) {
    // The size test keeps the two backslashes that open a network path; later repeats are dropped.
    if (c == L'\\' && !key.empty() && key.back() == L'\\' && key.size() > 1) continue;  // "C:\\x" is "C:\x"
    key += (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  }
  return key;
}

// "C:\a\b" -> "C:\a"; "C:\a" -> "C:\"
std::wstring Parent(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return L"";
  if (slash == 2) return path.substr(0, 3);
  return path.substr(0, slash);
}

std::wstring Name(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A drive without its backslash, such as "C:x", is not rooted.
bool IsRooted(const std::wstring& path) {
  return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

constexpr unsigned kAttrReadOnly = 0x1;

}  // namespace

FakePlatform::FakePlatform() {
  env[L"TEMP"] = L"C:\\Users\\user\\AppData\\Local\\Temp";
  addFolder(env[L"TEMP"]);
  addFolder(programFolderPath);
}

FakePlatform::~FakePlatform() = default;

// The code only documents the cause at the call; the program gets the same E_FAIL error whatever
// the number.
[[noreturn]] void FakePlatform::fail(int) { throw RuntimeError(kErrFail, L"Unspecified error"); }

// ---- time ----

void FakePlatform::advance(uint64_t ms) {
  const uint64_t target = nowMs + ms;
  // The earliest due timer is searched afresh each round, because a handler may start or stop
  // timers and so change the vector. With a 400 ms timer started at 0, advance(1000) ticks at 400
  // and 800 and leaves the clock at 1000. Of timers due together, the one earlier in the list goes
  // first.
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->due <= target && (next == timers_.end() || it->due < next->due)) next = it;
    if (next == timers_.end()) break;
    // A handler may itself call advance(), so max keeps the clock from running backwards.
    nowMs = std::max(nowMs, next->due);
    // The timer is rescheduled and its window and id copied before the handler runs, since the
    // handler may erase this element and leave the iterator invalid.
    next->due += next->interval;
    FakeWindow* window = next->window;
    const int id = next->id;
    window->events_.onEvent(id, EventKind::Tick);
  }
  nowMs = std::max(nowMs, target);
}

LocalTime FakePlatform::now() {
  // Wraps at midnight: a start of 23:59:58 plus 5000 ms is 86403 seconds, which leaves 3, so
  // 00:00:03.
  const uint64_t seconds = (startTime.hour * 3600 + startTime.minute * 60 + startTime.second + nowMs / 1000) % 86400;
  return LocalTime{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

// ---- files ----

void FakePlatform::addFolder(const std::wstring& path, unsigned attributes) {
  // Missing parents are added first and so stand earlier in the vector. The recursion stops at a
  // root: "C:\" has length 3 and gets no entry of its own.
  const std::wstring parent = Parent(path);
  if (parent.size() > 3 && !find(parent)) addFolder(parent);
  if (!find(path)) entries.push_back(Entry{path, attributes | kAttrDirectory, {}});
}

void FakePlatform::addFile(const std::wstring& path, const std::string& bytes, unsigned attributes) {
  const std::wstring parent = Parent(path);
  if (parent.size() > 3 && !find(parent)) addFolder(parent);
  // An existing entry is overwritten in place and keeps its position in listings. Its attributes
  // are replaced too, so a call with the default argument clears them.
  for (auto& e : entries) {
    if (Key(e.path) == Key(path)) {
      e.bytes = bytes;
      e.attributes = attributes;
      return;
    }
  }
  entries.push_back(Entry{path, attributes, bytes});
}

// The pointer leads into the entries vector, so adding or removing an entry can invalidate it.
const Entry* FakePlatform::find(const std::wstring& path) const {
  const std::wstring key = Key(path);
  for (const auto& e : entries)
    if (Key(e.path) == key) return &e;
  return nullptr;
}

std::optional<std::string> FakePlatform::fileBytes(const std::wstring& path) const {
  const Entry* e = find(path);
  if (!e || (e->attributes & kAttrDirectory)) return std::nullopt;
  return e->bytes;
}

bool FakePlatform::folderExists(const std::wstring& path) const {
  const std::wstring key = Key(path);
  // A drive root has no entry, so presence in drives decides. Other folders need both the drive
  // and an entry. The letters in drives must be capitals, because the key is upper-cased.
  if (key.size() == 3 && IsRooted(key)) return drives.count(key[0]) != 0;
  if (!IsRooted(key) || !drives.count(key[0])) return false;
  const Entry* e = find(path);
  return e && (e->attributes & kAttrDirectory);
}

void FakePlatform::mountDrive(wchar_t letter) {
  drives.insert(letter);
  // An empty root would list as "", the same answer as for an absent drive, so a folder is put
  // there to be found.
  addFolder(std::wstring(1, letter) + L":\\Data");
}

void FakePlatform::unmountDrive(wchar_t letter) {
  drives.erase(letter);
  // The letter must be a capital to match the upper-cased keys.
  std::erase_if(entries, [letter](const Entry& e) { return Key(e.path)[0] == letter; });
}

std::wstring FakePlatform::findFirstEntry(const std::wstring& path, unsigned mask) {
  std::wstring pattern = ListingPattern(path);
  if (!pattern.empty() && pattern[0] == L'\\' && (pattern.size() < 2 || pattern[1] != L'\\'))
    pattern = L"C:" + pattern;  // rooted on the current drive
  // Missing drives, folders and names use codes 2 and 3 and so come back as "", while a code above
  // 12 set in driveErrors throws.
  auto error = [](int code) -> std::wstring {
    if (code >= 0 && code <= 12) return L"";
    throw RuntimeError(kErrFail, L"Unspecified error");
  };
  if (!IsRooted(pattern)) return error(3);  // relative junk such as ":\*.*": path not found
  const wchar_t drive = Key(pattern)[0];
  // Tested before presence, so a letter can fail with its own code even when it is not in drives.
  if (auto it = driveErrors.find(drive); it != driveErrors.end()) return error(it->second);
  if (!drives.count(drive)) return error(3);

  const std::wstring key = Key(pattern);
  // Only a "\*.*" ending is treated as a wildcard; any other pattern is looked up as one literal
  // name. "C:\Data\*.*" loses three characters to give "C:\DATA\" and then its backslash for the
  // folder lookup, while the root "C:\" keeps it.
  if (key.size() >= 4 && key.compare(key.size() - 4, 4, L"\\*.*") == 0) {
    std::wstring folder = key.substr(0, key.size() - 3);  // with its backslash
    if (folder.size() > 3) {
      folder.pop_back();
      if (!folderExists(folder)) return error(3);
    }
    // The dot entry counts as a directory, so the mask must admit directories for it to be
    // returned ahead of the stored entries.
    if (folder.size() == 3 && dotEntries.count(drive) && EntryPasses(kAttrDirectory, mask)) return L".";
    // Comparing direct parents keeps deeper descendants out, and the first match in vector order
    // wins.
    for (const auto& e : entries)
      if (Key(Parent(e.path)) == Key(folder) && EntryPasses(e.attributes, mask)) return Name(e.path);
    return L"";
  }
  const Entry* e = find(pattern);
  if (!e) return error(2);
  return EntryPasses(e->attributes, mask) ? Name(e->path) : L"";
}

std::string FakePlatform::readFile(const std::wstring& path) {
  const Entry* e = find(path);
  // lockedFiles, like readOnlyFolders, is searched by key, so its paths must be stored upper-cased
  // to match.
  if (!e || (e->attributes & kAttrDirectory) || lockedFiles.count(Key(path))) fail(2);
  return e->bytes;
}

// Opening for writing fails in a missing or read-only folder and on an existing file that is a
// folder, read-only, hidden, system or locked.
void FakePlatform::checkWritable(const std::wstring& path) {
  // The parent is taken from the key rather than the raw path, so "\a.txt" gets the folder "C:\".
  const std::wstring parent = Parent(Key(path));
  if (!folderExists(parent) || readOnlyFolders.count(Key(parent))) fail(3);
  if (const Entry* e = find(path))
    if ((e->attributes & (kAttrDirectory | kAttrReadOnly | kAttrHidden | kAttrSystem)) || lockedFiles.count(Key(path)))
      fail(5);
}

void FakePlatform::writeFile(const std::wstring& path, const std::string& bytes) {
  checkWritable(path);
  // A full disk leaves the first half behind before throwing: of 10 bytes, 5 stay in the file and
  // the old content is lost.
  if (diskFull) {
    addFile(path, bytes.substr(0, bytes.size() / 2));
    fail(112);
  }
  addFile(path, bytes);
}

void FakePlatform::replaceFile(const std::wstring& path, const std::string& bytes) {
  checkWritable(path);
  if (diskFull) fail(112);  // the file beside it could not be written; the old one stays
  addFile(path, bytes);
}

bool FakePlatform::deleteFile(const std::wstring& path) {
  const std::wstring key = Key(path);
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return Key(e.path) == key; });
  // Hidden and system files can be deleted, although checkWritable() refuses to open them for
  // writing.
  if (it == entries.end() || (it->attributes & (kAttrDirectory | kAttrReadOnly)) || lockedFiles.count(key)) return false;
  entries.erase(it);
  return true;
}

// ---- text ----

int FakePlatform::codePage(CodePage page) const {
  switch (page) {
    case CodePage::Ansi: return ansiCodePage;
    case CodePage::UserAnsi: return userAnsiCodePage;
    case CodePage::Oem: return oemCodePage;
  }
  throw std::invalid_argument("no such code page");
}

std::string FakePlatform::encode(std::wstring_view text, CodePage page) { return Encode(text, codePage(page)); }
std::wstring FakePlatform::decode(std::string_view bytes, CodePage page) { return Decode(bytes, codePage(page)); }
bool FakePlatform::holdsExactly(char32_t ch, CodePage page) { return HoldsExactly(ch, codePage(page)); }
std::wstring FakePlatform::upper(std::wstring_view text) { return Upper(text); }
int32_t FakePlatform::textToLong(std::wstring_view text) { return TextToLong(text); }

// ---- processes, environment, protection ----

uint32_t FakePlatform::startProcess(const std::wstring& commandLine, int showState) {
  if (commandLine.empty() || failStarts) fail(2);
  starts.push_back(ProcessStart{commandLine, showState});
  if (onStart) {
    // The start is already recorded when the handler runs. Calling a copy lets the handler replace
    // or clear onStart meanwhile.
    auto play = onStart;
    play(starts.back());
  }
  return nextPid_++;
}

std::optional<std::wstring> FakePlatform::variable(const std::wstring& name) {
  const auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

namespace {
const std::string kProtectedTag = "FAKEDPAPI";
}

std::string FakePlatform::protect(const std::string& bytes) {
  if (refuseProtect) fail(5);
  // The layout is the tag, one byte for the user, then each byte XORed with 0x5A: "A" (0x41) is
  // stored as 0x1B.
  std::string out = kProtectedTag + static_cast<char>(user);
  for (char b : bytes) out += static_cast<char>(b ^ 0x5A);
  return out;
}

std::optional<std::string> FakePlatform::unprotect(const std::string& bytes) {
  // The length test comes first so that the user byte can be read. Tag and user byte alone are
  // valid and give an empty string, not nullopt.
  if (bytes.size() < kProtectedTag.size() + 1 || bytes.compare(0, kProtectedTag.size(), kProtectedTag) != 0 ||
      bytes[kProtectedTag.size()] != static_cast<char>(user))
    return std::nullopt;
  std::string out;
  for (std::size_t i = kProtectedTag.size() + 1; i < bytes.size(); ++i) out += static_cast<char>(bytes[i] ^ 0x5A);
  return out;
}

// ---- forms ----

FakeWindow* FakePlatform::window(const char* designName) const {
  // Names are compared by content because equal literals need not share an address. The oldest
  // open window of that name wins.
  for (FakeWindow* w : windows)
    if (std::string(w->design().name) == designName) return w;
  return nullptr;
}

std::unique_ptr<WindowBackend> FakePlatform::createWindow(const WindowDesign& design, WindowEvents& events) {
  auto window = std::make_unique<FakeWindow>(*this, design, events);
  // The list only borrows the pointer; the caller owns the window, and destroy() removes it from
  // the list.
  windows.push_back(window.get());
  return window;
}

void FakePlatform::showBox(const std::wstring& text, WindowBackend* owner, bool runHook) {
  auto* window = dynamic_cast<FakeWindow*>(owner);
  if (window != nullptr && (window->destroyed || !window->shown)) window = nullptr;
  boxOwners.emplace_back(window != nullptr ? window->design().name : "");
  const bool disabledHere = window != nullptr && !window->disabled;
  if (disabledHere) window->disabled = true;
  boxOwnersOpen_.push_back(window);
  if (runHook && onMessageBox) {
    auto whileOpen = onMessageBox;
    whileOpen(text);
  }
  window = boxOwnersOpen_.back();
  boxOwnersOpen_.pop_back();
  if (disabledHere && window != nullptr) window->disabled = false;
}

void FakePlatform::messageBox(const std::wstring& text, WindowBackend* owner) {
  messages.push_back(text);
  showBox(text, owner, true);
}

void FakePlatform::errorBox(const std::wstring& text, WindowBackend* owner) {
  errorReports.push_back(text);
  showBox(text, owner, false);
}

void FakePlatform::endProgram() {
  ended = true;
  // ProgramEnded does not derive from std::exception, so it passes through the catch clauses of
  // Form::guarded().
  throw ProgramEnded{};
}

// ---- FakeWindow ----

FakeWindow::FakeWindow(FakePlatform& platform, const WindowDesign& design, WindowEvents& events)
    : platform_(platform), design_(design), events_(events) {
  for (const auto& c : design.controls) {
    ControlState& s = controls_[c.id];
    s.text = c.text;
    s.check = c.value;
  }
}

FakeWindow::~FakeWindow() {
  if (!destroyed) destroy();
}

FakeWindow::ControlState& FakeWindow::control(int id) {
  const auto it = controls_.find(id);
  // An unknown id throws here, where operator[] would quietly create a new control.
  if (it == controls_.end()) throw std::logic_error("no control with id " + std::to_string(id));
  return it->second;
}

void FakeWindow::click(int id) {
  if (destroyed || disabled || !control(id).enabled) return;
  events_.onEvent(id, EventKind::Click);
}

// Typing changes the state without raising an event, as tick() does; the program sees it when it
// next reads the control.
void FakeWindow::type(int id, const std::wstring& text) {
  if (destroyed || disabled) return;
  control(id).text = text;
}

void FakeWindow::pick(int id, const std::wstring& item) {
  if (destroyed || disabled) return;
  ControlState& s = control(id);
  const auto it = std::find(s.items.begin(), s.items.end(), item);
  if (it == s.items.end()) throw std::logic_error("no such entry");
  const int index = static_cast<int>(it - s.items.begin());
  // Choosing the current entry again is no change and raises nothing. Otherwise the index is
  // stored before the event, so the handler reads the new text.
  if (index == s.selected) return;
  s.selected = index;
  events_.onEvent(id, EventKind::SelectionChange);
}

void FakeWindow::tick(int id, int state) {
  if (destroyed || disabled) return;
  control(id).check = state;
}

void FakeWindow::pressClose() {
  if (destroyed || disabled) return;
  events_.onCloseRequest();
}

void FakeWindow::requestClose() {
  if (!destroyed) events_.onCloseRequest();
}

void FakeWindow::endSession() {
  if (!destroyed) events_.onSessionEnd();
}

bool FakeWindow::timerRunning(int id) const {
  for (const auto& t : platform_.timers_)
    if (t.window == this && t.id == id) return true;
  return false;
}

void FakeWindow::show() {
  shown = true;
  ++showCount;
}

void FakeWindow::showModal() {
  shown = true;
  modal = true;
  ++showCount;
  for (FakeWindow* w : platform_.windows) {
    if (w != this && !w->disabled) {
      w->disabled = true;
      disabledByMe_.push_back(w);
    }
  }
  if (platform_.whileModal) {
    auto loop = platform_.whileModal;
    loop(*this);
    // The loop has ended; it still reads its own window object, as the real one does.
    platform_.modalLoopsEnded.emplace_back(design_.name);
  }
}

void FakeWindow::destroy() {
  if (destroyed) return;
  destroyed = true;
  shown = false;
  for (FakeWindow* w : disabledByMe_) w->disabled = false;
  disabledByMe_.clear();
  // A box goes with its owner.
  std::replace(platform_.boxOwnersOpen_.begin(), platform_.boxOwnersOpen_.end(), this, static_cast<FakeWindow*>(nullptr));
  std::erase_if(platform_.timers_, [this](const FakePlatform::Scheduled& t) { return t.window == this; });
  std::erase(platform_.windows, this);
}

std::wstring FakeWindow::text(int id) {
  const ControlDesign* c = FindControl(design_, id);
  ControlState& s = control(id);
  // A drop-down's text is its selected entry, or empty at -1; its text field is not consulted.
  if (c && c->kind == ControlKind::DropDownList) return s.selected >= 0 ? s.items[s.selected] : L"";
  return s.text;
}

void FakeWindow::setText(int id, std::wstring_view text) { control(id).text = text; }

void FakeWindow::listClear(int id) {
  control(id).items.clear();
  // An old index would point past the end of the emptied list when text() reads it.
  control(id).selected = -1;
}

// Matches whole entries without regard to case; of equal entries the first is returned.
int FakeWindow::listFind(int id, std::wstring_view text) {
  const std::wstring wanted = Upper(text);
  const auto& items = control(id).items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Upper(items[i]) == wanted) return static_cast<int>(i);
  return -1;
}

void FakeWindow::timerStart(int id, unsigned intervalMs) {
  // Stopping first leaves one schedule per window and id, and the countdown begins anew.
  timerStop(id);
  platform_.timers_.push_back(FakePlatform::Scheduled{this, id, intervalMs, platform_.nowMs + intervalMs});
}

void FakeWindow::timerStop(int id) {
  // Ids can repeat between windows, so the window is compared as well.
  std::erase_if(platform_.timers_, [this, id](const FakePlatform::Scheduled& t) { return t.window == this && t.id == id; });
}

}  // namespace zyl::fake
