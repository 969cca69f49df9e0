/*
 * Appends JSON text to a single string as the calls arrive, without building a document first.
 * Keys, scalars and opening brackets pass through BeforeValue, which reads afterKey_ and the
 * filled_ stack to decide whether a comma and a line break are due. Open pushes an entry on that
 * stack and Close pops it, so calls out of order produce malformed text; outside the asserts
 * nothing checks this. Keys and strings share AppendEscaped, which copies plain runs whole and
 * validates the rest as UTF-8.
 */
#include "engine/core/json_writer.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/core/json_text.h"

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Bytes copied as they are; everything else is escaped or checked as UTF-8.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c)
    plain[c] = c != '"' && c != '\\';
  return plain;
}();

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at `at`, or 0.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads 80..BF are continuation bytes, C0 and C1 could start only overlong forms, and F5 upwards
  // lies above U+10FFFF; they all end in the 0 below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Must come before byte(1) is read: a text ending in E2 82 announces three bytes but has two.
  if (at + length > text.size()) return 0;
  // Only the second byte has a narrowed range. ED A0 80 would encode the surrogate U+D800, and A0
  // exceeds the 9F limit set for ED.
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

// A number that lexes as an integer loses the sign of zero; the others read back as written.
void AppendShortest(std::string& out, const char* begin, const char* end) {
  out.append(begin, end);
  // The length test keeps -0.5 out. "-0" becomes "-0.0", which lexes as a float and so keeps its
  // sign.
  if (end - begin == 2 && begin[0] == '-' && begin[1] == '0') out.append(".0");
}

}  // namespace

void JsonWriter::BeginObject() {
  Open('{');
}
void JsonWriter::EndObject() {
  Close('}');
}
void JsonWriter::BeginArray() {
  Open('[');
}
void JsonWriter::EndArray() {
  Close(']');
}

void JsonWriter::Key(std::string_view name) {
  assert(!afterKey_ && !filled_.empty());
  BeforeValue();
  AppendEscaped(name);
  out_.append(pretty_ ? ": " : ":");
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendEscaped(text);
}

void JsonWriter::Int(int64_t value) {
  BeforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code is not read.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonWriter::UInt(uint64_t value) {
  BeforeValue();
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonWriter::Double(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_.append(JsonText::NonFiniteToken(value));
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendShortest(out_, buffer, result.ptr);
}

void JsonWriter::Float(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_.append(JsonText::NonFiniteToken(value));
    return;
  }
  char buffer[32];
  // The float overload matters: 0.1f is written as 0.1, whereas widened to double it would become
  // 0.10000000149011612.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendShortest(out_, buffer, result.ptr);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.append(value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_.append("null");
}

std::string JsonWriter::Take() {
  std::string text = std::move(out_);
  // A moved-from string has an unspecified value, so it is cleared explicitly before reuse.
  out_.clear();
  filled_.clear();
  afterKey_ = false;
  return text;
}

void JsonWriter::BeforeValue() {
  // The key already wrote the comma and indentation for this member, so its value adds neither.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (filled_.empty()) return;
  if (filled_.back()) out_.push_back(',');
  // In [1,2] the entry is false at 1, so no comma is written; it is then true at 2, which gets
  // one.
  filled_.back() = true;
  if (pretty_) NewLine(filled_.size());
}

void JsonWriter::Open(char bracket) {
  // Runs before the push, so that the new container counts as an element of its parent and not of
  // itself.
  BeforeValue();
  out_.push_back(bracket);
  filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  assert(!afterKey_ && !filled_.empty());
  const bool filled = filled_.back();
  filled_.pop_back();
  // After the pop the depth is the parent's, which lines the bracket up with the line that opened
  // it. An empty container skips the break and stays {} or [].
  if (filled && pretty_) NewLine(filled_.size());
  out_.push_back(bracket);
}

void JsonWriter::NewLine(size_t depth) {
  out_.push_back('\n');
  out_.append(depth * 4, ' ');
}

void JsonWriter::AppendEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_.push_back('"');
  size_t i = 0;
  while (i < text.size()) {
    const size_t runStart = i;
    while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])])
      ++i;
    out_.append(text.data() + runStart, i - runStart);
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        out_.append(kReplacement);
        // Skips one byte, not the announced length, so valid text after a broken lead survives: E2
        // 41 gives U+FFFD followed by A.
        ++i;
      } else {
        out_.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out_.append("\\\"");
        break;
      case '\\':
        out_.append("\\\\");
        break;
      case '\b':
        out_.append("\\b");
        break;
      case '\f':
        out_.append("\\f");
        break;
      case '\n':
        out_.append("\\n");
        break;
      case '\r':
        out_.append("\\r");
        break;
      case '\t':
        out_.append("\\t");
        break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out_.append(escape, sizeof escape);
      }
    }
    ++i;
  }
  out_.push_back('"');
}

}  // namespace engine
