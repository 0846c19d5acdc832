# Installs the build into a scratch prefix, as `cmake --install` does on a workstation, and
# checks what a site finds there: the program and vexa-db, the desktop menu's entry with an
# icon it finds, the type icons for the data root, and an installed vexa-db that works.
# -DBUILD=build folder -DWORK=scratch folder -DTEMPLATE=template database
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()

foreach(file bin/vexa bin/vexa-db share/applications/vexa.desktop share/vexa/BitMap/_000.bmp)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()

# The menu starts the program by the name it has in bin/ and shows the icon by the name it
# has in the icon theme.
file(STRINGS ${prefix}/share/applications/vexa.desktop entry)
list(GET entry 0 group)
if(NOT group STREQUAL "[Desktop Entry]")
  message(FATAL_ERROR "vexa.desktop does not begin with [Desktop Entry]")
endif()
foreach(key Type Name Exec Icon)
  set(line ${entry})
  list(FILTER line INCLUDE REGEX "^${key}=")
  if(NOT line)
    message(FATAL_ERROR "vexa.desktop has no ${key}=")
  endif()
  string(REGEX REPLACE "^${key}=" "" value_${key} "${line}")
endforeach()
if(NOT EXISTS ${prefix}/bin/${value_Exec})
  message(FATAL_ERROR "Exec=${value_Exec} is not an installed program")
endif()
file(GLOB icons ${prefix}/share/icons/hicolor/*/apps/${value_Icon}.*)
if(NOT icons)
  message(FATAL_ERROR "Icon=${value_Icon} is not in the installed icon theme")
endif()

file(COPY_FILE ${TEMPLATE} ${WORK}/vexa.fdb)
execute_process(COMMAND ${prefix}/bin/vexa-db check ${WORK}/vexa.fdb
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(failed OR NOT out MATCHES "^Verbindung in Ordnung")
  message(FATAL_ERROR "the installed vexa-db does not work: ${out}${error}")
endif()
