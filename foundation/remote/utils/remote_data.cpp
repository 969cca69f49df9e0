/*
 * Downloads a text, hands it to an overridable OnData as a table or as raw text, and then raises a
 * one-time ready event. Init either starts that routine or marks the object ready at once; an
 * empty address or a failed request also ends in MarkReady, with false, so listeners still hear of
 * it. The response's content type decides between the two OnData forms. The static helpers turn
 * cells into numbers, with -1 for unreadable ones, and cell positions into spreadsheet-style
 * addresses.
 */
#include "foundation/remote/utils/remote_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/application/invariant_number.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/web/web_service.h"
#include "foundation/remote/extensions_web.h"
#include "foundation/singletons/coroutine_behaviour.h"

namespace Tolvenex::Helpers::Utils {

namespace {

// The view moves only on a match, so calls can be chained with || to strip at most one affix.
bool StripPrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool StripSuffix(std::string_view& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.remove_suffix(suffix.size());
  return true;
}

// The invariant culture's "any" number style: white space, a leading or trailing sign or
// parentheses, the currency sign, group separators in the integer part (when asked), a decimal
// point and an exponent.
std::optional<double> ParseAnyStyle(std::string_view text, bool allowGroups) {
  constexpr std::string_view kCurrency = "\u00A4";
  text = engine::TrimAsciiWhiteSpace(text);
  if (StripPrefix(text, kCurrency) || StripSuffix(text, kCurrency))
    text = engine::TrimAsciiWhiteSpace(text);
  bool negative = false;
  // At most one sign form is taken: "(5)", "-5" and "5-" all give -5. No trimming follows a
  // leading sign, so "- 5" fails at the white space check below, while "5 -" passes.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = engine::TrimAsciiWhiteSpace(text.substr(1, text.size() - 2));
  } else if (StripPrefix(text, "-")) {
    negative = true;
  } else if (StripPrefix(text, "+")) {
  } else if (StripSuffix(text, "-")) {
    negative = true;
    text = engine::TrimAsciiWhiteSpace(text);
  } else if (StripSuffix(text, "+")) {
    text = engine::TrimAsciiWhiteSpace(text);
  }
  // The currency sign may also stand inside the sign, between a leading minus and the digits.
  if (StripPrefix(text, kCurrency) || StripSuffix(text, kCurrency))
    text = engine::TrimAsciiWhiteSpace(text);
  // A second sign, as in "--5" or "(-5)", is refused before the number parser sees it.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  std::string core(text);
  if (allowGroups) {
    // Without a point or exponent, npos shrinks to the text's length. Only commas before this end
    // are removed: "1,234.5" becomes "1234.5", while a later comma is left for the number parser
    // to judge.
    const size_t integerEnd = std::min(core.find_first_of(".eE"), core.size());
    if (integerEnd > 0 && core.front() == ',') return std::nullopt;
    core.erase(std::remove(core.begin(), core.begin() + integerEnd, ','),
               core.begin() + integerEnd);
  }
  if (core.find_first_of(" \t\n\r\f\v") != std::string::npos) return std::nullopt;
  std::optional<double> value = engine::ParseDoubleInvariant(core);
  if (value && negative) *value = -*value;
  return value;
}

// The older form's cut: lines trimmed of spaces and carriage returns at both ends.
Common::TabSeparatedTable SplitTable(std::string_view text, char separator) {
  Common::TabSeparatedTable table;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Tabs are not trimmed, since at a line's edge they can mark empty cells.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\r'))
      line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
      line.remove_suffix(1);
    std::vector<std::string>& row = table.emplace_back();
    size_t cell = 0;
    while (true) {
      const size_t next = line.find(separator, cell);
      if (next == std::string_view::npos) {
        row.emplace_back(line.substr(cell));
        break;
      }
      row.emplace_back(line.substr(cell, next - cell));
      cell = next + 1;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return table;
}

// The media type without parameters, lower case: "text/csv; charset=utf-8" is "text/csv".
std::string MediaType(std::string_view contentType) {
  // Without a ";" the search gives npos and the whole value is kept.
  std::string type(engine::TrimAsciiWhiteSpace(contentType.substr(0, contentType.find(';'))));
  for (char& c : type)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return type;
}

}  // namespace

void RemoteData::OnData(const std::string& /*data*/) {
  LogError("Override OnData to interpret received data");
}

