# What `cmake --install` puts on a Linux desk, and the Debian package CPack
# builds from it (trevolk_<version>_amd64.deb): the program in bin, its
# desktop entry, the icon in the hicolor theme and the AppStream metadata.
include(GNUInstallDirs)

set(TREVOLK_ID br.com.trevolk.Trevolk)
set(TREVOLK_DADOS ${PROJECT_SOURCE_DIR}/data)

install(TARGETS trevolk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TREVOLK_DADOS}/${TREVOLK_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${TREVOLK_DADOS}/${TREVOLK_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${TREVOLK_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TREVOLK_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TREVOLK_DADOS}/icons/trevolk.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(tamanho 16 24 32 48 64 128 256)
  install(FILES ${TREVOLK_DADOS}/icons/trevolk-${tamanho}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${tamanho}x${tamanho}/apps
          RENAME trevolk.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trevolk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Trevolk")
set(CPACK_PACKAGE_CONTACT "Trevolk <suporte@trevolk.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cronometragem e administração de provas de automobilismo")
set(CPACK_PACKAGE_DESCRIPTION
    "Trevolk times heats of karts, cars and motorcycles on a closed track and keeps the\n events, heats, drivers, inscriptions, championships, reports and backups around it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by the library scan: the SQLite driver and
# Qt's own Portuguese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n")
# The PostgreSQL driver is needed only where the workstations share a server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_STRIP_FILES ON)
include(CPack)
