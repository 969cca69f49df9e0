#include "data/progress/building_slot.h"

#include <bit>
#include <charconv>
#include <limits>

#include "data/content/elements.h"
#include "engine/core/json_utility.h"
#include "engine/log/log.h"

namespace Data::progress {
namespace {

// A strict reader of the building slot's own form: only what it can read exactly as the JSON
// document would is accepted, anything else gives up and leaves the text to the document.
class SlotScanner {
 public:
  explicit SlotScanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  std::optional<BuildingSlot::Scan> Run() {
    BuildingSlot::Scan scan;
    if (!Take('{')) return std::nullopt;
    if (!Take('}')) {
      do {
        std::string_view key;
        if (!String(key) || !Take(':')) return std::nullopt;
        bool ok = false;
        if (key == "version") {
          ok = Once(scan.version);
        } else if (key == "level") {
          ok = Once(scan.level);
        } else if (key == "decorBits") {
          ok = Once(scan.decorBits);
        } else if (key == "_elements" && !scan.elements) {
          ok = Elements(scan.elements.emplace());
        }
        if (!ok) return std::nullopt;
      } while (Take(','));
      if (!Take('}')) return std::nullopt;
    }
    SkipSpace();
    if (at_ != end_) return std::nullopt;
    return scan;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
      ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // Without escapes, control characters or bytes beyond ASCII, whose checks stay the parser's.
  bool String(std::string_view& out) {
    if (!Take('"')) return false;
    const char* start = at_;
    for (; at_ != end_; ++at_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out = std::string_view(start, static_cast<size_t>(at_ - start));
        ++at_;
        return true;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
    }
    return false;
  }

  // A JSON integer (no fraction or exponent) within int32_t.
  bool Int(int32_t& out) {
    SkipSpace();
    const char* start = at_;
    if (at_ != end_ && *at_ == '-') ++at_;
    if (at_ == end_ || *at_ < '0' || *at_ > '9') return false;
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
        ++at_;
    }
    if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(start, at_, value);
    if (error != std::errc() || end != at_ || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(value);
    return true;
  }

  bool Bool(bool& out) {
    SkipSpace();
    const std::string_view rest(at_, static_cast<size_t>(end_ - at_));
    if (rest.starts_with("true")) {
      at_ += 4;
      out = true;
      return true;
    }
    if (rest.starts_with("false")) {
      at_ += 5;
      out = false;
      return true;
    }
    return false;
  }

  // A repeated member is left to the document, where the last one wins.
  bool Once(std::optional<int32_t>& field) {
    int32_t value = 0;
    if (field || !Int(value)) return false;
    field = value;
    return true;
  }

  bool Elements(std::vector<BuildingSlot::SerializableElementData>& elements) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    elements.reserve(static_cast<size_t>(end_ - at_) / 48);  // about the size of one entry
    do {
      if (!Entry(elements.emplace_back())) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Entry(BuildingSlot::SerializableElementData& entry) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    bool name = false, data = false;
    do {
      std::string_view key;
      if (!String(key) || !Take(':')) return false;
      std::string_view value;
      if (key == "e" && !name && String(value)) {
        entry.e = value;
        name = true;
      } else if (key == "d" && !data && Data(entry.d)) {
        data = true;
      } else {
        return false;
      }
    } while (Take(','));
    return Take('}');
  }

  bool Data(BuildingSlot::ElementData& data) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    bool step = false, level = false, rewarded = false;
    do {
      std::string_view key;
      if (!String(key) || !Take(':')) return false;
      if (key == "step" && !step && Int(data.step)) {
        step = true;
      } else if (key == "level" && !level && Int(data.level)) {
        level = true;
      } else if (key == "isRewarded" && !rewarded && Bool(data.isRewarded)) {
        rewarded = true;
      } else {
        return false;
      }
    } while (Take(','));
    return Take('}');
  }

