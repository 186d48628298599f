# What `cmake --install` lays out: the program, its assets, and what a desktop
# needs to list it (a launcher, an icon, AppStream metainfo) and the licences.
set(ER_APP_ID org.enchanted_room.EnchantedRoom)

install(TARGETS enchanted-room RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET er_video)
  install(TARGETS er_video LIBRARY DESTINATION ${ER_VIDEO_MODULE_DIR})
endif()
# The generators stay with the sources: the game reads only what they made.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ER_INSTALL_ASSETS}
        PATTERN tools EXCLUDE PATTERN __pycache__ EXCLUDE)

configure_file(${CMAKE_SOURCE_DIR}/cmake/enchanted-room.desktop.in ${CMAKE_BINARY_DIR}/${ER_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/enchanted-room.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ER_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${ER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/pictures/icon/enchanted-room.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ER_APP_ID}.svg)

install(FILES ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-DejaVu DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
