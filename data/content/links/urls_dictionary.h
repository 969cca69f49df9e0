// UrlsDictionary: the outside links the game opens (store page, channels, documents), looked up
// by name so that their addresses change without a new build. The stored list is the fallback;
// a two-column sheet (name, address) downloaded at start replaces it. Links open only through
// the engine's OpenURL, which hands the address to the desktop opener as one argument.
//
// The sheet's address may be relative to the content root: "file:links.tsv" (a file address
// whose path does not start with "/") becomes "file:///<absolute content root>/links.tsv" when
// the asset is enabled (Common::ResolveDataURL, so every sheet follows one rule).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/type_registration.h"
#include "foundation/remote/remote_data.h"

namespace Data::Links {

class UrlsDictionary : public Common::RemoteData<UrlsDictionary> {
  ENGINE_TYPE(UrlsDictionary, Common::RemoteData<UrlsDictionary>)
 public:
  /// One named link.
  struct NamedUrl {
    std::string Name;
    std::string URL;

    template <class V>
    void Fields(V& v) {
      v("Name", Name);
      v("URL", URL);
    }

    bool operator==(const NamedUrl&) const = default;
  };

  /// The links in sheet order.
  std::vector<NamedUrl> serializedInfo;

  template <class V>
  void Fields(V& v) {
    RemoteData::Fields(v);
    v("serializedInfo", serializedInfo);
  }

  /// The address of `name`; empty for a name without one.
  std::string operator[](const std::string& name) const;
  const std::map<std::string, std::string>& All() const { return urlsDictionary_; }

  /// Rebuilds the lookup from serializedInfo; a later entry of a name replaces an earlier one.
  void Refill();
  /// Opens the address of `name` through the engine's OpenURL. False, with a warning, for a
  /// name without an address; false when the opener refuses it (OpenURL logs why).
  bool Open(const std::string& name) const;

  /// Row 0 is the heading. Each later row's trimmed cell A is the name and trimmed cell B the
  /// address; a row missing either is logged and skipped. Then Refill.
  void OnData(const Common::TabSeparatedTable& table) override;
  /// The download (or immediate readiness) starts first, then Refill, so that the stored links
  /// are usable before any download ends.
  void OnEnable() override;

 private:
  std::map<std::string, std::string> urlsDictionary_;
};

}  // namespace Data::Links
