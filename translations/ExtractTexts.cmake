# Brings a program's English dictionary up to date with its sources, or checks that it is.
#
#   cmake -DMODE=update|check -DPROGRAM=kelvano -DROOT=<source tree> -DSOURCES=<folders or files>
#         [-DEXCLUDE=<folders>] -DTS_FILE=<.ts> -DWORK_DIR=<scratch dir> -DLUPDATE=<lupdate> -P ExtractTexts.cmake
#
# lupdate reads string literals only, and runtime texts are written Traduz(QStringLiteral("...")),
# so each source is first copied into WORK_DIR with those calls (and the dictionary's own Translate
# calls, and field display labels) rewritten to QT_TRANSLATE_NOOP("Kelvano", "..."). Forms keep
# their own contexts. Locations are not stored, so the dictionary changes only when a text does.
#
# update: rewrites TS_FILE, dropping texts that no longer exist; new ones come in unfinished.
# check:  fails when TS_FILE differs from what update would write, or has an unfinished entry.

cmake_minimum_required(VERSION 3.24)

foreach(var MODE PROGRAM ROOT SOURCES TS_FILE WORK_DIR LUPDATE)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "ExtractTexts.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" SOURCES "${SOURCES}")
string(REPLACE "," ";" EXCLUDE "${EXCLUDE}")

# One C++ string literal, and a run of adjacent ones ("a" "b").
set(lit [=["([^"\\]|\\.)*"]=])
set(lits "(${lit}([ \t\r\n]*${lit})*)")
set(ws "[ \t\r\n]*")
set(wrapper "(QStringLiteral|QString::fromUtf8|QLatin1String|QString)")
set(noop [=[QT_TRANSLATE_NOOP("Kelvano", ]=])

# Traduz(QStringLiteral("x")...) and dictionary->Translate(QStringLiteral("x")...): the wrapper's
# closing parenthesis goes, the call's stays. Group numbers: 1 lead char, 2 name, 3 wrapper, 4 texts.
set(wrapped_call "([^A-Za-z0-9_])(Traduz|Translate)\\(${ws}${wrapper}\\(${ws}${lits}${ws}\\)")
set(plain_call "([^A-Za-z0-9_])(Traduz|Translate)\\(${ws}${lits}")
set(label_call "\\.label\\(${ws}${lits}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(count 0)
foreach(dir ${SOURCES})
  if(IS_DIRECTORY "${ROOT}/${dir}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
         "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.ui")
  elseif(EXISTS "${ROOT}/${dir}")
    set(files "${dir}")
  else()
    message(FATAL_ERROR "ExtractTexts.cmake: ${ROOT}/${dir} does not exist")
  endif()
  foreach(rel ${files})
    set(skip FALSE)
    foreach(ex ${EXCLUDE})
      string(FIND "${rel}" "${ex}/" at)
      if(at EQUAL 0)
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    get_filename_component(outdir "${WORK_DIR}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${outdir}")
    if(rel MATCHES "\\.ui$")
      file(COPY "${ROOT}/${rel}" DESTINATION "${outdir}")
    else()
      file(READ "${ROOT}/${rel}" text)
      string(REGEX REPLACE "${wrapped_call}" "\\1${noop}\\4" text "${text}")
      string(REGEX REPLACE "${plain_call}" "\\1${noop}\\3" text "${text}")
      string(REGEX REPLACE "${label_call}" " ${noop}\\1" text "${text}")
      file(WRITE "${WORK_DIR}/${rel}" "${text}")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ExtractTexts.cmake: no source found under ${SOURCES}")
endif()

set(lupdate_args -silent -locations none -extensions cpp,h,ui -source-language pt_BR -target-language en)

if(MODE STREQUAL "update")
  execute_process(COMMAND "${LUPDATE}" ${lupdate_args} -no-obsolete "${WORK_DIR}" -ts "${TS_FILE}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${rc}):\n${err}")
  endif()
  file(STRINGS "${TS_FILE}" unfinished REGEX "type=\"unfinished\"")
  list(LENGTH unfinished n)
  message(STATUS "${TS_FILE}: ${n} text(s) still to translate")
elseif(MODE STREQUAL "check")
  set(copy "${WORK_DIR}/${PROGRAM}_en.ts")
  configure_file("${TS_FILE}" "${copy}" COPYONLY)
  execute_process(COMMAND "${LUPDATE}" ${lupdate_args} "${WORK_DIR}" -ts "${copy}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${rc}):\n${err}")
  endif()
  # What lupdate marks in the fresh copy: texts new in the sources or still without English
  # (unfinished), and texts the sources no longer have (vanished, obsolete).
  file(READ "${TS_FILE}" stored)
  file(READ "${copy}" fresh)
  # Entities end in ';', the list separator: decode the three that occur before listing.
  string(REPLACE "&amp;" "&" marked "${fresh}")
  string(REPLACE "&quot;" "\"" marked "${marked}")
  string(REPLACE "&apos;" "'" marked "${marked}")
  string(REPLACE ";" "\\;" marked "${marked}")
  string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"(unfinished|vanished|obsolete)\""
         bad "${marked}")
  set(problems "")
  foreach(entry IN LISTS bad)
    string(REGEX REPLACE "^<source>([^<]*)</source>.*type=\"([a-z]+)\"$" "\\2: \\1" entry "${entry}")
    string(APPEND problems "  ${entry}\n")
  endforeach()
  if(NOT problems STREQUAL "")
    message(NOTICE "${PROGRAM}: texts without their English, or no longer in the sources:\n${problems}")
  endif()
  if(NOT stored STREQUAL fresh OR NOT problems STREQUAL "")
    if(problems STREQUAL "")
      execute_process(COMMAND diff -u "${TS_FILE}" "${copy}")
    endif()
    message(FATAL_ERROR "${TS_FILE} does not match the sources. Build the target update_translations, "
                        "give every text it marks unfinished its English (Qt Linguist, or by hand), "
                        "and commit the .ts.")
  endif()
  message(STATUS "${PROGRAM}: every text of the sources has its English")
else()
  message(FATAL_ERROR "ExtractTexts.cmake: MODE must be update or check")
endif()
