# What `cmake --install build --prefix P` puts in place: the game, its generated assets under
# P/share/tavrolux (where the installed game finds them by itself), the menu entry, the icons
# at 48, 128, 256 and 512 pixels and as SVG, and the software-centre entry.
include(GNUInstallDirs)

set(TAVROLUX_APP_ID "org.tavrolux.Tavrolux")
set(TAVROLUX_HOMEPAGE "https://tavrolux.org" CACHE STRING "The game's web page, named in its software-centre entry")
set(TAVROLUX_SCREENSHOT_URL "${TAVROLUX_HOMEPAGE}/screenshots" CACHE STRING
    "Where the published screenshots (build target `screenshots`) are")
set(TAVROLUX_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the game")
set(TAVROLUX_INSTALL_SOURCE "${CMAKE_CURRENT_LIST_DIR}")

if(TARGET tavrolux)
  install(TARGETS tavrolux RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY "${TAVROLUX_ASSET_ROOT}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tavrolux")
install(FILES "${TAVROLUX_INSTALL_SOURCE}/${TAVROLUX_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

configure_file("${TAVROLUX_INSTALL_SOURCE}/${TAVROLUX_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/${TAVROLUX_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${TAVROLUX_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icons come from the asset generator (tools/assetgen/desktop).
if(DEFINED TAVROLUX_ICON_DIR)
  foreach(size 48 128 256 512)
    install(FILES "${TAVROLUX_ICON_DIR}/tavrolux-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${TAVROLUX_APP_ID}.png")
  endforeach()
  install(FILES "${TAVROLUX_ICON_DIR}/tavrolux.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${TAVROLUX_APP_ID}.svg")
endif()

# Screenshots for the software-centre entry, played by the headless game: not part of ALL.
if(TARGET tavrolux)
  add_custom_target(screenshots
    COMMAND tavrolux --headless --script "${TAVROLUX_INSTALL_SOURCE}/screenshots.script"
            --shot-dir "${CMAKE_BINARY_DIR}/screenshots" --data-dir "${CMAKE_BINARY_DIR}/screenshots/data"
    COMMENT "Screenshots for the software-centre entry into ${CMAKE_BINARY_DIR}/screenshots"
    VERBATIM)
endif()