void RemoteData::OnData(const Common::TabSeparatedTable& /*table*/) {
  LogError("Override OnData to interpret received table");
}

void RemoteData::Init() {
  if (isReady_) return;
  if (fetchBehaviour == FetchBehaviour::Auto) {
    Log("Auto-fetching");
    CoroutineBehaviour::Run(Download());
  } else {
    Log("No auto-fetching");
    MarkReady(true);
  }
}

void RemoteData::MarkReady(bool withFetching) {
  if (isReady_) return;
  // Set before the event, so a listener that calls back into MarkReady returns at once instead of
  // raising it again.
  isReady_ = true;
  OnDataReady.Invoke(withFetching);
}

engine::Routine RemoteData::Download() {
  const std::string url = DataURL();
  if (engine::TrimAsciiWhiteSpace(url).empty()) {
    LogWarning("Data URL is empty");
    MarkReady(false);
    co_return;
  }
  // The asset may be freed while the request is out (an engine torn down mid-download).
  const engine::Ref<RemoteData> self(this);
  auto request = engine::WebRequest::Get(url);
  Log("Requesting data...");
  request->SetTimeout(std::max<int32_t>(timeout, 0));
  co_await engine::SendWebRequest{request};
  // Until this check has passed, no member may be touched after the wait.
  if (!self) co_return;
  if (request->Result() != engine::WebResult::Success) {
    LogWarning("Request data error: " + request->Error());
    MarkReady(false);
    co_return;
  }
  Log("Response is accepted");
  const std::string contentType =
      MediaType(Extensions::ExtensionsWeb::GetContentType(request.get()));
  // Copied out before the request is released, so the text handed on does not depend on it.
  const std::string text = request->Text();
  request.reset();
  if (contentType == "text/csv" || contentType == "text/tab-separated-values") {
    // Of the two accepted types only the tab-separated one contains "tab".
    const char separator = contentType.find("tab") != std::string::npos ? '\t' : ',';
    OnData(SplitTable(text, separator));
  } else {
    OnData(text);
  }
  Log("Data is ready");
  // Comes after OnData, so listeners find the data already interpreted.
  MarkReady(true);
}

int32_t RemoteData::TryGetInt(std::string_view data) {
  const std::optional<double> value = ParseAnyStyle(data, true);
  // Infinity equals its own truncation, so it needs the separate finiteness check. "1.0" reads as
  // 1 and "1.5" as -1, the same answer a real -1 gives.
  if (!value || !std::isfinite(*value) || std::trunc(*value) != *value) return -1;
  // Checked before the cast, because converting an out-of-range double to an integer is undefined.
  if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
    return -1;
  return static_cast<int32_t>(*value);
}

double RemoteData::TryGetDouble(std::string_view data) {
  std::string text(data);
  // A comma counts as a decimal point here, so "1,234" reads as 1.234 where TryGetInt gives 1234;
  // group separators are therefore off.
  std::replace(text.begin(), text.end(), ',', '.');
  return ParseAnyStyle(text, false).value_or(-1.0);
}

std::string RemoteData::GetTableAddress(int32_t row, int32_t col) {
  std::string letters;
  if (col < 0) {
    letters = "*";
  } else {
    // The letters are base 26 without a zero, hence the n - 1. Column 27 starts as n = 28: 27 % 26
    // = 1 gives "B", then n = 1 gives "A", so row 0 yields "AB1~(0,27)". The 64-bit n keeps col +
    // 1 from overflowing.
    for (int64_t n = static_cast<int64_t>(col) + 1; n > 0; n = (n - 1) / 26)
      letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  const std::string column = col < 0 ? std::string("*") : std::to_string(col);
  return letters + std::to_string(static_cast<int64_t>(row) + 1) + "~(" + std::to_string(row) +
         "," + column + ")";
}

void RemoteData::Log(std::string_view message) const {
  engine::Log::Info(name() + ": " + std::string(message));
}

void RemoteData::LogWarning(std::string_view message) const {
  engine::Log::Warning(name() + ": " + std::string(message));
}

void RemoteData::LogError(std::string_view message) const {
  engine::Log::Error(name() + ": " + std::string(message));
}

}  // namespace Tolvenex::Helpers::Utils

ENGINE_REGISTER_TYPE(Tolvenex::Helpers::Utils::RemoteData, "Tolvenex.Helpers.Utils.RemoteData")
