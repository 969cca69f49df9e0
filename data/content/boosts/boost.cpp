/*
 * Turns a boost into display text. GetLabel builds a key, has it localised and capitalises the
 * result; the default button and modal texts are common labels made this way, which each kind may
 * override. FormatLabel takes a finished label and fills in a number or text.
 */
#include "data/content/boosts/boost.h"

#include <array>

#include "engine/log/log.h"
#include "foundation/extensions.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/format_argument.h"
#include "foundation/localisation/localizator.h"

namespace Data::Boosts {
namespace {

std::string Format(const std::string& format, const Common::FormatArgument& argument) {
  const std::array<Common::FormatArgument, 1> arguments{argument};
  std::string error;
  if (std::optional<std::string> text = Common::CompositeFormat::Format(format, arguments, &error))
    return *std::move(text);
  engine::Log::Warning("Boost: cannot format \"" + format + "\": " + error);
  return format;
}

}  // namespace

// GetLabel calls this virtually, so a kind can key its common labels by something other than its
// type, as PassiveIncome does.
std::string Boost::TypeName() const {
  return std::string(BoostTypeName(Type()));
}

std::string Boost::ButtonTitle() const {
  return GetLabel(LabelIntent::Major, true);
}

std::string Boost::ButtonHint() const {
  return GetLabel(LabelIntent::Minor, true);
}

std::string Boost::ModalTitle() const {
  return GetLabel(LabelIntent::Major, true);
}

std::optional<std::string> Boost::ModalHint() const {
  return GetLabel(LabelIntent::Minor, true);
}

// The same minor label as ModalHint by default; kinds with an amount or a duration override it to
// show that.
std::string Boost::ModalBody() const {
  return GetLabel(LabelIntent::Minor, true);
}

// For Major, an IncomeRate boost gives "Boost_IncomeRate_Major" when common; otherwise an asset
// named "Gift" gives "Boost_Gift_Major".
std::string Boost::GetLabel(LabelIntent intent, bool common) const {
  std::string key = "Boost_";
  key += common ? TypeName() : name();
  key += '_';
  key += LabelIntentName(intent);
  return Common::Extensions::FirstCapitalized(Tolvenex::Localizator::ToLocalized(key));
}

std::string_view Boost::LabelIntentName(LabelIntent intent) {
  switch (intent) {
    case LabelIntent::Name:
      return "Name";
    case LabelIntent::Major:
      return "Major";
    case LabelIntent::Minor:
      return "Minor";
  }
  // Reached only by a number cast to the enum; the switch has no default, so compilers can warn
  // about an unhandled intent.
  return "Unknown";
}

std::string Boost::FormatLabel(const std::string& format, const std::string& argument) {
  return Format(format, Common::FormatArgument(argument));
}

std::string Boost::FormatLabel(const std::string& format, int32_t argument) {
  return Format(format, Common::FormatArgument(argument));
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::Boost, "Data.Boosts.Boost")
