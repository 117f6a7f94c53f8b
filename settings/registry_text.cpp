/*
 * Turns registry export text into a list of entries and back. Parse splits the bytes into lines,
 * joins continued ones and passes each value through ParseValue and ParseData; one malformed line
 * rejects the whole text. Lookups use the parsed names and data, while Format writes only the
 * stored lines, so a change has to renew both halves of an entry, as Set does. The list starts
 * with the header and nothing here removes an entry, so taking its first or last one needs no
 * check.
 */
#include "settings/registry_text.h"

#include <algorithm>
#include <cstdio>

#include "settings/registry_data.h"
#include "settings/utf16_text.h"

namespace tb::settings {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The little-endian mark; Parse recognizes no big-endian one.
constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";
// Long hex data is wrapped as the registry editor wraps it: at 80 columns, continued lines
// indented by two blanks.
constexpr std::size_t kLineWidth = 80;
constexpr std::string_view kContinuationIndent = "  ";

constexpr std::string_view kBlanks = " \t";

std::string_view TrimLeft(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  // For blank or empty text find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  // The four-iterator form also compares the lengths, so a name never equals a mere prefix of
  // another.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Leaves text untouched on a mismatch, so ParseData can try one prefix after another. The case of
// ASCII letters is ignored: "DWORD:" is taken like "dword:".
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || !SameName(text.substr(0, prefix.size()), prefix)) {
    return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

// Callers pass at most 8 as maxDigits, which keeps the number within 32 bits. "1f" gives 1 * 16 +
// 15 = 31; a sign, a blank or an "0x" makes it fail.
std::optional<std::uint32_t> HexNumber(std::string_view digits, std::size_t maxDigits) {
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) {
    const char lower = AsciiLower(c);
    if (c >= '0' && c <= '9') {
      number = number * 16 + static_cast<std::uint32_t>(c - '0');
    } else if (lower >= 'a' && lower <= 'f') {
      number = number * 16 + static_cast<std::uint32_t>(lower - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return number;
}

// digits is a minimum width, not a limit: 10 gives "0a" for 2 and "a" for 1. A 32-bit number needs
// at most 8 digits, so the buffer suffices for the widths used here.
std::string Hex(std::uint32_t number, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, number);
  return text;
}

// Names and texts are quoted with \ and " escaped; line breaks and the zero character too, so that
// one value stays one line of text.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        quoted += "\\\\";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\0':
        quoted += "\\0";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + '"';
}

// Reads a quoted text from the start of text, leaving text after its closing quote.
std::optional<std::string> Unquoted(std::string_view& text) {
  if (text.empty() || text[0] != '"') return std::nullopt;
  std::string plain;
  for (std::size_t at = 1; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      // text moves on only here, so a failed read leaves the caller's view as it was.
      text.remove_prefix(at + 1);
      return plain;
    }
    if (c != '\\' || at + 1 == text.size()) {
      plain += c;
      continue;
    }
    switch (const char next = text[++at]) {
      case '\\':
        plain += '\\';
        break;
      case '"':
        plain += '"';
        break;
      case 'n':
        plain += '\n';
        break;
      case 'r':
        plain += '\r';
        break;
      case '0':
        plain += '\0';
        break;
      // Anything else is no escape: the backslash stays.
      default:
        // A hand-written "a\qb" therefore reads as the four characters a, \, q, b. If the value is
        // set again, Quoted doubles the backslash and the text still reads the same.
        plain += '\\', plain += next;
    }
  }
  return std::nullopt;
}

// "a1,02,ff" (blanks allowed around the bytes, a comma after the last) as bytes.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view list) {
  std::vector<std::uint8_t> bytes;
  list = Trim(list);
  // The list may be empty, which gives a value without data, and may end in a comma, since nothing
  // is then left to read. An empty place between two commas fails in HexNumber.
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::optional<std::uint32_t> byte = HexNumber(Trim(list.substr(0, comma)), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*byte));
    if (comma == std::string_view::npos) break;
    list = TrimLeft(list.substr(comma + 1));
  }
  return bytes;
}

