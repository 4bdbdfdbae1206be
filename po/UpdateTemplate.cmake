# cmake -DXGETTEXT=... -DSOURCE_DIR=... -DSOURCES=a.cpp;b.cpp -DVERSION=... -DOUTPUT=... -DTEMPLATE=...
#       -P UpdateTemplate.cmake
# Writes the sentences marked in SOURCES (paths under SOURCE_DIR) to OUTPUT, and to TEMPLATE (the one in
# the source tree) when they differ from its own beyond the date it was made.
#   _("...")          a sentence                          N_("...")   marked only, translated where used
#   _n("...", "...", n)  a sentence with a form for each count
# The desktop entry gives its GenericName, Comment and Keywords; the AppStream metadata what its rules
# translate. Locations name the file only: a line moved in a source leaves the template as it was.
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file
          --keyword --keyword=_ --keyword=N_ --keyword=_n:1,2
          --keyword=GenericName --keyword=Comment --keyword=Keywords
          --package-name=Olvendra --package-version=${VERSION} "--copyright-holder=The Olvendra maintainers"
          "--msgid-bugs-address=Olvendra maintainers <maintainers@users.noreply.c-seed-a6bc6b14.example>"
          --output=${OUTPUT}.new ${SOURCES}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()

function(without_date file result)
  if(EXISTS ${file})
    file(READ ${file} text)
    string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  else()
    set(text "")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

without_date(${OUTPUT}.new fresh)
without_date(${TEMPLATE} kept)
if(NOT fresh STREQUAL kept)
  # Through a new file and a rename: two trees built at once write the same template whole.
  string(RANDOM LENGTH 8 suffix)
  file(COPY_FILE ${OUTPUT}.new ${TEMPLATE}.${suffix})
  file(RENAME ${TEMPLATE}.${suffix} ${TEMPLATE})
  message(STATUS "po/olvendra.pot: the sentences changed")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
