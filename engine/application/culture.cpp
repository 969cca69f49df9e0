/*
 * Turns a constant table of locale data into Culture objects and hands out references to them.
 * CultureTable::Build copies the literals of kInvariant and kCultures into objects that are built
 * on first use and stay const afterwards, so references to them remain valid. ForLanguage searches
 * those objects and falls back to the invariant one when no row matches. One atomic pointer holds
 * the process-wide choice. While it is null, Current asks the environment for the language and
 * stores the answer; SetCurrent and ResetCurrent replace the pointer without touching the objects.
 */
#include "engine/application/culture.h"

#include <atomic>
#include <string_view>
#include <vector>

namespace engine {
namespace {

using Names12 = std::array<std::string_view, 12>;
using Names7 = std::array<std::string_view, 7>;

// One row of the table, made of views into string literals so that it can be constexpr. Rows are
// initialised by position and neighbouring members share a type, so two swapped separators or
// month lists still compile. A list with too few names compiles as well and leaves empty names at
// its end. Group size, negative sign and percent symbol have no member here; they keep the
// defaults Culture gives them: 3, "-" and "%".
struct CultureEntry {
  std::string_view name;
  SystemLanguage language;
  std::string_view decimalSeparator;
  std::string_view groupSeparator;
  std::string_view percentPositivePattern;
  std::string_view percentNegativePattern;
  Names12 months;
  Names12 genitiveMonths;  ///< All empty where the language does not inflect month names.
  Names12 abbreviatedMonths;
  Names7 days;
  Names7 abbreviatedDays;
};

// Value-initialised, so its views are all empty; Build takes an empty first name as the sign to
// reuse the plain month names.
constexpr Names12 kNoGenitive{};

// Written out per culture, as the common locale data has them; separators that look like spaces
// are escaped because they are not ordinary spaces.
constexpr CultureEntry kInvariant = {
    "",
    SystemLanguage::Unknown,
    ".",
    ",",
    "n %",
    "-n %",
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    kNoGenitive,
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
};

// Searched from the top by language, so a second row for the same language would never be reached.
// The separators work together with the default group size of 3: the de-DE row, with "," and ".",
// describes 1234567.5 as "1.234.567,5".
constexpr CultureEntry kCultures[] = {
    {"en-US",
     SystemLanguage::English,
     ".",
     ",",
     "n%",
     "-n%",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"},
     kNoGenitive,
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
    {"ru-RU",
     SystemLanguage::Russian,
     ",",
     "\u00A0",
     "n %",
     "-n %",
     {"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь",
      "ноябрь", "декабрь"},
     {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября",
      "октября", "ноября", "декабря"},
     {"янв.", "февр.", "март", "апр.", "май", "июнь", "июль", "авг.", "сент.", "окт.", "нояб.",
      "дек."},
     {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"},
     {"вс", "пн", "вт", "ср", "чт", "пт", "сб"}},
    {"de-DE",
     SystemLanguage::German,
     ",",
     ".",
     "n %",
     "-n %",
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"},
     kNoGenitive,
     {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.",
      "Dez."},
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."}},
    {"fr-FR",
     SystemLanguage::French,
     ",",
     "\u202F",
     "n %",
     "-n %",
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
      "octobre", "novembre", "décembre"},
     kNoGenitive,
     {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.",
      "déc."},
     {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
     {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}},
    {"es-ES",
     SystemLanguage::Spanish,
     ",",
     ".",
     "n %",
     "-n %",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"},
     kNoGenitive,
     {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"},
     {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
     {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"}},
    {"pt-BR",
     SystemLanguage::Portuguese,
     ",",
     ".",
     "n%",
     "-n%",
     {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro",
      "outubro", "novembro", "dezembro"},
     kNoGenitive,
     {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.", "jul.", "ago.", "set.", "out.", "nov.",
      "dez."},
     {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira",
      "sábado"},
     {"dom.", "seg.", "ter.", "qua.", "qui.", "sex.", "sáb."}},
    {"it-IT",
     SystemLanguage::Italian,
     ",",
     ".",
     "n%",
     "-n%",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
      "ottobre", "novembre", "dicembre"},
     kNoGenitive,
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"},
     {"dom", "lun", "mar", "mer", "gio", "ven", "sab"}},
    {"tr-TR",
     SystemLanguage::Turkish,
     ",",
     ".",
     "%n",
     "-%n",
     {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim",
      "Kasım", "Aralık"},
     kNoGenitive,
     {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"},
     {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"},
     {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"}},
    {"pl-PL",
     SystemLanguage::Polish,
     ",",
     "\u00A0",
     "n%",
     "-n%",
     {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień",
      "październik", "listopad", "grudzień"},
     {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia", "września",
      "października", "listopada", "grudnia"},
     {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
     {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"},
     {"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."}},
    {"uk-UA",
     SystemLanguage::Ukrainian,
     ",",
     "\u00A0",
     "n%",
     "-n%",
     {"січень", "лютий", "березень", "квітень", "травень", "червень", "липень", "серпень",
      "вересень", "жовтень", "листопад", "грудень"},
     {"січня", "лютого", "березня", "квітня", "травня", "червня", "липня", "серпня", "вересня",
      "жовтня", "листопада", "грудня"},
     {"січ.", "лют.", "бер.", "квіт.", "трав.", "черв.", "лип.", "серп.", "вер.", "жовт.", "лист.",
      "груд."},
     // The apostrophe of Friday is U+02BC, as the locale data spells it.
     {"неділя", "понеділок", "вівторок", "середа", "четвер", "п\u02BCятниця", "субота"},
     {"нд", "пн", "вт", "ср", "чт", "пт", "сб"}},
    {"ja-JP",
     SystemLanguage::Japanese,
     ".",
     ",",
     "n%",
     "-n%",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     kNoGenitive,
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
     {"日", "月", "火", "水", "木", "金", "土"}},
    {"ko-KR",
     SystemLanguage::Korean,
     ".",
     ",",
     "n%",
     "-n%",
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     kNoGenitive,
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"},
     {"일", "월", "화", "수", "목", "금", "토"}},
    {"zh-CN",
     SystemLanguage::ChineseSimplified,
     ".",
     ",",
     "n%",
     "-n%",
     {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
      "十二月"},
     kNoGenitive,
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
     {"周日", "周一", "周二", "周三", "周四", "周五", "周六"}},
    {"zh-TW",
     SystemLanguage::ChineseTraditional,
     ".",
     ",",
     "n%",
     "-n%",
     {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
      "十二月"},
     kNoGenitive,
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
     {"週日", "週一", "週二", "週三", "週四", "週五", "週六"}},
};

// Gives each view its own std::string, since Culture stores owned text. N is deduced from the
// argument, so months and days share this code and the result always has the length of the input.
template <size_t N>
std::array<std::string, N> ToStrings(const std::array<std::string_view, N>& names) {
  std::array<std::string, N> out;
  for (size_t i = 0; i < N; ++i)
    out[i] = std::string(names[i]);
  return out;
}

// The culture in force for all threads, or null while neither an override nor the system language
// is stored. It owns nothing: it points at an object kept by the statics in CultureTable, so
// replacing it frees nothing and references returned earlier stay usable.
std::atomic<const Culture*> currentCulture{nullptr};

}  // namespace

// Builds the process-lifetime cultures once from the constant table.
struct CultureTable {
  // Culture's constructor is private, so this struct has to be its friend. It must therefore stay
  // in namespace engine itself: inside the unnamed namespace it would be a different type from the
  // one the friend declaration names.
  static Culture Build(const CultureEntry& entry) {
    Culture culture;
    culture.name_ = entry.name;
    culture.language_ = entry.language;
    culture.decimalSeparator_ = entry.decimalSeparator;
    culture.groupSeparator_ = entry.groupSeparator;
    culture.percentPositivePattern_ = entry.percentPositivePattern;
    culture.percentNegativePattern_ = entry.percentNegativePattern;
    culture.monthNames_ = ToStrings(entry.months);
    // Only the first genitive name is tested, so a row must give all twelve or none. ru-RU keeps
    // "января" beside "январь", while de-DE gets a copy of "Januar" and the rest. The copy needs
    // monthNames_ to be filled already.
    culture.monthGenitiveNames_ =
        entry.genitiveMonths[0].empty() ? culture.monthNames_ : ToStrings(entry.genitiveMonths);
    culture.abbreviatedMonthNames_ = ToStrings(entry.abbreviatedMonths);
    culture.dayNames_ = ToStrings(entry.days);
    culture.abbreviatedDayNames_ = ToStrings(entry.abbreviatedDays);
    return culture;
  }

  static const Culture& Invariant() {
    // A function-local static is initialised once even when several threads arrive together; the
    // late ones wait for it.
    static const Culture invariant = Build(kInvariant);
    return invariant;
  }

  static const std::vector<Culture>& All() {
    // The vector is filled inside the initialiser and const from then on. Callers keep addresses
    // of its elements, and a later push_back could reallocate and leave those dangling.
    static const std::vector<Culture> all = [] {
      std::vector<Culture> built;
      for (const CultureEntry& entry : kCultures)
        built.push_back(Build(entry));
      return built;
    }();
    return all;
  }
};

const Culture& Culture::Invariant() {
  return CultureTable::Invariant();
}

const Culture& Culture::ForLanguage(SystemLanguage language) {
  // Plain Chinese has no row of its own; without this step it would fall through to the invariant
  // culture instead of zh-CN.
  if (language == SystemLanguage::Chinese) language = SystemLanguage::ChineseSimplified;
  for (const Culture& culture : CultureTable::All())
    if (culture.language_ == language) return culture;
  // Reached for Unknown and for languages without a row, so the result is always a usable culture
  // and callers need no failure check.
  return Invariant();
}

const Culture& Culture::Current() {
  // The acquire pairs with the release in SetCurrent: a thread that sees the pointer also sees the
  // finished object behind it.
  const Culture* current = currentCulture.load(std::memory_order_acquire);
  if (current != nullptr) return *current;
  // Runs only while nothing is stored. The exchange below then keeps the result, so later changes
  // of the environment go unnoticed until ResetCurrent.
  const Culture* fromSystem = &ForLanguage(SystemLanguageFromEnvironment());
  // Another thread may have set an override meanwhile; it wins.
  if (currentCulture.compare_exchange_strong(current, fromSystem, std::memory_order_acq_rel))
    return *fromSystem;
  // The failed exchange has loaded the stored pointer into current. Null was expected and the
  // strong form does not fail spuriously, so current cannot be null here.
  return *current;
}

void Culture::SetCurrent(SystemLanguage language) {
  // ForLanguage runs first, so the table is complete before an address in it is published. A
  // language without a row stores the invariant culture, which is not null, so Current returns
  // that and does not consult the system language.
  currentCulture.store(&ForLanguage(language), std::memory_order_release);
}

void Culture::ResetCurrent() {
  // Null brings back the undecided state, not the invariant culture; the next Current chooses
  // again.
  currentCulture.store(nullptr, std::memory_order_release);
}

}  // namespace engine