std::optional<RegistryValue> ParseData(std::string_view data) {
  if (data.starts_with('"')) {
    const std::optional<std::string> text = Unquoted(data);
    // Unquoted has moved data past the closing quote; anything but blanks after it makes the line
    // malformed.
    if (!text || !Trim(data).empty()) return std::nullopt;
    return RegSzValue(*text);
  }
  if (TakePrefix(data, "dword:")) {
    const std::optional<std::uint32_t> number = HexNumber(Trim(data), 8);
    if (!number) return std::nullopt;
    return RegDwordValue(*number);
  }
  RegistryValue value{kRegBinary, {}};
  if (TakePrefix(data, "hex(")) {
    // For "2):25,00" close is 1, the type is 2, and removing close + 2 = 3 characters leaves
    // "25,00". Any type number of up to 8 hex digits is accepted, so types without a name in
    // RegistryType survive too.
    const std::size_t close = data.find("):");
    const std::optional<std::uint32_t> type =
        close == std::string_view::npos ? std::nullopt : HexNumber(data.substr(0, close), 8);
    if (!type) return std::nullopt;
    value.type = *type;
    data.remove_prefix(close + 2);
  } else if (!TakePrefix(data, "hex:")) {
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> bytes = HexBytes(data);
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

// REG_SZ data is written as a quoted text only when that text gives back the very same data
// (one terminating zero and nothing the conversion would change); otherwise as hex(1).
bool IsPlainText(const RegistryValue& value) {
  return value.type == kRegSz && !value.data.empty() &&
         RegSzValue(RegSzText(value.data)).data == value.data;
}

// line comes in holding the name and the type prefix. With no data it is returned alone, as in
// "x"=hex:, which HexBytes reads back as zero bytes.
std::vector<std::string> WrappedHex(std::string line, const std::vector<std::uint8_t>& data) {
  std::vector<std::string> lines;
  bool lineHasBytes = false;
  for (std::size_t index = 0; index < data.size(); ++index) {
    const std::string byte = Hex(data[index], 2) + (index + 1 < data.size() ? "," : "");
    // The extra 1 leaves room for the backslash. A continued line starts at 2 columns and takes 25
    // bytes of 3 characters, 77 in all; a further byte with its comma would need 77 + 3 + 1 = 81.
    // The first byte stays beside the name however long that is, because a break there would gain
    // nothing.
    if (lineHasBytes && line.size() + byte.size() + 1 > kLineWidth) {
      lines.push_back(line + "\\");
      line = kContinuationIndent;
    }
    line += byte;
    lineHasBytes = true;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

RegistryText::RegistryText() {
  entries_.push_back(Entry::Line(std::string(kHeader)));
}

std::optional<RegistryText> RegistryText::Parse(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with(kUtf16ByteOrderMark)) {
    bytes.remove_prefix(kUtf16ByteOrderMark.size());
    // UTF-16 units take two bytes each, so an odd count means a cut or damaged file.
    if (bytes.size() % 2 != 0) return std::nullopt;
    text =
        Utf16ToUtf8(Utf16LeText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  } else {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    text = bytes;
  }
  // No text file holds a zero byte: this one is damaged or no text at all.
  if (text.find('\0') != std::string::npos) return std::nullopt;

  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // Without a final line break, min turns npos into the text's size and the last line is still
    // taken. A break at the very end starts no extra empty line.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // An empty list passes this test too, so lines.front() below has a line to look at.
  if (std::all_of(lines.begin(), lines.end(),
                  [](const std::string& line) { return Trim(line).empty(); })) {
    return RegistryText();
  }
  // Unlike key and value names, the header must match in case as well.
  if (Trim(lines.front()) != kHeader) return std::nullopt;

  RegistryText store;
  // Lines are written back with the line end the file started with.
  if (const std::size_t end = text.find('\n');
      end != std::string::npos && end > 0 && text[end - 1] == '\r') {
    store.lineEnd_ = "\r\n";
  }
  // Replaces the header the constructor made with the file's own line, including any blanks around
  // it.
  store.entries_.front().lines = {lines.front()};
  std::string keyName;
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const std::string_view line = Trim(lines[index]);
    // The untrimmed line is stored, while all decisions below use the trimmed one; that keeps
    // indentation when the text is written back.
    Entry entry = Entry::Line(lines[index]);
    if (line.empty() || line.starts_with(';') || line.starts_with('#')) {
      // A blank line or a comment.
    } else if (line.starts_with('[')) {
      if (!line.ends_with(']')) return std::nullopt;
      keyName = line.substr(1, line.size() - 2);
      entry.kind = Entry::Kind::Section;
      entry.keyName = keyName;
    } else if (line.starts_with('"') || line.starts_with('@')) {
      std::string logicalLine(line);
      // Advances the outer loop's index past the joined lines. logicalLine serves parsing only;
      // entry.lines collects the lines as they stood, so an unchanged value keeps its own
      // wrapping.
      while (logicalLine.ends_with('\\') && index + 1 < lines.size()) {
        logicalLine.pop_back();
        logicalLine += Trim(lines[++index]);
        entry.lines.push_back(lines[index]);
      }
      std::optional<Entry> value = ParseValue(logicalLine);
      if (!value) return std::nullopt;
      // ParseValue knows neither the key nor the physical lines, so only its findings are copied
      // over. For a "delete" line the kind stays Other, which hides it from FindValue.
      entry.kind = value->kind;
      entry.keyName = keyName;
      entry.valueName = std::move(value->valueName);
      entry.value = std::move(value->value);
    } else {
      return std::nullopt;
    }
    store.entries_.push_back(std::move(entry));
  }
  return store;
}

std::optional<RegistryText::Entry> RegistryText::ParseValue(std::string_view line) {
  Entry entry;
  if (line.starts_with('@')) {
    line.remove_prefix(1);  // the key's default value, whose name is empty
  } else {
    std::optional<std::string> name = Unquoted(line);
    if (!name) return std::nullopt;
    entry.valueName = std::move(*name);
  }
  line = TrimLeft(line);
  if (!line.starts_with('=')) return std::nullopt;
  line = Trim(line.substr(1));
  // An import's "delete this value" means nothing in a store: the line is kept as it is.
  if (line == "-") return entry;
  std::optional<RegistryValue> value = ParseData(line);
  if (!value) return std::nullopt;
  entry.kind = Entry::Kind::Value;
  entry.value = std::move(*value);
  return entry;
}

std::vector<std::string> RegistryText::FormatValue(std::string_view valueName,
                                                   const RegistryValue& value) {
  const std::string name = (valueName.empty() ? "@" : Quoted(valueName)) + "=";
  if (IsPlainText(value)) return {name + Quoted(RegSzText(value.data))};
  // A REG_DWORD of any other size cannot be written as eight digits; it falls through to hex(4)
  // and keeps its exact bytes.
  if (value.type == kRegDword && value.data.size() == 4) {
    return {name + "dword:" + Hex(RegDwordNumber(value.data), 8)};
  }
  const std::string type = value.type == kRegBinary ? "hex:" : "hex(" + Hex(value.type, 1) + "):";
  return WrappedHex(name + type, value.data);
}

std::string RegistryText::Format() const {
  std::string text;
  for (const Entry& entry : entries_) {
    // Every line gets the same line end, the last one included, so a file with mixed ends or no
    // final break comes out uniform.
    for (const std::string& line : entry.lines) text += line + lineEnd_;
  }
  return text;
}

bool RegistryText::IsBlank(const Entry& entry) {
  return entry.kind == Entry::Kind::Other && Trim(entry.lines.front()).empty();
}

bool RegistryText::HasKey(std::string_view keyName) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.kind == Entry::Kind::Section && SameName(entry.keyName, keyName);
  });
}

