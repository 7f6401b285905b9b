/*
 * Turns a date into a long and a short display line, using month and weekday names copied from the
 * configuration's prompts. load() has to run before BuildDates, which reads only those copies.
 */
#include "system/calendar.h"

#include <cstdio>

#include "system/configuration.h"
#include "system/trim.h"

namespace sys {
namespace {

std::string Digits(int value, int width, char fill) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  std::string text = buffer;
  if (int(text.size()) < width) text.insert(0, std::size_t(width) - text.size(), fill);
  return text;
}

}  // namespace

void Calendar::load(const Configuration& config) {
  for (int m = 0; m < 12; ++m)
    names_.months[std::size_t(m)] = config.prompt(PromptNumber(Prompt::January) + m);
  for (int d = 0; d < 7; ++d)
    names_.days[std::size_t(d)] = config.prompt(PromptNumber(Prompt::Sunday) + d);
  names_.am = config.prompt(Prompt::Am);
  names_.pm = config.prompt(Prompt::Pm);
}

void Calendar::BuildDates(platform::Clock& clock) { BuildDates(clock.today()); }

void Calendar::BuildDates(const platform::Date& date) {
  std::string year = Digits(date.year, 4, '0');
  std::string day = Digits(date.day, 2, ' ');
  // Maps months 1 to 12 onto 0 to 11: April gives (4 + 11) % 12 = 3.
  const std::string& month = names_.months.at(std::size_t((date.month + 11) % 12));
  // The second modulo keeps a negative weekday in range: -1 becomes 6, Saturday.
  const std::string& weekday = names_.days.at(std::size_t(((date.dayOfWeek % 7) + 7) % 7));
  dateLine = std::string(TrimControls(weekday)) + " " + std::string(TrimControls(month)) + " " +
             std::string(TrimControls(day)) + ", " + year;
  // The day keeps its padding here, so the 3rd gives " 3-Apr-92".
  shortDate = day + "-" + month.substr(0, 3) + "-" + year.substr(year.size() - 2);
}

}  // namespace sys
