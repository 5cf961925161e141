# What `cmake --install` puts on an organiser's machine, and the Debian package CPack makes of
# it: the two programs, their media back end and the disc tool, a desktop entry that opens a disc folder in the
# catalogue, and its icon. disctool master takes the programs it puts on a disc from beside
# itself, so an installed disctool masters with the installed catalogue.
include(GNUInstallDirs)
install(TARGETS catalogue Reelvue disctool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kt_qtmedia LIBRARY DESTINATION ${KT_MODULE_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kavor-tarnivel-catalogue.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kavor-tarnivel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian's place for a package's copyright and licence notice.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavor-tarnivel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavor-tarnivel)
set(CPACK_PACKAGE_VERSION ${KT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exhibition catalogue Kavor Tarnivel 2002, its video player and disc tool")
set(CPACK_PACKAGE_CONTACT "Kavor Tarnivel catalogue team <catalogue@kavor-tarnivel.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the media back end's elements, the fonts the pages
# name, the desktop opener; and what disctool master reads to collect a disc's program folder,
# account for its licences (dpkg) and split off the programs' debug information (binutils).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio, gstreamer1.0-alsa, fonts-liberation, fonts-dejavu-core, fontconfig, xdg-utils, libc-bin, dpkg, binutils")
# A clip in a codec other than the player's own MS Video 1 needs GStreamer's general codec library.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gstreamer1.0-libav")
include(CPack)
