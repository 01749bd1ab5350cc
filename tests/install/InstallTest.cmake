# Run by ctest: install, play a script with the installed game, validate what a desktop reads.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}\n${errors}")
endif()

set(app org.tavrolux.Tavrolux)
foreach(file
    bin/tavrolux
    share/tavrolux/MultiLanguage.plist
    share/tavrolux/Key_Cap.png
    share/applications/${app}.desktop
    share/metainfo/${app}.metainfo.xml
    share/icons/hicolor/48x48/apps/${app}.png
    share/icons/hicolor/128x128/apps/${app}.png
    share/icons/hicolor/256x256/apps/${app}.png
    share/icons/hicolor/512x512/apps/${app}.png
    share/icons/hicolor/scalable/apps/${app}.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Each PNG icon is as big as the folder it is in says (width and height from the PNG header).
foreach(size 48 128 256 512)
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${app}.png" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "the ${size} px icon is ${width} x ${height}")
  endif()
endforeach()

# The installed game finds its assets by itself: no --assets, and a data folder of its own.
set(work "${PREFIX}/../run")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
execute_process(
  COMMAND "${PREFIX}/bin/tavrolux" --headless --script "${SCRIPT}" --data-dir "${work}/data" --shot-dir "${work}"
          --trace "${work}/trace.jsonl"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${result}):\n${output}\n${errors}")
endif()
file(STRINGS "${work}/trace.jsonl" missing REGEX "cannot open|is missing|not found")
if(missing)
  list(GET missing 0 first)
  message(FATAL_ERROR "the installed game lacks assets: ${first}")
endif()
if(NOT EXISTS "${work}/main-screen.png")
  message(FATAL_ERROR "the installed game drew no main screen")
endif()

if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed (packages desktop-file-utils, appstream)")
endif()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/${app}.desktop"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output OR errors)
  message(FATAL_ERROR "desktop-file-validate (${result}):\n${output}\n${errors}")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic "${PREFIX}/share/metainfo/${app}.metainfo.xml"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate (${result}):\n${output}\n${errors}")
endif()
message(STATUS "installed into ${PREFIX}; the game ran from there; entries valid:\n${output}")