// Does not look for an existing section: callers ask HasKey first, or the key would get a second
// one.
void RegistryText::AddKey(std::string_view keyName) {
  if (!IsBlank(entries_.back())) entries_.push_back(Entry::Line(""));
  Entry section = Entry::Line("[" + std::string(keyName) + "]");
  section.kind = Entry::Kind::Section;
  section.keyName = keyName;
  entries_.push_back(std::move(section));
}

std::optional<std::size_t> RegistryText::FindValue(std::string_view keyName,
                                                   std::string_view valueName) const {
  // The test comes before the decrement, so the unsigned index visits 0 and then stops.
  for (std::size_t index = entries_.size(); index-- > 0;) {
    const Entry& entry = entries_[index];
    if (entry.kind == Entry::Kind::Value && SameName(entry.keyName, keyName) &&
        SameName(entry.valueName, valueName)) {
      return index;
    }
  }
  return std::nullopt;
}

std::optional<RegistryValue> RegistryText::Find(std::string_view keyName,
                                                std::string_view valueName) const {
  const std::optional<std::size_t> index = FindValue(keyName, valueName);
  if (!index) return std::nullopt;
  return entries_[*index].value;
}

void RegistryText::Set(std::string_view keyName, std::string_view valueName,
                       const RegistryValue& value) {
  if (const std::optional<std::size_t> index = FindValue(keyName, valueName)) {
    Entry& entry = entries_[*index];
    entry.value = value;
    // Uses the name as the file spells it, not the caller's spelling. Value and lines must change
    // together, as Find reads the one and Format the other.
    entry.lines = FormatValue(entry.valueName, value);
    return;
  }
  if (!HasKey(keyName)) AddKey(keyName);
  // After the key's last value (or its header), so that comments and blank lines that lead into
  // the next section stay with it.
  const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& entry) {
    return entry.kind != Entry::Kind::Other && SameName(entry.keyName, keyName);
  });
  Entry entry;
  entry.kind = Entry::Kind::Value;
  entry.keyName = keyName;
  entry.valueName = valueName;
  entry.value = value;
  entry.lines = FormatValue(valueName, value);
  // base() of a reverse iterator points just behind the entry found. With the key's last value at
  // index 3 and a blank line at 4, the new entry goes in at 4, ahead of the blank. A match exists
  // because the section was found or added above.
  entries_.insert(last.base(), std::move(entry));
}

}  // namespace tb::settings
