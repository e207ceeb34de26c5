# SPDX-License-Identifier: MIT
# The release date ORVALIS_RELEASE_DATE (YYYY-MM-DD) in the forms the files
# need: ORVALIS_RELEASE_DATE_RFC2822 for the Debian changelog
# ("Tue, 15 Dec 2026 10:00:00 +0000", at 10:00 UTC).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _date "${ORVALIS_RELEASE_DATE}")
if(NOT _date)
  message(FATAL_ERROR "ORVALIS_RELEASE_DATE is not YYYY-MM-DD: ${ORVALIS_RELEASE_DATE}")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "1${CMAKE_MATCH_2} - 100")
math(EXPR _day "1${CMAKE_MATCH_3} - 100")
# The weekday by Zeller's congruence, with January and February counted as
# months 13 and 14 of the year before; h = 0 is Saturday.
if(_month LESS 3)
  math(EXPR _m "${_month} + 12")
  math(EXPR _y "${_year} - 1")
else()
  set(_m ${_month})
  set(_y ${_year})
endif()
math(EXPR _h "(${_day} + (13 * (${_m} + 1)) / 5 + ${_y} % 100 + (${_y} % 100) / 4 + (${_y} / 100) / 4 + 5 * (${_y} / 100)) % 7")
set(_weekdays Sat Sun Mon Tue Wed Thu Fri)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_h} _weekday)
math(EXPR _month_index "${_month} - 1")
list(GET _months ${_month_index} _month_name)
set(ORVALIS_RELEASE_DATE_RFC2822 "${_weekday}, ${CMAKE_MATCH_3} ${_month_name} ${_year} 10:00:00 +0000")