  const char* at_;
  const char* end_;
};

}  // namespace

std::optional<BuildingSlot::Scan> BuildingSlot::ScanText(std::string_view text) {
  return SlotScanner(text).Run();
}

void BuildingSlot::Apply(Scan scan) {
  if (scan.version) version = *scan.version;
  if (scan.level) level = *scan.level;
  if (scan.decorBits) decorBits = *scan.decorBits;
  if (scan.elements) serializedElements = std::move(*scan.elements);
  droppedOnLoad_ = OnAfterDeserialize() > 0;
}

bool BuildingSlot::FromJson(std::string_view text, std::string& error) {
  if (std::optional<Scan> scan = ScanText(text)) {
    Apply(std::move(*scan));
    return true;
  }
  return Slot::FromJson(text, error);
}

std::string BuildingSlot::ToJson(bool prettyPrint) {
  OnBeforeSerialize();
  return engine::JsonUtility::ToJson(*this, prettyPrint);
}

bool BuildingSlot::FromDocument(const nlohmann::json& document, std::string& error) {
  engine::JsonReader reader;
  if (!reader.Read(document, *this)) {
    error = reader.Error();
    return false;
  }
  droppedOnLoad_ = OnAfterDeserialize() > 0;
  return true;
}

bool BuildingSlot::IsInitial() const {
  // An entry counts even while its step is 0, so a bare GetOrAdd already makes the slot no longer
  // initial.
  return decorBits == 0 && elements.empty();
}

void BuildingSlot::OnBeforeSerialize() {
  if (serializedElements.size() != elements.size()) serializedElements.assign(elements.size(), {});
  for (size_t i = 0; i < elements.size(); ++i) {
    const Data::Element* element = elements[i].element.Get();
    serializedElements[i].e = element != nullptr ? element->name() : std::string();
    serializedElements[i].d = *elements[i].data;
  }
}

int32_t BuildingSlot::OnAfterDeserialize() {
  const Data::Elements* catalogue = Data::Elements::Instance();
  int32_t dropped = 0;
  for (const SerializableElementData& entry : serializedElements) {
    // Without a catalogue every entry is dropped as unknown, so the Elements asset must be
    // available before a slot is read.
    Data::Element* element = catalogue != nullptr ? (*catalogue)[entry.e] : nullptr;
    if (element == nullptr) {
      engine::Log::Error("Saved element " + entry.e + " has no definition; dropped");
      ++dropped;
      continue;
    }
    // Find also sees entries from before this read, so an element already in the map keeps its old
    // record and the one just read is dropped.
    if (Find(element) != nullptr) {
      engine::Log::Error("Saved element " + entry.e + " is repeated; dropped");
      ++dropped;
      continue;
    }
    elements.push_back(
        {engine::Ref<Data::Element>(element), std::make_shared<ElementData>(entry.d)});
  }
  return dropped;
}

int32_t BuildingSlot::DecorCount() const {
  // std::popcount takes unsigned types only; decorBits of 13, binary 1101, gives 3.
  return std::popcount(static_cast<uint32_t>(decorBits));
}

void BuildingSlot::IndexElements() const {
  if (indexed_ > elements.size()) {
    index_.clear();
    indexed_ = 0;
  }
  for (; indexed_ < elements.size(); ++indexed_)
    index_.try_emplace(elements[indexed_].element.Get(), indexed_);
}

BuildingSlot::ElementData* BuildingSlot::Find(const Data::Element* element) const {
  IndexElements();
  const auto it = index_.find(element);
  if (it == index_.end()) return nullptr;
  if (const ElementEntry& entry = elements[it->second]; entry.element.Get() == element)
    return entry.data.get();
  // The entry changed since it was indexed (its element destroyed, or the map refilled).
  index_.clear();
  indexed_ = 0;
  for (const ElementEntry& entry : elements)
    if (entry.element.Get() == element) return entry.data.get();
  return nullptr;
}

BuildingSlot::ElementData& BuildingSlot::GetOrAdd(Data::Element* element) {
  if (ElementData* found = Find(element)) return *found;
  elements.push_back({engine::Ref<Data::Element>(element), std::make_shared<ElementData>()});
  return *elements.back().data;
}

}  // namespace Data::progress
