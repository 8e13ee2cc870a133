# Desktop integration and the Debian package.
set(KALIDON_DESKTOP_ID il.co.kalidon.Kalidon)

install(FILES packaging/${KALIDON_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${KALIDON_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(packaging/kalidon.1.in ${CMAKE_BINARY_DIR}/kalidon.1 @ONLY)
# Installed compressed, as man and Debian's policy expect; -n keeps the package reproducible.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kalidon.1.gz
    COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/kalidon.1 > ${CMAKE_BINARY_DIR}/kalidon.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/kalidon.1 VERBATIM)
add_custom_target(kalidon_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/kalidon.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/kalidon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalidon)

# cpack -G DEB --config build/CPackConfig.cmake
set(CPACK_PACKAGE_NAME kalidon)
set(CPACK_PACKAGE_VENDOR "The Kalidon team")
set(CPACK_PACKAGE_CONTACT "Kalidon <support@kalidon.co.il>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.kalidon.co.il")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "electronic organ to play with the computer keyboard or the mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "A 61-key organ on screen that sounds through its built-in General MIDI synthesizer or\nany MIDI output port. Its text is Hebrew.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The tests' and benchmarks' programs stay out: only what install() names goes in.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries come from the binary; Qt's window-system plugins are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Without a SoundFont the built-in synthesizer is silent; the translations put Qt's own
# dialogs in Hebrew.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, qt6-translations-l10n")
include(CPack)
