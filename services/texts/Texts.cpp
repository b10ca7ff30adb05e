#include "services/texts/Texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "services/texts/TextsFormat.h"

namespace {

std::optional<TextTable> table;
uint32_t pendingText = 0;
uint32_t pendingCaption = 0;

constexpr int kMessageBoxTextSize = 1024;

bool readTable() {
  plat::File file;
  if (!file.open(plat::resolvePath(simStringsFileName()), plat::FileAccess::Read,
                 plat::FileCreate::OpenExisting)) {
    std::fprintf(stderr, "ulmara: cannot open the text table %s\n", simStringsFileName());
    return false;
  }
  const int64_t size = file.size();
  if (size < 0) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (file.read(bytes.data(), bytes.size()) != size) {
    std::fprintf(stderr, "ulmara: cannot read the text table %s\n", simStringsFileName());
    return false;
  }
  TextTable texts;
  std::string error;
  if (!decodeTextTable(bytes.data(), bytes.size(), texts, &error)) {
    std::fprintf(stderr, "ulmara: text table %s: %s\n", simStringsFileName(), error.c_str());
    return false;
  }
  table = std::move(texts);
  return true;
}

std::string textOf(uint32_t number) {
  std::vector<char> buffer(kMessageBoxTextSize);
  loadSimString(number, buffer.data(), kMessageBoxTextSize);
  return buffer.data();
}

plat::MessageBoxButtons buttonsOf(uint32_t style) {
  switch (style & 0x0F) {
    case SIM_MB_OKCANCEL: return plat::MessageBoxButtons::OkCancel;
    case SIM_MB_ABORTRETRYIGNORE: return plat::MessageBoxButtons::AbortRetryIgnore;
    case SIM_MB_YESNOCANCEL: return plat::MessageBoxButtons::YesNoCancel;
    case SIM_MB_YESNO: return plat::MessageBoxButtons::YesNo;
    case SIM_MB_RETRYCANCEL: return plat::MessageBoxButtons::RetryCancel;
    default: return plat::MessageBoxButtons::Ok;
  }
}

plat::MessageBoxIcon iconOf(uint32_t style) {
  switch (style & 0xF0) {
    case SIM_MB_ICONERROR: return plat::MessageBoxIcon::Error;
    case SIM_MB_ICONWARNING: return plat::MessageBoxIcon::Warning;
    case SIM_MB_ICONQUESTION:
    case SIM_MB_ICONINFORMATION: return plat::MessageBoxIcon::Information;
    default: return plat::MessageBoxIcon::None;
  }
}

int answerNumber(plat::MessageBoxAnswer answer) {
  switch (answer) {
    case plat::MessageBoxAnswer::Ok: return SIM_IDOK;
    case plat::MessageBoxAnswer::Cancel: return SIM_IDCANCEL;
    case plat::MessageBoxAnswer::Abort: return SIM_IDABORT;
    case plat::MessageBoxAnswer::Retry: return SIM_IDRETRY;
    case plat::MessageBoxAnswer::Ignore: return SIM_IDIGNORE;
    case plat::MessageBoxAnswer::Yes: return SIM_IDYES;
    case plat::MessageBoxAnswer::No: return SIM_IDNO;
  }
  return SIM_IDCANCEL;
}

}  // namespace

const char* simStringsFileName() { return ".\\data\\simstring.dat"; }

int loadSimString(uint32_t number, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  if (!table && !readTable()) return 0;
  const auto found = table->find(number);
  if (found == table->end()) return 0;
  const size_t length = std::min(found->second.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, found->second.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

void freeSimStrings() { table.reset(); }

bool simStringsLoaded() { return table.has_value(); }

bool setWindowSimString(plat::WindowHandle window, uint32_t number) {
  char text[1024];
  loadSimString(number, text, int(sizeof text));
  return plat::setWindowText(window, text);
}

int simMessageBox(uint32_t textNumber, uint32_t captionNumber, uint32_t style) {
  if (captionNumber == 0) captionNumber = kDefaultCaptionText;
  const std::string text = textOf(textNumber);
  const std::string caption = textOf(captionNumber);
  return answerNumber(plat::showMessageBox(text, caption, buttonsOf(style), iconOf(style)));
}

int sendSimMessageBox(uint32_t textNumber, uint32_t captionNumber) {
  pendingText = textNumber;
  pendingCaption = captionNumber == 0 ? kDefaultCaptionText : captionNumber;
  return 0;
}

bool getPendingSimMessage(uint32_t* textNumber, uint32_t* captionNumber) {
  if (textNumber) *textNumber = pendingText;
  if (captionNumber) *captionNumber = pendingCaption;
  return pendingText != 0 || pendingCaption != 0;
}

void clearPendingSimMessage() {
  pendingText = 0;
  pendingCaption = 0;
}
