// Culture: the number and calendar texts of one language and region, as data: separators,
// percent layout, month and day names. The invariant culture never changes with the system;
// the current one follows the system language unless a test or the engine overrides it.
// Cultures handed out by Invariant, ForLanguage and Current live for the whole process.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/application/system_language.h"

namespace engine {

class Culture {
 public:
  using MonthList = std::array<std::string, 12>;  ///< January first.
  using DayList = std::array<std::string, 7>;     ///< Sunday first.

  /// Culture-independent: name "", "." and ",", English month and day names.
  static const Culture& Invariant();

  /// The culture of a language: en-US, ru-RU, de-DE, fr-FR, es-ES, pt-BR, it-IT, tr-TR, pl-PL,
  /// uk-UA, ja-JP, ko-KR, zh-CN (also for Chinese), zh-TW; the invariant one for the others.
  static const Culture& ForLanguage(SystemLanguage language);

  /// ForLanguage of the language override, else of the system language (read from the
  /// environment on first use). Any thread may call it.
  static const Culture& Current();
  /// Makes ForLanguage(language) current, for every thread, from now on.
  static void SetCurrent(SystemLanguage language);
  /// Drops the override; the system language is read again on the next Current.
  static void ResetCurrent();

  /// "ru-RU"; "" for the invariant culture.
  const std::string& Name() const { return name_; }
  SystemLanguage Language() const { return language_; }

  const std::string& DecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(std::string value) { decimalSeparator_ = std::move(value); }
  /// Between groups of integer digits; may be a multi-byte character (U+00A0, U+202F).
  const std::string& GroupSeparator() const { return groupSeparator_; }
  void SetGroupSeparator(std::string value) { groupSeparator_ = std::move(value); }
  /// Digits per group, counted from the decimal separator.
  int GroupSize() const { return groupSize_; }
  void SetGroupSize(int value) { groupSize_ = value; }
  const std::string& NegativeSign() const { return negativeSign_; }
  void SetNegativeSign(std::string value) { negativeSign_ = std::move(value); }
  const std::string& PercentSymbol() const { return percentSymbol_; }
  void SetPercentSymbol(std::string value) { percentSymbol_ = std::move(value); }
  /// Where a percentage puts its parts: 'n' the number, '%' the percent symbol, '-' the
  /// negative sign, ' ' a plain space; e.g. "n%", "n %", "%n".
  const std::string& PercentPositivePattern() const { return percentPositivePattern_; }
  void SetPercentPositivePattern(std::string value) { percentPositivePattern_ = std::move(value); }
  /// As above for negative values: "-n%", "-n %", "-%n".
  const std::string& PercentNegativePattern() const { return percentNegativePattern_; }
  void SetPercentNegativePattern(std::string value) { percentNegativePattern_ = std::move(value); }

  /// Month names as a title or alone ("январь").
  const MonthList& MonthNames() const { return monthNames_; }
  /// Month names after a day number ("5 января"); the same as MonthNames where the language does
  /// not inflect them.
  const MonthList& MonthGenitiveNames() const { return monthGenitiveNames_; }
  const MonthList& AbbreviatedMonthNames() const { return abbreviatedMonthNames_; }
  const DayList& DayNames() const { return dayNames_; }
  const DayList& AbbreviatedDayNames() const { return abbreviatedDayNames_; }

 private:
  friend struct CultureTable;
  Culture() = default;

  std::string name_;
  SystemLanguage language_ = SystemLanguage::Unknown;
  std::string decimalSeparator_ = ".";
  std::string groupSeparator_ = ",";
  int groupSize_ = 3;
  std::string negativeSign_ = "-";
  std::string percentSymbol_ = "%";
  std::string percentPositivePattern_ = "n %";
  std::string percentNegativePattern_ = "-n %";
  MonthList monthNames_;
  MonthList monthGenitiveNames_;
  MonthList abbreviatedMonthNames_;
  DayList dayNames_;
  DayList abbreviatedDayNames_;
};

}  // namespace engine
