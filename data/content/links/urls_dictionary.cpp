/*
 * Looks up outside links by name and opens them, from a list that sheet data can replace. OnEnable
 * and OnData both end in Refill, which copies the list into the map that lookups read; a change to
 * serializedInfo stays invisible to Open until Refill runs.
 */
#include "data/content/links/urls_dictionary.h"

#include "engine/application/application.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "foundation/remote/data_url.h"

namespace Data::Links {
namespace {

// "[UrlsDictionary] Empty token '' at A3 (2,0)": the cell as a spreadsheet shows it, then its
// indices.
std::string EmptyCellLine(const char* what, const std::string& cell, char column, size_t row,
                          int columnIndex) {
  // Rows count from 0 with the heading included, so adding 1 gives the spreadsheet's number: row 4
  // in column B prints as B5 (4,1).
  return "[" + UrlsDictionary::StaticType().shortName + "] " + what + " '" + cell + "' at " +
         column + std::to_string(row + 1) + " (" + std::to_string(row) + "," +
         std::to_string(columnIndex) + ")";
}

}  // namespace

std::string UrlsDictionary::operator[](const std::string& name) const {
  const auto it = urlsDictionary_.find(name);
  return it == urlsDictionary_.end() ? std::string() : it->second;
}

void UrlsDictionary::Refill() {
  urlsDictionary_.clear();
  for (const NamedUrl& link : serializedInfo)
    urlsDictionary_[link.Name] = link.URL;
}

bool UrlsDictionary::Open(const std::string& name) const {
  const std::string url = (*this)[name];
  // An unknown name and a stored empty address both come back as an empty string, so one test
  // covers both.
  if (url.empty()) {
    LogWarning("No address for link '" + name + "'");
    return false;
  }
  return engine::Application::Instance().OpenURL(url);
}

void UrlsDictionary::OnData(const Common::TabSeparatedTable& table) {
  // The old list goes before any row is read, so a sheet with only a heading leaves no links at
  // all.
  serializedInfo.clear();
  for (size_t row = 1; row < table.size(); ++row) {
    const std::vector<std::string>& cells = table[row];
    const std::string name(cells.empty() ? std::string_view()
                                         : Common::UnicodeText::Trim(cells[0]));
    if (name.empty()) {
      engine::Log::Warning(EmptyCellLine("Empty token", name, 'A', row, 0));
      continue;
    }
    // A row may have fewer than two cells, so the size is checked before the second is read.
    const std::string url(cells.size() < 2 ? std::string_view()
                                           : Common::UnicodeText::Trim(cells[1]));
    if (url.empty()) {
      engine::Log::Warning(EmptyCellLine("Empty value", url, 'B', row, 1));
      continue;
    }
    serializedInfo.push_back({name, url});
  }
  Refill();
}

void UrlsDictionary::OnEnable() {
  // Must come before RemoteData::OnEnable, which starts the download from this address.
  if (const engine::Engine* engine = engine::Engine::Current())
    dataURL = Common::ResolveDataURL(dataURL, engine->contentRoot());
  RemoteData::OnEnable();
  Refill();
}

}  // namespace Data::Links

ENGINE_REGISTER_TYPE(Data::Links::UrlsDictionary, "Data.Links.UrlsDictionary")
