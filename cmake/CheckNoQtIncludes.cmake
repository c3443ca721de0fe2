# Fails when a header under HEADER_DIR includes a Qt header:
#   cmake -DHEADER_DIR=<folder> -P CheckNoQtIncludes.cmake
if(NOT IS_DIRECTORY "${HEADER_DIR}")
  message(FATAL_ERROR "no header folder: ${HEADER_DIR}")
endif()
file(GLOB_RECURSE headers "${HEADER_DIR}/*.h" "${HEADER_DIR}/*.hpp")
if(NOT headers)
  # A wrong folder must not pass as a clean one.
  message(FATAL_ERROR "no headers under ${HEADER_DIR}")
endif()

# <QWidget>, <QtGui/QImage>, <QtCore/qglobal.h>, and the same in quotes.
set(qt_include "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/[^>\"]+|Q[A-Za-z0-9_]+)[>\"]")
set(offenders 0)
foreach(header IN LISTS headers)
  file(STRINGS "${header}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "${qt_include}")
      message("Qt header in ${header}: ${line}")
      math(EXPR offenders "${offenders} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH headers checked)
if(offenders GREATER 0)
  message(FATAL_ERROR "${offenders} Qt include(s) in the ${checked} headers under ${HEADER_DIR}")
endif()
message("${checked} headers under ${HEADER_DIR} include no Qt header")
